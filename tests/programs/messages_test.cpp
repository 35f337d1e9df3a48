// A message of each rule of a question, in both front ends' words: the batch
// tool names its options ("--place-id wants ..."), the web its parameters
// ("place-id: wants ...", with the parameter beside the error).
#include <string>
#include <vector>

#include "answers/json.h"
#include "support/tool_run.h"
#include "support/web_server.h"

namespace {

using Messages = WebTest;

// One rule, with the two requests that break it and the two answers expected. Either half can be
// missing, but a half that is there must be complete: args that aren't empty need a batch, and a
// url needs a web, because the loop uses those pointers without a check of their own. A row should
// break just one rule, since each answer is compared whole and holds one message.
struct Case {
    // One element an argument: "Reedy Point" with its space is a single element, where the url has
    // to spell it Reedy%20Point, and a place named %%% becomes %25%25%25 there.
    std::vector<std::string> args;   // the tool's arguments; empty: the web's alone
    // The loop puts the program's name before it and the pointer to --help and the newline after
    // it, so the text here must have no line end. Null in the rows whose args are empty.
    const char* batch;               // its message, without "quillby-predict: " and "; see --help"
    const char* url;                 // the web's request; null: the tool's alone
    // Plain text, its quotes as a reader sees them; the loop puts it through JsonObject to get the
    // form the body has.
    const char* web;                 // its message
    // Null means the reply has no such member at all. When two parameters clash it names one of
    // them: place with place-id gives "place", place with at gives "at".
    const char* parameter;           // the web's "parameter", or null
};

// 40 degrees 16 minutes and 76 degrees 53 minutes, written DDMM: a position that passes its own
// checks, so that the row's other arguments decide the message. It has no third number, the zone;
// the row where the zone clashes with --tz spells out its own "4016,7653,5".
const std::vector<std::string> kAt = {"--at", "4016,7653"};

// Puts the position in front of the row's own arguments: at({"--date", "02-30"}) gives --at
// 4016,7653 --date 02-30. The web's half gets no such help, so its url has to repeat at=4016,7653.
std::vector<std::string> at(std::vector<std::string> more) {
    more.insert(more.begin(), kAt.begin(), kAt.end());
    return more;
}

// Takes the rows one at a time, the tool first and then the web. The checks are EXPECT, so a wrong
// row is reported and the rest still run. Comparing whole answers also fixes the order of the
// rules where a request breaks two: zone=5 without at has no place either, yet the answer must be
// the one about zone.
TEST_F(Messages, EachRuleInTheWordsOfBothFrontEnds) {
    // Several rows sit one step past a limit: year 2101 against 2100, zone 13 against 12, printer
    // 124 against 123, kind 3 against 2. Dates are counted in 1994, not a leap year, so 02-29 and
    // 02-30 are both refused, but with different messages; 01-01..02-28 holds 31 + 28 = 59 dates,
    // over the 31 of one answer. The words differ where the front ends do: --print is model on the
    // web, the zone inside --at is a parameter of its own, and --list-printers becomes
    // /api/printers.
    const Case cases[] = {
        // The readers of values.
        {{"--at", "40,x", "--date", "06-21"}, "--at wants LAT,LON[,ZONE] as whole numbers (DDMM, hours), got \"40,x\"",
         "/api/predict?at=40,x&date=06-21", "at: wants LAT,LON[,ZONE] as whole numbers (DDMM, hours), got \"40,x\"", "at"},
        {{"--at", "9000,7653", "--date", "06-21"}, "--at latitude 9000 is not DDMM within -8959..8959 with minutes 0..59",
         "/api/predict?at=9000,7653&date=06-21", "at: latitude 9000 is not DDMM within -8959..8959 with minutes 0..59", "at"},
        {{"--at", "4016,7653,13", "--date", "06-21"}, "--at time zone 13 is not within -14..12 hours west",
         "/api/predict?at=4016,7653&zone=13&date=06-21", "zone: time zone 13 is not within -14..12 hours west", "zone"},
        {at({"--tz", "Mars/Olympus", "--date", "06-21"}),
         "--tz: no time zone \"Mars/Olympus\" in this machine's zone database (an IANA name such as \"America/Los_Angeles\")",
         "/api/predict?at=4016,7653&tz=Mars/Olympus&date=06-21",
         "tz: no time zone \"Mars/Olympus\" in this machine's zone database (an IANA name such as \"America/Los_Angeles\")",
         "tz"},
        {at({"--date", "06-21", "--year", "2101"}), "--year wants a year of 1900..2100, got \"2101\"",
         "/api/predict?at=4016,7653&date=06-21&year=2101", "year: wants a year of 1900..2100, got \"2101\"", "year"},
        {at({"--date", "06-21", "--format", "xml"}), "--format wants json, csv or ics, got \"xml\"", nullptr, nullptr, nullptr},
        {at({"--date", "06-21", "--what", "tides"}), "--what tides needs a tide station (--station or --station-id)",
         "/api/predict?at=4016,7653&date=06-21&what=tides", "what: tides needs a tide station (station or station-id)",
         "what"},
        {at({"--date", "06-21", "--what", "tidal"}),
         "--what: no section \"tidal\" (sections: events, labels, tide, tides, activity_raw, activity, species, periods)",
         "/api/predict?at=4016,7653&date=06-21&what=tidal",
         "what: no section \"tidal\" (sections: events, labels, tide, tides, activity_raw, activity, species, periods)", "what"},
        {{"--station-id", "noaa/8443970", "--date", "06-21", "--what", "tides", "--units", "cm"}, "--units wants ft or m, got \"cm\"",
         "/api/predict?station-id=noaa/8443970&date=06-21&what=tides&units=cm", "units: wants ft or m, got \"cm\"", "units"},
        {{"--station-id", "noaa/0000000", "--date", "06-21"},
         "--station-id wants a station id such as \"noaa/8443970\" (--list-stations lists them), got \"noaa/0000000\"",
         "/tides.csv?station-id=noaa/0000000&from=06-01&to=06-30",
         "station-id: wants a station id such as \"noaa/8443970\" (/api/search lists them), got \"noaa/0000000\"", "station-id"},
        {at({"--date", "06-21", "--what", "events,events"}), "--what names the section \"events\" twice",
         "/api/predict?at=4016,7653&date=06-21&what=events,events", "what: names the section \"events\" twice", "what"},
        {at({"--date", "06-21", "--kind", "3"}), "--kind wants 0, 1 or 2 (200-, 350- or 480-line screen), got \"3\"",
         "/chart.png?at=4016,7653&date=06-21&kind=3", "kind: wants 0, 1 or 2 (200-, 350- or 480-line screen), got \"3\"",
         "kind"},
        {at({"--date", "06-21", "--tide", "maybe"}), "--tide wants on or off, got \"maybe\"",
         "/chart.png?at=4016,7653&date=06-21&tide=maybe", "tide: wants on or off, got \"maybe\"", "tide"},
        {at({"--date", "06-21", "--print", "124", "--out", "x.prn"}), "--print: no printer model 124; the indexes are 0..123",
         "/print?at=4016,7653&date=06-21&model=124", "model: no printer model 124; the indexes are 0..123", "model"},
        {at({"--date", "06-21", "--print", "Zzzz", "--out", "x.prn"}),
         "--print: no printer model \"Zzzz\"; give an index 0..123 or a name of --list-printers",
         "/print?at=4016,7653&date=06-21&model=Zzzz",
         "model: no printer model \"Zzzz\"; give an index 0..123 or a name of /api/printers", "model"},
        // resolve: names to places.
        {{"--place", "%%%", "--date", "06-21"}, "--place: no place named \"%%%\" and none that sounds alike",
         "/api/predict?place=%25%25%25&date=06-21", "place: no place named \"%%%\" and none that sounds alike", "place"},
        {{"--place-id", "1,2", "--date", "06-21"},
         "--place-id wants R,A,P, the region, area and place index of a place as --list-places prints them, got \"1,2\"",
         "/api/predict?place-id=1,2&date=06-21",
         "place-id: wants R,A,P, the region, area and place index of a place as /api/search prints them, got \"1,2\"",
         "place-id"},
        {{"--station", "%%%", "--date", "06-21"},
         "--station: no tide station named \"%%%\" (e.g. \"Breakwater Harbor\"; --list-places and --list-stations list them)",
         "/api/predict?station=%25%25%25&date=06-21",
         "station: no tide station named \"%%%\" (e.g. \"Breakwater Harbor\"; /api/search finds them)", "station"},
        {{"--station-id", "0", "--date", "06-21"}, "--station-id wants a station id such as \"noaa/8443970\" (--list-stations lists them), got \"0\"",
         "/api/predict?station-id=0&date=06-21",
         "station-id: wants a station id such as \"noaa/8443970\" (/api/search lists them), got \"0\"", "station-id"},
        // validate: the query as a whole, in the order the rules are tried.
        {{"--place", "Lancaster", "--place-id", "2,0,10", "--date", "06-21"}, "give one place: --place or --place-id, not both",
         "/api/predict?place=Lancaster&place-id=2,0,10&date=06-21", "give one place: place or place-id, not both", "place"},
        {{"--nearest-station"}, "--nearest-station needs a place (--at, --place or --place-id)", "/api/nearest-station",
         "/api/nearest-station: needs a place (at, place or place-id)", nullptr},
        {at({"--nearest-station", "--date", "06-21"}), "--nearest-station takes only the place and --format", nullptr, nullptr,
         nullptr},
        {{"--date", "06-21"}, "no place given (--at, --station, --station-id, --place, --place-id, --town, --town-id or --all-places)",
         "/api/predict?date=06-21", "no place given (place-id, place, station, station-id, town or at)", nullptr},
        {kAt, "no date given (--date)", "/api/predict?at=4016,7653", "no date given (date)", "date"},
        {at({"--date", "02-30"}), "--date \"02-30\": February has 28 days in 1994", "/api/predict?at=4016,7653&date=02-30",
         "date: \"02-30\": February has 28 days in 1994", "date"},
        {at({"--date", "02-29"}), "--date \"02-29\": 1994 is not a leap year, February has 28 days (--year picks another year)",
         "/api/predict?at=4016,7653&date=02-29",
         "date: \"02-29\": 1994 is not a leap year, February has 28 days (year picks another year)", "date"},
        {at({"--date", "06-22..06-21"}), "--date range \"06-22..06-21\" ends before it begins",
         "/api/predict?at=4016,7653&date=06-22..06-21", "date: range \"06-22..06-21\" ends before it begins", "date"},
        {at({"--date", "6-21"}), "--date wants MM-DD or MM-DD..MM-DD, dates of 1994, got \"6-21\"",
         "/api/predict?at=4016,7653&date=6-21", "date: wants MM-DD or MM-DD..MM-DD, dates of 1994, got \"6-21\"", "date"},
        {at({"--date", "06-21", "--format", "ics", "--what", "events"}),
         "--format ics writes the best times as a calendar; --what is for json and csv", nullptr, nullptr, nullptr},
        {{"--station", "Reedy Point", "--station-id", "190", "--date", "06-21"},
         "give one station: --station or --station-id, not both",
         "/api/predict?station=Reedy%20Point&station-id=190&date=06-21", "give one station: station or station-id, not both",
         "station-id"},
        {at({"--station-id", "190", "--date", "06-21"}), "give one place: --at or --station, not both",
         "/api/predict?at=4016,7653&station-id=190&date=06-21", "give one place: at or station, not both", "at"},
        {{"--station", "Reedy Point", "--tz", "UTC", "--date", "06-21"},
         "--tz gives the time zone of --at; a station or place has its own",
         "/api/predict?station=Reedy%20Point&tz=UTC&date=06-21",
         "tz: gives the time zone of at; a station or place has its own", "tz"},
        {{"--at", "4016,7653,5", "--tz", "UTC", "--date", "06-21"}, "give the zone of --at once: as its ZONE or with --tz",
         "/api/predict?at=4016,7653&zone=5&tz=UTC&date=06-21", "give the zone of at once: as its ZONE or with tz", "tz"},
        {at({"--nearest-station", "--format", "ics"}),
         "--nearest-station prints JSON or CSV; --format ics is for a place's best times", nullptr, nullptr, nullptr},
        {at({"--date", "06-21", "--tide", "on"}), "--tide on needs a coastal station (--station)",
         "/api/predict?at=4016,7653&date=06-21&tide=on", "tide: on needs a coastal station (station)", "tide"},
        {at({"--date", "06-21", "--what", "tide"}), "--what tide needs a coastal station with the tide on (--station NAME)",
         "/api/predict?at=4016,7653&date=06-21&what=tide",
         "what: tide needs a coastal station with the tide on (station NAME)", "what"},
        {{"--station", "Reedy Point", "--date", "06-21", "--what", "species"},
         "--what species needs a chart without the tide (--at, or --station with --tide off)",
         "/api/predict?station=Reedy%20Point&date=06-21&what=species",
         "what: species needs a chart without the tide (at, or station with tide off)", "what"},
        {{"--list-places", "--date", "06-21"}, "--list-places takes no place, date, --what or --all-places", nullptr, nullptr,
         nullptr},
        {{"--all-places", "--date", "06-21", "--format", "json"},
         "--all-places prints one CSV table; --format json is for one place", nullptr, nullptr, nullptr},
        {{"--all-places", "--date", "06-21", "--what", "events,labels"},
         "--all-places prints one section as one CSV table; give one --what", nullptr, nullptr, nullptr},
        {at({"--all-places", "--date", "06-21"}), "--all-places takes no place option", nullptr, nullptr, nullptr},
        {{"--all-places", "--date", "06-21", "--what", "species"},
         "--all-places: the tide and species sections depend on the kind of place; ask for them one place at a time",
         nullptr, nullptr, nullptr},
        {at({"--place", "Lancaster", "--date", "06-21"}), "give one place: --place or --at, not both",
         "/api/predict?place=Lancaster&at=4016,7653&date=06-21", "give one place: place or at, not both", "at"},
        {{"--place", "Lancaster", "--station", "Reedy Point", "--date", "06-21"},
         "give one place: --place or --station, not both",
         "/api/predict?place=Lancaster&station=Reedy%20Point&date=06-21", "give one place: place or station, not both",
         "station"},
        {{"--all-places", "--date", "06-21", "--png", "x.png"}, "--png draws the chart of one place (--at, --station or --place)",
         nullptr, nullptr, nullptr},
        {at({"--date", "06-21..06-22", "--png", "x.png"}), "--png draws the chart of one date; give --date MM-DD",
         "/chart.png?at=4016,7653&date=06-21..06-22", "/chart.png draws the chart of one date; give date MM-DD", "date"},
        {{"--all-places", "--date", "06-21", "--print", "0", "--out", "x.prn"},
         "--print prints the chart of one place (--at, --station or --place)", nullptr, nullptr, nullptr},
        {at({"--date", "06-21..06-22", "--print", "0", "--out", "x.prn"}), "--print prints the chart of one date; give --date MM-DD",
         "/print?at=4016,7653&date=06-21..06-22&model=0", "model prints the chart of one date; give date MM-DD", "date"},
        // The tool's own: its files, its threads.
        {at({"--date", "06-21", "--png", "-", "--what", "events"}),
         "--png - writes the picture to standard output, where the other output goes too; give --png FILE", nullptr, nullptr,
         nullptr},
        {at({"--date", "06-21", "--png", "x", "--print", "0", "--out", "./x"}),
         "--png and --out name the same file, \"x\"; give each its own", nullptr, nullptr, nullptr},
        {at({"--date", "06-21", "--print", "0"}), "--print needs --out FILE, the file the printer's bytes go to", nullptr,
         nullptr, nullptr},
        {{"--all-places", "--date", "06-21", "--jobs", "0"}, "--jobs wants a number of threads, 1..1024, got \"0\"", nullptr,
         nullptr, nullptr},
        // The web's own: the route's parameters.
        {{}, nullptr, "/api/predict?zone=5&date=06-21", "zone: goes with at (the hours west of the position)", "zone"},
        {{}, nullptr, "/print?at=4016,7653&date=06-21", "model names the printer (its index 0..123 or its name in /api/printers)",
         nullptr},
        {{}, nullptr, "/calendar.ics?at=4016,7653&from=06-01", "from=MM-DD and to=MM-DD give the calendar's dates (at most the year)",
         nullptr},
        {{}, nullptr, "/calendar.ics?at=4016,7653&from=06-31&to=07-01", "from: \"06-31\": June has 30 days in 1994", "from"},
        {{}, nullptr, "/calendar.ics?at=4016,7653&from=07-01&to=06-01", "to: \"06-01\" comes before from \"07-01\"", "to"},
        {{}, nullptr, "/api/predict?at=4016,7653&date=01-01..02-28",
         "date: range \"01-01..02-28\" holds 59 dates; at most 31 an answer", "date"},
    };
    for (const Case& c : cases) {
        // Skips the half before batch is touched: in the web's own rows it is null, and adding a
        // null pointer to a std::string is undefined.
        if (!c.args.empty()) {
            // Only for the text of a failure; the run gets c.args itself, because once joined by
            // spaces "Reedy Point" can't be told from two arguments.
            std::string shown;
            for (const std::string& a : c.args) shown += a + " ";
            // The trace lasts to the end of this block, so a failure of the web's half below isn't
            // labelled with the tool's arguments.
            SCOPED_TRACE(shown);
            const ToolRun run = run_tool(c.args);
            // 2 stands for a request refused as it was put; a printer that can't be reached gives
            // 1 in the page tests.
            EXPECT_EQ(run.status, 2);
            // The whole of standard error, so a second message or a stray warning fails too. For
            // kAt alone it is "quillby-predict: no date given (--date); see --help" and a newline.
            // The std::string at the front is needed, as two character pointers can't be added.
            EXPECT_EQ(run.err, std::string("quillby-predict: ") + c.batch + "; see --help\n");
            // A refusal must come without any output: a caller that sends standard output to a
            // file gets an empty one, not the start of a table.
            EXPECT_EQ(run.out, "");
        }
        if (c.url) {
            SCOPED_TRACE(c.url);
            // The expected body is built with JsonObject so that the table can hold plain text. It
            // is declared outside the braces below because it is read after the object has gone.
            std::string want;
            {
                // The braces end the object's life before want is read, so whatever it still
                // writes as it closes is in the text by then. With the comparison moved inside,
                // want could be unfinished JSON.
                JsonObject o(want);
                // The error goes in first and the parameter second: the bodies are compared as
                // text, so the order of the members counts, not just their values.
                o.text("error", c.web);
                // Left out for null, so a reply that names a parameter in such a row fails as
                // well.
                if (c.parameter) o.text("parameter", c.parameter);
            }
            const HttpReply reply = get(c.url);
            // 400 holds for each rule, also for a place or station that isn't found: that is a bad
            // parameter here, not a missing page.
            EXPECT_EQ(reply.status, 400);
            EXPECT_EQ(reply.body, want + "\n");
        }
    }
}

}  // namespace
