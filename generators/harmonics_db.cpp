// Opening a harmonic constituent database (TCD) for the generators.
#include "harmonics_db.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Names the database spells differently from the constituent table.
struct Alias {
    const char* table_name;
    const char* database_name;
};
constexpr Alias kAliases[] = {
    {"LAM2", "LDA2"},
};

// "" when the file starts with a [VERSION] line and names a header size
// that fits it.
std::string header_problem(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "can't open the file";
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.rfind("[VERSION]", 0) != 0) return "not a TCD file (no [VERSION] line at the start)";
    const std::string key = "\n[HEADER SIZE] = ";
    const size_t at = head.find(key);
    const long size = at == std::string::npos ? 0 : std::strtol(head.c_str() + at + key.size(), nullptr, 10);
    in.clear();
    in.seekg(0, std::ios::end);
    if (size <= 0 || size > static_cast<long>(in.tellg())) return "not a TCD file (no valid [HEADER SIZE])";
    return "";
}

}  // namespace

const char* database_name(const char* table_name) {
    for (const Alias& a : kAliases)
        if (std::strcmp(a.table_name, table_name) == 0) return a.database_name;
    return table_name;
}

std::string open_harmonics(const char* path) {
    if (std::string problem = header_problem(path); !problem.empty()) return problem;
    std::vector<char> writable(path, path + std::strlen(path) + 1);
    if (!open_tide_db(writable.data())) return "libtcd can't read the file";
    return "";
}

int constituent_index(const char* table_name, const DB_HEADER_PUBLIC& header) {
    const char* name = database_name(table_name);
    for (int i = 0; i < static_cast<int>(header.constituents); ++i)
        if (std::strcmp(get_constituent(i), name) == 0) return i;
    return -1;
}
