#pragma once
// The user profile "userpro.fil": selections, printer, port and special places
// kept between runs. read_profile, write_profile and profile_writable work on
// "userpro.fil" in the working directory; the _from, _to and _at forms do the
// same on any path.
#include <string>

#include "shell/app_state.h"

// Name of the profile in the working directory.
extern const char* const profile_file_name;

// Loads the triple, printer, port and special places into `app` from the
// file at path (defaults when it can't be read), corrects the triple and
// selects the place. The date is not stored: app.date's year is kept.
void read_profile_from(AppState& app, const char* path);
void read_profile(AppState& app);

// Returns true once the file at path holds the selections of `app`, replaced
// whole (pc/file_replace.h); on any failure the old file stays as it was and
// false is returned with the reason in `error` ("can't write userpro.fil: ...").
bool write_profile_to(const AppState& app, const char* path, std::string* error = nullptr);
bool write_profile(const AppState& app, std::string* error = nullptr);

// Returns true when the file at path can be replaced by write_profile_to;
// checked without making or changing anything. False with the reason.
bool profile_writable_at(const char* path, std::string* error = nullptr);
bool profile_writable(std::string* error = nullptr);

// Returns true for the port names the printer menu offers: "LPT1".."LPT3",
// "COM1".."COM4" and "Fmmdd.DAT" for a month and day of `year`.
bool is_valid_port_name(const char* port, int year);
