// quillby-predict run as a program: its output against the system's own
// results, the row dates, the refusal of bad arguments; and every program's
// --version.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/chart_clock.h"
#include "astro/events.h"
#include "astro/timecalc.h"
#include "pc/clock.h"
#include "support/tool_run.h"
#include "support/zone.h"

namespace {

std::vector<std::string> split(const std::string& text, char sep) {
    // getline gives no empty part after a final separator: "a,b," has two parts here, not three.
    // That suits text ending in a newline, but a CSV row whose last field may be empty needs one
    // more comma before it is split.
    std::vector<std::string> parts;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, sep)) parts.push_back(part);
    return parts;
}

const char* all_day_text(AllDay state) {
    // Any other state gives the empty string, which is what the CSV column holds on an ordinary
    // day.
    return state == AllDay::up ? "up" : state == AllDay::down ? "down" : "";
}

std::string trimmed_clock(double hours) {
    // The formatted time may start with blanks, which the tool's output doesn't have. The text
    // must hold something besides blanks, because substr throws when find_first_not_of finds
    // nothing.
    std::string text = format_clock_time(hours);
    return text.substr(text.find_first_not_of(' '));
}

// Under the zone rule the tool runs with (TZ unset).
class PredictTool : public DefaultZoneTest {
protected:
    void SetUp() override {
        std::ifstream exe(std::string(QB_BINARY_DIR) + "/quillby-predict");
        ASSERT_TRUE(exe.good()) << "build the quillby-predict target first";
    }
    // The system's own table for a place and date.
    void compute(int lat, int lon, int zone, int year, int month, int day) {
        // The rule depends on the year and on the time zone in force in this process. A caller
        // that changes TZ must therefore have it reread first, or the table is computed under the
        // previous zone.
        const ClockRule clock = pc_clock_rule(year);
        const EventSite site = {static_cast<int16_t>(lat), static_cast<int16_t>(lon), static_cast<int16_t>(zone), clock};
        // The month arrives as people write it, 1 to 12, and is stored from 0.
        const CivilDate date = {static_cast<int16_t>(year), static_cast<int16_t>(month - 1), static_cast<int16_t>(day)};
        compute_day_events(site, date, chart_start_time(date, clock), day_events);
    }
    // Entry i is compared with the tool's row i: the day before the date asked for, that date, and
    // the two days after it.
    DayEvents day_events[4] = {};
};

