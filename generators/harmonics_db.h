#pragma once
// Opening a harmonic constituent database (TCD) through libtcd, shared by the
// generators that read one (gen_stations, gen_tide_years).
#include <tcd.h>

#include <string>

// The database's name of a constituent of the table (it calls LAM2 "LDA2").
const char* database_name(const char* table_name);

// Opens `path` with libtcd after checking that it starts like a TCD and that
// its header size fits the file (libtcd stops the program on an assertion
// when the header has none). "" when it is open, else why it isn't.
std::string open_harmonics(const char* path);

// The database index of the table's constituent `table_name`, -1 when the
// open database has none of its name.
int constituent_index(const char* table_name, const DB_HEADER_PUBLIC& header);
