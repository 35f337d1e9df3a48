// The name search over every place: readings of the typed text (a name, and a
// name with a region or country after it), then for each class of match
// (exact, beginning, part, sound) the towns, ZIP codes and database names
// that match so, until enough are found.
#include "places/lookup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "places/current.h"
#include "places/place_names.h"
#include "places/soundex.h"
#include "places/stations.h"
#include "places/tables.h"
#include "places/towns.h"

namespace {

constexpr int16_t kNone = -1;
constexpr double kSameTownKm = 5.0;    // a database place and a town of its name this near are one
constexpr size_t kMaxQualifierWords = 3;
constexpr size_t kLongestSounding = 48;   // longer texts are no name's misspelling

// A name of the database (places, coastal stations, the tide database's stations).
struct OtherName {
    std::string key;        // a station's without its region at the end ("Sandy Hook")
    std::string area_key;   // a database place's list; a station's region as the tide database names it
    NamedPlace place;
    uint32_t population;
    int16_t region;         // in town_regions, or kNone
    int16_t country;        // in town_countries, or kNone
};

// The keys of a table of names, for finding names by their start (the keys
// in order) and by a part (every key in one text, each ended by a NUL).
struct KeyIndex {
    const char* blob = nullptr;
    size_t blob_size = 0;
    std::vector<uint32_t> key_at;    // per entry: where its key begins in blob
    const uint32_t* by_key = nullptr;
    size_t count = 0;
    const uint32_t* word_starts = nullptr;   // in blob: each word but a key's first, in the order of the text there
    size_t word_count = 0;

    const char* key(uint32_t entry) const { return blob + key_at[entry]; }
    // The entry whose key holds the blob's byte at `offset`.
    uint32_t entry_at(uint32_t offset) const {
        return static_cast<uint32_t>(std::upper_bound(key_at.begin(), key_at.end(), offset) - key_at.begin() - 1);
    }
};

struct NameTables {
    std::vector<OtherName> others;
    KeyIndex town_keys_index, other_keys_index;
    std::string other_blob;
    std::vector<uint32_t> other_by_key, other_word_starts;
    std::vector<std::string> area_keys;   // sorted, once each
    std::vector<int> town_place;          // per town: the database place that stands for it, or -1
    std::vector<int> database_town;       // per database place: its town, or -1
    int16_t pennsylvania = kNone;         // the region of the database's places
    int16_t united_states = kNone;
};

double distance_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg) {
    constexpr double r = 3.14159265358979323846 / 180.0;
    const double a = std::pow(std::sin((lat2_deg - lat1_deg) * r / 2), 2) +
                     std::cos(lat1_deg * r) * std::cos(lat2_deg * r) * std::pow(std::sin((lon2_deg - lon1_deg) * r / 2), 2);
    return 2 * 6371.0088 * std::asin(std::min(1.0, std::sqrt(a)));
}

double ddmm_degrees(int ddmm) { return ddmm / 100 + (ddmm % 100) / 60.0; }

// The entries of place_qualifiers whose key is `key`.
std::pair<const PlaceQualifier*, const PlaceQualifier*> qualifiers_named(const std::string& key) {
    const PlaceQualifier* end = place_qualifiers + place_qualifier_count;
    const PlaceQualifier* lo = std::lower_bound(place_qualifiers, end, key, [](const PlaceQualifier& q, const std::string& k) {
        return std::strcmp(town_text + q.key, k.c_str()) < 0;
    });
    const PlaceQualifier* hi = lo;
    while (hi != end && key == town_text + hi->key) ++hi;
    return {lo, hi};
}

int16_t find_region(const char* country, const char* code) {
    for (int r = 0; r < town_region_count; ++r)
        if (std::strcmp(region_country(town_regions[r]), country) == 0 && std::strcmp(town_text + town_regions[r].code, code) == 0)
            return static_cast<int16_t>(r);
    return kNone;
}

int16_t find_country(const char* code) {
    for (int c = 0; c < town_country_count; ++c)
        if (std::strcmp(town_countries[c].code, code) == 0) return static_cast<int16_t>(c);
    return kNone;
}

