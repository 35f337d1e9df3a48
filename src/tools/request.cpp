/*
 * Turns command-line arguments into a PredictRequest and prints the help text. parse_request looks
 * each argument up in kOptions, takes its value and calls that entry's apply function, which
 * checks the value and stores it in the record. Rules that span several options, and the dates,
 * which depend on the year, wait until the arguments have been read, so the order of options
 * doesn't matter to them. Failure is false with a reason in error, and parsing stops at the first.
 * print_help walks the same table, so an entry added there is both parsed and listed.
 */
#include "tools/request.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "tools/picture.h"
#include "tools/places_cli.h"
#include "tools/printout.h"
#include "tools/sections.h"
#include "tools/output.h"
#include "tools/station.h"

const char* const predict_usage_line =
    "usage: quillby-predict (--at LAT,LON[,ZONE] [--tz ZONE] | --station NAME | --station-id N |\n"
    "                        --place NAME | --place-id R,A,P | --all-places) "
    "--date MM-DD[..MM-DD] [--format json|csv|ics]\n"
    "                        [--what SECTION,...] [--png FILE] [--print MODEL --out FILE]\n"
    "                        | --list-places | --list-stations | --list-printers | --version\n"
    "                        | (--at LAT,LON[,ZONE] [--tz ZONE] | --place NAME | --place-id R,A,P)\n"
    "                          --nearest-station";

