// Echoed input made safe: every kind of byte that could steer a terminal is
// shown as an escape, the rest of UTF-8 passes, and the text is cut at 80.
#include "pc/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageText, EachKindOfRawByte) {
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {
        {"C0 escape sequence", "a\x1b[31mb", "a\\x1B[31mb"},
        {"NUL, newline, tab, CR", std::string("\0\n\t\r", 4), "\\x00\\x0A\\x09\\x0D"},
        {"DEL", "x\x7f", "x\\x7F"},
        {"C1 CSI as UTF-8", "\xc2\x9b" "2J", "\\u{9B}2J"},
        {"C1 NEL and APC", "\xc2\x85\xc2\x9f", "\\u{85}\\u{9F}"},
        {"raw 0x9b", "\x9b" "2J", "\\x9B2J"},
        {"bidi override", "abc\xe2\x80\xae" "fdp.exe", "abc\\u{202E}fdp.exe"},
        {"bidi isolates and marks", "\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c", "\\u{2066}\\u{2069}\\u{200F}\\u{61C}"},
        {"line separator", "a\xe2\x80\xa8" "b", "a\\u{2028}b"},
        {"invalid lead bytes", "\xff\xfe\xc0\xc1\xf5", "\\xFF\\xFE\\xC0\\xC1\\xF5"},
        {"truncated sequence", "\xe2\x82", "\\xE2\\x82"},
        {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"printable UTF-8 passes", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa3", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa3"},
        {"quotes and backslashes pass", "a\"b\\c", "a\"b\\c"},
    };
    for (const Case& c : cases) EXPECT_EQ(message_escape(c.typed), c.shown) << c.name;
    EXPECT_EQ(message_quoted("a\"b\\c\x1b"), "\"a\\\"b\\\\c\\x1B\"");
}

TEST(MessageText, CutAfterEightyCharacters) {
    EXPECT_EQ(message_escape(std::string(80, 'x')), std::string(80, 'x'));
    EXPECT_EQ(message_escape(std::string(81, 'x')), std::string(80, 'x') + "...");
    // Characters, not bytes: 81 two-byte letters keep 80 whole ones.
    std::string e81, e80;
    for (int i = 0; i < 81; ++i) e81 += "\xc3\xa9";
    for (int i = 0; i < 80; ++i) e80 += "\xc3\xa9";
    EXPECT_EQ(message_escape(e81), e80 + "...");
    // An escape counts as the one byte it stands for.
    EXPECT_EQ(message_escape(std::string(81, '\x1b')).size(), 80u * 4 + 3);
}

}  // namespace
