// The CP437 table: box characters both ways, and the upper half against the
// C library's own IBM437 converter.
#include <gtest/gtest.h>

#include <cstring>
#include <iconv.h>
#include <string>

#include "pc/cp437.h"

namespace {

TEST(Cp437, BoxCharactersRoundTrip) {
    struct Case { uint8_t ch; const char* utf8; };
    const Case cases[] = {
        {0xC9, "╔"}, {0xBB, "╗"}, {0xC8, "╚"}, {0xBC, "╝"}, {0xCD, "═"}, {0xBA, "║"},
        {0xDA, "┌"}, {0xBF, "┐"}, {0xC0, "└"}, {0xD9, "┘"}, {0xC4, "─"}, {0xB3, "│"},
        {0xD5, "╒"}, {0xB8, "╕"}, {0xD4, "╘"}, {0xBE, "╛"}, {0xD6, "╓"}, {0xB7, "╖"},
        {0xD3, "╙"}, {0xBD, "╜"}, {0xC3, "├"}, {0xB4, "┤"}, {0xC6, "╞"}, {0xB5, "╡"},
        {0xCC, "╠"}, {0xB9, "╣"}, {0xC7, "╟"}, {0xB6, "╢"}, {0xB0, "░"}, {0xDB, "█"},
        {0x04, "♦"}, {0x10, "►"}, {0x11, "◄"}, {0x1A, "→"}, {0x1B, "←"}, {0xAF, "»"},
        {0xF8, "°"}, {0xE8, "Φ"}, {0x41, "A"}, {0x00, " "},
    };
    for (const Case& c : cases) {
        char out[4];
        int n = cp437_to_utf8(c.ch, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.utf8) << int(c.ch);
        if (c.ch != 0) {
            EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(c.ch)), c.ch) << int(c.ch);
        }
    }
    EXPECT_EQ(unicode_to_cp437(0x20), 0x20);       // a space is 20h, never 00h
    EXPECT_EQ(unicode_to_cp437(0x20AC), -1);       // the euro sign is not in the code page
}

TEST(Cp437, EveryCharacterRoundTrips) {
    for (int ch = 1; ch < 256; ++ch) EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(ch)), ch) << ch;
}

TEST(Cp437, UpperHalfAgreesWithIconv) {
    iconv_t cd = iconv_open("UTF-8", "IBM437");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter";
    for (int ch = 0x80; ch < 0x100; ++ch) {
        char in[1] = {static_cast<char>(ch)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << ch;
        char mine[4];
        int n = cp437_to_utf8(static_cast<uint8_t>(ch), mine);
        EXPECT_EQ(std::string(mine, static_cast<size_t>(n)), std::string(out, sizeof out - ol)) << ch;
    }
    iconv_close(cd);
}

}  // namespace
