#pragma once
// The form in which the name search compares names: every name (a town, a
// place, a station, a region) and every typed text becomes a key of ASCII
// lower-case words, so that accents, case and punctuation don't matter and
// "St." is "Saint". Pure functions; the generator of the town tables makes the
// towns' keys with the same code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A character and its ASCII form ("é" -> "e", "ß" -> "ss"), sorted by code point.
struct NameFold {
    uint32_t code_point;
    const char* ascii;
};

// The key of a UTF-8 text: letters and digits in lower case, each character
// of `folds` as its ASCII form, apostrophes left out ("Mary's" is "marys"),
// anything else between words; words joined by one blank; the short words
// "st", "ste", "mt" and "ft" as "saint", "sainte", "mount" and "fort". A
// character that has no ASCII form stays as it is (its UTF-8 bytes), part of
// its word. Invalid UTF-8 separates words. Without `long_forms` the short
// words stay as typed (for a text that is still being typed: "st" may begin
// "State").
std::string name_key(std::string_view utf8, const NameFold* folds, size_t fold_count, bool long_forms = true);

// The long form of a short word of a key ("st" -> "saint"); the word itself
// when it has none.
std::string_view long_word(std::string_view word);

// A town's slug, the readable id a link can carry: its key, its region's key
// and its country code (lower case), blanks as '-' ("lancaster-pennsylvania-us";
// "london-england-gb"); an empty region is left out. With `id` > 0, "-<id>" follows.
std::string town_slug(std::string_view key, std::string_view region_key, const char* country, int32_t id);
