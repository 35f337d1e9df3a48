/*
 * Turns a UTF-8 name into a key for comparing, and joins such keys into a town's slug. Text is
 * decoded one code point at a time, folded to ASCII where the caller's table has an entry, and fed
 * to a writer that lowercases letters and puts single spaces between words. Short forms can be
 * swapped for long ones only when a word ends, so the writer must be closed after the last
 * character.
 */
#include "places/name_key.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::pair<std::string_view, std::string_view> kShortWords[] = {
    {"st", "saint"}, {"ste", "sainte"}, {"mt", "mount"}, {"ft", "fort"},
};

bool is_apostrophe(char c) { return c == '\'' || c == '`'; }

// The next code point of `s` at `i` (moved past it); 0xFFFD for a byte that
// doesn't begin a valid sequence (moved past that byte alone).
uint32_t next_code_point(std::string_view s, size_t& i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    const int extra = b >= 0xF0 ? (b < 0xF5 ? 3 : -1) : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 \| 0x29
    // gives 0xE9.
    uint32_t cp = b & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again: C3
            // 41 still yields the 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

// Builds a key word by word.
struct KeyWriter {
    bool long_forms = true;
    std::string key;
    // An offset, not a pointer, since key may reallocate as it grows; npos means no word is open.
    size_t word = std::string::npos;   // where the open word begins

    void open() {
        if (word != std::string::npos) return;
        // The space is written when the next word starts, so a key never begins or ends with one
        // or holds two in a row.
        if (!key.empty()) key += ' ';
        word = key.size();
    }
    void close() {
        if (word == std::string::npos) return;
        if (!long_forms) {
            word = std::string::npos;
            return;
        }
        const std::string_view w(key.data() + word, key.size() - word);
        const std::string_view l = long_word(w);
        // long_word hands back its own argument when nothing matches, so differing pointers mean a
        // long form was found.
        if (l.data() != w.data()) key.replace(word, w.size(), l);
        word = std::string::npos;
    }
    void ascii(char c) {
        // An apostrophe vanishes without ending the word: "St. Mary's" becomes "saint marys".
        if (is_apostrophe(c)) return;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool upper = c >= 'A' && c <= 'Z';
        if (!letter && !upper) return close();
        open();
        key += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
};

// The binary search needs folds sorted by ascending code_point.
const char* fold_of(uint32_t cp, const NameFold* folds, size_t count) {
    const NameFold* end = folds + count;
    const NameFold* f = std::lower_bound(folds, end, cp, [](const NameFold& a, uint32_t b) { return a.code_point < b; });
    return f != end && f->code_point == cp ? f->ascii : nullptr;
}

}  // namespace

std::string_view long_word(std::string_view word) {
    for (const auto& [short_form, long_form] : kShortWords)
        if (word == short_form) return long_form;
    return word;
}

std::string name_key(std::string_view utf8, const NameFold* folds, size_t fold_count, bool long_forms) {
    KeyWriter w;
    w.long_forms = long_forms;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const uint32_t cp = next_code_point(utf8, i);
        if (cp < 0x80) {
            w.ascii(static_cast<char>(cp));
        } else if (const char* ascii = fold_of(cp, folds, fold_count)) {
            // Folded text takes the same path as typed ASCII, so capitals in it are lowered and
            // punctuation ends the word.
            for (const char* a = ascii; *a; ++a) w.ascii(*a);
        } else if (cp == 0xFFFD) {
            w.close();
        } else {
            w.open();
            // A character without a fold keeps its original bytes as part of the word.
            w.key.append(utf8.substr(start, i - start));
        }
    }
    w.close();
    return w.key;
}

std::string town_slug(std::string_view key, std::string_view region_key, const char* country, int32_t id) {
    std::string slug(key);
    if (!region_key.empty()) (slug += '-') += region_key;
    slug += '-';
    for (const char* c = country; *c; ++c) slug += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    // Runs over the whole slug, so spaces in both keys become hyphens: "mount joy",
    // "pennsylvania", "US" and id 0 give "mount-joy-pennsylvania-us".
    std::replace(slug.begin(), slug.end(), ' ', '-');
    if (id > 0) (slug += '-') += std::to_string(id);
    return slug;
}
