// The profile file: its exact format, what the reader accepts and corrects,
// and replacing the file without ever losing the old one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "places/current.h"
#include "places/tables.h"
#include "shell/app_state.h"
#include "shell/profile.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

class Profile : public ::testing::Test {
protected:
    AppState app = initial_app_state();

    void clear_app() { app = initial_app_state(); }

    void SetUp() override {
        ASSERT_TRUE(scratch_.make("qb_profile_"));
        dir_ = scratch_.path();
        path_ = (dir_ / "userpro.fil").string();
    }
    ScratchDir scratch_;

    void write_file(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    std::string file_text() const { return file_bytes(path_); }
    void add_special(const char* name, int16_t latitude, int16_t longitude, int16_t zone) {
        Place& p = app.places.special_places[app.places.special_count++];
        std::strcpy(p.name, name);
        p.latitude_ddmm = latitude;
        p.longitude_ddmm = longitude;
        p.time_zone_hours = zone;
    }
    static int coastal(const char* name) {
        for (int i = 0; i < coastal_area_count; ++i)
            if (std::strcmp(coastal_areas[i].name, name) == 0) return i;
        return -1;
    }
    // Reads a profile of the given first line, ruler and place lines.
    void read(const std::string& first, const std::string& places = "") {
        write_file(first + "\r\n........NAME........ ##,## ###,## ##\r\n" + places);
        read_profile_from(app, path_.c_str());
    }

    fs::path dir_;
    std::string path_;
};

const char* const kRuler = "........NAME........ ##,## ###,## ##\r\n";

}  // namespace

