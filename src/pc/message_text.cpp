// Echoed input made harmless for a terminal.
#include "pc/message_text.h"

#include <cstdint>

namespace {

constexpr int kMostCharacters = 80;
const char kHex[] = "0123456789ABCDEF";

// The code point of the UTF-8 sequence at text[i] and its length, or length
// 0 when the bytes there are not a valid, shortest encoding.
uint32_t decode(std::string_view text, size_t i, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    size_t n;
    uint32_t cp, least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, cp = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(i + k) & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = n;
    return cp;
}

// C1 controls, the bidirectional marks, embeddings, overrides and isolates,
// and the line and paragraph separators.
bool shown_as_code_point(uint32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

void put_byte_escape(std::string& out, uint8_t b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

void put_code_point_escape(std::string& out, uint32_t cp) {
    out += "\\u{";
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned digit = cp >> shift & 15u;
        if (digit == 0 && !started && shift > 0) continue;
        started = true;
        out += kHex[digit];
    }
    out += '}';
}

}  // namespace

std::string message_escape(std::string_view typed, bool quote_marks) {
    std::string out;
    int characters = 0;
    for (size_t i = 0; i < typed.size();) {
        if (characters == kMostCharacters) {
            out += "...";
            break;
        }
        ++characters;
        size_t length = 0;
        const uint32_t cp = decode(typed, i, length);
        if (length == 0) {
            put_byte_escape(out, static_cast<uint8_t>(typed[i]));
            ++i;
            continue;
        }
        if (cp < 0x20 || cp == 0x7F) {
            put_byte_escape(out, static_cast<uint8_t>(cp));
        } else if (shown_as_code_point(cp)) {
            put_code_point_escape(out, cp);
        } else {
            if (quote_marks && (cp == '"' || cp == '\\')) out += '\\';
            out.append(typed, i, length);
        }
        i += length;
    }
    return out;
}

std::string message_quoted(std::string_view typed) {
    return "\"" + message_escape(typed, true) + "\"";
}
