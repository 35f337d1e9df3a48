// gen_towns <extract_dir> <town_regions.csv> <iso3166.tab> <out.cpp>: the town
// and ZIP code tables (src/places/towns.h) from what generators/towns_extract.js
// wrote (towns.tsv, regions.tsv, zips.tsv, folds.tsv), the region and country
// names of data/town_regions.csv and the zone database's country names. Every
// zone must load through cctz. Fails loudly: a message naming the line, exit 1,
// nothing written.
#include <cctz/time_zone.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "places/name_key.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "gen_towns: %s\n", message.c_str());
    std::exit(1);
}

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, sep)) out.push_back(field);
    if (!line.empty() && line.back() == sep) out.emplace_back();
    return out;
}

// The lines of a file, each split at `sep`, `fields` fields each; '#' lines skipped.
std::vector<std::vector<std::string>> read_rows(const std::string& file, char sep, size_t fields, bool header) {
    std::ifstream in(file);
    if (!in) fail(file + ": can't be read");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#' || (header && n == 1)) continue;
        std::vector<std::string> f = split(line, sep);
        if (f.size() != fields) fail(file + ":" + std::to_string(n) + ": " + std::to_string(f.size()) + " fields, not " + std::to_string(fields));
        rows.push_back(std::move(f));
    }
    if (rows.empty()) fail(file + ": no rows");
    return rows;
}

long whole(const std::string& text, const std::string& where, long low, long high) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) fail(where + ": bad number \"" + text + "\"");
    return v;
}

// Degrees as a decimal text to degrees x 100000, rounded.
int32_t e5(const std::string& text, const std::string& where, double limit) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(v >= -limit && v <= limit)) fail(where + ": bad coordinate \"" + text + "\"");
    return static_cast<int32_t>(v * 1e5 + (v < 0 ? -0.5 : 0.5));
}

struct Town {
    int32_t id, lat, lon;
    uint32_t population;
    std::string name, key;
    int zone, region;
    bool slug_has_id = false;
};

struct Zip {
    uint32_t zip;
    int32_t lat, lon;
    std::string city;
    int zone, region;
};

struct Region {
    int country;
    std::string code, name, key;
};

struct Qualifier {
    std::string key;
    int region, country;
};

// Everything the tables hold, and the lookups that fill it.
struct Tables {
    std::vector<NameFold> folds;
    std::vector<std::string> fold_texts;
    std::vector<std::pair<std::string, std::string>> countries;   // code, name
    std::map<std::string, int> country_index;
    std::map<std::string, std::string> region_names;              // "US.PA" -> "Pennsylvania"
    std::vector<Region> regions;
    std::map<std::string, int> region_index;                      // "US.PA" -> index
    std::vector<std::string> zones;
    std::map<std::string, int> zone_index;
    std::vector<Town> towns;
    std::vector<Zip> zips;
    std::vector<Qualifier> qualifiers;

    std::string key(const std::string& text) const { return name_key(text, folds.data(), folds.size()); }
};

void read_folds(Tables& t, const std::string& file) {
    const auto rows = read_rows(file, '\t', 2, false);
    t.fold_texts.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const long cp = std::strtol(rows[i][0].c_str(), nullptr, 16);
        if (cp < 0x80 || cp > 0x10FFFF || rows[i][1].empty()) fail(file + ": bad fold on row " + std::to_string(i + 1));
        if (i > 0 && static_cast<uint32_t>(cp) <= t.folds.back().code_point) fail(file + ": folds out of order");
        t.fold_texts.push_back(rows[i][1]);
        t.folds.push_back({static_cast<uint32_t>(cp), nullptr});
    }
    for (size_t i = 0; i < t.folds.size(); ++i) t.folds[i].ascii = t.fold_texts[i].c_str();
}