// The town of Pennsylvania the database place stands for: the nearest of its key within 5 km.
int matching_town(const NameTables& t, const std::string& key, const Site& site) {
    int best = -1;
    double best_km = kSameTownKm;
    const uint32_t* end = towns_by_key + town_count;
    const uint32_t* at = std::lower_bound(towns_by_key, end, key, [](uint32_t i, const std::string& k) {
        return std::strcmp(town_key(static_cast<int>(i)), k.c_str()) < 0;
    });
    for (; at != end && key == town_key(static_cast<int>(*at)); ++at) {
        const TownEntry& w = towns[*at];
        if (w.region != static_cast<uint16_t>(t.pennsylvania)) continue;
        const double km = distance_km(ddmm_degrees(site.latitude_ddmm), -ddmm_degrees(site.longitude_ddmm),
                                      w.latitude_e5 / 1e5, w.longitude_e5 / 1e5);
        if (km < best_km) {
            best = static_cast<int>(*at);
            best_km = km;
        }
    }
    return best;
}

void add_database_places(NameTables& t) {
    const std::vector<PlaceRef>& places = database_places();
    t.database_town.assign(places.size(), -1);
    for (size_t i = 0; i < places.size(); ++i) {
        const PlaceRecord r = place_record(places[i]);
        const bool coastal = is_coastal(places[i]);
        OtherName n{text_key(display_name(r.name).text), text_key(r.list_name),
                    {coastal ? NameKind::coastal_station : NameKind::place, static_cast<int>(i)}, 0,
                    coastal ? kNone : t.pennsylvania, t.united_states};
        if (!coastal) {
            const int town = matching_town(t, n.key, r.site);
            t.database_town[i] = town;
            if (town >= 0) {
                t.town_place[town] = static_cast<int>(i);
                n.population = towns[town].population;
            }
        }
        t.area_keys.push_back(n.area_key);
        t.others.push_back(std::move(n));
    }
}

// A tide-database station: its name, and where it lies from its region
// (a US state by its code, elsewhere by its name in its country) and its country.
void add_stations(NameTables& t) {
    std::map<std::string, int16_t> region_of;   // "CC|code" -> region
    for (int r = 0; r < town_region_count; ++r)
        region_of.emplace(std::string(region_country(town_regions[r])) + "|" + (town_text + town_regions[r].code),
                          static_cast<int16_t>(r));
    for (int i = 0; i < tide_station_count; ++i) {
        const TideStationEntry& e = tide_stations[i];
        OtherName n{text_key(e.name), text_key(e.region), {NameKind::station, i}, 0, kNone, kNone};
        n.country = find_country(e.country_code);
        const auto code = region_of.find(std::string(e.country_code) + "|" + e.region);
        if (code != region_of.end()) n.region = code->second;
        if (n.region == kNone && e.region[0] != '\0') {
            const auto [lo, hi] = qualifiers_named(text_key(e.region));
            for (const PlaceQualifier* q = lo; q != hi && n.region == kNone; ++q)
                if (q->region != kNone && q->country == n.country) n.region = q->region;
        }
        if (!n.area_key.empty()) t.area_keys.push_back(n.area_key);
        t.others.push_back(std::move(n));
    }
}