TEST_F(PredictTool, CsvCarriesTheSystemsValuesExactly) {
    struct Case {
        int lat, lon, zone, year, month, day;
        const char* tz;   // null: TZ unset
        const char* dates[4];
    };
    // The rows start a day before the date asked for, so 1 January 1994 begins with 31 December
    // 1993, and 30 December runs into 1995. 28 February 1994 is followed directly by 1 March, as
    // the year has no leap day. Longitudes and zones are positive to the west, which makes the
    // last two places, at -14445 and -17123, eastern ones with zones -10 and -12.
    const Case cases[] = {
        {4016, 7653, 5, 1994, 6, 21, nullptr, {"1994-06-20", "1994-06-21", "1994-06-22", "1994-06-23"}},
        {4016, 7653, 5, 1994, 1, 1, nullptr, {"1993-12-31", "1994-01-01", "1994-01-02", "1994-01-03"}},
        {4016, 7653, 5, 1994, 12, 30, nullptr, {"1994-12-29", "1994-12-30", "1994-12-31", "1995-01-01"}},
        {4159, 8005, 5, 1994, 12, 31, nullptr, {"1994-12-30", "1994-12-31", "1995-01-01", "1995-01-02"}},
        {3943, 7500, 6, 1994, 7, 29, nullptr, {"1994-07-28", "1994-07-29", "1994-07-30", "1994-07-31"}},
        {4016, 7653, 5, 1994, 2, 28, nullptr, {"1994-02-27", "1994-02-28", "1994-03-01", "1994-03-02"}},
        // The Moon up all day (22 to 24 December), polar night, the midnight sun.
        {6450, 14743, 9, 2026, 12, 22, "AKST9AKDT,M3.2.0,M11.1.0", {"2026-12-21", "2026-12-22", "2026-12-23", "2026-12-24"}},
        {7117, 15647, 9, 2026, 12, 21, "AKST9AKDT,M3.2.0,M11.1.0", {"2026-12-20", "2026-12-21", "2026-12-22", "2026-12-23"}},
        {7117, 15647, 9, 2026, 6, 21, "AKST9AKDT,M3.2.0,M11.1.0", {"2026-06-20", "2026-06-21", "2026-06-22", "2026-06-23"}},
        // Across the date line: the rows are the local days.
        {1328, -14445, -10, 2026, 1, 1, "ChST-10", {"2025-12-31", "2026-01-01", "2026-01-02", "2026-01-03"}},
        {705, -17123, -12, 2026, 3, 1, "MHT-12", {"2026-02-28", "2026-03-01", "2026-03-02", "2026-03-03"}},
    };
    for (const Case& c : cases) {
        char at[40], date[8], year[8];
        std::snprintf(at, sizeof at, "%d,%d,%d", c.lat, c.lon, c.zone);
        std::snprintf(date, sizeof date, "%02d-%02d", c.month, c.day);
        std::snprintf(year, sizeof year, "%d", c.year);
        // Set before the tool starts, so that the tool and the computation below work under the
        // same clock rule.
        if (c.tz) setenv("TZ", c.tz, 1);
        ToolRun run = run_tool({"--at", at, "--year", year, "--date", date, "--format", "csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> lines = split(run.out, '\n');
        ASSERT_EQ(lines.size(), 5u) << run.out;
        EXPECT_EQ(lines[0],
                  "date,sunrise,sunrise_text,sunset,sunset_text,moonrise,moonrise_text,moonset,"
                  "moonset_text,illumination,closeness,sun_all_day,moon_all_day");
        // This process may still hold the rule it read earlier; without the reread, compute would
        // answer for the previous zone while the tool used the new one.
        clock_test_reread_tz();
        compute(c.lat, c.lon, c.zone, c.year, c.month, c.day);
        // Put back once the expected values are computed, and reread after that, so the next case
        // with a null tz starts from an unset TZ.
        if (c.tz) unsetenv("TZ");
        clock_test_reread_tz();
        for (int i = 0; i < 4; ++i) {
            // Without the added comma a row ending in an empty moon_all_day would split into 12
            // fields, and the count of 13 would fail on ordinary days.
            std::vector<std::string> f = split(lines[i + 1] + ",", ',');   // the last field may be empty
            ASSERT_EQ(f.size(), 13u) << lines[i + 1];
            const DayEvents& r = day_events[i];
            EXPECT_EQ(f[0], c.dates[i]);
            const double hours[4] = {r.sunrise, r.sunset, r.moonrise, r.moonset};
            // An event that doesn't happen is marked by a value: 0.0 for a rise and 24.0 for a
            // set. These are compared exactly. The CSV still prints the number but leaves its text
            // empty, so a day without a moonrise has "0,," in those two columns.
            const bool found[4] = {r.sunrise != 0.0, r.sunset != 24.0, r.moonrise != 0.0, r.moonset != 24.0};
            for (int k = 0; k < 4; ++k) {
                // Values and texts alternate after the date: the values are in fields 1, 3, 5 and
                // 7 and the texts in 2, 4, 6 and 8. The comparison allows no tolerance, so the
                // tool has to print enough digits for strtod to give back the very same double.
                EXPECT_EQ(std::strtod(f[1 + 2 * k].c_str(), nullptr), hours[k]) << f[0] << " " << k;
                EXPECT_EQ(f[2 + 2 * k], found[k] ? trimmed_clock(hours[k]) : "") << f[0] << " " << k;
            }
            // These two are floats, so they are read with strtof; read as doubles, the printed
            // digits would generally differ from the stored value.
            EXPECT_EQ(std::strtof(f[9].c_str(), nullptr), r.illumination) << f[0];
            EXPECT_EQ(std::strtof(f[10].c_str(), nullptr), r.closeness) << f[0];
            EXPECT_EQ(f[11], all_day_text(r.sun_all_day)) << f[0];
            EXPECT_EQ(f[12], all_day_text(r.moon_all_day)) << f[0];
        }
    }
    // Each kind of day is among the cases.
    const ToolRun north = run_tool({"--at", "7117,15647,9", "--year", "2026", "--date", "12-21..12-22",
                                    "--format", "csv"});
    // A sunrise of 0 with no text, then a sunset of 24 with no text: a day on which the Sun
    // neither rises nor sets. The next check wants the state named as well.
    EXPECT_NE(north.out.find(",0,,24,,"), std::string::npos) << north.out;
    EXPECT_NE(north.out.find(",down,"), std::string::npos) << north.out;
}

TEST_F(PredictTool, JsonForTheExamplePlace) {
    ToolRun run = run_tool({"--at", "4016,7653", "--date", "06-21"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& out = run.out;
    EXPECT_NE(out.find("\"place\": {\"name\": null, \"list\": null, \"latitude\": 4016, "
                       "\"longitude\": 7653, \"time_zone\": 5}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"date\": \"1994-06-21\",\n  \"events\": ["), std::string::npos) << out;
    std::vector<std::string> lines = split(out, '\n');
    // The date asked for also stands at the top of the object, but without a brace in front of it
    // on its line. Searching for the brace and the date together therefore finds the event row,
    // which is the second of the four.
    std::string row1;
    for (const std::string& l : lines)
        if (l.find("{\"date\": \"1994-06-21\"") != std::string::npos) row1 = l;
    ASSERT_FALSE(row1.empty()) << out;
    for (const char* key : {"\"sunrise_text\": \"5:38\"", "\"sunset_text\": \"20:40\"",
                            "\"moonrise_text\": \"18:53\"", "\"moonset_text\": \"3:53\""})
        EXPECT_NE(row1.find(key), std::string::npos) << key << " in " << row1;
    EXPECT_EQ(out.front(), '{');
    // The object ends with exactly this, a closing brace on its own line and one newline. The date
    // range test depends on it when it cuts off the last character to join objects into an array.
    EXPECT_EQ(out.substr(out.size() - 3), "\n}\n");

    // The zone defaults to 5, and --opt=value is the same as --opt value.
    ToolRun same = run_tool({"--at=4016,7653,5", "--date=06-21", "--format=json"});
    EXPECT_EQ(same.status, 0);
    // The whole output is compared, so neither the spelled-out zone nor the explicit default
    // format may leave a trace in it.
    EXPECT_EQ(same.out, out);
}

TEST_F(PredictTool, HelpGoesToStdout) {
    ToolRun run = run_tool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: quillby-predict", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--at"), std::string::npos);
    EXPECT_NE(run.out.find("events"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

// Every program answers --version alone, without a terminal or a display.
TEST_F(PredictTool, EveryProgramSaysItsVersion) {
    for (const std::string program : {"quillby", "quillby-predict", "quillby-web"}) {
        SCOPED_TRACE(program);
        // A program that ignored --version and started up would not hang the test: timeout ends it
        // after ten seconds and the status is then not 0. Standard input is empty for the same
        // reason, so that nothing waits for a key.
        const ToolRun run = run_command("env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 '" + std::string(QB_BINARY_DIR) +
                                        "/" + program + "' --version </dev/null");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, program + " " + QB_VERSION + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(PredictTool, BadArgumentsGiveOneLineAndStatus2) {
    // Running without arguments is an error too and doesn't print the help. Most other cases take
    // a good command and spoil one thing in it, so the refusal can be traced to that. The values
    // just inside the limits are tried in AcceptsTheEndsOfTheRanges; a limit that moves has to
    // move in both tables.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--at", "4016,7653"},                              // no date
        {"--date", "06-21"},                                // no place
        {"--at", "4016,7660", "--date", "06-21"},           // 60 minutes
        {"--at", "4060,7653", "--date", "06-21"},
        {"--at", "9000,7653", "--date", "06-21"},           // beyond 89 59'
        {"--at", "-9000,7653", "--date", "06-21"},
        {"--at", "8960,7653", "--date", "06-21"},
        {"--at", "4016,18100", "--date", "06-21"},
        {"--at", "4016", "--date", "06-21"},
        {"--at", "4016,7653,5,1", "--date", "06-21"},
        {"--at", "40x6,7653", "--date", "06-21"},
        {"--at", "4016,7653,13", "--date", "06-21"},        // zone out of range
        {"--at", "4016,7653,-15", "--date", "06-21"},
        {"--at", "4016,7653,", "--date", "06-21"},
        {"--at", "4016,7653", "--date", "02-29"},           // 1994 is not a leap year
        {"--at", "4016,7653", "--date", "04-31"},
        {"--at", "4016,7653", "--date", "00-10"},
        {"--at", "4016,7653", "--date", "13-01"},
        {"--at", "4016,7653", "--date", "6-21"},
        {"--at", "4016,7653", "--date", "06-21-1994"},
        {"--at", "4016,7653", "--date", "06-21", "--format", "xml"},
        {"--at", "4016,7653", "--date", "06-21", "--what", "nothing"},
        {"--at", "4016,7653", "--date", "06-21", "--verbose"},
        {"--at", "4016,7653", "--date"},                    // value missing
        {"--help=yes"},
        {"--at", "4016,7653", "--date", "12-31..01-01"},    // reversed range
        {"--at", "4016,7653", "--date", "02-30..03-01"},
        {"--at", "4016,7653", "--date", "01-01.."},
        {"--at", "4016,7653", "--date", "..01-05"},
        {"--at", "4016,7653", "--date", "01-01...01-05"},
        {"--all-places", "--date", "01-01", "--jobs", "0"},
        {"--all-places", "--date", "01-01", "--jobs", "x"},
        {"--all-places", "--date", "01-01", "--jobs", "-3"},
        {"--all-places", "--date", "01-01", "--what", "events,labels"},   // one table per run
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        ToolRun run = run_tool(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        ASSERT_FALSE(run.err.empty()) << shown;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
        // The pointer to the help must be the end of the message: the check above allows one
        // newline, at the very end, and this text includes it.
        EXPECT_NE(run.err.find("; see --help\n"), std::string::npos) << shown << ": " << run.err;
    }
}

TEST_F(PredictTool, DateRangeGivesEveryDateInOrder) {
    // JSON: an array of the single dates' objects.
    const ToolRun range = run_tool({"--at", "4016,7653", "--date", "12-30..12-31"});
    ASSERT_EQ(range.status, 0) << range.err;
    // The expected array is put together from two separate runs, so the test holds a range to the
    // output of its single dates without repeating any values here.
    std::string want = "[\n";
    for (const char* d : {"12-30", "12-31"}) {
        const ToolRun one = run_tool({"--at", "4016,7653", "--date", d});
        ASSERT_EQ(one.status, 0);
        // The single object's final newline is cut off. A comma goes after the first date only,
        // because JSON allows none before the closing bracket.
        want += one.out.substr(0, one.out.size() - 1) + (std::string(d) == "12-30" ? ",\n" : "\n");
    }
    EXPECT_EQ(range.out, want + "]\n");

    // CSV: one header, every date's rows; rows without a date of their own get one.
    const ToolRun csv = run_tool({"--at", "4016,7653", "--date", "02-27..03-02", "--format", "csv",
                                  "--what", "events,labels"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> lines = split(csv.out, '\n');
    ASSERT_EQ(lines.size(), 1u + 4 * 4 + 1 + 1 + 4 * 638) << "events, blank line, labels";
    EXPECT_EQ(lines[1].substr(0, 10), "1994-02-26");
    EXPECT_EQ(lines[16].substr(0, 10), "1994-03-04");
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines[18], "date,column,label");
    EXPECT_EQ(lines[19], "1994-02-27,1,16:00");
    // Each date has 638 label rows, so the fourth date starts 3 * 638 lines after the first.
    EXPECT_EQ(lines[19 + 3 * 638], "1994-03-02,1,16:00");
}

// A town the place database holds is that place: the same bytes as --place,
// sections and picture alike.
TEST_F(PredictTool, ATownOfTheDatabaseIsItsPlace) {
    // A range and five sections at once, so that a difference between the town and the place shows
    // up in whichever section it affects.
    const std::vector<std::string> what = {"--date", "03-10..03-12", "--what", "events,labels,activity,species,periods"};
    const auto with = [&](std::vector<std::string> place) {
        place.insert(place.end(), what.begin(), what.end());
        return place;
    };
    const ToolRun place = run_tool(with({"--place", "Lancaster"}));
    ASSERT_EQ(place.status, 0) << place.err;
    // The same town written with a state code, in lower case with the state's full name, as a slug
    // and as a numeric id. The whole output has to be equal, including the name and list, so the
    // town must turn into the database's place and not merely share its coordinates.
    for (const std::vector<std::string>& town : {std::vector<std::string>{"--town", "Lancaster PA"},
                                                 {"--town", "lancaster, pennsylvania"},
                                                 {"--town-id", "lancaster-pennsylvania-us"},
                                                 {"--town-id", "5197079"}}) {
        const ToolRun run = run_tool(with(town));
        EXPECT_EQ(run.status, 0) << town[1] << ": " << run.err;
        EXPECT_EQ(run.out, place.out) << town[1];
    }
    // The short spelling has to reach the same place, and the picture is compared because it goes
    // through the drawing as well as the computation.
    const ToolRun png_place = run_tool({"--place", "State College", "--date", "06-21", "--png", "-"});
    const ToolRun png_town = run_tool({"--town", "st college", "--date", "06-21", "--png", "-"});
    ASSERT_EQ(png_place.status, 0);
    EXPECT_TRUE(png_place.out == png_town.out) << "the picture of --town \"st college\"";
}

TEST_F(PredictTool, AllPlacesIsTheSameOnAnyNumberOfThreads) {
    const ToolRun one = run_tool({"--all-places", "--date", "06-21..06-22", "--jobs", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    const std::vector<std::string> lines = split(one.out, '\n');
    // Two dates with four rows each for more than 9000 places. The lower bound makes sure that
    // there is enough work for several threads to share; the exact count is checked in the place
    // tests.
    ASSERT_GT(lines.size(), 2u * 4 * 9000);
    EXPECT_EQ(lines[0].rfind("region,area,place,area_name,place_name,date,sunrise", 0), 0u) << lines[0];
    // Rows must come out in table order however the work is divided. Three threads and sixteen
    // split it differently, and the output of one thread is the reference.
    for (const char* jobs : {"3", "16"}) {
        const ToolRun many = run_tool({"--all-places", "--date", "06-21..06-22", "--jobs", jobs});
        ASSERT_EQ(many.status, 0) << many.err;
        EXPECT_TRUE(many.out == one.out) << "--jobs " << jobs;
    }
}

// What a new user runs into: repeated options, output shapes that don't fit,
// ambiguous and misspelled places, what a message quotes, days without an event.
TEST_F(PredictTool, MessagesAndRefusalsAUserMeets) {
    // A filled in_err asks for three things: the text on stderr, nothing but one line there, and
    // an empty stdout. With in_err empty, stderr must be silent. An empty in_out asks for nothing
    // more.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string in_err;   // on stderr (nothing else there when empty)
        std::string in_out;   // on stdout
    };
    // Holds 100 characters in spite of its name; the message is expected to quote the first 80
    // followed by three dots.
    const std::string x80(100, 'x');
    // The expected texts are fragments, so a list of suggestions is checked only as far as it is
    // written here. Counts, ids, distances and populations come from the place, town and station
    // data and have to be updated with it. "40\x01" and "16,7653" are two literals because a \x
    // escape takes every hex digit that follows, and joined up it would swallow the 16. In the
    // moon cases the missing event falls on the day after the date asked for: 07-29 shows the row
    // of 30 July.
    const std::vector<Case> cases = {
        // 1. Twice is an error, never "the last one wins".
        {{"--at", "4016,7653", "--date", "06-21", "--date", "06-22"}, 2, "--date given twice", ""},
        {{"--at", "4016,7653", "--date", "06-21", "--what", "events", "--what", "labels"}, 2, "--what given twice", ""},
        {{"--at", "4016,7653", "--date", "06-21", "--format", "csv", "--format", "csv"}, 2, "--format given twice", ""},
        {{"--at", "4016,7653", "--at", "4016,7653", "--date", "06-21"}, 2, "--at given twice", ""},
        {{"--place", "Erie, Erie D-G", "--place-id", "0,0,0", "--date", "06-21"}, 2, "give one place", ""},
        {{"--at", "4016,7653", "--date", "06-21", "--what", "events,events"}, 2,
         "--what names the section \"events\" twice", ""},
        // 2. One CSV table per --all-places run; --list-places is CSV.
        {{"--all-places", "--date", "06-21", "--what", "events,labels"}, 2, "one CSV table", ""},
        {{"--all-places", "--date", "06-21", "--format", "json"}, 2, "--format json is for one place", ""},
        {{"--list-places", "--format", "json"}, 2, "--format json is for one place", ""},
        // 3. A name several places share, and the ways to reach each of them.
        {{"--place", "Five Points", "--date", "06-21"}, 2,
         "--place \"Five Points\" names 31 places: Five Points, Adams C-F (3957,7706); ", ""},
        {{"--place", "five points", "--date", "06-21"}, 2, "names 31 places", ""},
        {{"--place", "Five Points, Berks E-G", "--date", "06-21"}, 2, "names 3 places", ""},
        {{"--place", "Five Points, Adams C-F", "--date", "06-21"}, 0, "",
         "\"name\": \"Five Points\", \"list\": \"Adams C-F\", \"latitude\": 3957"},
        {{"--place-id", "0,0,0", "--date", "06-21"}, 0, "", "\"list\": \"Adams A-B\""},
        {{"--place-id", "0,0,99999", "--date", "06-21"}, 2, "--place-id wants R,A,P", ""},
        {{"--place-id", "1,2", "--date", "06-21"}, 2, "--place-id wants R,A,P", ""},
        {{"--place", "Lanchester", "--date", "06-21"}, 2, "names that sound alike: \"", ""},
        // 4. Stations: any case, sound-alike suggestions.
        {{"--station", "REEDY POINT", "--date", "06-21", "--what", "tide"}, 0, "", "\"name\": \"Reedy Point\""},
        {{"--station", "girard point", "--date", "06-21"}, 0, "", "\"name\": \".   Girard Point\""},
        {{"--station", "Reedy Pont", "--date", "06-21"}, 2,
         "stations that sound alike: \"Reedy Point, Del., N.J., Penn.\"", ""},
        {{"--station", "Zzyzx", "--date", "06-21"}, 2, "no tide station named \"Zzyzx\"; stations that sound alike: \"Z", ""},
        {{"--station", "%%%", "--date", "06-21"}, 2, "no tide station named \"%%%\" (e.g.", ""},
        // 4b. The tide database's stations: after the coastal list, by the
        // name, the name and its region, a start, a part; by id, also an id
        // of the earlier list; near a place.
        {{"--station", "sandy hook", "--date", "06-21"}, 0, "", "\"name\": \"Sandy Hook\", \"list\": null"},
        {{"--station", "Sandy Point", "--date", "06-21"}, 2,
         "is in the names of 4 stations: \"Sandy Point\" (ME, id noaa/8414692); \"Sandy Point\" (WA, id noaa/9446804); ", ""},
        {{"--station", "Sandy Point, ME", "--date", "06-21"}, 0, "", "\"station_id\": \"noaa/8414692\""},
        {{"--station", "Bergen, Norway", "--date", "06-21"}, 0, "", "\"station_id\": \"kartverket/BGO\", \"zone\": \"Europe/Oslo\""},
        {{"--station", "Anchorage, AK", "--date", "06-21"}, 0, "", "\"zone\": \"America/Anchorage\""},
        {{"--station-id", "noaa/8443970", "--date", "06-21"}, 0, "", "\"name\": \"Boston\""},
        {{"--station-id", "28", "--date", "06-21"}, 0, "", "\"name\": \"Bar Harbor\", \"list\": null, \"latitude\": 4424"},
        {{"--station-id", "233", "--date", "06-21"}, 2,
         "--station-id 233: station 233 of the earlier list (noaa/8571359) is not in the tide database", ""},
        {{"--station-id", "0", "--date", "06-21"}, 2, "--station-id wants a station id such as \"noaa/8443970\"", ""},
        {{"--station-id", "3571", "--date", "06-21"}, 2, "--station-id wants a station id such as", ""},
        {{"--station-id", "noaa/0000000", "--date", "06-21"}, 2, "got \"noaa/0000000\"", ""},
        // 4c. Towns of the world by the one name search, by id or slug; ZIP codes.
        {{"--town", "Lancaster PA", "--date", "06-21"}, 0, "", "{\"name\": \"Lancaster\", \"list\": \"Lancaster L-M\", \"latitude\": 4002"},
        {{"--town", "Miami FL", "--date", "06-21"}, 0, "",
         "\"name\": \"Miami\", \"list\": \"Florida\", \"latitude\": 2546, \"longitude\": 8012, \"time_zone\": 5, \"zone\": \"America/New_York\", \"town_id\": 4164138, \"slug\": \"miami-florida-us\", \"country\": \"US\", \"population\": 441003}"},
        {{"--town", "Kodiak AK", "--date", "06-21", "--what", "species"}, 0, "", "\"species\": []"},
        {{"--town-id", "4164138", "--date", "06-21"}, 0, "", "\"slug\": \"miami-florida-us\""},
        {{"--list-towns"}, 0, "",
         "\n5197079,lancaster-pennsylvania-us,Lancaster,Pennsylvania,US,4002,7618,40.03788,-76.30551,America/New_York,59339,\"11,4,1\"\n"},
        {{"--town-id", "london-ontario-ca", "--date", "06-21"}, 0, "", "\"zone\": \"America/Toronto\""},
        {{"--town", "17601", "--date", "06-21"}, 0, "", "\"zip\": \"17601\", \"country\": \"US\""},
        {{"--town", "Lancaster, Narnia", "--date", "06-21"}, 2, "--town: no region or country is called \"Narnia\"", ""},
        {{"--town", "Lankaster PA", "--date", "06-21"}, 2,
         "--town: no town named \"Lankaster PA\"; names that sound alike: \"Lancaster, Pennsylvania, US\"", ""},
        {{"--town-id", "nowhere-xx", "--date", "06-21"}, 2, "--town-id wants a town's GeoNames id or its slug", ""},
        {{"--town", "London", "--at", "4016,7653", "--date", "06-21"}, 2, "give one place: --town or --at, not both", ""},
        {{"--town", "London", "--town-id", "4164138", "--date", "06-21"}, 2, "give one town: --town or --town-id", ""},
        {{"--list-towns", "--date", "06-21"}, 2, "--list-towns takes no other option", ""},
        {{"--station-id", "+7", "--date", "06-21"}, 2, "--station-id wants a station id", ""},
        {{"--station-id", "190", "--station", "Reedy Point", "--date", "06-21"}, 2, "give one station", ""},
        {{"--at", "4016,7653", "--tz", "America/Nowhere", "--date", "06-21"}, 2,
         "--tz: no time zone \"America/Nowhere\" in this machine's zone database", ""},
        {{"--at", "4016,7653", "--tz", "../../etc/passwd", "--date", "06-21"}, 2, "--tz: no time zone", ""},
        {{"--at", "4016,7653,8", "--tz", "America/Los_Angeles", "--date", "06-21"}, 2, "give the zone of --at once", ""},
        {{"--station", "Reedy Point", "--tz", "UTC", "--date", "06-21"}, 2, "--tz gives the time zone of --at", ""},
        {{"--at", "3436,12014", "--tz", "America/Los_Angeles", "--year", "2026", "--date", "07-04", "--what",
          "labels", "--format", "csv"}, 0, "", "column,label\n1,17:00\n"},
        {{"--at", "3436,12014", "--tz", "America/Los_Angeles", "--date", "07-04"}, 0, "",
         "\"time_zone\": 8, \"zone\": \"America/Los_Angeles\"}"},
        {{"--nearest-station"}, 2, "--nearest-station needs a place", ""},
        {{"--nearest-station", "--at", "4016,7653", "--date", "06-21"}, 2, "--nearest-station takes only", ""},
        {{"--nearest-station", "--place", "Erie, Erie D-G"}, 0, "", "{\"id\": \"ticon/port_dover_ontario-12710-can-meds\", \"name\": \"Port Dover Ontario\", \"latitude\": 4247, \"longitude\": 8012, \"zone\": \"America/Toronto\", \"kind\": \"reference\", \"distance_km\": 72.5, \"distance_miles\": 45.1}\n"},
        {{"--nearest-station", "--place", "Lancaster"}, 0, "", "\"name\": \"Port Deposit\", \"latitude\": 3936, \"longitude\": 7607, \"zone\": \"America/New_York\", \"kind\": \"offset\", \"distance_km\": 50.4, \"distance_miles\": 31.3}"},
        // State College's nearest is 199.7 km away: beyond the reach, none is offered.
        {{"--nearest-station", "--place", "State College"}, 0, "", "{\"station\": null, \"within_km\": 100.0, \"nearest_km\": 199.7, \"nearest_miles\": 124.1}\n"},
        {{"--nearest-station", "--place", "State College", "--format", "csv"}, 0, "", "station,within_km,nearest_km,nearest_miles\n,100.0,199.7,124.1\n"},
        {{"--nearest-station", "--town", "Miami FL"}, 0, "", "\"name\": \"Miami River MRMS\""},
        {{"--nearest-station", "--town", "Denver"}, 0, "", "{\"station\": null, \"within_km\": 100.0, \"nearest_km\": 1215.5"},
        {{"--nearest-station", "--at", "2118,15752", "--format", "csv"}, 0, "",
         "\nnoaa/1612340,Honolulu,2118,15752,Pacific/Honolulu,reference,"},
        {{"--nearest-station", "--at", "2118,15752", "--tz", "Pacific/Honolulu", "--format", "csv"}, 0, "",
         "\nnoaa/1612340,Honolulu,2118,15752,Pacific/Honolulu,reference,"},
        {{"--nearest-station", "--place", "Erie", "--tz", "UTC"}, 2, "--tz gives the time zone of --at", ""},
        {{"--nearest-station", "--at", "4016,7653,5", "--tz", "UTC"}, 2, "give the zone of --at once", ""},
        {{"--list-stations"}, 0, "", "\nnoaa/9449292,Sandy Point,4847,12242,America/Los_Angeles,offset,noaa/9444900,Port Townsend,WA,United States,MLLW,ft,US National Oceanic and Atmospheric Administration,public domain,Neaps tide database (https://github.com/openwatersio/tide-database)\n"},
        // 5. What the user typed, escaped and cut; -h.
        {{"--at", "40\x01" "16,7653", "--date", "06-21"}, 2, "got \"40\\x0116,7653\"", ""},
        {{"--place", x80, "--date", "06-21"}, 2, "\"" + std::string(80, 'x') + "...\"", ""},
        {{"--frobnicate\tnow"}, 2, "unknown argument \"--frobnicate\\x09now\"", ""},
        // A day the month doesn't have says how many it has.
        {{"--at", "4016,7653", "--date", "02-30"}, 2, "--date \"02-30\": February has 28 days in 1994", ""},
        {{"--at", "4016,7653", "--date", "04-01..04-31"}, 2, "April has 30 days in 1994", ""},
        {{"--at", "4016,7653", "--date", "02-30", "--year", "2024"}, 2, "February has 29 days in 2024", ""},
        {{"-h"}, 0, "", "usage: quillby-predict"},
        // 6. Days without a moonrise (July 30) or a moonset (July 15).
        {{"--at", "4016,7653", "--date", "07-29", "--format", "csv"}, 0, "",
         "\n1994-07-30,6.05560794863288,6:03,20.39919103838011,20:24,0,,13.980841873957447,13:59,"},
        {{"--at", "4016,7653", "--date", "07-29"}, 0, "", "\"moonrise\": 0, \"moonrise_text\": null, "},
        {{"--at", "4016,7653", "--date", "07-14"}, 0, "", "\"moonset\": 24, \"moonset_text\": null, "},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        const ToolRun run = run_tool(c.args);
        EXPECT_EQ(run.status, c.status) << shown << run.err;
        if (c.in_err.empty()) {
            EXPECT_EQ(run.err, "") << shown;
        } else {
            EXPECT_NE(run.err.find(c.in_err), std::string::npos) << shown << "\n" << run.err;
            // An exit status alone wouldn't show a message broken over several lines. User text
            // with control characters must not break it either, which is why the tab and the \x01
            // above are expected in escaped form.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": one line";
            EXPECT_EQ(run.out, "") << shown;
        }
        if (!c.in_out.empty()) {
            // The lists of towns and stations are long, so a failure shows only the first 400
            // characters.
            EXPECT_NE(run.out.find(c.in_out), std::string::npos) << shown << "\n" << run.out.substr(0, 400);
        }
    }
    // A help that can't be written says so.
    const int status = std::system(("'" + std::string(QB_BINARY_DIR) + "/quillby-predict' --help >/dev/full 2>/dev/null").c_str());
    // system returns the shell's wait status, from which the exit code has to be extracted. Each
    // write to /dev/full fails, so the tool must notice that its help was lost and give 1, the
    // status of a failed write, and not 0.
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// Another year: the default is 1994 itself, the range is 1900..2100, a leap
// day only in a leap year, and the clock follows that year's daylight time.
TEST_F(PredictTool, YearOption) {
    // The tide needs a station and is refused for coordinates, so it can't be joined to the other
    // sections and gets a run with a place of its own.
    for (const char* what : {"events,labels,activity", "tide"}) {
        const std::vector<std::string> place =
            std::string(what) == "tide" ? std::vector<std::string>{"--station", "Reedy Point"}
                                        : std::vector<std::string>{"--at", "4016,7653"};
        std::vector<std::string> args = place;
        for (const char* a : {"--date", "04-02..04-04", "--what", what}) args.push_back(a);
        // Run before --year is added to the same list of arguments, so the two commands differ in
        // nothing else. The dates run across the start of daylight time in April 1994, where a
        // wrong clock rule would show.
        const ToolRun plain = run_tool(args);
        args.push_back("--year");
        args.push_back("1994");
        const ToolRun y1994 = run_tool(args);
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_TRUE(plain.out == y1994.out) << what;
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string in_err, in_out;
    };
    // Only the date asked for is held to 1900..2100: the rows around it may reach 1899-12-31 and
    // 2101-01-01. In the label cases an hour is 10 columns. A chart starting at 16:00 has midnight
    // 8 hours on, at column 81; one starting at 17:00 has it at column 71. The chart of 8 March
    // 2026 starts the afternoon before the change and so still has 81, the next day's has 71, and
    // 2 November, after the clocks went back, has 81 again.
    const std::vector<Case> cases = {
        {{"--year", "1899", "--at", "4016,7653", "--date", "06-21"}, 2, "--year wants a year of 1900..2100", ""},
        {{"--year", "2101", "--at", "4016,7653", "--date", "06-21"}, 2, "--year wants a year of 1900..2100", ""},
        {{"--year", "x", "--at", "4016,7653", "--date", "06-21"}, 2, "--year wants a year of 1900..2100", ""},
        {{"--at", "4016,7653", "--date", "02-29"}, 2, "1994 is not a leap year", ""},
        {{"--at", "4016,7653", "--date", "02-29", "--year", "2023"}, 2, "2023 is not a leap year", ""},
        {{"--at", "4016,7653", "--date", "02-29", "--year", "2024", "--format", "csv"}, 0, "", "\n2024-02-29,"},
        {{"--year", "1900", "--at", "4016,7653", "--date", "01-01"}, 0, "", "\"date\": \"1899-12-31\""},
        {{"--year", "2100", "--at", "4016,7653", "--date", "12-31"}, 0, "", "\"date\": \"2101-01-01\""},
        // 2026: clocks go forward on 8 March and back on 1 November.
        {{"--year", "2026", "--at", "4016,7653", "--date", "03-08", "--what", "labels", "--format", "csv"}, 0, "",
         "\n81,0:00\n"},
        {{"--year", "2026", "--at", "4016,7653", "--date", "03-09", "--what", "labels", "--format", "csv"}, 0, "",
         "\n71,0:00\n"},
        {{"--year", "2026", "--at", "4016,7653", "--date", "11-02", "--what", "labels", "--format", "csv"}, 0, "",
         "\n81,0:00\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        const ToolRun run = run_tool(c.args);
        EXPECT_EQ(run.status, c.status) << shown << run.err;
        if (!c.in_err.empty()) {
            EXPECT_NE(run.err.find(c.in_err), std::string::npos) << shown << run.err;
        }
        if (!c.in_out.empty()) {
            EXPECT_NE(run.out.find(c.in_out), std::string::npos) << shown;
        }
    }
}

TEST_F(PredictTool, AcceptsTheEndsOfTheRanges) {
    // Latitudes to 89 59' and longitudes to 180 degrees are accepted in both directions, and zones
    // from -14 to 12. The next values outward, such as 9000, 18100, 13 and -15, are among the
    // refused ones in BadArgumentsGiveOneLineAndStatus2.
    const std::vector<std::vector<std::string>> cases = {
        {"--at", "-8959,-18000,-14", "--date", "01-01"},
        {"--at", "8959,18000,12", "--date", "12-31"},
        {"--at", "0,0,0", "--date", "02-28"},
        {"--at", "4016,7653", "--date", "06-21", "--what", "events", "--format", "csv"},
    };
    for (const auto& args : cases) {
        ToolRun run = run_tool(args);
        EXPECT_EQ(run.status, 0) << args[1] << " " << run.err;
        EXPECT_FALSE(run.out.empty());
    }
}

// East of UTC to the date line: the place's zone from --tz gives the bytes of
// its whole-hour zone with the same clock in TZ, rows on the local days.
TEST_F(PredictTool, ZonesEastOfUtcFromTzOrZoneAndTz) {
    struct Case {
        const char* at;
        int zone;
        const char* iana;
        const char* posix;
    };
    // POSIX zone strings count hours west of UTC as positive, as --at does, so -10 and "ChST-10"
    // both mean ten hours ahead. The IANA name has to lead to the same offset without being given
    // a number.
    const Case cases[] = {
        {"1328,-14445", -10, "Pacific/Guam", "ChST-10"},
        {"705,-17123", -12, "Pacific/Majuro", "MHT-12"},
        {"152,15723", -14, "Pacific/Kiritimati", "LINT-14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iana);
        // Shared by both commands, so only the way the zone is given differs. Two dates across the
        // new year make a slip of one day visible in the year as well.
        const std::vector<std::string> common = {"--year", "2026", "--date", "01-01..01-02", "--format", "csv",
                                                 "--what", "events,labels,periods"};
        std::vector<std::string> by_tz = {"--at", c.at, "--tz", c.iana};
        std::vector<std::string> by_zone = {"--at", std::string(c.at) + "," + std::to_string(c.zone)};
        by_tz.insert(by_tz.end(), common.begin(), common.end());
        by_zone.insert(by_zone.end(), common.begin(), common.end());
        // This run must come before TZ is set, so that its clock can come only from --tz.
        const ToolRun iana = run_tool(by_tz);
        setenv("TZ", c.posix, 1);
        const ToolRun posix = run_tool(by_zone);
        // Removed before the assertions, since a failed ASSERT leaves the function at once and
        // would otherwise hand the zone on to later tests.
        unsetenv("TZ");
        ASSERT_EQ(iana.status, 0) << iana.err;
        ASSERT_EQ(posix.status, 0) << posix.err;
        EXPECT_EQ(iana.out, posix.out);
        // The first row of 1 January is the local 31 December; its labels
        // start at 16:00 of that day.
        EXPECT_NE(iana.out.find("\n2025-12-31,"), std::string::npos);
        // The fields are date, column and label. The row carries the date asked for although its
        // 16:00 belongs to the afternoon before.
        EXPECT_NE(iana.out.find("\n2026-01-01,1,16:00\n"), std::string::npos) << iana.out.substr(0, 2000);
    }
}

}  // namespace