// A country of the zone database's list; one it lacks (Kosovo, XK) is added
// without a name, which data/town_regions.csv must give.
int country_of(Tables& t, const std::string& code, const std::string& where) {
    const auto it = t.country_index.find(code);
    if (it != t.country_index.end()) return it->second;
    if (code.size() != 2 || code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z') fail(where + ": bad country \"" + code + "\"");
    t.country_index[code] = static_cast<int>(t.countries.size());
    t.countries.emplace_back(code, "");
    return static_cast<int>(t.countries.size() - 1);
}

int zone_of(Tables& t, const std::string& name, const std::string& where) {
    const auto it = t.zone_index.find(name);
    if (it != t.zone_index.end()) return it->second;
    cctz::time_zone tz;
    if (name.empty() || !cctz::load_time_zone(name, &tz)) fail(where + ": zone \"" + name + "\" doesn't load");
    t.zones.push_back(name);
    return t.zone_index[name] = static_cast<int>(t.zones.size() - 1);
}

// The region of a country and a GeoNames code, made on first use; its name
// is GeoNames' or empty.
int region_of(Tables& t, const std::string& country, const std::string& code, const std::string& where) {
    const std::string id = country + "." + code;
    const auto it = t.region_index.find(id);
    if (it != t.region_index.end()) return it->second;
    const auto name = t.region_names.find(id);
    Region r{country_of(t, country, where), code, name == t.region_names.end() ? "" : name->second, ""};
    r.key = t.key(r.name);
    t.regions.push_back(r);
    return t.region_index[id] = static_cast<int>(t.regions.size() - 1);
}

void read_towns(Tables& t, const std::string& file) {
    const auto rows = read_rows(file, '\t', 10, false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& f = rows[i];
        const std::string where = file + ":" + std::to_string(i + 1);
        Town town{static_cast<int32_t>(whole(f[0], where, 1, 0x7FFFFFFF)), e5(f[6], where, 90), e5(f[7], where, 180),
                  static_cast<uint32_t>(whole(f[5], where, 1000, 40000000)), f[1], t.key(f[1]),
                  zone_of(t, f[8], where), region_of(t, f[3], f[4], where)};
        if (town.key.empty()) fail(where + ": the name \"" + f[1] + "\" has no letters");
        t.towns.push_back(std::move(town));
    }
    std::sort(t.towns.begin(), t.towns.end(), [](const Town& a, const Town& b) { return a.id < b.id; });
}

// ZIP codes of the territories that are countries of their own in GeoNames.
bool territory(const std::string& state) {
    static const char* const kTerritories[] = {"AS", "FM", "GU", "MH", "MP", "PR", "PW", "VI"};
    return std::find(std::begin(kTerritories), std::end(kTerritories), state) != std::end(kTerritories);
}

void read_zips(Tables& t, const std::string& file) {
    const auto rows = read_rows(file, '\t', 6, false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& f = rows[i];
        const std::string where = file + ":" + std::to_string(i + 1);
        if (f[0].size() != 5) fail(where + ": a ZIP code has five digits");
        const bool own = territory(f[4]);
        const int region = own ? region_of(t, f[4], "", where) : region_of(t, "US", f[4], where);
        if (!own && t.regions[region].name.empty()) fail(where + ": state " + f[4] + " has no name");
        const uint32_t zip = static_cast<uint32_t>(whole(f[0], where, 0, 99999));
        if (!t.zips.empty() && zip <= t.zips.back().zip) fail(where + ": ZIP codes out of order");
        t.zips.push_back({zip, e5(f[1], where, 90), e5(f[2], where, 180), f[3], zone_of(t, f[5], where), region});
    }
}

void read_countries(Tables& t, const std::string& file) {
    for (const auto& f : read_rows(file, '\t', 2, false)) {
        if (f[0].size() != 2) fail(file + ": bad country code \"" + f[0] + "\"");
        t.country_index[f[0]] = static_cast<int>(t.countries.size());
        t.countries.emplace_back(f[0], f[1]);
    }
}

void read_region_names(Tables& t, const std::string& file) {
    for (const auto& f : read_rows(file, '\t', 3, false)) t.region_names[f[0] + "." + f[1]] = f[2];
}

void add_qualifier(Tables& t, const std::string& text, int region, int country) {
    const std::string key = t.key(text);
    if (!key.empty()) t.qualifiers.push_back({key, region, country});
}

// Every region's and country's names: GeoNames', the zone database's, their
// codes, and those of data/town_regions.csv.
void collect_qualifiers(Tables& t, const std::string& csv) {
    for (size_t r = 0; r < t.regions.size(); ++r) add_qualifier(t, t.regions[r].name, static_cast<int>(r), t.regions[r].country);
    for (size_t c = 0; c < t.countries.size(); ++c) {
        add_qualifier(t, t.countries[c].first, -1, static_cast<int>(c));
        add_qualifier(t, t.countries[c].second, -1, static_cast<int>(c));
    }
    for (const auto& f : read_rows(csv, ',', 3, true)) {
        const std::string where = csv + ": " + f[0] + "," + f[1];
        const int country = country_of(t, f[0], where);
        int region = -1;
        if (f[1] != "-") {
            const auto it = t.region_index.find(f[0] + "." + f[1]);
            if (it == t.region_index.end()) fail(where + ": no town lies in that region");
            region = it->second;
        }
        const std::vector<std::string> names = split(f[2], '|');
        if (region < 0 && t.countries[country].second.empty()) t.countries[country].second = names[0];
        for (const std::string& name : names) add_qualifier(t, name, region, country);
    }
    for (const auto& [code, name] : t.countries)
        if (name.empty()) fail(csv + ": country " + code + " needs a name");
    std::sort(t.qualifiers.begin(), t.qualifiers.end(), [](const Qualifier& a, const Qualifier& b) {
        return std::tie(a.key, a.region, a.country) < std::tie(b.key, b.region, b.country);
    });
    t.qualifiers.erase(std::unique(t.qualifiers.begin(), t.qualifiers.end(), [](const Qualifier& a, const Qualifier& b) {
        return a.key == b.key && a.region == b.region && a.country == b.country;
    }), t.qualifiers.end());
}

// Towns that share a slug: the largest (then the lowest id) keeps it, the
// others' slugs end in their id.
void mark_shared_slugs(Tables& t) {
    std::unordered_map<std::string, int> owner;
    for (size_t i = 0; i < t.towns.size(); ++i) {
        const Town& town = t.towns[i];
        const Region& r = t.regions[town.region];
        const std::string slug = town_slug(town.key, r.key, t.countries[r.country].first.c_str(), 0);
        const auto [it, fresh] = owner.emplace(slug, static_cast<int>(i));
        if (fresh) continue;
        Town& other = t.towns[it->second];
        const bool larger = std::tie(town.population, other.id) > std::tie(other.population, town.id);
        (larger ? other : t.towns[i]).slug_has_id = true;
        if (larger) it->second = static_cast<int>(i);
    }
}

// One char array of NUL-ended texts, each text once.
struct TextPool {
    std::string bytes;
    std::unordered_map<std::string, uint32_t> at;
    uint32_t add(const std::string& text) {
        const auto it = at.find(text);
        if (it != at.end()) return it->second;
        const uint32_t offset = static_cast<uint32_t>(bytes.size());
        bytes += text;
        bytes += '\0';
        at.emplace(text, offset);
        return offset;
    }
};

// A char array as string literals of 16 KiB lines, every byte that isn't plain as an octal escape.
void write_bytes(std::ostream& out, const char* name, const std::string& bytes) {
    out << "const char " << name << "[] =\n\"";
    size_t line = 0;
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
            out << c;
            ++line;
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", u);
            out << esc;
            line += 4;
        }
        if (line >= 16384) {
            out << "\"\n\"";
            line = 0;
        }
    }
    out << "\";\n";
}

