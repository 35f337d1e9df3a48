#pragma once
// The user profile "userpro.fil": selections, printer, port and special places
// kept between runs. read_profile, write_profile and profile_writable
// (shell/entries.h) work on "userpro.fil" in the working directory; these do
// the same on any path.
#include <string>

// Name of the profile in the working directory.
extern const char* const profile_file_name;

// Loads app's triple, printer, port and special places from the file at path
// (defaults when it can't be read), corrects the triple and selects the place.
void read_profile_from(const char* path);

// Returns true once the file at path holds the current selections, replaced
// whole (pc/file_replace.h); on any failure the old file stays as it was and
// false is returned with the reason in `error`.
bool write_profile_to(const char* path, std::string* error = nullptr);

// Returns true when the file at path can be replaced by write_profile_to;
// checked without making or changing anything. False with the reason.
bool profile_writable_at(const char* path, std::string* error = nullptr);

// Returns true for the port names the printer menu offers: "LPT1".."LPT3",
// "COM1".."COM4" and "Fmmdd.DAT" for a month and day of the program year.
bool is_valid_port_name(const char* port);