TEST_F(Profile, WritesTheExactFormat) {
    app.places.region_index = 5;
    app.places.area_index = 3;
    app.places.place_index = 10;
    app.printer_index = 46;
    std::strcpy(app.port_name, "LPT1");
    add_special("Home Pond", 4005, 7710, 5);
    add_special("Twenty Characters Xy", 3900, 8100, 10);
    ASSERT_TRUE(write_profile_to(app, path_.c_str()));
    const std::string expected = std::string("F D K  46 LPT1        LAT    LON  TimeZone \r\n") + kRuler +
                                 "Home Pond            40,05  77,10  5\r\n"
                                 "Twenty Characters Xy 39,00  81,00 10\r\n";
    EXPECT_EQ(file_text(), expected);
    EXPECT_EQ(expected.find("\r\n"), 43u);   // the first line is 43 characters
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(Profile, AQueueOfThePrintServiceFollowsTheLabelsAndComesBack) {
    for (const char* queue : {"Office_Laser", "ipp://printer.local:631/ipp/print"}) {
        SCOPED_TRACE(queue);
        clear_app();
        app.printer_index = 12;
        std::strcpy(app.port_name, "COM2");
        app.printer_queue = queue;
        ASSERT_TRUE(write_profile_to(app, path_.c_str()));
        EXPECT_EQ(file_text(), std::string("A A A  12 COM2        LAT    LON  TimeZone ") + queue + "\r\n" + kRuler);
        clear_app();
        read_profile_from(app, path_.c_str());
        EXPECT_EQ(app.printer_queue, queue);
        EXPECT_EQ(app.printer_index, 12) << "the model and port are kept beside it";
        EXPECT_STREQ(app.port_name, "COM2");

        // A model chosen afterwards writes the line as it always was.
        app.printer_queue.clear();
        ASSERT_TRUE(write_profile_to(app, path_.c_str()));
        EXPECT_EQ(file_text(), std::string("A A A  12 COM2        LAT    LON  TimeZone \r\n") + kRuler);
    }
}

TEST_F(Profile, AQueueThePrintServiceCouldNotNameIsDropped) {
    for (const std::string& tail : {std::string("two words"), std::string("a/b"), std::string("x#1"),
                                    std::string(128, 'q'), std::string("ipp://"), std::string("\x01\x02")}) {
        SCOPED_TRACE(tail);
        clear_app();
        app.printer_queue = "Office_Laser";
        read("A A A  46 LPT1        LAT    LON  TimeZone " + tail);
        EXPECT_EQ(app.printer_queue, "");
        EXPECT_EQ(app.printer_index, 46);
    }
    read("A A A  46 LPT1        LAT    LON  TimeZone    Basement   ");
    EXPECT_EQ(app.printer_queue, "Basement") << "blanks around it don't count";
    read("A A A  46 LPT1        LAT    LON  TimeZon Basement");
    EXPECT_EQ(app.printer_queue, "") << "only after the labels";
}

TEST_F(Profile, RoundTripKeepsSelectionsPrinterPortAndPlaces) {
    struct Case {
        int region, area, place, printer;
        const char* port;
    };
    const int R = region_count;
    const Case cases[] = {
        {0, 0, 0, 46, "LPT1"},
        {5, 3, 7, 0, "COM2"},
        {R - 1, 1, 2, 123, "F0105.DAT"},
        {R, coastal("Delaware River"), 0, 12, "LPT3"},
        {2, regions[2].area_count, 2, 99, "COM4"},   // a special place
    };
    for (const Case& c : cases) {
        clear_app();
        app.places.region_index = static_cast<int16_t>(c.region);
        app.places.area_index = static_cast<int16_t>(c.area);
        app.places.place_index = static_cast<int16_t>(c.place);
        app.printer_index = static_cast<int16_t>(c.printer);
        std::strcpy(app.port_name, c.port);
        add_special("Home Pond", 4005, 7710, 5);
        add_special("North Edge", 4300, 7400, 10);
        add_special("  ", 3930, 7545, 6);
        ASSERT_TRUE(write_profile_to(app, path_.c_str()));
        clear_app();
        read_profile_from(app, path_.c_str());
        EXPECT_EQ(app.places.region_index, c.region) << c.region;
        EXPECT_EQ(app.places.area_index, c.area) << c.region;
        EXPECT_EQ(app.places.place_index, c.place) << c.region;
        EXPECT_EQ(app.printer_index, c.printer);
        EXPECT_STREQ(app.port_name, c.port);
        ASSERT_EQ(app.places.special_count, 3);
        const Place want[3] = {{"Home Pond", 4005, 7710, 5}, {"North Edge", 4300, 7400, 10}, {"", 3930, 7545, 6}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(app.places.special_places[i].name, want[i].name);
            EXPECT_EQ(app.places.special_places[i].latitude_ddmm, want[i].latitude_ddmm);
            EXPECT_EQ(app.places.special_places[i].longitude_ddmm, want[i].longitude_ddmm);
            EXPECT_EQ(app.places.special_places[i].time_zone_hours, want[i].time_zone_hours);
        }
        // The place is resolved.
        EXPECT_STREQ(app.places.current.name,
                     place_list_entry(app.places, app.places.region_index, app.places.area_index, app.places.place_index));
    }
}

TEST_F(Profile, NoFileGivesTheDefaults) {
    app.places.special_count = 4;
    read_profile_from(app, (dir_ / "missing.fil").string().c_str());
    EXPECT_EQ(app.places.region_index, 0);
    EXPECT_EQ(app.places.area_index, 0);
    EXPECT_EQ(app.places.place_index, 0);
    EXPECT_EQ(app.printer_index, 46);
    EXPECT_STREQ(app.port_name, "LPT1");
    EXPECT_EQ(app.places.special_count, 0);
    EXPECT_EQ(app.places.current.name, regions[0].areas[0].places[0].name);
}

TEST_F(Profile, PlacesOutsideTheBoxOrZonesAreDropped) {
    read("A A A  46 LPT1",
         "Edge 43 00           43,00  77,00  5\r\n"
         "Edge 43 01           43,01  77,00  5\r\n"
         "Zone 4               41,00  77,00  4\r\n"
         "Zone 5               41,00  77,00  5\r\n"
         "Zone 10              41,00  77,00 10\r\n"
         "Zone 11              41,00  77,00 11\r\n"
         "West 81 01           41,00  81,01  5\r\n"
         "East 74 00           41,00  74,00  5\r\n");
    ASSERT_EQ(app.places.special_count, 4);
    EXPECT_STREQ(app.places.special_places[0].name, "Edge 43 00");
    EXPECT_EQ(app.places.special_places[0].latitude_ddmm, 4300);
    EXPECT_STREQ(app.places.special_places[1].name, "Zone 5");
    EXPECT_STREQ(app.places.special_places[2].name, "Zone 10");
    EXPECT_EQ(app.places.special_places[2].time_zone_hours, 10);
    EXPECT_STREQ(app.places.special_places[3].name, "East 74 00");
    EXPECT_EQ(app.places.special_places[3].longitude_ddmm, 7400);
    EXPECT_STREQ(app.places.special_places[4].name, "");   // no slot left half-filled
}

TEST_F(Profile, LinesMissingNumbersAreDroppedNotFilledFromTheLineBefore) {
    read("A A A  46 LPT1",
         "Good                 41,00  77,00  5\r\n"
         "No zone              41,10  77,10\r\n"
         "No comma             41 10  77,10  5\r\n"
         "Letters              41,xx  77,10  5\r\n"
         "Short\r\n"
         "\r\n"
         "Also good            40,30  76,15  6");   // no line end at the end of the file
    ASSERT_EQ(app.places.special_count, 2);
    EXPECT_STREQ(app.places.special_places[0].name, "Good");
    EXPECT_STREQ(app.places.special_places[1].name, "Also good");
    EXPECT_EQ(app.places.special_places[1].latitude_ddmm, 4030);
    EXPECT_EQ(app.places.special_places[1].longitude_ddmm, 7615);
    EXPECT_EQ(app.places.special_places[1].time_zone_hours, 6);
}

TEST_F(Profile, NamesBeginningWithAMarkGetABlankThatIsStored) {
    // Without the blank every list would show these as a heading or a separator.
    read("A A A  46 LPT1",
         "#Heading             40,05  77,10  5\r\n"
         "   -Eddy             41,00  77,00  5\r\n"
         "#Twenty characters x 41,00  77,00  5\r\n"
         "Mid #mark            41,00  77,00  5\r\n");
    ASSERT_EQ(app.places.special_count, 4);
    EXPECT_STREQ(app.places.special_places[0].name, " #Heading");
    EXPECT_STREQ(app.places.special_places[1].name, " -Eddy");
    EXPECT_STREQ(app.places.special_places[2].name, " #Twenty characters");   // the 20th character gives way
    EXPECT_STREQ(app.places.special_places[3].name, "Mid #mark");
    ASSERT_TRUE(write_profile_to(app, path_.c_str()));
    const std::string text = file_text();
    EXPECT_NE(text.find(std::string(kRuler) +
                        " #Heading            40,05  77,10  5\r\n"
                        " -Eddy               41,00  77,00  5\r\n"
                        " #Twenty characters  41,00  77,00  5\r\n"
                        "Mid #mark            41,00  77,00  5\r\n"),
              std::string::npos)
        << text;
    read_profile_from(app, path_.c_str());
    EXPECT_STREQ(app.places.special_places[0].name, " #Heading") << "reads back the same";
    EXPECT_STREQ(app.places.special_places[2].name, " #Twenty characters");
}

TEST_F(Profile, MoreThan21PlacesAndLongLinesAreHandled) {
    std::string places;
    for (int i = 0; i < 30; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Pond %-15d 41,%02d  77,00  5\r\n", i, i);
        places += line;
    }
    // A name field longer than 20 characters and a line of 100,000 characters.
    std::string first = "C B E  12 COM3" + std::string(100000, ' ') + "tail";
    read(first, std::string(100000, 'x') + "\r\n" + places);
    EXPECT_EQ(app.places.region_index, 2);
    EXPECT_EQ(app.places.area_index, 1);
    EXPECT_EQ(app.places.place_index, 4);
    EXPECT_EQ(app.printer_index, 12);
    EXPECT_STREQ(app.port_name, "COM3");
    ASSERT_EQ(app.places.special_count, 21);
    EXPECT_STREQ(app.places.special_places[20].name, "Pond 20");
    EXPECT_EQ(app.places.special_places[20].latitude_ddmm, 4120);
}

TEST_F(Profile, PrinterAndPortAreCheckedAndCorrected) {
    struct Case {
        const char* line;
        int printer;
        const char* port;
    };
    const Case cases[] = {
        {"A A A  46 LPT1", 46, "LPT1"},
        {"A A A 123 LPT2", 123, "LPT2"},
        {"A A A 124 LPT3", 46, "LPT3"},
        {"A A A  -1 COM1", 46, "COM1"},
        {"A A A   0 COM2", 0, "COM2"},
        {"A A A   7 COM4", 7, "COM4"},
        {"A A A   7 COM5", 7, "LPT1"},
        {"A A A   7 LPT4", 7, "LPT1"},
        {"A A A   7 PRN", 7, "LPT1"},
        {"A A A   7 lpt1", 7, "LPT1"},
        {"A A A   7 LPT1x", 7, "LPT1"},
        {"A A A   7 F0105.DAT", 7, "F0105.DAT"},
        {"A A A   7 F1231.DAT", 7, "F1231.DAT"},
        {"A A A   7 F0229.DAT", 7, "LPT1"},   // 1994 is no leap year
        {"A A A   7 F1301.DAT", 7, "LPT1"},
        {"A A A   7 F0100.DAT", 7, "LPT1"},
        {"A A A   7 F0105.DATA", 7, "F0105.DAT"},   // the field is 9 characters
        {"A A A   7 Fxx05.DAT", 7, "LPT1"},
        {"A A A   7 ../../etc", 7, "LPT1"},
        {"A A A   7", 7, "LPT1"},
        {"A A A x", 46, "LPT1"},
        {"A A A 99999999999999999999 COM1", 46, "COM1"},
    };
    for (const Case& c : cases) {
        read(c.line);
        EXPECT_EQ(app.printer_index, c.printer) << c.line;
        EXPECT_STREQ(app.port_name, c.port) << c.line;
    }
}

TEST_F(Profile, TripleIsCorrectedAsTheMenusNeedIt) {
    const int river = coastal("Delaware River");
    ASSERT_GE(river, 0);
    const char R = static_cast<char>('A' + region_count);
    const char river_letter = static_cast<char>('A' + river);

    // "D" in the Delaware River list is the heading; the next entry is taken.
    read(std::string{R, ' ', river_letter, ' ', 'D'} + "  46 LPT1");
    EXPECT_EQ(app.places.region_index, region_count);
    EXPECT_EQ(app.places.area_index, river);
    EXPECT_EQ(app.places.place_index, 4);
    EXPECT_STREQ(app.places.current.name, ".   Girard Point");
    EXPECT_EQ(app.places.current.site.tide_table, coastal_areas[river].table);

    // Area letter = the region's area count with no special places: back to 0.
    const char specials = static_cast<char>('A' + regions[1].area_count);
    read(std::string{'B', ' ', specials, ' ', 'C'} + "  46 LPT1");
    EXPECT_EQ(app.places.region_index, 1);
    EXPECT_EQ(app.places.area_index, 0);
    EXPECT_EQ(app.places.place_index, 0);

    // The same with a special place stored: it selects the special list.
    read(std::string{'B', ' ', specials, ' ', 'A'} + "  46 LPT1", "Home Pond            40,05  77,10  5\r\n");
    EXPECT_EQ(app.places.area_index, regions[1].area_count);
    EXPECT_STREQ(app.places.current.name, "Home Pond");
    EXPECT_STREQ(app.places.current.list_name, "'Special' Places");

    struct Case {
        std::string line;
        int region, area, place;
    };
    const Case cases[] = {
        {"Z Z Z  46 LPT1", 0, 0, 0},           // region letter past the coastal list
        {"a A A  46 LPT1", 0, 0, 0},           // lower case: far out of range
        {" A B  46 LPT1", 0, 0, 1},            // a blank is read as the region letter
        {"B A Z  46 LPT1", 1, 0, 0},           // place past the area's list
        {"", 0, 0, 0},                         // empty first line
        {"C", 2, 0, 0},
        {"CB", 2, 1, 0},                       // letters need no blanks between them
    };
    for (const Case& c : cases) {
        read(c.line);
        EXPECT_EQ(app.places.region_index, c.region) << '"' << c.line << '"';
        EXPECT_EQ(app.places.area_index, c.area) << '"' << c.line << '"';
        EXPECT_EQ(app.places.place_index, c.place) << '"' << c.line << '"';
        EXPECT_NE(app.places.current.name, nullptr);
    }
}

TEST_F(Profile, EmptyOrBinaryFilesReadSafely) {
    write_file("");
    read_profile_from(app, path_.c_str());
    EXPECT_EQ(app.places.special_count, 0);
    EXPECT_EQ(app.printer_index, 46);

    // Random bytes, lines and fragments of valid lines (fixed seed): the
    // reader never fails, always leaves a valid, resolved selection, and
    // writing that and reading it back changes nothing.
    std::mt19937 rng(1994);
    const std::string pieces[] = {"A", " ", "\r\n", "\n", ",", "41", "77", "-", "5", "W", "LPT1",
                                  "COM2", "F0105.DAT", "Home Pond           ", "99999999", "\t", "#"};
    int with_places = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text;
        if (round % 2 == 0) {
            const int n = static_cast<int>(rng() % 80);
            for (int i = 0; i < n; ++i) {
                if (rng() % 4 == 0)
                    text += static_cast<char>(rng() % 256);
                else
                    text += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
            }
        } else {
            // A profile of the right shape with numbers near and past their
            // limits, then a few bytes changed.
            char line[96];
            std::snprintf(line, sizeof line, "%c %c %c %3d %-12s", 'A' + static_cast<int>(rng() % 26),
                          'A' + static_cast<int>(rng() % 26), 'A' + static_cast<int>(rng() % 26),
                          static_cast<int>(rng() % 140) - 5, pieces[rng() % (sizeof pieces / sizeof pieces[0])].c_str());
            text = std::string(line) + "\r\n" + kRuler;
            const int places = static_cast<int>(rng() % 26);
            for (int i = 0; i < places; ++i) {
                std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\r\n", "Pond",
                              38 + static_cast<int>(rng() % 6), static_cast<int>(rng() % 62),
                              73 + static_cast<int>(rng() % 9), static_cast<int>(rng() % 62),
                              3 + static_cast<int>(rng() % 9));
                text += line;
            }
            for (int k = static_cast<int>(rng() % 3); k > 0 && !text.empty(); --k)
                text[rng() % text.size()] = static_cast<char>(rng() % 256);
        }
        write_file(text);
        clear_app();
        read_profile_from(app, path_.c_str());
        ASSERT_LE(app.places.special_count, 21);
        ASSERT_GE(app.printer_index, 0);
        ASSERT_LE(app.printer_index, 123);
        ASSERT_LT(std::strlen(app.port_name), sizeof app.port_name);
        for (int i = 0; i < app.places.special_count; ++i) {
            ASSERT_TRUE(is_inside_state(app.places.special_places[i].latitude_ddmm, app.places.special_places[i].longitude_ddmm));
            ASSERT_LE(std::strlen(app.places.special_places[i].name), 20u);
        }
        const int r = app.places.region_index, a = app.places.area_index, p = app.places.place_index;
        ASSERT_TRUE(r >= 0 && r <= region_count) << text;
        ASSERT_TRUE(a >= 0 && a <= area_list_length(r)) << text;
        ASSERT_TRUE(p >= 0 && p < place_list_length(app.places, r, a)) << text;
        ASSERT_EQ(app.places.current.name, place_list_entry(app.places, r, a, p));

        with_places += app.places.special_count > 0;
        // What was read is what a write and a second read give.
        const AppState before = app;
        ASSERT_TRUE(write_profile_to(app, path_.c_str()));
        read_profile_from(app, path_.c_str());
        ASSERT_EQ(app.places.region_index, before.places.region_index) << text;
        ASSERT_EQ(app.places.area_index, before.places.area_index) << text;
        ASSERT_EQ(app.places.place_index, before.places.place_index) << text;
        ASSERT_EQ(app.printer_index, before.printer_index) << text;
        ASSERT_STREQ(app.port_name, before.port_name) << text;
        ASSERT_EQ(app.places.special_count, before.places.special_count) << text;
        for (int i = 0; i < app.places.special_count; ++i) {
            const Place &now = app.places.special_places[i], &was = before.places.special_places[i];
            ASSERT_STREQ(now.name, was.name) << text;
            ASSERT_EQ(now.latitude_ddmm, was.latitude_ddmm) << text;
            ASSERT_EQ(now.longitude_ddmm, was.longitude_ddmm) << text;
            ASSERT_EQ(now.time_zone_hours, was.time_zone_hours) << text;
        }
    }
    EXPECT_GT(with_places, 100);   // the accepting paths were exercised too
}

