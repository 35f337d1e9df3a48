// Every answer of the API against quillby-predict run for the same request:
// the JSON, the CSV, the picture and the print job are the same bytes. The
// requests of the grid are sent at once from several threads, so years of
// different zone rules and charts are answered side by side.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "support/web_server.h"

namespace fs = std::filesystem;

namespace {

// One request written twice, for the server and for the tool. The table fills the fields by
// position, so moving one means changing every entry of kGrid.
struct Case {
    // A space is written as %20 in most entries and as + in one ("Reedy+Point"). Both have to
    // arrive as the plain space that args holds, so the decoding of the query is compared as well.
    std::string target;              // path and query, %-encoded
    // Leaves out where a picture or a print job goes: tool_bytes adds --png or --out itself, with
    // a path in the scratch directory that isn't known here.
    std::vector<std::string> args;   // the tool's arguments for the same request
    // Where the tool leaves the bytes to compare: on stdout, or in the file named after --png or
    // --out. It has to fit the path of the target, because tool_bytes reads just the one place
    // chosen here.
    enum { stdout_bytes, png_file, print_file } output;
};

// The two halves of an entry are kept in step by hand. A zone becomes the third number of --at:
// at=4016,7653&zone=5 is "4016,7653,5", while a tz stays an option of its own. from and to become
// one range, from=03-28&to=03-30 giving "03-28..03-30", and a single date when they are equal, as
// with 08-05. The path turns into options too: /events.csv is --format csv --what events,
// /calendar.ics is --format ics, and the model of /print is the value of --print. Where the target
// has no year, args must have none either, so that both sides fill it in themselves.
const Case kGrid[] = {
    {"/api/predict?place-id=7,4,6&date=06-21", {"--place-id", "7,4,6", "--date", "06-21"}, Case::stdout_bytes},
    {"/api/predict?place=Harrisburg%2C%20Dauphin%20G-H&date=12-31&year=2026&what=events,labels,activity",
     {"--place", "Harrisburg, Dauphin G-H", "--date", "12-31", "--year", "2026", "--what", "events,labels,activity"},
     Case::stdout_bytes},
    {"/api/predict?station=Reedy+Point&date=03-08&year=2007&what=tide,activity_raw",
     {"--station", "Reedy Point", "--date", "03-08", "--year", "2007", "--what", "tide,activity_raw"},
     Case::stdout_bytes},
    {"/api/predict?station=Breakwater%20Harbor&date=07-04&tide=off&kind=1&what=species,activity",
     {"--station", "Breakwater Harbor", "--date", "07-04", "--tide", "off", "--kind", "1", "--what",
      "species,activity"},
     Case::stdout_bytes},
    {"/api/predict?at=4016,7653&zone=5&date=02-29&year=2000",
     {"--at", "4016,7653,5", "--date", "02-29", "--year", "2000"}, Case::stdout_bytes},
    {"/api/predict?at=-3157,-11551&zone=-8&date=01-15&year=1950&what=events,activity",
     {"--at", "-3157,-11551,-8", "--date", "01-15", "--year", "1950", "--what", "events,activity"},
     Case::stdout_bytes},
    {"/api/predict?place-id=0,0,0&date=06-20..06-23", {"--place-id", "0,0,0", "--date", "06-20..06-23"},
     Case::stdout_bytes},
    {"/events.csv?place-id=7,4,6&date=06-21&year=1975",
     {"--place-id", "7,4,6", "--date", "06-21", "--year", "1975", "--format", "csv", "--what", "events"},
     Case::stdout_bytes},
    {"/events.csv?station=Girard%20Point&date=11-05&year=2100",
     {"--station", "Girard Point", "--date", "11-05", "--year", "2100", "--format", "csv", "--what", "events"},
     Case::stdout_bytes},
    {"/events.csv?at=4016,7653&date=04-01..04-03&year=1974",
     {"--at", "4016,7653", "--date", "04-01..04-03", "--year", "1974", "--format", "csv", "--what", "events"},
     Case::stdout_bytes},
    {"/events.csv?at=7117,15647&zone=9&date=12-20..12-22&year=2026",   // polar night, the Moon up
     {"--at", "7117,15647,9", "--date", "12-20..12-22", "--year", "2026", "--format", "csv", "--what", "events"},
     Case::stdout_bytes},
    {"/api/predict?at=-8959,-17123&zone=-12&date=12-21&year=2026&what=events,activity",
     {"--at", "-8959,-17123,-12", "--date", "12-21", "--year", "2026", "--what", "events,activity"},
     Case::stdout_bytes},
    {"/chart.png?at=1328,-14445&zone=-10&date=01-01&year=2026",
     {"--at", "1328,-14445,-10", "--date", "01-01", "--year", "2026"}, Case::png_file},
    {"/tides.csv?station-id=noaa/8443970&from=01-01&to=12-31&year=2026",   // a year's tide table
     {"--station-id", "noaa/8443970", "--date", "01-01..12-31", "--year", "2026", "--format", "csv", "--what", "tides"},
     Case::stdout_bytes},
    {"/tides.csv?station-id=ticon/newlyn-new-gbr-bodc&from=03-28&to=03-30&year=2026&units=ft",
     {"--station-id", "ticon/newlyn-new-gbr-bodc", "--date", "03-28..03-30", "--year", "2026", "--format", "csv",
      "--what", "tides", "--units", "ft"},
     Case::stdout_bytes},
    {"/api/predict?station=Breakwater%20Harbor&date=06-21&what=tides,tide&units=m",
     {"--station", "Breakwater Harbor", "--date", "06-21", "--what", "tides,tide", "--units", "m"}, Case::stdout_bytes},
    {"/calendar.ics?place-id=7,4,6&from=01-01&to=12-31&year=2026",
     {"--place-id", "7,4,6", "--date", "01-01..12-31", "--year", "2026", "--format", "ics"}, Case::stdout_bytes},
    {"/calendar.ics?station=Breakwater%20Harbor&from=08-05&to=08-05",
     {"--station", "Breakwater Harbor", "--date", "08-05", "--format", "ics"}, Case::stdout_bytes},
    {"/calendar.ics?at=4016,7653&zone=5&from=10-29&to=10-31&year=1994&tide=off",
     {"--at", "4016,7653,5", "--date", "10-29..10-31", "--year", "1994", "--tide", "off", "--format", "ics"},
     Case::stdout_bytes},
    {"/calendar.ics?station=Seattle&from=03-30&to=04-05&year=2026",
     {"--station", "Seattle", "--date", "03-30..04-05", "--year", "2026", "--format", "ics"}, Case::stdout_bytes},
    {"/chart.png?station=Reedy%20Point&date=06-21", {"--station", "Reedy Point", "--date", "06-21"}, Case::png_file},
    {"/chart.png?station=Reedy%20Point&date=06-21&tide=off&kind=1",
     {"--station", "Reedy Point", "--date", "06-21", "--tide", "off", "--kind", "1"}, Case::png_file},
    {"/chart.png?place-id=7,4,6&date=06-21&kind=0&year=2026",
     {"--place-id", "7,4,6", "--date", "06-21", "--kind", "0", "--year", "2026"}, Case::png_file},
    {"/chart.png?at=4016,7653&zone=5&date=10-30&year=1966",
     {"--at", "4016,7653,5", "--date", "10-30", "--year", "1966"}, Case::png_file},
    {"/chart.png?place=Erie&date=01-01&year=1900", {"--place", "Erie", "--date", "01-01", "--year", "1900"},
     Case::png_file},
    {"/print?station=Reedy%20Point&date=06-21&model=FX-80",
     {"--station", "Reedy Point", "--date", "06-21", "--print", "FX-80"}, Case::print_file},
    {"/print?place-id=7,4,6&date=06-21&model=0", {"--place-id", "7,4,6", "--date", "06-21", "--print", "0"},
     Case::print_file},
    {"/print?place-id=7,4,6&date=06-21&kind=1&model=HP%20LaserJet",
     {"--place-id", "7,4,6", "--date", "06-21", "--kind", "1", "--print", "HP LaserJet"}, Case::print_file},
    {"/print?station=Breakwater%20Harbor&date=09-30&tide=off&year=2026&model=123",
     {"--station", "Breakwater Harbor", "--date", "09-30", "--tide", "off", "--year", "2026", "--print", "123"},
     Case::print_file},
    {"/print?at=4016,7653&date=06-21&kind=0&model=LQ%20Series%20-%20Color",
     {"--at", "4016,7653", "--date", "06-21", "--kind", "0", "--print", "LQ Series - Color"}, Case::print_file},
    {"/print?station=Marcus%20Hook&date=05-01&model=hp%20paintjet",
     {"--station", "Marcus Hook", "--date", "05-01", "--print", "hp paintjet"}, Case::print_file},
    // Tide stations of the harmonic database, by id (a reference and an offset
    // station, one in another zone) and by name, and the station nearest a place.
    {"/api/predict?station-id=190&date=06-21&year=2026&what=tide,events",
     {"--station-id", "190", "--date", "06-21", "--year", "2026", "--what", "tide,events"}, Case::stdout_bytes},
    {"/api/predict?station-id=3&date=03-07..03-09&year=2026",
     {"--station-id", "3", "--date", "03-07..03-09", "--year", "2026"}, Case::stdout_bytes},
    {"/api/predict?station=Sandy%20Hook%2C%20NJ&date=11-01&year=2026&what=labels",
     {"--station", "Sandy Hook, NJ", "--date", "11-01", "--year", "2026", "--what", "labels"},
     Case::stdout_bytes},
    {"/events.csv?station-id=1712&date=11-01&year=2026",
     {"--station-id", "1712", "--date", "11-01", "--year", "2026", "--format", "csv", "--what", "events"},
     Case::stdout_bytes},
    {"/calendar.ics?station-id=190&from=06-01&to=06-30&year=2026",
     {"--station-id", "190", "--date", "06-01..06-30", "--year", "2026", "--format", "ics"}, Case::stdout_bytes},
    {"/chart.png?station-id=190&date=06-21&year=2026",
     {"--station-id", "190", "--date", "06-21", "--year", "2026"}, Case::png_file},
    {"/chart.png?station-id=1712&date=03-08&year=2026&tide=off&kind=1",
     {"--station-id", "1712", "--date", "03-08", "--year", "2026", "--tide", "off", "--kind", "1"}, Case::png_file},
    {"/chart.png?station-id=3&date=12-31&year=1999&kind=0",
     {"--station-id", "3", "--date", "12-31", "--year", "1999", "--kind", "0"}, Case::png_file},
    {"/print?station-id=1712&date=06-21&year=2026&model=FX-80",
     {"--station-id", "1712", "--date", "06-21", "--year", "2026", "--print", "FX-80"}, Case::print_file},
    // A position in an IANA zone: Berlin between the US and the EU daylight
    // changes, Sydney across its own, Honolulu without any.
    {"/api/predict?at=5231,-1324&tz=Europe/Berlin&date=03-20&year=2026&what=events,labels",
     {"--at", "5231,-1324", "--tz", "Europe/Berlin", "--date", "03-20", "--year", "2026", "--what", "events,labels"},
     Case::stdout_bytes},
    {"/chart.png?at=5231,-1324&tz=Europe/Berlin&date=03-20&year=2026",
     {"--at", "5231,-1324", "--tz", "Europe/Berlin", "--date", "03-20", "--year", "2026"}, Case::png_file},
    {"/events.csv?at=-3352,-15113&tz=Australia/Sydney&date=04-04..04-06&year=2026",
     {"--at", "-3352,-15113", "--tz", "Australia/Sydney", "--date", "04-04..04-06", "--year", "2026", "--format",
      "csv", "--what", "events"},
     Case::stdout_bytes},
    {"/calendar.ics?at=5231,-1324&tz=Europe/Berlin&from=03-27&to=03-30&year=2026",
     {"--at", "5231,-1324", "--tz", "Europe/Berlin", "--date", "03-27..03-30", "--year", "2026", "--format", "ics"},
     Case::stdout_bytes},
    {"/print?at=2118,15752&tz=Pacific/Honolulu&date=03-08&year=2026&kind=1&model=FX-80",
     {"--at", "2118,15752", "--tz", "Pacific/Honolulu", "--date", "03-08", "--year", "2026", "--kind", "1",
      "--print", "FX-80"},
     Case::print_file},
    {"/api/nearest-station?at=2118,15752&tz=Pacific/Honolulu",
     {"--at", "2118,15752", "--tz", "Pacific/Honolulu", "--nearest-station"}, Case::stdout_bytes},
    {"/api/nearest-station?place-id=7,4,6", {"--place-id", "7,4,6", "--nearest-station"}, Case::stdout_bytes},
    {"/api/nearest-station?place=Erie", {"--place", "Erie", "--nearest-station"}, Case::stdout_bytes},
    {"/api/nearest-station?at=2118,15752&zone=10", {"--at", "2118,15752,10", "--nearest-station"},
     Case::stdout_bytes},
};

// What quillby-predict gives for the case.
std::string tool_bytes(const Case& c, const fs::path& dir) {
    // A copy, since the table is const and the output option is still to be appended.
    std::vector<std::string> args = c.args;
    // The same name for every case that writes a file. That works because the cases run one after
    // another and the bytes are read before the next call; calls made at once would need a
    // directory each.
    const fs::path file = dir / "out";
    // With --png the picture goes to the file, and stdout is not part of the comparison.
    if (c.output == Case::png_file) args.insert(args.end(), {"--png", file.string()});
    if (c.output == Case::print_file) args.insert(args.end(), {"--out", file.string()});
    const ToolRun run = run_tool(args);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used
    // in a function that returns a string. After a failure the function goes on and returns what
    // there is, with the tool's stderr in the message.
    EXPECT_EQ(run.status, 0) << run.err;
    return c.output == Case::stdout_bytes ? run.out : file_bytes(file);
}

using SameBytes = WebTest;

// Works in two passes. First all requests go to the server from six threads and their replies are
// stored by index; then, with the threads finished, the tool runs once for each case and its bytes
// are compared with the reply of the same index. Running the tool between the requests would
// spread them out, and fewer would be answered at the same time.
TEST_F(SameBytes, EveryAnswerIsTheBatchToolsOutput) {
    const size_t n = std::size(kGrid);
    // Sized before the threads start, so the vector never reallocates under them. Each thread
    // assigns only elements of its own, which is why no lock is needed.
    std::vector<HttpReply> replies(n);
    std::vector<std::thread> threads;
    // t is captured by value: the loop goes on changing it while the threads run, and it is gone
    // once the loop ends. The rest, replies and n among them, is captured by reference and
    // outlives the threads because of the join below.
    for (size_t t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes every sixth case from t on: thread 0 has 0, 6, 12 and so on, thread 1
            // has 1, 7, 13. Together they cover each index exactly once, and neighbours in the
            // table, often of the same kind, fall to different threads. The step has to equal the
            // number of threads, or cases would be left out or fetched twice.
            for (size_t i = t; i < n; i += 6) replies[i] = get(kGrid[i].target);
        });
    // Has to come before any reply is read, and before the first ASSERT: that returns from the
    // test on failure, and destroying a thread that is still joinable ends the whole program.
    for (std::thread& t : threads) t.join();

    ScratchDir scratch;
    // Fatal, as the cases that write a file have nowhere to put it without the directory.
    ASSERT_TRUE(scratch.make("qb_same_bytes_"));
    const fs::path& dir = scratch.path();
    for (size_t i = 0; i < n; ++i) {
        // Names the request in each failure below, including those reported inside tool_bytes,
        // which doesn't print the target.
        SCOPED_TRACE(kGrid[i].target);
        // Not fatal, so the remaining cases are still compared. The message holds both the
        // client's error and the body, where a refusal by the server would explain itself.
        EXPECT_EQ(replies[i].status, 200) << replies[i].error << replies[i].body;
        const std::string want = tool_bytes(kGrid[i], dir);
        // Two empty answers would be equal and prove nothing. This one is fatal and ends the loop,
        // so the cases after it are not compared.
        ASSERT_FALSE(want.empty());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a difference,
        // and these may be pictures or printer data. The sizes give a first hint: equal sizes mean
        // changed bytes, unequal ones something added or lost.
        EXPECT_TRUE(replies[i].body == want) << replies[i].body.size() << " bytes against " << want.size();
    }
}

}  // namespace
