#pragma once
// What is wrong with a question, in plain words that each front end finishes
// its own way: the batch tool names its options (--place-id), the web its
// parameters (place-id). A problem's text holds a mark (field_mark) where an
// input's name goes; the front end's table of names fills them in.
#include <cstdint>
#include <initializer_list>
#include <string>

// The inputs of a question, by what they set.
enum class Field : uint8_t {
    none,
    place,
    place_id,
    station,
    station_id,
    town,
    town_id,
    at,
    zone,
    tz,
    all_places,
    date,
    from,
    to,
    year,
    kind,
    tide,
    units,
    what,
    format,
    png,
    print,
    out,
    pdf,
    print_to,
    jobs,
    nearest_station,
    list_places,
    list_stations,
    list_towns,
    list_printers,
    // Phrases that each front end words its own way, not inputs:
    place_inputs,   // the inputs that name a place, as a list ("--at, ... or --all-places")
    listings,       // where places and stations are listed, as a clause ("... list them")
    count
};
constexpr int kFieldCount = static_cast<int>(Field::count);

// The fields of the inputs given.
struct FieldSet {
    uint64_t bits = 0;
    bool has(Field f) const { return (bits >> static_cast<int>(f) & 1) != 0; }
    bool any(std::initializer_list<Field> fields) const {
        for (Field f : fields)
            if (has(f)) return true;
        return false;
    }
    void add(Field f) { bits |= uint64_t{1} << static_cast<int>(f); }
};

struct Problem {
    Field field = Field::none;   // the input it is about; none: the question as a whole
    std::string text;            // plain words with field marks
};

// The mark for the name of `field` in a problem's text.
std::string field_mark(Field field);
// A problem about `field`: its mark, then `rest` (" wants ...", ": no ...").
Problem field_problem(Field field, const std::string& rest);

// A front end's names: one text per field (indexed by Field); null for
// fields it has none for (the mark is then left out).
using FieldNames = const char* const (&)[kFieldCount];

// The problem's text with every mark replaced by its name (the batch tool's
// form: "--place-id wants R,A,P ...").
std::string problem_text(const Problem& problem, FieldNames names);
// The same led by the problem's own name and a colon where its text begins
// with its own mark (the web's form: "place-id: wants R,A,P ...").
std::string problem_text_led(const Problem& problem, FieldNames names);