std::string c_string(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void write_numbers(std::ostream& out, const char* name, const std::vector<uint32_t>& numbers) {
    out << "const uint32_t " << name << "[] = {";
    for (size_t i = 0; i < numbers.size(); ++i) out << (i == 0 ? "\n" : i % 16 ? "," : ",\n") << numbers[i];
    out << "\n};\n";
}

void write_towns(std::ostream& out, const Tables& t, TextPool& text) {
    std::string keys;
    std::vector<uint32_t> key_at;
    for (const Town& town : t.towns) {
        key_at.push_back(static_cast<uint32_t>(keys.size()));
        (keys += town.key) += '\0';
    }
    write_bytes(out, "town_keys", keys);
    out << "const TownEntry towns[] = {\n";
    for (size_t i = 0; i < t.towns.size(); ++i) {
        const Town& w = t.towns[i];
        out << "{" << w.id << "," << w.lat << "," << w.lon << "," << w.population << "u," << text.add(w.name) << "u,"
            << key_at[i] << "u," << w.zone << "," << w.region << "," << (w.slug_has_id ? 1 : 0) << "},\n";
    }
    out << "};\nconst int town_count = " << t.towns.size() << ";\n";
    std::vector<uint32_t> order(t.towns.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return t.towns[a].key < t.towns[b].key; });
    write_numbers(out, "towns_by_key", order);
    // Where each word but the first of every key begins, in the order of the texts from there.
    std::vector<uint32_t> words;
    for (size_t i = 0; i < t.towns.size(); ++i)
        for (size_t at = t.towns[i].key.find(' '); at != std::string::npos; at = t.towns[i].key.find(' ', at + 1))
            words.push_back(key_at[i] + static_cast<uint32_t>(at) + 1);
    std::stable_sort(words.begin(), words.end(), [&](uint32_t a, uint32_t b) { return std::strcmp(keys.c_str() + a, keys.c_str() + b) < 0; });
    write_numbers(out, "town_word_starts", words);
    out << "const int town_word_start_count = " << words.size() << ";\n";
}