TEST_F(Profile, FailedWriteLeavesTheOldFileIntact) {
    write_file("old profile\r\n");
    app.printer_index = 46;
    std::strcpy(app.port_name, "LPT1");
    // A directory that the user can't write: neither the check nor the save
    // gets through, and both name the directory.
    ASSERT_TRUE(give_to_unprivileged(dir_.string()) && give_to_unprivileged(path_));
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    EXPECT_EQ(run_unprivileged([&]() -> std::string {
                  std::string check, save;
                  if (profile_writable_at(path_.c_str(), &check)) return "the check passed";
                  if (write_profile_to(app, path_.c_str(), &save)) return "the save passed";
                  if (check.find("directory") == std::string::npos || check.find("Permission denied") == std::string::npos)
                      return "check: " + check;
                  return save == check ? "" : "save: " + save;
              }),
              "");
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
    EXPECT_EQ(file_text(), "old profile\r\n");

    // A directory instead of the profile: nothing is left behind.
    const std::string as_dir = (dir_ / "dir.fil").string();
    fs::create_directory(as_dir);
    fs::create_directory(as_dir + "/inside");
    std::string error;
    EXPECT_FALSE(write_profile_to(app, as_dir.c_str(), &error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(as_dir + "/inside"));

    // With the way clear the write replaces the file.
    EXPECT_TRUE(profile_writable_at(path_.c_str()));
    EXPECT_EQ(file_text(), "old profile\r\n");   // checking changed nothing
    EXPECT_TRUE(write_profile_to(app, path_.c_str()));
    EXPECT_EQ(file_text().substr(0, 6), "A A A ");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_)) entries += e.path().filename() != "dir.fil";
    EXPECT_EQ(entries, 1) << "no file left aside";
}