namespace {

// Parses a whole decimal integer (optional sign). False on anything else.
bool parse_int(const std::string& text, long& value) {
    // Refused here because strtol would return 0 with the end pointer on the terminator, which
    // looks like success; the strchr test below would not catch it either, as strchr also finds
    // the terminating null.
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtol(begin, &end, 10);
    // The three tests refuse a value out of long's range (errno), text after the digits such as
    // "12x", and leading white space, which strtol would skip. A lone "+" fails too, as strtol
    // then leaves end at the sign.
    return errno == 0 && *end == '\0' && std::strchr("+-0123456789", *begin) != nullptr;
}

// Splits `text` at every `sep`.
std::vector<std::string> split(const std::string& text, char sep) {
    // Empty parts are kept: "4016,,5" gives three parts, and an empty text gives one empty part,
    // so the result is never empty. Callers count the parts to check the form of a value.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A DDMM coordinate of at most max_ddmm either way, with minutes 0..59.
bool valid_ddmm(long ddmm, long max_ddmm) {
    // The last two digits are minutes and the rest degrees: 4016 is 40 degrees 16 minutes, while
    // 4075 fails with 75 minutes. The sign is dropped first because -4075 % 100 is -75, which
    // would pass the minutes test.
    long magnitude = ddmm < 0 ? -ddmm : ddmm;
    return magnitude % 100 <= 59 && magnitude <= max_ddmm;
}

// --at LAT,LON[,ZONE]
bool option_at(PredictRequest& req, const std::string& value, std::string& error) {
    std::vector<std::string> parts = split(value, ',');
    // A zone left out stays 5. Hours count west, so 10 hours east is -10.
    long lat = 0, lon = 0, zone = 5;
    if ((parts.size() != 2 && parts.size() != 3) || !parse_int(parts[0], lat) ||
        !parse_int(parts[1], lon) || (parts.size() == 3 && !parse_int(parts[2], zone))) {
        error = "--at wants LAT,LON[,ZONE] as whole numbers (DDMM, hours), got " + quoted(value);
        return false;
    }
    if (!valid_ddmm(lat, 8959)) {
        error = "--at latitude " + parts[0] + " is not DDMM within -8959..8959 with minutes 0..59";
        return false;
    }
    if (!valid_ddmm(lon, 18000)) {
        error = "--at longitude " + parts[1] +
                " is not DDMM within -18000..18000 with minutes 0..59";
        return false;
    }
    if (zone < -14 || zone > 12) {
        error = "--at time zone " + std::to_string(zone) + " is not within -14..12 hours west";
        return false;
    }
    // The record is filled after the last check, so a refused value leaves it untouched.
    // at_zone_given keeps a typed zone of 5 apart from the default 5.
    req.have_at = true;
    req.latitude_ddmm = static_cast<int>(lat);
    req.longitude_ddmm = static_cast<int>(lon);
    req.time_zone_hours = static_cast<int>(zone);
    req.at_zone_given = parts.size() == 3;
    return true;
}

// One MM-DD of the program year into `date`.
bool parse_month_day(const std::string& text, int year, CivilDate& date) {
    std::vector<std::string> parts = split(text, '-');
    long month = 0, day = 0;
    // Both fields must be two characters, and signs are ruled out separately because parse_int
    // takes them: "+3-05" would otherwise pass as March 5. The month is checked here so that
    // month_length below gets a month that exists.
    bool ok = parts.size() == 2 && parts[0].size() == 2 && parts[1].size() == 2 &&
              parts[0][0] != '+' && parts[0][0] != '-' && parts[1][0] != '+' &&
              parts[1][0] != '-' && parse_int(parts[0], month) && parse_int(parts[1], day) &&
              month >= 1 && month <= 12;
    if (!ok || day < 1 || day > month_length(year, static_cast<int>(month - 1))) return false;
    // CivilDate months count from 0: 03-05 is stored as month 2, day 5.
    date = {static_cast<int16_t>(year), static_cast<int16_t>(month - 1), static_cast<int16_t>(day)};
    return true;
}

// --date MM-DD or MM-DD..MM-DD: kept as typed, read once the year is known.
bool option_date(PredictRequest& req, const std::string& value, std::string&) {
    // Nothing is checked yet, since --year may follow --date and decides whether 02-29 exists;
    // read_dates does it after the last argument.
    req.have_date = true;
    req.date_text = value;
    return true;
}

// --year YYYY
bool option_year(PredictRequest& req, const std::string& value, std::string& error) {
    long year = 0;
    if (value.size() != 4 || !parse_int(value, year) || value[0] == '+' || value[0] == '-' || year < 1900 ||
        year > 2100) {
        error = "--year wants a year of 1900..2100, got " + quoted(value);
        return false;
    }
    req.year = static_cast<int>(year);
    return true;
}

// The dates of --date in req.year.
bool read_dates(PredictRequest& req, std::string& error) {
    const std::string& value = req.date_text;
    const size_t dots = value.find("..");
    const int year = req.year;
    CivilDate first{}, last{};
    const bool ok = dots == std::string::npos
                        ? parse_month_day(value, year, first)
                        : parse_month_day(value.substr(0, dots), year, first) &&
                              parse_month_day(value.substr(dots + 2), year, last);
    if (!ok) {
        // The parse has failed by now; these tests just pick the most specific message. 02-29 in a
        // common year comes first because another year would cure it, not just another day.
        if (!is_leap_year(year) && value.find("02-29") != std::string::npos) {
            error = "--date " + quoted(value) + ": " + std::to_string(year) +
                    " is not a leap year, February has 28 days (--year picks another year)";
            return false;
        }
        // A day the month doesn't have: say how many it has.
        for (const std::string& part : {value.substr(0, dots), dots == std::string::npos ? "" : value.substr(dots + 2)}) {
            long month = 0, day = 0;
            // Catches a well-formed date whose day is 29..31 but past the month's end: 04-31 is
            // answered with April's 30 days. A day such as 45 falls through to the general
            // message. The month range is tested before month_length is called with it.
            if (part.size() == 5 && part[2] == '-' && parse_int(part.substr(0, 2), month) &&
                parse_int(part.substr(3), day) && month >= 1 && month <= 12 && day > 28 && day <= 31 &&
                day > month_length(year, static_cast<int>(month - 1))) {
                error = "--date " + quoted(value) + ": " + month_names[month - 1] + " has " +
                        std::to_string(month_length(year, static_cast<int>(month - 1))) + " days in " +
                        std::to_string(year);
                return false;
            }
        }
        error = "--date wants MM-DD or MM-DD..MM-DD, dates of " + std::to_string(year) + ", got " +
                quoted(value);
        return false;
    }
    // Set from the way the date was typed, not from the number of dates: 03-01..03-01 is still a
    // range, and place_output then writes a JSON array for it.
    req.date_range = dots != std::string::npos;
    req.dates.clear();
    if (!req.date_range) {
        req.dates.push_back(first);
        return true;
    }
    const int from = day_of_year(year, first.month, first.day);
    const int to = day_of_year(year, last.month, last.day);
    // Ranges stay within one year, so 12-30..01-02 is refused. The check is also what lets the
    // loop below end: it stops on meeting last, which must therefore not lie behind first.
    if (to < from) {
        error = "--date range " + quoted(value) + " ends before it begins";
        return false;
    }
    for (CivilDate d = first;;) {
        req.dates.push_back(d);
        if (d.month == last.month && d.day == last.day) break;
        // Steps into the next month: in 1994, 02-28 goes to 29, past February's 28 days, and
        // becomes day 1 of month index 2, March. The year needs no step, since last is 12-31 at
        // the latest.
        if (++d.day > month_length(year, d.month)) {
            d.day = 1;
            ++d.month;
        }
    }
    return true;
}

// --jobs N
bool option_jobs(PredictRequest& req, const std::string& value, std::string& error) {
    long jobs = 0;
    // 0 is refused because the record uses it for one thread per core, the value when --jobs isn't
    // given.
    if (!parse_int(value, jobs) || jobs < 1 || jobs > 1024) {
        error = "--jobs wants a number of threads, 1..1024, got " + quoted(value);
        return false;
    }
    req.jobs = static_cast<int>(jobs);
    return true;
}

// --format json|csv|ics
bool option_format(PredictRequest& req, const std::string& value, std::string& error) {
    req.have_format = true;
    if (value == "json") {
        req.format = OutputFormat::json;
    } else if (value == "csv") {
        req.format = OutputFormat::csv;
    } else if (value == "ics") {
        req.format = OutputFormat::ics;
    } else {
        error = "--format wants json, csv or ics, got " + quoted(value);
        return false;
    }
    return true;
}

// --what SECTION,...
bool option_what(PredictRequest& req, const std::string& value, std::string& error) {
    // On success the list holds at least one name, as split never returns an empty vector;
    // parse_request reads an empty list as --what not given.
    req.sections.clear();
    for (const std::string& name : split(value, ',')) {
        if (!find_section(name.c_str())) {
            error = "--what: no section " + quoted(name) + " (sections: " + section_names() + ")";
            return false;
        }
        for (const std::string& before : req.sections)
            if (before == name) {
                error = "--what names the section " + quoted(name) + " twice";
                return false;
            }
        req.sections.push_back(name);
    }
    return true;
}

// --help
bool option_help(PredictRequest& req, const std::string&, std::string&) {
    // Just a flag: later arguments are still parsed, so a bad one after --help is still an error.
    req.help = true;
    return true;
}

// --version
bool option_version(PredictRequest& req, const std::string&, std::string&) {
    req.version = true;
    return true;
}

// One command-line option: its spelling, whether it takes a value, the function that reads it and
// its help. An entry's position in kOptions also picks its seen flag in parse_request.
struct OptionEntry {
    const char* name;
    const char* value_name;   // nullptr: the option takes no value
    // Gets an empty string when the option takes no value. False must come with a reason in error,
    // which parse_request hands on unchanged.
    bool (*apply)(PredictRequest& req, const std::string& value, std::string& error);
    const char* help;         // lines after the first are indented by print_help
};

// Every option, in the order --help lists them.
const OptionEntry kOptions[] = {
    {"--at", "LAT,LON[,ZONE]", option_at,
     "the place: latitude and longitude as DDMM, north and west positive\n"
     "(e.g. 4016,7653), latitude within 89 degrees 59 minutes; ZONE hours\n"
     "west, of standard time, -14..12 (default 5; -10 is 10 hours east)"},
    {"--tz", "ZONE", option_tz,
     "the IANA time zone of --at instead of ZONE (e.g. America/Los_Angeles):\n"
     "the chart's clock and the events in that zone with its daylight rule"},
    {"--date", "MM-DD[..MM-DD]", option_date,
     "the selected date of the program year, or every date of a range in\n"
     "order (JSON: an array of one object per date)"},
    {"--year", "YYYY", option_year,
     "the year of the predictions, 1900..2100 (default 1994); with TZ unset\n"
     "the clock follows the US Eastern daylight-saving rule of that year"},
    {"--format", "json|csv|ics", option_format,
     "output format (default json); ics: the best times of the dates as an\n"
     "iCalendar file, one event each, instead of the sections"},
    {"--what", "SECTION,...", option_what, "sections to print (default: events); see below"},
    {"--station", "NAME", option_station,
     "the place: a coastal tide station by its name in the coastal list\n"
     "(e.g. \"Breakwater Harbor\"), else a tide station of the tide\n"
     "database by its whole name or a part of one name only (e.g. \"Sandy Hook\");\n"
     "its chart shows the tide, in the station's own time zone"},
    {"--station-id", "ID", option_station_id,
     "the place: a tide station of the tide database by its id, as\n"
     "--list-stations prints it (\"noaa/8443970\"; a number of the earlier\n"
     "list, 1..3570, names the same NOAA station)"},
    {"--tide", "on|off", option_tide, "show a station's tide on the chart (default on)"},
    {"--kind", "0|1|2", option_kind, "screen kind: 200, 350 or 480 lines (default 2)"},
    {"--png", "FILE", option_png,
     "also draw the chart (screen kind of --kind, tide of --tide) into a\n"
     "PNG picture; only the picture (and the printout) unless --what is given;\n"
     "- writes it to standard output when nothing else goes there"},
    {"--print", "MODEL", option_print,
     "also print the chart (drawn as for --png) with the job of the chart's\n"
     "P key on printer model MODEL: its index 0..123 in the program's printer\n"
     "list, or its name there (any case; \"Epson FX-80\", or \"FX-80\", part of\n"
     "one name only); the printer's bytes go to the file of --out"},
    {"--out", "FILE", option_out,
     "the file --print writes (replaced whole, or left as it was; not the\n"
     "file of --png)"},
    {"--place", "NAME", option_place,
     "the place: a place of the database by its name (e.g. \"Lancaster\");\n"
     "\"Name, Area\" picks among places of one name (e.g. \"Five Points, Adams C-F\");\n"
     "a name several places share is refused with the first ten of them"},
    {"--place-id", "R,A,P", option_place_id,
     "the place: a place of the database by its region, area and place index\n"
     "as --list-places prints them"},
    {"--all-places", nullptr, option_all_places,
     "the sections for every place of the database, as CSV, each row led by\n"
     "the place's region, area and place index, area name and place name"},
    {"--jobs", "N", option_jobs,
     "threads for --all-places (default: one per core); the output is the\n"
     "same for any number"},
    {"--list-places", nullptr, option_list_places,
     "print the place database as CSV (no place or date needed)"},
    {"--list-stations", nullptr, option_list_stations,
     "print the harmonic database's tide stations as CSV: id, name, latitude,\n"
     "longitude (DDMM), zone, reference or offset, and its reference station"},
    {"--nearest-station", nullptr, option_nearest_station,
     "name the database's tide station nearest the place of --at, --place or\n"
     "--place-id, with its distance (km and miles); no date needed"},
    {"--list-printers", nullptr, option_list_printers,
     "print the 124 printer models of --print as CSV: index, name, command\n"
     "family, dots per data byte, pins, resolution (dpi across and down),\n"
     "colour (black, inks or planes); no place or date needed"},
    {"--help", nullptr, option_help, "print this help (also -h)"},
    {"--version", nullptr, option_version, "print the version"},
};

}  // namespace

bool parse_request(int argc, char** argv, PredictRequest& req, std::string& error) {
    // Skips the program name in argv[0]; with argc 0 there is none, and the range is empty rather
    // than starting past its end.
    return parse_request(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), req, error);
}

