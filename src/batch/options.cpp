/*
 * Turns the command line into a BatchRequest, driven by one table, kOptions. scan_options looks
 * each argument up there and hands its value to the row's apply function, which fills the request
 * or explains a refusal in a Problem. parse_batch_request then settles what is being asked and
 * runs the rules that need several options at once, so these see the options whatever order they
 * came in. The same table gives the messages their option names, through kNames, and print_help
 * its text.
 */
#include "batch/options.h"

#include <iterator>

#include "answers/formats.h"
#include "answers/resolve.h"
#include "answers/sections.h"
#include "answers/validate.h"
#include "answers/values.h"
#include "batch/files.h"

// Kept by hand, not built from kOptions: a new option does not appear here by itself, and some,
// such as --year, --kind and --jobs, are only in the list below it in the help.
const char* const predict_usage_line =
    "usage: quillby-predict (--at LAT,LON[,ZONE] [--tz ZONE] | --station NAME | --station-id ID |\n"
    "                        --place NAME | --place-id R,A,P | --town NAME | --town-id ID |\n"
    "                        --all-places) "
    "--date MM-DD[..MM-DD] [--format json|csv|ics]\n"
    "                        [--what SECTION,...] [--png FILE] [--print MODEL --out FILE]\n"
    "                        [--pdf FILE] [--print-to QUEUE|ipp://...]\n"
    "                        | --list-places | --list-stations | --list-towns | --list-printers | --version\n"
    "                        | (--at LAT,LON[,ZONE] [--tz ZONE] | --place NAME | --place-id R,A,P |\n"
    "                           --town NAME | --town-id ID) --nearest-station";

