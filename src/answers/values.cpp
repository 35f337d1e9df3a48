/*
 * Turns typed text into the fields of a query, one reader per input. A reader that accepts its
 * text stores the value and adds the field to `query.given`; one that refuses it fills `problem`
 * and returns false without adding the mark. The separate zone can only follow a position, because
 * it changes the one already stored. Dates take two steps: the text is first kept as typed, and
 * read_dates later reads it against a year, building on parse_month_day and dates_from_to.
 */
#include "answers/values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "answers/formats.h"
#include "answers/print_job.h"
#include "answers/sections.h"
#include "pc/print_service.h"
#include "pc/zone.h"

namespace {

// Splits `text` at every `sep`.
std::vector<std::string> split(const std::string& text, char sep) {
    // Gives one part more than there are separators: "5," yields "5" and an empty part, and an
    // empty text yields one empty part.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        // For the last part `at` is npos, and substr cuts the huge count at the end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A DDMM coordinate of at most max_ddmm either way, with minutes 0..59.
bool valid_ddmm(long ddmm, long max_ddmm) {
    // The sign goes first because the remainder of a negative number is never above zero and would
    // pass the minutes test: -3775 is tested as 3775 and refused for its 75 minutes.
    long magnitude = ddmm < 0 ? -ddmm : ddmm;
    return magnitude % 100 <= 59 && magnitude <= max_ddmm;
}

// Returns false every time, so a reader can refuse its input in one return statement.
bool fail(Problem& problem, Field field, const std::string& rest) {
    problem = field_problem(field, rest);
    return false;
}

bool valid_zone_hours(long zone, Problem& problem) {
    // Hours count west, so -14 means 14 hours east of UTC.
    if (zone >= -14 && zone <= 12) return true;
    return fail(problem, Field::zone, " time zone " + std::to_string(zone) + " is not within -14..12 hours west");
}

}  // namespace

bool parse_int(const std::string& text, long& value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so a leftover error would refuse
    // a good number.
    errno = 0;
    value = std::strtol(begin, &end, 10);
    // strtol skips leading blanks, so the first character is tested separately to refuse them. A
    // lone "+" converts nothing and leaves `end` on the sign, which fails as well. `value` may be
    // overwritten even when the result is false.
    return errno == 0 && *end == '\0' && std::strchr("+-0123456789", *begin) != nullptr;
}

bool read_at(Query& query, const std::string& text, Problem& problem) {
    std::vector<std::string> parts = split(text, ',');
    long lat = 0, lon = 0, zone = 5;
    // The count is tested before any part is indexed, and `zone` keeps its 5 when there is no
    // third part.
    if ((parts.size() != 2 && parts.size() != 3) || !parse_int(parts[0], lat) || !parse_int(parts[1], lon) ||
        (parts.size() == 3 && !parse_int(parts[2], zone)))
        return fail(problem, Field::at, " wants LAT,LON[,ZONE] as whole numbers (DDMM, hours), got " + quoted(text));
    if (!valid_ddmm(lat, 8959))
        return fail(problem, Field::at,
                    " latitude " + parts[0] + " is not DDMM within -8959..8959 with minutes 0..59");
    if (!valid_ddmm(lon, 18000))
        return fail(problem, Field::at,
                    " longitude " + parts[1] + " is not DDMM within -18000..18000 with minutes 0..59");
    if (!valid_zone_hours(zone, problem)) return false;
    // The query is untouched until here, so a refused text leaves an earlier position in place.
    // The bounds checked above all fit int16_t.
    query.place = Position{static_cast<int16_t>(lat), static_cast<int16_t>(lon), static_cast<int16_t>(zone)};
    query.given.add(Field::at);
    // Marked only when typed, which lets read_zone still replace the default.
    if (parts.size() == 3) query.given.add(Field::zone);
    return true;
}

bool read_zone(Query& query, const std::string& text, Problem& problem) {
    long zone = 0;
    if (!parse_int(text, zone))
        return fail(problem, Field::zone, " wants the hours west of the position, -14..12, got " + quoted(text));
    if (!valid_zone_hours(zone, problem)) return false;
    // `place` may be empty or hold another kind of place, and the pointer is null in both cases.
    Position* position = query.place ? std::get_if<Position>(&*query.place) : nullptr;
    if (!position || !query.given.has(Field::at))
        return fail(problem, Field::zone, " goes with " + field_mark(Field::at) + " (the hours west of the position)");
    // Catches a zone typed as the third part of the position as well as a second separate one.
    if (query.given.has(Field::zone))
        return fail(problem, Field::zone, ": give the zone of " + field_mark(Field::at) + " once");
    position->zone_hours = static_cast<int16_t>(zone);
    query.given.add(Field::zone);
    return true;
}

bool read_tz(Query& query, const std::string& text, Problem& problem) {
    const int16_t zone = zone_find(text.c_str());
    if (zone < 0)
        return fail(problem, Field::tz,
                    ": no time zone " + quoted(text) +
                        " in this machine's zone database (an IANA name such as \"America/Los_Angeles\")");
    query.tz_zone = zone;
    query.given.add(Field::tz);
    return true;
}

bool read_date(Query& query, const std::string& text, Problem&) {
    query.date_text = text;
    // Dates read from an earlier text would not belong to the new one.
    query.dates.clear();
    query.given.add(Field::date);
    return true;
}

bool read_year(Query& query, const std::string& text, Problem& problem) {
    long year = 0;
    // Exactly four characters, so "02024" is refused although it parses to 2024.
    if (text.size() != 4 || !parse_int(text, year) || text[0] == '+' || text[0] == '-' || year < 1900 ||
        year > 2100)
        return fail(problem, Field::year, " wants a year of 1900..2100, got " + quoted(text));
    query.year = static_cast<int>(year);
    query.given.add(Field::year);
    return true;
}

bool read_format(Query& query, const std::string& text, Problem& problem) {
    if (text == "json") query.format = Format::json;
    else if (text == "csv") query.format = Format::csv;
    else if (text == "ics") query.format = Format::ics;
    else return fail(problem, Field::format, " wants json, csv or ics, got " + quoted(text));
    query.given.add(Field::format);
    return true;
}

bool read_sections(Query& query, const std::string& text, Problem& problem) {
    // Starting empty means a repeat is judged within this text alone. A refusal part way leaves
    // the names accepted so far in the list.
    query.sections.clear();
    for (const std::string& name : split(text, ',')) {
        if (!find_section(name.c_str()))
            return fail(problem, Field::what, ": no section " + quoted(name) + " (sections: " + section_names() + ")");
        if (wants_section(query, name.c_str()))
            return fail(problem, Field::what, " names the section " + quoted(name) + " twice");
        query.sections.push_back(name);
    }
    query.given.add(Field::what);
    return true;
}

bool read_kind(Query& query, const std::string& text, Problem& problem) {
    if (text != "0" && text != "1" && text != "2")
        return fail(problem, Field::kind, " wants 0, 1 or 2 (200-, 350- or 480-line screen), got " + quoted(text));
    // The text is a single digit by now, so the subtraction gives 0, 1 or 2.
    query.screen_kind = static_cast<ScreenKind>(text[0] - '0');
    query.given.add(Field::kind);
    return true;
}

bool read_tide(Query& query, const std::string& text, Problem& problem) {
    if (text != "on" && text != "off") return fail(problem, Field::tide, " wants on or off, got " + quoted(text));
    query.tide_off = text == "off";
    query.given.add(Field::tide);
    return true;
}

bool read_units(Query& query, const std::string& text, Problem& problem) {
    if (text != "ft" && text != "m") return fail(problem, Field::units, " wants ft or m, got " + quoted(text));
    query.units = text == "ft" ? TideUnit::feet : TideUnit::metres;
    query.given.add(Field::units);
    return true;
}

bool read_printer(Query& query, const std::string& text, Problem& problem) {
    // The lookup gets `problem` itself, so a negative result is passed on without a message of its
    // own.
    const int model = printer_for_typed(text, problem);
    if (model < 0) return false;
    query.printer = model;
    query.given.add(Field::print);
    return true;
}

bool read_print_to(Query& query, const std::string& text, Problem& problem) {
    // Receives the reason for a refusal, which becomes the end of the message.
    std::string why;
    if (!print_destination_valid(text, &why)) {
        problem = field_problem(Field::print_to, ": " + quoted(text) + " names no printer: " + why);
        return false;
    }
    query.print_to = text;
    query.given.add(Field::print_to);
    return true;
}

bool parse_month_day(const std::string& text, int year, CivilDate& date) {
    std::vector<std::string> parts = split(text, '-');
    long month = 0, day = 0;
    // Both parts need two characters, and signs are refused because "+3" has two and would parse
    // as 3. The month is checked here so that month_length below gets an index of 0..11.
    bool ok = parts.size() == 2 && parts[0].size() == 2 && parts[1].size() == 2 && parts[0][0] != '+' &&
              parts[0][0] != '-' && parts[1][0] != '+' && parts[1][0] != '-' && parse_int(parts[0], month) &&
              parse_int(parts[1], day) && month >= 1 && month <= 12;
    if (!ok || day < 1 || day > month_length(year, static_cast<int>(month - 1))) return false;
    // Months are stored from 0, so "03-15" becomes month 2, day 15. `date` is written only on
    // success.
    date = {static_cast<int16_t>(year), static_cast<int16_t>(month - 1), static_cast<int16_t>(day)};
    return true;
}

namespace {

// The problem of a text that is no date of `year` where it names the leap day
// or a day the month doesn't have (saying how many days it has); false when
// it names neither.
bool explain_missing_day(const std::string& value, size_t dots, int year, Field field, Problem& problem) {
    // Tested first because another year can cure it. fail returns false, so its negation reports
    // that a problem was set.
    if (!is_leap_year(year) && value.find("02-29") != std::string::npos)
        return !fail(problem, field,
                     " " + quoted(value) + ": " + std::to_string(year) + " is not a leap year, February has 28 days (" +
                         field_mark(Field::year) + " picks another year)");
    // Without a range the first substr takes the whole value, and the empty second part fails the
    // length test.
    for (const std::string& part : {value.substr(0, dots), dots == std::string::npos ? "" : value.substr(dots + 2)}) {
        long month = 0, day = 0;
        // Only days 29..31 count as a missing day: "04-31" is answered with April's length, while
        // "04-32" falls through to the caller's general message.
        if (part.size() == 5 && part[2] == '-' && parse_int(part.substr(0, 2), month) &&
            parse_int(part.substr(3), day) && month >= 1 && month <= 12 && day > 28 && day <= 31 &&
            day > month_length(year, static_cast<int>(month - 1)))
            return !fail(problem, field,
                         " " + quoted(value) + ": " + month_names[month - 1] + " has " +
                             std::to_string(month_length(year, static_cast<int>(month - 1))) + " days in " +
                             std::to_string(year));
    }
    return false;
}

}  // namespace

bool read_day(const std::string& value, int year, Field field, CivilDate& date, Problem& problem) {
    if (parse_month_day(value, year, date)) return true;
    // The specific reason comes first; the general message would hide it.
    if (explain_missing_day(value, std::string::npos, year, field, problem)) return false;
    return fail(problem, field, " wants MM-DD, a date of " + std::to_string(year) + ", got " + quoted(value));
}

std::vector<CivilDate> dates_from_to(const CivilDate& first, const CivilDate& last) {
    std::vector<CivilDate> dates;
    // Both days are counted in the year of `first`; `last.year` is not read.
    if (day_of_year(first.year, last.month, last.day) < day_of_year(first.year, first.month, first.day)) return dates;
    for (CivilDate d = first;;) {
        dates.push_back(d);
        // The only way out of the loop, so `last` must be a real date of that year: a February 30
        // would be stepped over and never met. Equal ends give one date.
        if (d.month == last.month && d.day == last.day) return dates;
        // In 2024, 02-27..03-02 passes 02-29, then day 30 exceeds the length and becomes 03-01.
        // The month cannot run past December, since `last` is not before `first`.
        if (++d.day > month_length(d.year, d.month)) {
            d.day = 1;
            ++d.month;
        }
    }
}

bool read_dates(const std::string& value, int year, Field field, std::vector<CivilDate>& dates, bool& range,
                Problem& problem) {
    const size_t dots = value.find("..");
    CivilDate first{}, last{};
    // `last` is filled only for a range, and both halves must be dates.
    const bool ok = dots == std::string::npos ? parse_month_day(value, year, first)
                                              : parse_month_day(value.substr(0, dots), year, first) &&
                                                    parse_month_day(value.substr(dots + 2), year, last);
    if (!ok) {
        if (explain_missing_day(value, dots, year, field, problem)) return false;
        return fail(problem, field,
                    " wants MM-DD or MM-DD..MM-DD, dates of " + std::to_string(year) + ", got " + quoted(value));
    }
    // Set before the order check, so a reversed range returns false with `range` true and `dates`
    // empty. An unreadable text leaves both as they were.
    range = dots != std::string::npos;
    dates = range ? dates_from_to(first, last) : std::vector<CivilDate>{first};
    // Only a reversed range gives no dates; "12-30..01-02" is refused here because a range cannot
    // cross into the next year.
    if (dates.empty()) return fail(problem, field, " range " + quoted(value) + " ends before it begins");
    return true;
}