TEST_F(Profile, WritableCheckNeitherCreatesNorEmpties) {
    EXPECT_TRUE(profile_writable_at(path_.c_str()));
    EXPECT_FALSE(fs::exists(path_));
    write_file("keep me\r\n");
    EXPECT_TRUE(profile_writable_at(path_.c_str()));
    EXPECT_EQ(file_text(), "keep me\r\n");
    // Through links, to a file or to none: nothing is made or emptied.
    const std::string victim = (dir_ / "victim").string(), link = (dir_ / "link.fil").string();
    fs::create_symlink("victim", link);
    EXPECT_TRUE(profile_writable_at(link.c_str()));
    EXPECT_FALSE(fs::exists(victim));
    std::ofstream(victim) << "IMPORTANT DATA";
    EXPECT_TRUE(profile_writable_at(link.c_str()));
    EXPECT_EQ(fs::file_size(victim), 14u);
    // A read-only profile is kept as it is.
    ASSERT_TRUE(give_to_unprivileged(dir_.string()) && give_to_unprivileged(path_));
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    EXPECT_EQ(run_unprivileged([&]() -> std::string {
                  std::string error;
                  if (profile_writable_at(path_.c_str(), &error)) return "a read-only profile passed the check";
                  return error.find("Permission denied") == std::string::npos ? error : "";
              }),
              "");
    EXPECT_FALSE(profile_writable_at((dir_ / "no" / "such" / "userpro.fil").string().c_str()));
}