namespace {

using Apply = bool (*)(BatchRequest& req, const std::string& value, Problem& problem);

// An option whose value a reader of the query takes.
template <bool (*read)(Query&, const std::string&, Problem&)>
bool query_value(BatchRequest& req, const std::string& value, Problem& problem) {
    // The reader is a template argument, so each instance is a plain function whose address fits
    // Apply and can stand in the table.
    return read(req.query, value, problem);
}

// The result is false in every case, so an option function can fill the problem and refuse in one
// return statement.
bool fail(Problem& problem, Field field, const std::string& rest) {
    problem = field_problem(field, rest);
    return false;
}

// A value of - is stored as it is; check_chart_files and write_chart_files later compare png_path
// with it to choose standard output. The given mark is separate from the picture flag, and lets
// later rules ask whether the option was on the command line.
bool option_png(BatchRequest& req, const std::string& value, Problem& problem) {
    if (value.empty()) return fail(problem, Field::png, " wants a file name, or - for standard output");
    req.query.picture = true;
    req.query.given.add(Field::png);
    req.png_path = value;
    return true;
}

// Unlike --png, a lone - is refused here, so pdf_path is a file name whenever the pdf flag is set.
// A file really called - can still be reached as ./- because only the exact text is compared.
bool option_pdf(BatchRequest& req, const std::string& value, Problem& problem) {
    if (value.empty() || value == "-") return fail(problem, Field::pdf, " wants a file name (./- for a file of that name)");
    req.query.pdf = true;
    req.query.given.add(Field::pdf);
    req.pdf_path = value;
    return true;
}

// Only notes the path and that the option was given. Whether --print came with it can't be known
// yet, as it may follow later on the line; check_chart_files compares the two marks once
// everything is read.
bool option_out(BatchRequest& req, const std::string& value, Problem& problem) {
    if (value.empty()) return fail(problem, Field::out, " wants a file name");
    if (value == "-") return fail(problem, Field::out, " - : the printout goes to a file (./- for a file of that name)");
    req.query.given.add(Field::out);
    req.out_path = value;
    return true;
}

bool option_jobs(BatchRequest& req, const std::string& value, Problem& problem) {
    long jobs = 0;
    if (!parse_int(value, jobs) || jobs < 1 || jobs > 1024)
        return fail(problem, Field::jobs, " wants a number of threads, 1..1024, got " + quoted(value));
    req.jobs = static_cast<int>(jobs);
    return true;
}

// Set twice on purpose: answer branches on the all_places flag, while the given set is what
// records the options present. The unnamed parameters are there only to match Apply.
bool option_all_places(BatchRequest& req, const std::string&, Problem&) {
    req.query.all_places = true;
    req.query.given.add(Field::all_places);
    return true;
}

// Leaves only a mark; parse_batch_request turns it into Ask::place_list after all options are
// read, and does the same for --nearest-station with its own mark.
bool option_list_places(BatchRequest& req, const std::string&, Problem&) {
    req.query.given.add(Field::list_places);
    return true;
}

bool option_nearest_station(BatchRequest& req, const std::string&, Problem&) {
    req.query.given.add(Field::nearest_station);
    return true;
}

// When several mode options are given, the one with the larger BatchMode value stays, so the
// result does not depend on their order on the line. The order of the enumerators is therefore the
// order of precedence, and moving one changes which option wins.
template <BatchMode mode>
bool option_mode(BatchRequest& req, const std::string&, Problem&) {
    if (req.mode < mode) req.mode = mode;
    return true;
}

// One row of the table. A row's position is also its index in the seen array of scan_options, so
// rows can be added or moved without other bookkeeping.
struct OptionEntry {
    const char* name;
    Field field;               // what it sets, for the names in messages
    // Also shown after the name in the help, so one field decides both whether a value is read and
    // how it is described.
    const char* value_name;    // nullptr: the option takes no value
    Apply apply;
    const char* help;          // lines after the first are indented by print_help
};

// Every option, in the order --help lists them.
const OptionEntry kOptions[] = {
    {"--at", Field::at, "LAT,LON[,ZONE]", query_value<read_at>,
     "the place: latitude and longitude as DDMM, north and west positive\n"
     "(e.g. 4016,7653), latitude within 89 degrees 59 minutes; ZONE hours\n"
     "west, of standard time, -14..12 (default 5; -10 is 10 hours east)"},
    {"--tz", Field::tz, "ZONE", query_value<read_tz>,
     "the IANA time zone of --at instead of ZONE (e.g. America/Los_Angeles):\n"
     "the chart's clock and the events in that zone with its daylight rule"},
    {"--date", Field::date, "MM-DD[..MM-DD]", query_value<read_date>,
     "the selected date of the program year, or every date of a range in\n"
     "order (JSON: an array of one object per date)"},
    {"--year", Field::year, "YYYY", query_value<read_year>,
     "the year of the predictions, 1900..2100 (default 1994); with TZ unset\n"
     "the clock follows the US Eastern daylight-saving rule of that year"},
    {"--format", Field::format, "json|csv|ics", query_value<read_format>,
     "output format (default json); ics: the best times of the dates as an\n"
     "iCalendar file, one event each, instead of the sections"},
    {"--what", Field::what, "SECTION,...", query_value<read_sections>, "sections to print (default: events); see below"},
    {"--station", Field::station, "NAME", query_value<resolve_station>,
     "the place: a coastal tide station by its name in the coastal list\n"
     "(e.g. \"Breakwater Harbor\"), else a tide station of the tide\n"
     "database by its whole name, \"Name, Region\" or a part of one name only\n"
     "(e.g. \"Sandy Hook\"); its chart shows the tide, in the station's own time zone"},
    {"--station-id", Field::station_id, "ID", query_value<resolve_station_id>,
     "the place: a tide station of the tide database by its id, as\n"
     "--list-stations prints it (\"noaa/8443970\"; a number of the earlier\n"
     "list, 1..3570, names the same NOAA station)"},
    {"--tide", Field::tide, "on|off", query_value<read_tide>, "show a station's tide on the chart (default on)"},
    {"--units", Field::units, "ft|m", query_value<read_units>,
     "unit of the tide heights of the tides and tide sections (default: feet\n"
     "for stations in the US and its territories and the coastal list, metres elsewhere)"},
    {"--kind", Field::kind, "0|1|2", query_value<read_kind>, "screen kind: 200, 350 or 480 lines (default 2)"},
    {"--png", Field::png, "FILE", option_png,
     "also draw the chart (screen kind of --kind, tide of --tide) into a\n"
     "PNG picture; only the picture (and the printout) unless --what is given;\n"
     "- writes it to standard output when nothing else goes there"},
    {"--print", Field::print, "MODEL", query_value<read_printer>,
     "also print the chart (drawn as for --png) with the job of the chart's\n"
     "P key on printer model MODEL: its index 0..123 in the program's printer\n"
     "list, or its name there (any case; \"Epson FX-80\", or \"FX-80\", part of\n"
     "one name only); the printer's bytes go to the file of --out"},
    {"--out", Field::out, "FILE", option_out,
     "the file --print writes (replaced whole, or left as it was; not the\n"
     "file of --png)"},
    {"--pdf", Field::pdf, "FILE", option_pdf,
     "also make the chart (drawn as for --png, in its colours) a one-page PDF\n"
     "document on US Letter, the date line below it (replaced whole, or left\n"
     "as it was)"},
    {"--print-to", Field::print_to, "QUEUE|ipp://...", query_value<read_print_to>,
     "also send the chart as a page to a printer of the print service: a\n"
     "queue's name (--list-printers lists them) or a printer's IPP address\n"
     "(ipp://host/ipp/print); PDF or the raster it takes, at its resolution;\n"
     "waits for its answer (at most 30 s), status 1 with its reason if refused"},
    {"--place", Field::place, "NAME", query_value<resolve_place>,
     "the place: a place of the database by its name (e.g. \"Lancaster\");\n"
     "\"Name, Area\" picks among places of one name (e.g. \"Five Points, Adams C-F\");\n"
     "a name several places share is refused with the first ten of them"},
    {"--place-id", Field::place_id, "R,A,P", query_value<resolve_place_id>,
     "the place: a place of the database by its region, area and place index\n"
     "as --list-places prints them"},
    {"--town", Field::town, "NAME", query_value<resolve_town>,
     "the place: a town of the world (GeoNames' of 1,000 people or more) or\n"
     "a US ZIP code, as people write one: \"Lancaster PA\", \"London, Ontario\",\n"
     "\"Zurich\", \"17601\"; the best found by the whole name, its start or a\n"
     "part (the larger town first); a town of the place database is that\n"
     "place; its chart in the town's own time zone"},
    {"--town-id", Field::town_id, "ID", query_value<resolve_town_id>,
     "the place: a town by its GeoNames id or its slug, as --list-towns\n"
     "prints them (e.g. lancaster-pennsylvania-us), or a US ZIP code"},
    {"--all-places", Field::all_places, nullptr, option_all_places,
     "the sections for every place of the database, as CSV, each row led by\n"
     "the place's region, area and place index, area name and place name"},
    {"--jobs", Field::jobs, "N", option_jobs,
     "threads for --all-places (default: one per core); the output is the\n"
     "same for any number"},
    {"--list-places", Field::list_places, nullptr, option_list_places,
     "print the place database as CSV (no place or date needed)"},
    {"--list-stations", Field::list_stations, nullptr, option_mode<BatchMode::list_stations>,
     "print the harmonic database's tide stations as CSV: id, name, latitude,\n"
     "longitude (DDMM), zone, reference or offset, and its reference station"},
    {"--list-towns", Field::list_towns, nullptr, option_mode<BatchMode::list_towns>,
     "print the towns of the world as CSV: GeoNames id, slug, name, region,\n"
     "country, latitude and longitude (DDMM, and degrees north and east),\n"
     "zone, population, and the place of the database it is (R,A,P)"},
    {"--nearest-station", Field::nearest_station, nullptr, option_nearest_station,
     "name the database's tide station nearest the place of --at, --place,\n"
     "--place-id, --town or --town-id, with its distance (km and miles), or\n"
     "say that none lies within 100 km; no date needed"},
    {"--list-printers", Field::list_printers, nullptr, option_mode<BatchMode::list_printers>,
     "print the 124 printer models of --print as CSV: index, name, command\n"
     "family, dots per data byte, pins, resolution (dpi across and down),\n"
     "colour (black, inks or planes); then the print service's queues of\n"
     "--print-to (no index, family \"print queue\", the default one\n"
     "\"print queue, default\"); no place or date needed"},
    {"--help", Field::none, nullptr, option_mode<BatchMode::help>, "print this help (also -h)"},
    {"--version", Field::none, nullptr, option_mode<BatchMode::version>, "print the version"},
};

// The names of the fields in the tool's messages: its options, and its
// words for the phrases.
struct BatchNames {
    // Indexed by the numeric value of Field. An entry that the constructor doesn't set stays null.
    const char* names[kFieldCount] = {};
    // Reads kOptions, so kNames has to be defined after that table in this file. The entries set
    // by hand below are fields that stand for part of an option or for a phrase, and they come
    // last so that they would replace a name taken from the table.
    BatchNames() {
        for (const OptionEntry& o : kOptions)
            if (o.field != Field::none) names[static_cast<int>(o.field)] = o.name;
        names[static_cast<int>(Field::zone)] = "--at";   // ZONE is a part of --at
        names[static_cast<int>(Field::place_inputs)] =
            "--at, --station, --station-id, --place, --place-id, --town, --town-id or --all-places";
        names[static_cast<int>(Field::listings)] = "--list-places and --list-stations list them";
    }
};
const BatchNames kNames;

// Reads the options in order, each value by its reader.
bool scan_options(const std::vector<std::string>& args, BatchRequest& req, std::string& message) {
    // One flag for each row rather than each spelling, which makes -h and --help count as the same
    // option.
    bool seen[std::size(kOptions)] = {};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inline_value = false;
        const size_t eq = arg.find('=');
        // Splits at the first = only, so a value may hold more of them: --png=a=b.png gives the
        // option --png and the value a=b.png. An argument that doesn't start with -- is left
        // whole, and so is reported in full if unknown.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inline_value = true;
        }
        // Replaced before the lookup, so the table needs no second row for the short form.
        if (arg == "-h") arg = "--help";
        const OptionEntry* option = nullptr;
        // The whole name must match: an abbreviation such as --stat finds no row and is refused.
        for (const OptionEntry& o : kOptions)
            if (arg == o.name) option = &o;
        if (!option) {
            // Quotes args[i] and not arg, which may have lost its =value part by now.
            message = "unknown argument " + quoted(args[i]);
            return false;
        }
        const size_t index = static_cast<size_t>(option - kOptions);
        if (seen[index]) {
            message = std::string(option->name) + " given twice";
            return false;
        }
        seen[index] = true;
        // The next argument is taken as the value whatever it looks like. That lets a negative
        // number follow its option, as in --at -3352,-15112, but it also means that --png --kind
        // names a file called --kind. The ++i keeps the value from being read as an option on the
        // next round. An inline value may be empty, as in --out=, and is then left to the option's
        // own reader to judge.
        if (option->value_name && !inline_value) {
            if (i + 1 >= args.size()) {
                message = std::string(option->name) + " needs a value";
                return false;
            }
            value = args[++i];
        } else if (!option->value_name && inline_value) {
            // Catches input such as --help=x, whose value would otherwise be dropped without a
            // word.
            message = std::string(option->name) + " takes no value";
            return false;
        }
        // A new Problem for each option, and the first refusal ends the scan. Options before it
        // have already changed req, so the request is not to be used after a false result.
        Problem problem;
        if (!option->apply(req, value, problem)) {
            message = batch_problem_text(problem);
            return false;
        }
    }
    return true;
}

}  // namespace

