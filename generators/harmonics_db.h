#pragma once
// Opening a harmonic constituent database (TCD) through libtcd, and the list
// of its constituents that the tide tables use, shared by the generators that
// read one (gen_tide_years, gen_tide_database).
#include <tcd.h>

#include <string>
#include <vector>

// The database's name of a constituent of the table (it calls LAM2 "LDA2").
const char* database_name(const char* table_name);

// Opens `path` with libtcd after checking that it starts like a TCD and that
// its header size fits the file (libtcd stops the program on an assertion
// when the header has none). "" when it is open, else why it isn't.
std::string open_harmonics(const char* path);

// The database index of the table's constituent `table_name`, -1 when the
// open database has none of its name.
int constituent_index(const char* table_name, const DB_HEADER_PUBLIC& header);

// One constituent of the harmonic constituent table: one of the database's
// own, or one derived from them (another source's constituent that the
// database lacks), as a sum of multiples of the database's with a constant.
struct ListedConstituent {
    std::string name;
    double speed_deg_per_hour;
    std::vector<std::pair<int, int>> terms;   // (database index, multiple)
    double constant_deg;
};

// The database's constituents in its order, then the derived ones. "" when
// all is well, else why not (a term the database lacks, a derived speed that
// is not the published one).
std::string harmonic_constituent_list(const DB_HEADER_PUBLIC& header, std::vector<ListedConstituent>& list);

// The node factor and V0+u (degrees, 0..360) of a listed constituent in the
// database's year `year_index` (year - header.start_year): a derived one's
// V0+u is the sum of its terms' times their multiples plus its constant, its
// node factor the product of its terms' each to the power of its multiple's size.
void listed_factors(const ListedConstituent& c, int year_index, double& node_factor, double& v0_u_deg);