void index_keys(NameTables& t) {
    KeyIndex& w = t.town_keys_index;
    w.blob = town_keys;
    w.blob_size = town_count > 0 ? towns[town_count - 1].key + std::strlen(town_key(town_count - 1)) + 1 : 0;
    for (int i = 0; i < town_count; ++i) w.key_at.push_back(towns[i].key);
    w.by_key = towns_by_key;
    w.count = static_cast<size_t>(town_count);
    w.word_starts = town_word_starts;
    w.word_count = static_cast<size_t>(town_word_start_count);
    KeyIndex& o = t.other_keys_index;
    for (const OtherName& n : t.others) {
        o.key_at.push_back(static_cast<uint32_t>(t.other_blob.size()));
        (t.other_blob += n.key) += '\0';
        t.other_by_key.push_back(static_cast<uint32_t>(t.other_by_key.size()));
    }
    std::stable_sort(t.other_by_key.begin(), t.other_by_key.end(), [&](uint32_t a, uint32_t b) { return t.others[a].key < t.others[b].key; });
    for (size_t i = 0; i < t.others.size(); ++i)
        for (size_t at = t.others[i].key.find(' '); at != std::string::npos; at = t.others[i].key.find(' ', at + 1))
            t.other_word_starts.push_back(o.key_at[i] + static_cast<uint32_t>(at) + 1);
    const char* blob = t.other_blob.c_str();
    std::stable_sort(t.other_word_starts.begin(), t.other_word_starts.end(),
                     [&](uint32_t a, uint32_t b) { return std::strcmp(blob + a, blob + b) < 0; });
    o.blob = blob;
    o.blob_size = t.other_blob.size();
    o.by_key = t.other_by_key.data();
    o.count = t.others.size();
    o.word_starts = t.other_word_starts.data();
    o.word_count = t.other_word_starts.size();
}

const NameTables& name_tables() {
    static const NameTables tables = [] {
        NameTables t;
        t.pennsylvania = find_region("US", "PA");
        t.united_states = find_country("US");
        t.town_place.assign(static_cast<size_t>(town_count), -1);
        add_database_places(t);
        add_stations(t);
        std::sort(t.area_keys.begin(), t.area_keys.end());
        t.area_keys.erase(std::unique(t.area_keys.begin(), t.area_keys.end()), t.area_keys.end());
        index_keys(t);
        return t;
    }();
    return tables;
}

// A sound code as a number that sorts as its text.
uint32_t code_value(const SoundCode& c) {
    return uint32_t(uint8_t(c.text[0])) << 24 | uint32_t(uint8_t(c.text[1])) << 16 | uint32_t(uint8_t(c.text[2])) << 8 | uint8_t(c.text[3]);
}

// The sound codes of the towns' and the other names' keys, each with its
// entry ((code << 32) | entry), in order; made when first needed.
struct SoundTables {
    std::vector<uint64_t> towns, others;
};

const SoundTables& sound_tables() {
    static const SoundTables tables = [] {
        SoundTables s;
        s.towns.reserve(static_cast<size_t>(town_count));
        for (int i = 0; i < town_count; ++i) s.towns.push_back(uint64_t(code_value(sound_code(town_key(i)))) << 32 | uint32_t(i));
        const std::vector<OtherName>& others = name_tables().others;
        for (size_t i = 0; i < others.size(); ++i) s.others.push_back(uint64_t(code_value(sound_code(others[i].key.c_str()))) << 32 | i);
        std::sort(s.towns.begin(), s.towns.end());
        std::sort(s.others.begin(), s.others.end());
        return s;
    }();
    return tables;
}

// The codes a typed code matches (soundex.h: sound_matches): those equal to
// it up to its first "0", as a range of code values.
std::pair<uint32_t, uint32_t> code_range(const SoundCode& typed) {
    int kept = 1;
    while (kept < 4 && typed.text[kept] != '0') ++kept;
    const uint32_t value = code_value(typed);
    const uint32_t rest = kept == 4 ? 0 : (uint32_t{1} << (8 * (4 - kept))) - 1;
    return {value & ~rest, value | rest};
}

// The edits (a letter changed, added or left out) from one key to the other,
// up to `limit`.
int spelling_distance(std::string_view a, std::string_view b, int limit) {
    constexpr size_t kLongest = 48;
    if (a.size() > kLongest || b.size() > kLongest) return limit;
    if (static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit;
    int row[kLongest + 1];
    for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0], least = ++row[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
            least = std::min(least, row[j]);
        }
        if (least >= limit) return limit;
    }
    return std::min(row[b.size()], limit);
}

// Where found names may lie: the regions and countries a qualifier names, or a database list.
struct Filter {
    bool any = true;
    std::vector<int16_t> regions, countries;
    std::string area_key;