// The shared wording is joined with this tool's names here, so the readers and rules can report a
// Field without knowing what the option is called.
std::string batch_problem_text(const Problem& problem) { return problem_text(problem, kNames.names); }

bool parse_batch_request(int argc, char** argv, BatchRequest& req, std::string& message) {
    // Skips the program's name. With argc of 0 there is no name to skip, and both ends of the
    // range are argv, giving an empty list instead of a range that starts past its end.
    return parse_batch_request(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), req, message);
}

bool parse_batch_request(const std::vector<std::string>& args, BatchRequest& req, std::string& message) {
    // Clears whatever an earlier call left in req; message is not cleared, and the caller has to
    // pass it in empty, as the last check below relies on that.
    req = BatchRequest{};
    if (!scan_options(args, req, message)) return false;
    // Returns before the rules, so --help works without a place or a date. An unknown option or a
    // value its reader refuses still fails, since the scan comes first.
    if (req.mode == BatchMode::help || req.mode == BatchMode::version) return true;
    if (req.mode == BatchMode::list_printers || req.mode == BatchMode::list_stations || req.mode == BatchMode::list_towns) {
        // These modes take no value and a repeated option is refused, so a single argument can
        // only be the listing option itself.
        if (args.size() == 1) return true;
        message = std::string(req.mode == BatchMode::list_printers   ? "--list-printers"
                              : req.mode == BatchMode::list_stations ? "--list-stations"
                                                                     : "--list-towns") +
                  " takes no other option";
        return false;
    }
    Query& q = req.query;
    // The nearest station is tested first, so it is the one chosen when both marks are present.
    q.ask = q.given.has(Field::nearest_station) ? Ask::nearest_station
            : q.given.has(Field::list_places)   ? Ask::place_list
                                                : Ask::prediction;
    Problem problem;
    // The order decides which message a command line with several mistakes gets: the first rule
    // that fails stops the rest. The ask must be set before this point, because check_chart_files
    // reads it. The file checks are left out for the nearest station.
    if (!validate(q, problem, RulePart::before_front_end) ||
        (q.ask != Ask::nearest_station && !check_chart_files(req, message)) ||
        !validate(q, problem, RulePart::after_front_end)) {
        // A message that is still empty means one of the validate calls refused, as
        // check_chart_files writes its own text and leaves problem alone.
        if (message.empty()) message = batch_problem_text(problem);
        return false;
    }
    return true;
}

// Goes to a stream without checking a single write; main finds a failure afterwards by flushing
// and testing the stream.
void print_help(std::FILE* out) {
    std::fprintf(out, "%s\n\n", predict_usage_line);
    std::fprintf(out,
                 "Prints the predictions of one place and date without the interface,\n"
                 "as JSON or CSV; the year is %d unless --year says otherwise.\n\nOptions:\n",
                 program_year);
    for (const OptionEntry& o : kOptions) {
        std::string head = std::string(o.name) + (o.value_name ? " " : "") + (o.value_name ? o.value_name : "");
        std::fprintf(out, "  %-24s ", head.c_str());
        for (const char* p = o.help; *p; ++p) {
            std::fputc(*p, out);
            // The 27 spaces match the width of the head above, so a change to one needs the other.
            // Help strings hold bare line breaks and no indent of their own, and must not end in
            // one, or a line of blanks would follow.
            if (*p == '\n') std::fprintf(out, "%27s", "");
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "\nSections:\n");
    print_section_help(out);
    std::fprintf(out, "\nExit status: 0 done, 1 output (the picture, the printout, the PDF, the page\n"
                      "sent to a printer) could not be written, 2 bad arguments.\n");
}
