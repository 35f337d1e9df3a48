#include "predict/tide_table.h"

#include <cmath>
#include <cstring>

#include "pc/zone.h"
#include "predict/constituents.h"
#include "predict/harmonic_constituents.h"
#include "predict/station_curve.h"

namespace {

// Hours before the day's start standard time and after its end sought, for
// the daylight shift of the clock and the rounding at the day's ends.
constexpr double kMarginHours = 3.0;
constexpr double kMetresPerTenthFoot = kMetresPerFoot / 10.0;

// The harmonic constituent table's index of a constituent of the constituent
// table (which calls LDA2 LAM2); -1 when the table has none of its name.
int table_index(const char* name) {
    if (std::strcmp(name, "LAM2") == 0) name = "LDA2";
    for (int k = 0; k < harmonic_constituent_count; ++k)
        if (std::strcmp(harmonic_constituents[k].name, name) == 0) return k;
    return -1;
}

// A coastal station's tide as a station's: its table's constituents and the
// place's corrections (time offset and ratio for high and low water alike). Holds pointers into itself: used where it is made.
struct CoastalTide {
    StationConstituent terms[kConstituentCount];
    StationHarmonics harmonics;
    TideOffsets offsets;
    StationTide tide;

    explicit CoastalTide(const Site& site) {
        const HarmonicTable& t = *site.tide_table;
        int16_t count = 0;
        for (int j = 0; j < kConstituentCount; ++j) {
            const int k = table_index(constituents[j].name);
            if (t.amplitude[j] == 0 || k < 0) continue;
            terms[count++] = {static_cast<int16_t>(k), static_cast<float>(t.amplitude[j] * kMetresPerFoot / 1000.0),
                              static_cast<float>(t.epoch[j] / 10.0)};
        }
        harmonics = {static_cast<float>(t.mean_level * kMetresPerTenthFoot),
                     static_cast<float>(t.scale_height * kMetresPerTenthFoot), count, terms};
        // The table's epochs are referred to the zone's standard time (its
        // hour 0 is 00:00 local standard time on 1 January): its curve of an
        // hour runs that many hours of the zone later in UTC.
        const int hmm = site.tide_time_offset_hmm;
        const int minutes = hmm / 100 * 60 + hmm % 100 + site.time_zone_hours * 60;
        const float ratio = site.tide_height_ratio_percent / 100.0f;
        offsets = {static_cast<int16_t>(minutes), static_cast<int16_t>(minutes), ratio, 0.0f, ratio, 0.0f};
        tide = {&harmonics, &offsets, 0.0f, 0.0f};
    }
};

}  // namespace

std::vector<TideTableEntry> day_tide_table(const StationTide& tide, const ClockRule& clock, const CivilDate& date) {
    const int64_t year_start = int64_t{86400} * days_since_1970(date.year, 0, 1);
    const int64_t day = int64_t{86400} * days_since_1970(date.year, date.month, date.day);
    // The day's 00:00 standard time, hours from the year's start.
    const double from = (day + clock_std_offset_seconds(clock, day + 43200) - year_start) / 3600.0 - kMarginHours;
    std::vector<TideTableEntry> out;
    for (const TideExtreme& e : station_extremes(tide, date.year, from, from + 24 + 2 * kMarginHours)) {
        const int64_t second = year_start + std::llround(e.hour * 3600.0);
        const int64_t minute = (second + 30) / 60 * 60 - (second + 30 < 0 && (second + 30) % 60 != 0 ? 60 : 0);
        const LocalTime local = clock_local(clock, minute);
        if (local.year == date.year && local.month == date.month && local.day == date.day)
            out.push_back({minute, e.height_m, e.high});
    }
    return out;
}

std::vector<TideTableEntry> site_tide_table(const Site& site, const CivilDate& date) {
    if (site.station_tide) return day_tide_table(*site.station_tide, site_clock_rule(site.zone, date.year), date);
    if (!site.tide_table) return {};
    const CoastalTide coastal(site);
    return day_tide_table(coastal.tide, site_clock_rule(site.zone, date.year), date);
}
