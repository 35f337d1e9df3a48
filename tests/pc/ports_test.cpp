// The printer ports: which names are ever opened, serial devices in raw mode,
// the date file put in place only when its writing succeeded, and the BIOS
// status byte of a parallel port.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/ports.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace {

class PortsTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    std::filesystem::path work_dir;
    void SetUp() override {
        ASSERT_TRUE(scratch.make("qb_ports_", true));
        work_dir = scratch.path();
    }
    void TearDown() override { ports_test_set_devices(nullptr, nullptr); }
};

}  // namespace

TEST_F(PortsTest, OnlyThePortMenuNamesAreAllowed) {
    for (const char* ok : {"LPT1", "LPT2", "LPT3", "COM1", "COM4", "F0105.DAT", "F1231.DAT", "F0615.DAT"})
        EXPECT_TRUE(port_name_allowed(ok)) << ok;
    for (const char* bad : {"LPT0", "LPT4", "COM0", "COM5", "PRN", "lpt1", "LPT1 ", "F1301.DAT", "F0100.DAT", "F0132.DAT",
                            "f0615.dat", "F0615.DAT.x", "F615.DAT", "/tmp/F0615.DAT", "../F0615.DAT", "", "userpro.fil"})
        EXPECT_FALSE(port_name_allowed(bad)) << bad;
    EXPECT_LT(port_open("PRN"), 0);
    EXPECT_LT(port_open(nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists("PRN"));
}

TEST_F(PortsTest, TheDateFileAppearsOnlyWhenItsWritingSucceeded) {
    std::ofstream("F0615.DAT") << "earlier";
    PortHandle h = port_open("F0615.DAT");
    ASSERT_GE(h, 0);
    const uint8_t bytes[] = {0x1B, 'K', 0, 0xFF, '\n'};
    EXPECT_EQ(port_write(h, bytes, 5), 5);
    EXPECT_EQ(file_bytes("F0615.DAT"), "earlier");   // not yet in place
    EXPECT_TRUE(port_close(h, false));
    EXPECT_EQ(file_bytes("F0615.DAT"), "earlier");

    h = port_open("F0615.DAT");
    ASSERT_GE(h, 0);
    EXPECT_EQ(port_write(h, bytes, 5), 5);
    EXPECT_TRUE(port_close(h, true));
    EXPECT_EQ(file_bytes("F0615.DAT"), std::string(reinterpret_cast<const char*>(bytes), 5));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(work_dir)) entries += e.exists();
    EXPECT_EQ(entries, 1);   // no file left aside
}

// A file named by its path: written beside it in its own directory, in place
// only after a successful close; a link is followed; anything but a regular
// file is left alone.
TEST_F(PortsTest, AFileByItsPathIsReplacedOnlyWhole) {
    std::filesystem::create_directory("out");
    std::ofstream("out/chart.prn") << "earlier";
    std::filesystem::create_symlink("chart.prn", "out/link.prn");
    const uint8_t bytes[] = {0x1B, '*', 'r', '1', 'A'};
    const std::string written(reinterpret_cast<const char*>(bytes), 5);
    for (bool keep : {false, true}) {
        const PortHandle h = port_open_file("out/link.prn");
        ASSERT_GE(h, 0);
        EXPECT_EQ(port_write(h, bytes, 5), 5);
        EXPECT_EQ(file_bytes("out/chart.prn"), "earlier");
        EXPECT_TRUE(port_close(h, keep));
        EXPECT_EQ(file_bytes("out/chart.prn"), keep ? written : "earlier");
    }
    EXPECT_TRUE(std::filesystem::is_symlink("out/link.prn"));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(work_dir / "out")) entries += e.exists();
    EXPECT_EQ(entries, 2) << "no file left aside";

    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c : {Case{"pipe", "not a regular file"}, Case{"out", "Is a directory"},
                          Case{"out/", "Is a directory"}, Case{"none/x", "No such file"}, Case{"", "no file name"}}) {
        EXPECT_LT(port_open_file(c.path), 0) << c.path;
        EXPECT_NE(port_file_failure().reason.find(c.reason), std::string::npos) << c.path << ": "
                                                                               << port_file_failure().reason;
    }
    EXPECT_EQ(std::filesystem::status("pipe").type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_directory("out"));
}

// COM1 on a pseudo-terminal: opening it puts the line in raw mode.
TEST_F(PortsTest, SerialPortsAreRaw) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    const char* com[4] = {slave.c_str(), nullptr, nullptr, nullptr};
    ports_test_set_devices(nullptr, com);

    const PortHandle h = port_open("COM1");
    ASSERT_GE(h, 0);
    const int probe = open(slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(probe, &t), 0);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
    const uint8_t bytes[] = {'\n', 0x1B, 0x03, 0x11};
    EXPECT_EQ(port_write(h, bytes, 4), 4);
    uint8_t got[8] = {};
    EXPECT_EQ(read(master, got, sizeof got), 4);   // no CR added, nothing swallowed
    EXPECT_EQ(got[0], '\n');
    EXPECT_EQ(got[3], 0x11);
    port_close(h, true);
    close(probe);
    close(master);
}

TEST_F(PortsTest, ParallelStatusAsTheBiosReportsIt) {
    struct Case {
        int register_value;
        uint8_t bios;
    };
    // Status register: 80h not busy, 40h nAck, 20h paper out, 10h selected, 08h nError.
    const Case cases[] = {
        {0xDF, 0x90},   // ready: not busy, selected, no error
        {0x5F, 0x10},   // busy
        {0xFF, 0xB0},   // out of paper
        {0xD7, 0x98},   // error line active
        {0x07, 0x48},   // nothing connected: all low
    };
    for (const Case& c : cases) EXPECT_EQ(port_bios_status(c.register_value), c.bios) << std::hex << c.register_value;

    const char* missing[3] = {"/nonexistent/lp0", "/nonexistent/lp1", "/nonexistent/lp2"};
    ports_test_set_devices(missing, nullptr);
    EXPECT_EQ(port_printer_status(0), 0x00);
    EXPECT_EQ(port_printer_status(2), 0x00);
    EXPECT_EQ(port_printer_status(3), -1);
    EXPECT_LT(port_open("LPT1"), 0);
}
