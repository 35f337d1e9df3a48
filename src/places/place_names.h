#pragma once
// Place names: shortened to what the tables and menus hold (the table
// generator, generators/gen_places.cpp, and the tests that check its output), and
// the form a stored name is shown in outside the menus.
#include <string>

constexpr int kMaxPlaceNameLength = 20;

// Returns the name with the abbreviation table applied, one entry after the
// other in table order, stopping as soon as the name fits 20 characters;
// a name that already fits comes back unchanged.
std::string abbreviate_place_name(const std::string& name);

// Returns the name cut to 20 characters with blanks and the joiners
// "-", ",", "." trimmed from the end. With keep_last_word the last word stays
// whole and the text before it is cut instead.
std::string cut_place_name(const std::string& name, bool keep_last_word);

// Returns abbreviate_place_name, then cut_place_name if it is still too long.
std::string shorten_place_name(const std::string& name, bool keep_last_word);

// A place name in its display form; at most 31 characters.
struct DisplayName {
    char text[32];
};

// Returns the name as shown outside menus: a leading "." counts as a blank and
// blanks are trimmed from both ends; other names come back as they are. The
// stored name is never changed.
DisplayName display_name(const char* name);