    bool passes(int16_t region, int16_t country, const std::string* area) const {
        if (any) return true;
        if (area && !area_key.empty() && *area == area_key) return true;
        return (region != kNone && std::find(regions.begin(), regions.end(), region) != regions.end()) ||
               (country != kNone && std::find(countries.begin(), countries.end(), country) != countries.end());
    }
};

// The regions and countries named `key`; false when none is.
bool add_named(const std::string& key, std::vector<int16_t>& regions, std::vector<int16_t>& countries) {
    const auto [lo, hi] = qualifiers_named(key);
    for (const PlaceQualifier* q = lo; q != hi; ++q) (q->region == kNone ? countries : regions).push_back(q->region == kNone ? q->country : q->region);
    return lo != hi;
}

// A qualifier's key: a region or a country, a database list or a station's region as
// the tide database names it, or a region and then its country.
bool parse_qualifier(const std::string& key, Filter& f) {
    f.any = false;
    bool named = add_named(key, f.regions, f.countries);
    const std::vector<std::string>& areas = name_tables().area_keys;
    if (std::binary_search(areas.begin(), areas.end(), key)) {
        f.area_key = key;
        named = true;
    }
    if (named) return true;
    for (size_t at = key.find(' '); at != std::string::npos; at = key.find(' ', at + 1)) {
        std::vector<int16_t> regions, no_regions, countries, no_countries;
        if (!add_named(key.substr(0, at), regions, no_countries) || !add_named(key.substr(at + 1), no_regions, countries)) continue;
        for (const int16_t r : regions)
            if (std::find(countries.begin(), countries.end(), static_cast<int16_t>(town_regions[r].country)) != countries.end())
                f.regions.push_back(r);
        if (!f.regions.empty()) return true;
    }
    return false;
}

// One way of reading the typed text: a name's key (with the short words
// long, and as typed) and where it may lie.
struct Reading {
    std::string key, literal;
    std::vector<std::string> words, literal_words;
    Filter filter;
};

