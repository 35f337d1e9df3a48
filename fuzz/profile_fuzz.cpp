// libFuzzer target: the profile reader on any bytes. Whatever it reads must
// be a valid, resolved selection, and writing it and reading it back must
// give the same state. Built with -DQB_FUZZ=ON and clang (fuzz/README.md).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "places/current.h"
#include "places/tables.h"
#include "shell/app_state.h"
#include "shell/profile.h"

namespace {

struct Snapshot {
    int16_t region, area, place, printer, count;
    char port[10];
    Place specials[kMaxSpecialPlaces];
};

Snapshot snapshot(const AppState& app) {
    Snapshot s = {};
    s.region = app.places.region_index;
    s.area = app.places.area_index;
    s.place = app.places.place_index;
    s.printer = app.printer_index;
    s.count = app.places.special_count;
    std::memcpy(s.port, app.port_name, sizeof s.port);
    for (int i = 0; i < app.places.special_count; ++i) s.specials[i] = app.places.special_places[i];
    return s;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "profile_fuzz: %s\n", what);
        std::abort();
    }
}

const std::string& path() {
    static const std::string p = "/tmp/qb_profile_fuzz_" + std::to_string(getpid()) + ".fil";
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    AppState app = initial_app_state();
    read_profile_from(app, path().c_str());
    const int r = app.places.region_index, a = app.places.area_index, p = app.places.place_index;
    check(r >= 0 && r <= region_count, "region out of range");
    check(a >= 0 && a <= area_list_length(r), "area out of range");
    check(p >= 0 && p < place_list_length(app.places, r, a), "place out of range");
    check(app.places.current.name == place_list_entry(app.places, r, a, p), "place not resolved");
    check(app.printer_index >= 0 && app.printer_index <= 123, "printer out of range");
    check(is_valid_port_name(app.port_name, app.date.year), "port not valid");
    check(app.places.special_count >= 0 && app.places.special_count <= kMaxSpecialPlaces, "special count");
    for (int i = 0; i < app.places.special_count; ++i) {
        const Place& s = app.places.special_places[i];
        check(std::strlen(s.name) <= 20, "name too long");
        check(is_inside_state(s.latitude_ddmm, s.longitude_ddmm), "place outside the box");
        check(s.time_zone_hours >= 5 && s.time_zone_hours <= 10, "zone out of range");
    }

    const Snapshot first = snapshot(app);
    check(write_profile_to(app, path().c_str()), "write failed");
    read_profile_from(app, path().c_str());
    const Snapshot again = snapshot(app);
    check(std::memcmp(&first, &again, sizeof first) == 0, "round trip changed the state");
    std::remove(path().c_str());
    return 0;
}