void write_places(std::ostream& out, const Tables& t, TextPool& text) {
    out << "const TownRegion town_regions[] = {\n";
    for (const Region& r : t.regions)
        out << "{" << r.country << "," << text.add(r.code) << "u," << text.add(r.name) << "u," << text.add(r.key) << "u},\n";
    out << "};\nconst int town_region_count = " << t.regions.size() << ";\n";
    out << "const TownCountry town_countries[] = {\n";
    for (const auto& [code, name] : t.countries) out << "{" << c_string(code) << "," << text.add(name) << "u},\n";
    out << "};\nconst int town_country_count = " << t.countries.size() << ";\n";
    out << "const PlaceQualifier place_qualifiers[] = {\n";
    for (const Qualifier& q : t.qualifiers) out << "{" << text.add(q.key) << "u," << q.region << "," << q.country << "},\n";
    out << "};\nconst int place_qualifier_count = " << t.qualifiers.size() << ";\n";
    out << "const char* const town_zone_names[] = {\n";
    for (const std::string& z : t.zones) out << c_string(z) << ",\n";
    out << "};\nconst int town_zone_count = " << t.zones.size() << ";\n";
    out << "const ZipEntry zip_codes[] = {\n";
    for (const Zip& z : t.zips)
        out << "{" << z.zip << "u," << z.lat << "," << z.lon << "," << text.add(z.city) << "u," << z.zone << "," << z.region << "},\n";
    out << "};\nconst int zip_code_count = " << t.zips.size() << ";\n";
    out << "const NameFold name_folds[] = {\n";
    for (const NameFold& f : t.folds) out << "{0x" << std::hex << f.code_point << std::dec << "," << c_string(f.ascii) << "},\n";
    out << "};\nconst int name_fold_count = " << t.folds.size() << ";\n";
}

void write_tables(const Tables& t, const std::string& file, const std::string& source) {
    std::ostringstream out;
    out << "// Generated by generators/gen_towns.cpp from " << source << ". Do not edit.\n"
        << "#include \"places/towns.h\"\n\n#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n";
    TextPool text;
    write_towns(out, t, text);
    write_places(out, t, text);
    out << "const char town_data_source[] = " << c_string(source) << ";\n";
    write_bytes(out, "town_text", text.bytes);
    const std::string tmp = file + ".tmp";
    std::ofstream f(tmp, std::ios::binary);
    f << out.str();
    f.close();
    if (!f || std::rename(tmp.c_str(), file.c_str()) != 0) fail(file + ": can't be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) fail("usage: gen_towns <extract_dir> <town_regions.csv> <iso3166.tab> <out.cpp>");
    const std::string dir = argv[1];
    Tables t;
    read_folds(t, dir + "/folds.tsv");
    read_countries(t, argv[3]);
    read_region_names(t, dir + "/regions.tsv");
    read_towns(t, dir + "/towns.tsv");
    read_zips(t, dir + "/zips.tsv");
    collect_qualifiers(t, argv[2]);
    mark_shared_slugs(t);
    const std::string source = read_rows(dir + "/source.tsv", '\t', 1, false)[0][0];
    write_tables(t, argv[4], source);
    std::printf("gen_towns: %zu towns, %zu regions, %zu countries, %zu zones, %zu ZIP codes, %zu names of regions\n",
                t.towns.size(), t.regions.size(), t.countries.size(), t.zones.size(), t.zips.size(), t.qualifiers.size());
    return 0;
}