bool parse_request(const std::vector<std::string>& args, PredictRequest& req, std::string& error) {
    // Value-initialised, so flags start false and numbers 0, and nothing of an earlier parse
    // remains. The defaults that differ from zero in meaning are set next.
    req = PredictRequest{};
    req.format = OutputFormat::json;
    req.year = program_year;
    bool seen[std::size(kOptions)] = {};
    const size_t count = args.size();
    for (size_t i = 0; i < count; ++i) {
        std::string arg = args[i];
        std::string value;
        bool inline_value = false;
        size_t eq = arg.find('=');
        // An argument like --name=value is cut at the first '=', so the value may hold more of
        // them, and "--what=" counts as giving an empty value.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inline_value = true;
        }
        // Mapped before the lookup, so -h and --help share one entry and giving both counts as
        // given twice.
        if (arg == "-h") arg = "--help";
        const OptionEntry* option = nullptr;
        for (const OptionEntry& o : kOptions)
            if (arg == o.name) option = &o;
        if (!option) {
            error = "unknown argument " + quoted(args[i]);
            return false;
        }
        const size_t index = static_cast<size_t>(option - kOptions);
        if (seen[index]) {
            error = std::string(option->name) + " given twice";
            return false;
        }
        seen[index] = true;
        // The next argument is taken as the value whatever it looks like. That lets southern
        // latitudes through: in "--at -3352,-15113" the value itself begins with a dash.
        if ((option->value_name != nullptr) && !inline_value) {
            if (i + 1 >= count) {
                error = std::string(option->name) + " needs a value";
                return false;
            }
            value = args[++i];
        } else if (!(option->value_name != nullptr) && inline_value) {
            error = std::string(option->name) + " takes no value";
            return false;
        }
        // Runs in the order typed, so an apply function can't count on options further right; what
        // depends on several is checked after the loop.
        if (!option->apply(req, value, error)) return false;
    }
    // Tested first, so help and version work without a place or date and skip the checks between
    // options.
    if (req.help || req.version) return true;
    if (req.list_printers) {
        // count is the number of arguments, and this option takes no value, so 1 means it stood
        // alone.
        if (count != 1) {
            error = "--list-printers takes no other option";
            return false;
        }
        return true;
    }
    if (req.list_stations) {
        if (count != 1) {
            error = "--list-stations takes no other option";
            return false;
        }
        return true;
    }
    // Needs no date and returns before the place and date tests below, so its own time zone and
    // format checks have to run in this branch.
    if (req.nearest_station) {
        if (!req.have_at && !req.have_place) {
            error = "--nearest-station needs a place (--at, --place or --place-id)";
            return false;
        }
        if (req.have_station_name || req.have_station_id || req.have_date || !req.sections.empty() || req.have_png || req.have_print ||
            req.all_places || req.list_places) {
            error = "--nearest-station takes only the place and --format";
            return false;
        }
        if (!check_tz_request(req, error)) return false;
        if (req.format == OutputFormat::ics) {
            error = "--nearest-station prints JSON or CSV; --format ics is for a place's best times";
            return false;
        }
        return true;
    }
    if (req.list_places) return check_places_request(req, error) && check_printout_request(req, error);
    if (!req.have_at && !req.have_station && !req.have_place && !req.all_places) {
        error = "no place given (--at, --station, --station-id, --place, --place-id or --all-places)";
        return false;
    }
    if (!req.have_date) {
        error = "no date given (--date)";
        return false;
    }
    // Runs once all options are in, so req.year is final wherever --year stood.
    if (!read_dates(req, error)) return false;
    if (req.format == OutputFormat::ics && !req.sections.empty()) {
        error = "--format ics writes the best times as a calendar; --what is for json and csv";
        return false;
    }
    // && stops at the first failing check, so the order decides which reason is shown when several
    // would fail.
    return check_station_request(req, error) && check_places_request(req, error) &&
           check_picture_request(req, error) && check_printout_request(req, error);
}

void print_help(std::FILE* out) {
    std::fprintf(out, "%s\n\n", predict_usage_line);
    std::fprintf(out,
                 "Prints the predictions of one place and date without the interface,\n"
                 "as JSON or CSV; the year is %d unless --year says otherwise.\n\nOptions:\n",
                 program_year);
    for (const OptionEntry& o : kOptions) {
        std::string head = std::string(o.name) + (o.value_name ? " " : "") +
                           (o.value_name ? o.value_name : "");
        // Two spaces, the name padded to 24 and one more space make 27 columns, the indent given
        // to the help lines that follow. A longer head would push its text right, not be cut.
        std::fprintf(out, "  %-24s ", head.c_str());
        for (const char* p = o.help; *p; ++p) {
            std::fputc(*p, out);
            if (*p == '\n') std::fprintf(out, "%27s", "");
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "\nSections:\n");
    print_section_help(out);
    std::fprintf(out, "\nExit status: 0 done, 1 output (the picture, the printout) could not be written,\n"
                      "2 bad arguments.\n");
}