std::vector<std::string> words_of(const std::string& key) {
    std::vector<std::string> words;
    for (size_t at = 0; at <= key.size();) {
        const size_t end = std::min(key.find(' ', at), key.size());
        words.push_back(key.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::string joined(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) (out += i > from ? " " : "") += words[i];
    return out;
}

Reading reading_of(std::string_view name) {
    Reading r;
    r.key = text_key(name);
    r.literal = text_key(name, false);
    r.words = words_of(r.key);
    r.literal_words = words_of(r.literal);
    return r;
}

std::string trimmed(std::string_view text) {
    const size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    return b == std::string_view::npos ? "" : std::string(text.substr(b, e - b + 1));
}

// The readings of a typed text: the whole of it; the part before one of its
// last three commas in the region, country or list after it; the words
// before the last one, two or three in what those name. When no comma's
// qualifier names anything, `unknown` is the text after the last comma.
std::vector<Reading> readings_of(std::string_view typed, std::string& unknown) {
    std::vector<Reading> out;
    Reading whole = reading_of(typed);
    if (whole.key.empty()) return out;
    const size_t last_comma = typed.rfind(',');
    size_t comma = last_comma;
    for (int n = 0; n < 3 && comma != std::string_view::npos && comma > 0; ++n, comma = typed.rfind(',', comma - 1)) {
        Reading named = reading_of(typed.substr(0, comma));
        const std::string qualifier = text_key(typed.substr(comma + 1));
        if (named.key.empty() || qualifier.empty() || !parse_qualifier(qualifier, named.filter)) continue;
        out.push_back(std::move(named));
    }
    if (last_comma != std::string_view::npos && out.empty() && !text_key(typed.substr(last_comma + 1)).empty())
        unknown = trimmed(typed.substr(last_comma + 1));
    const size_t n = whole.words.size();
    for (size_t k = 1; k <= kMaxQualifierWords && k < n && last_comma == std::string_view::npos; ++k) {
        Reading named;
        if (!parse_qualifier(joined(whole.words, n - k, n), named.filter)) continue;
        named.words.assign(whole.words.begin(), whole.words.end() - static_cast<long>(k));
        named.literal_words.assign(whole.literal_words.begin(), whole.literal_words.end() - static_cast<long>(k));
        named.key = joined(named.words, 0, named.words.size());
        named.literal = joined(named.literal_words, 0, named.literal_words.size());
        out.push_back(std::move(named));
    }
    out.insert(out.begin(), std::move(whole));
    return out;
}

bool starts_with(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Where the reading's words begin the words of `key`, each a word's start (as
// typed or long): 0 at its first word, 1 at a later one, -1 nowhere.
int words_begin(std::string_view key, const Reading& r) {
    for (size_t at = 0, first = 1; at < key.size(); first = 0) {
        size_t pos = at;
        size_t i = 0;
        for (; i < r.words.size() && pos <= key.size(); ++i) {
            const size_t end = std::min(key.find(' ', pos), key.size());
            const std::string_view word = key.substr(pos, end - pos);
            if (!starts_with(word, r.words[i]) && !starts_with(word, r.literal_words[i])) break;
            pos = end + 1;
        }
        if (i == r.words.size()) return first ? 0 : 1;
        const size_t next = key.find(' ', at);
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    return -1;
}

// How a name's key matches a reading, the sound aside: exact, beginning, part, or none (-1).
int match_of(std::string_view key, const Reading& r) {
    if (key == r.key) return static_cast<int>(MatchClass::exact);
    if (starts_with(key, r.key) || starts_with(key, r.literal)) return static_cast<int>(MatchClass::prefix);
    const int words = words_begin(key, r);
    if (words == 0) return static_cast<int>(MatchClass::prefix);
    if (words > 0 || key.find(r.key) != std::string_view::npos) return static_cast<int>(MatchClass::part);
    return -1;
}

bool all_digits(const std::string& key) {
    return !key.empty() && key.size() <= 5 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A found name as one number that sorts best first: its match, whether a
// reading without a qualifier found it, for a name that sounds alike its
// spelling's distance, its population (larger first), its kind and its index.
using Rank = uint64_t;
constexpr uint32_t kPopulationBits = 27;
constexpr uint32_t kIndexBits = 20;

constexpr int kMaxDistance = 6;   // spellings further apart rank as equals, by population

// `distance`: of a name that sounds alike, its spelling's from the typed one.
Rank rank_of(NamedPlace p, int match, bool qualified, uint32_t population, int distance = 0) {
    const uint64_t pop = std::min<uint64_t>(population, (1u << kPopulationBits) - 1);
    return (uint64_t(match) << 61) | (uint64_t(qualified ? 0 : 1) << 60) | (uint64_t(distance) << 56) |
           ((((1u << kPopulationBits) - 1) - pop) << (3 + kIndexBits)) | (uint64_t(p.kind) << kIndexBits) | uint64_t(p.index);
}

constexpr uint64_t kPlaceBits = (uint64_t{1} << (3 + kIndexBits)) - 1;

FoundName found_of(Rank r) {
    const NamedPlace p{static_cast<NameKind>((r >> kIndexBits) & 7), static_cast<int>(r & ((1u << kIndexBits) - 1))};
    const uint32_t pop = ((1u << kPopulationBits) - 1) - static_cast<uint32_t>((r >> (3 + kIndexBits)) & ((1u << kPopulationBits) - 1));
    return {p, static_cast<MatchClass>(r >> 61), pop};
}

// The best `most` distinct places of the ranks, best first (the ranks reordered).
std::vector<Rank> best_distinct(std::vector<Rank>& ranks, size_t most) {
    std::vector<Rank> best;
    for (size_t k = std::min(ranks.size(), most * 2 + 8);; k = std::min(ranks.size(), k * 2)) {
        if (k < ranks.size()) std::nth_element(ranks.begin(), ranks.begin() + static_cast<long>(k), ranks.end());
        std::sort(ranks.begin(), ranks.begin() + static_cast<long>(k));
        best.clear();
        for (size_t i = 0; i < k && best.size() < most; ++i)
            if (std::none_of(best.begin(), best.end(), [&](Rank b) { return (b & kPlaceBits) == (ranks[i] & kPlaceBits); }))
                best.push_back(ranks[i]);
        if (best.size() >= most || k == ranks.size()) return best;
    }
}

enum class Table { towns, others };

// The search of one typed text: what it found so far, of the kinds asked for.
struct Gatherer {
    const NameTables& t;
    unsigned kinds;
    std::vector<Rank> found;

    bool wants(NameKind k) const { return (kinds & kind_bit(k)) != 0; }
    const KeyIndex& index(Table table) const { return table == Table::towns ? t.town_keys_index : t.other_keys_index; }
    bool enough(size_t most) { return best_distinct(found, most).size() >= most; }

    void consider(Table table, uint32_t i, int match, const Reading& r) {
        const bool sound = match == static_cast<int>(MatchClass::sound);
        if (table == Table::towns) {
            const TownEntry& w = towns[i];
            if (t.town_place[i] >= 0 || !wants(NameKind::town) ||
                !r.filter.passes(static_cast<int16_t>(w.region), static_cast<int16_t>(town_regions[w.region].country), nullptr))
                return;
            const int distance = sound ? spelling_distance(town_key(static_cast<int>(i)), r.key, kMaxDistance) : 0;
            found.push_back(rank_of({NameKind::town, static_cast<int>(i)}, match, !r.filter.any, w.population, distance));
            return;
        }
        const OtherName& n = t.others[i];
        if (!wants(n.place.kind) || !r.filter.passes(n.region, n.country, &n.area_key)) return;
        const int distance = sound ? spelling_distance(n.key, r.key, kMaxDistance) : 0;
        found.push_back(rank_of(n.place, match, !r.filter.any, n.population, distance));
    }
    void beginning(Table table, const Reading& r);
    void later_words(Table table, const Reading& r);
    void inside_words(Table table, const Reading& r);
    void zips(const Reading& r);
    void sounds(const Reading& r);
};

// The names whose keys begin with the reading's first word (as typed or
// long), as its words match them: exact, beginning or part.
void Gatherer::beginning(Table table, const Reading& r) {
    const KeyIndex& x = index(table);
    const uint32_t* end = x.by_key + x.count;
    for (const std::string* first : {&r.literal_words[0], &r.words[0]}) {
        if (first == &r.words[0] && *first == r.literal_words[0]) break;
        const uint32_t* at = std::lower_bound(x.by_key, end, *first, [&](uint32_t i, const std::string& k) { return std::strcmp(x.key(i), k.c_str()) < 0; });
        for (; at != end && starts_with(x.key(*at), *first); ++at) {
            const int match = match_of(x.key(*at), r);
            if (match >= 0) consider(table, *at, match, r);
        }
    }
}

// The names one of whose later words the reading's first word begins: part.
void Gatherer::later_words(Table table, const Reading& r) {
    const KeyIndex& x = index(table);
    const uint32_t* end = x.word_starts + x.word_count;
    for (const std::string* first : {&r.literal_words[0], &r.words[0]}) {
        if (first == &r.words[0] && *first == r.literal_words[0]) break;
        const uint32_t* at = std::lower_bound(x.word_starts, end, *first, [&](uint32_t o, const std::string& k) { return std::strcmp(x.blob + o, k.c_str()) < 0; });
        for (; at != end && starts_with(x.blob + *at, *first); ++at) {
            const uint32_t i = x.entry_at(*at);
            const int match = match_of(x.key(i), r);
            if (match > 0) consider(table, i, match, r);
        }
    }
}

// The names whose keys hold the reading's one word inside a word: part.
void Gatherer::inside_words(Table table, const Reading& r) {
    const KeyIndex& x = index(table);
    const char* const end = x.blob + x.blob_size;
    const std::string& text = r.key;
    for (const char* p = x.blob; p < end;) {
        const void* hit = memmem(p, static_cast<size_t>(end - p), text.data(), text.size());
        if (!hit) break;
        const uint32_t offset = static_cast<uint32_t>(static_cast<const char*>(hit) - x.blob);
        const uint32_t i = x.entry_at(offset);
        p = x.key(i) + std::strlen(x.key(i)) + 1;   // the next key
        if (offset != x.key_at[i] && x.blob[offset - 1] != ' ') consider(table, i, static_cast<int>(MatchClass::part), r);
    }
}

void Gatherer::zips(const Reading& r) {
    if (!all_digits(r.key)) return;
    uint32_t lo = static_cast<uint32_t>(std::stoul(r.key)), span = 1;
    for (size_t n = r.key.size(); n < 5; ++n) lo *= 10, span *= 10;
    const ZipEntry* end = zip_codes + zip_code_count;
    const ZipEntry* z = std::lower_bound(zip_codes, end, lo, [](const ZipEntry& a, uint32_t b) { return a.zip < b; });
    for (; z != end && z->zip < lo + span; ++z) {
        const TownRegion& region = town_regions[z->region];
        if (r.filter.passes(static_cast<int16_t>(z->region), static_cast<int16_t>(region.country), nullptr))
            found.push_back(rank_of({NameKind::zip, static_cast<int>(z - zip_codes)}, r.key.size() == 5 ? 0 : 1, !r.filter.any, 0));
    }
}

void Gatherer::sounds(const Reading& r) {
    const auto [lo, hi] = code_range(sound_code(r.key.c_str()));
    const SoundTables& s = sound_tables();
    for (const Table table : {Table::towns, Table::others}) {
        const std::vector<uint64_t>& codes = table == Table::towns ? s.towns : s.others;
        for (auto at = std::lower_bound(codes.begin(), codes.end(), uint64_t{lo} << 32); at != codes.end() && (*at >> 32) <= hi; ++at)
            consider(table, static_cast<uint32_t>(*at), static_cast<int>(MatchClass::sound), r);
    }
}

// Gathers the readings' names class by class until `most` are found. Where
// a qualifier was read, the parts and sounds are looked for in it alone. A
// text is looked for inside words only when it is one word of three letters
// or more, and by its sound only when it is no longer than a name can be.
void gather(Gatherer& g, const std::vector<Reading>& readings, size_t most) {
    for (const Reading& r : readings)
        for (const Table table : {Table::towns, Table::others}) g.beginning(table, r);
    for (const Reading& r : readings)
        if (g.wants(NameKind::zip)) g.zips(r);
    const size_t from = readings.size() > 1 ? 1 : 0;   // the qualified readings follow the whole text
    if (g.enough(most)) return;
    for (size_t k = from; k < readings.size(); ++k)
        for (const Table table : {Table::towns, Table::others}) {
            g.later_words(table, readings[k]);
            if (readings[k].words.size() == 1 && readings[k].key.size() >= 3) g.inside_words(table, readings[k]);
        }
    if (g.enough(most) || all_digits(readings.front().key)) return;
    for (size_t k = from; k < readings.size(); ++k)
        if (readings[k].key.size() <= kLongestSounding) g.sounds(readings[k]);
}

}  // namespace

LookupAnswer look_up_names(std::string_view typed, unsigned kinds, size_t most) {
    LookupAnswer answer;
    if (most == 0) return answer;
    const std::vector<Reading> readings = readings_of(typed, answer.unknown_qualifier);
    Gatherer g{name_tables(), kinds, {}};
    if (!readings.empty()) gather(g, readings, most);
    for (const Rank r : best_distinct(g.found, most)) answer.found.push_back(found_of(r));
    // An unknown qualifier stands unless the whole text named something exactly or by its start.
    if (!answer.unknown_qualifier.empty()) {
        if (!answer.found.empty() && answer.found.front().match <= MatchClass::prefix)
            answer.unknown_qualifier.clear();
        else
            answer.found.clear();
    }
    return answer;
}

int database_place_of_town(int town) {
    const NameTables& t = name_tables();
    return town >= 0 && town < town_count ? t.town_place[static_cast<size_t>(town)] : -1;
}

std::vector<NamedPlace> names_keyed(std::string_view text, unsigned kinds) {
    std::vector<NamedPlace> out;
    const std::string key = text_key(text);
    if (key.empty()) return out;
    const NameTables& t = name_tables();
    for (const Table table : {Table::others, Table::towns}) {
        const KeyIndex& x = table == Table::towns ? t.town_keys_index : t.other_keys_index;
        const uint32_t* end = x.by_key + x.count;
        const uint32_t* at = std::lower_bound(x.by_key, end, key, [&](uint32_t i, const std::string& k) { return std::strcmp(x.key(i), k.c_str()) < 0; });
        for (; at != end && key == x.key(*at); ++at) {
            const NamedPlace p = table == Table::towns ? NamedPlace{NameKind::town, static_cast<int>(*at)} : t.others[*at].place;
            if (kinds & kind_bit(p.kind)) out.push_back(p);
        }
    }
    std::sort(out.begin(), out.end(), [](const NamedPlace& a, const NamedPlace& b) { return std::tie(a.kind, a.index) < std::tie(b.kind, b.index); });
    return out;
}

void build_lookup_tables() {
    name_tables();
    sound_tables();
}

int town_of_database_place(int database_index) {
    const NameTables& t = name_tables();
    return database_index >= 0 && static_cast<size_t>(database_index) < t.database_town.size() ? t.database_town[database_index] : -1;
}

PlaceSummary summarize(const NamedPlace& p) {
    PlaceSummary s{"place", "", "", "", "", "", "", 0, 0, 0};
    const NameTables& t = name_tables();
    switch (p.kind) {
        case NameKind::place:
        case NameKind::coastal_station: {
            const PlaceRef& ref = database_places()[static_cast<size_t>(p.index)];
            const PlaceRecord r = place_record(ref);
            s.kind = p.kind == NameKind::place ? "place" : "station";
            s.id = std::to_string(ref.region_index) + "," + std::to_string(ref.area_index) + "," + std::to_string(ref.place_index);
            s.name = display_name(r.name).text;
            s.area = r.list_name;
            if (p.kind == NameKind::place) s.region = region_name(town_regions[t.pennsylvania]);
            s.country = "US";
            const int town = t.database_town[static_cast<size_t>(p.index)];
            s.population = town >= 0 ? towns[town].population : 0;
            s.latitude_deg = ddmm_degrees(r.site.latitude_ddmm);
            s.longitude_deg = -ddmm_degrees(r.site.longitude_ddmm);
            break;
        }
        case NameKind::station: {
            const TideStationEntry& e = tide_stations[p.index];
            const OtherName& n = t.others[database_places().size() + static_cast<size_t>(p.index)];
            s.kind = "station";
            s.id = e.id;
            s.name = station_place_name(p.index);   // "Bar Harbor, ME"
            if (n.region != kNone) s.region = region_name(town_regions[n.region]);
            if (n.country != kNone) s.country = town_countries[n.country].code;
            s.zone = e.zone;
            s.latitude_deg = e.latitude_deg;
            s.longitude_deg = e.longitude_deg;
            break;
        }
        case NameKind::town: {
            const TownEntry& w = towns[p.index];
            const TownRegion& r = town_regions[w.region];
            s.kind = "town";
            s.id = town_slug_of(p.index);
            s.name = town_name(p.index);
            s.region = region_name(r);
            s.country = region_country(r);
            s.zone = town_zone_names[w.zone];
            s.population = w.population;
            s.latitude_deg = w.latitude_e5 / 1e5;
            s.longitude_deg = w.longitude_e5 / 1e5;
            break;
        }
        case NameKind::zip: {
            const ZipEntry& z = zip_codes[p.index];
            const TownRegion& r = town_regions[z.region];
            s.kind = "zip";
            s.id = zip_text(p.index);
            s.name = s.id;
            s.area = town_text + z.city;
            s.region = region_name(r);
            s.country = region_country(r);
            s.zone = town_zone_names[z.zone];
            s.latitude_deg = z.latitude_e5 / 1e5;
            s.longitude_deg = z.longitude_e5 / 1e5;
            break;
        }
    }
    return s;
}
