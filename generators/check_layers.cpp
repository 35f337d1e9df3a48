// check_layers: every #include "folder/..." of the sources names a folder that
// the including folder's library links (the build's table of layers), and no
// files of one folder include each other in a loop.
//
//   check_layers --layers FILE --src DIR [--tests DIR]
//   check_layers --self-test
//
// The table has one line per folder of src/ ("chart: predict textui print")
// or per program file ("shell/main.cpp: shell frontend"): the folders it
// links. A folder may include itself and everything its links link. A test
// folder (tests/chart/) may include what its source folder may, the headless
// front end, the test support (tests/support/) and what a line of its own
// ("tests/chart: places") adds for its fixtures; a test folder of no source
// folder (tests/programs/) what its own line names. Prints every violation
// and exits 1 when there is one; 2 for bad arguments.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::vector<std::string>>;

// Reads "key: dep dep" lines; blank lines and lines starting with # skipped.
bool read_table(const std::string& path, Table& table, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "can't read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            error = path + ":" + std::to_string(number) + ": no \"folder: links\"";
            return false;
        }
        std::istringstream deps(line.substr(colon + 1));
        std::vector<std::string>& row = table[line.substr(0, colon)];
        for (std::string d; deps >> d;) row.push_back(d);
    }
    return true;
}

// The folder of a path inside src/ (or of an include): the longest leading
// run of its directories that is a folder of the table; "" for none.
std::string folder_of(const Table& table, const std::string& rel) {
    std::string best;
    for (size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1)) {
        const std::string prefix = rel.substr(0, slash);
        if (table.count(prefix)) best = prefix;
    }
    return best;
}

// Everything `key` may include: itself and the closure of its links.
std::set<std::string> allowed_for(const Table& table, const std::string& key) {
    std::set<std::string> seen;
    std::vector<std::string> todo = {key};
    while (!todo.empty()) {
        const std::string k = todo.back();
        todo.pop_back();
        if (!seen.insert(k).second) continue;
        const auto it = table.find(k);
        if (it != table.end())
            for (const std::string& d : it->second) todo.push_back(d);
    }
    return seen;
}

// The quoted includes of a source file.
std::vector<std::string> quoted_includes(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, 8, "#include") != 0) continue;
        const size_t open = line.find('"', i + 8);
        if (open == std::string::npos) continue;
        const size_t close = line.find('"', open + 1);
        if (close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

bool is_source(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// The unit of a file: its path without the extension (x.h and x.cpp are one).
std::string unit_of(const std::string& rel) { return rel.substr(0, rel.rfind('.')); }

struct Checker {
    const Table& table;
    std::vector<std::string> problems;
    // Per folder: unit -> units of the same folder it includes.
    std::map<std::string, std::map<std::string, std::set<std::string>>> graphs;

    // Checks one file: `shown` names it in messages, `rel` is its path as an
    // include would name it, `allowed` what it may include.
    void check_file(const fs::path& file, const std::string& shown, const std::string& rel, const std::string& folder,
                    const std::set<std::string>& allowed, bool is_test) {
        const std::string dir = rel.substr(0, rel.rfind('/') + 1);
        for (const std::string& inc : quoted_includes(file)) {
            std::string target_rel = inc.find('/') == std::string::npos ? dir + inc : inc;
            if (is_test && target_rel.rfind("support/", 0) == 0) continue;
            const std::string target = folder_of(table, target_rel);
            if (target.empty()) {
                if (!is_test || inc.find('/') != std::string::npos)
                    problems.push_back(shown + " includes \"" + inc + "\", of no folder of the table");
                continue;
            }
            if (!allowed.count(target)) {
                std::string links;
                const auto it = table.find(folder);
                if (it != table.end())
                    for (const std::string& d : it->second) links += (links.empty() ? "" : " ") + d;
                problems.push_back(shown + " includes \"" + inc + "\" of " + target + ", which " + folder +
                                   " does not link (it links: " + (links.empty() ? "nothing" : links) + ")");
                continue;
            }
            if (!is_test && target == folder && unit_of(target_rel) != unit_of(rel))
                graphs[folder][unit_of(rel)].insert(unit_of(target_rel));
        }
    }

    // Files of one folder that include each other in a loop.
    void find_loops() {
        for (const auto& [folder, graph] : graphs) {
            std::map<std::string, int> state;   // 0 new, 1 on the path, 2 done
            std::vector<std::string> path;
            std::function<void(const std::string&)> visit = [&](const std::string& u) {
                state[u] = 1;
                path.push_back(u);
                const auto it = graph.find(u);
                if (it != graph.end()) {
                    for (const std::string& v : it->second) {
                        if (state[v] == 1) {
                            std::string loop;
                            for (auto p = std::find(path.begin(), path.end(), v); p != path.end(); ++p)
                                loop += *p + " -> ";
                            problems.push_back("include loop in " + folder + ": " + loop + v);
                        } else if (state[v] == 0) {
                            visit(v);
                        }
                    }
                }
                path.pop_back();
                state[u] = 2;
            };
            for (const auto& [u, targets] : graph)
                if (state[u] == 0) visit(u);
        }
    }
};

// Checks the trees; returns the problems found.
std::vector<std::string> check_trees(const Table& table, const fs::path& src, const fs::path& tests) {
    Checker c{table, {}, {}};
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file() && is_source(e.path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        const std::string rel = fs::relative(f, src).generic_string();
        const bool program = table.count(rel) > 0;
        const std::string folder = folder_of(table, rel);
        if (folder.empty()) {
            c.problems.push_back("src/" + rel + " is in no folder of the table");
            continue;
        }
        std::set<std::string> allowed = allowed_for(table, program ? rel : folder);
        allowed.insert(folder);
        c.check_file(f, "src/" + rel, rel, folder, allowed, false);
    }
    if (!tests.empty()) {
        files.clear();
        for (const auto& e : fs::recursive_directory_iterator(tests))
            if (e.is_regular_file() && is_source(e.path())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string rel = fs::relative(f, tests).generic_string();
            if (rel.rfind("support/", 0) == 0) continue;
            std::string folder = folder_of(table, rel);
            const std::string top = rel.substr(0, rel.find('/'));
            if (folder.empty() && rel.find('/') != std::string::npos && table.count("tests/" + top)) folder = top;
            if (folder.empty()) {
                c.problems.push_back("tests/" + rel + " is in no test folder of a source folder");
                continue;
            }
            std::set<std::string> allowed = allowed_for(table, folder);
            if (table.count("frontend/headless")) allowed.insert("frontend/headless");
            const auto fixtures = table.find("tests/" + folder);
            if (fixtures != table.end())
                for (const std::string& d : fixtures->second) allowed.merge(allowed_for(table, d));
            c.check_file(f, "tests/" + rel, rel, folder, allowed, true);
        }
    }
    c.find_loops();
    return c.problems;
}

// A small tree with includes the wrong way and one loop: all found, and the
// same tree mended passes.
int self_test() {
    const fs::path root = fs::temp_directory_path() / ("check_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    const Table table = {{"low", {}}, {"mid", {"low"}}, {"top", {"mid"}}, {"top/main.cpp", {"top", "side"}},
                         {"side", {}}, {"tests/low", {"side"}}, {"tests/programs", {"top"}}};
    write("src/low/a.h", "#include <vector>\n");
    write("src/mid/b.h", "#include \"low/a.h\"\n");
    write("src/mid/c.cpp", "#include \"mid/b.h\"\n#include \"mid/d.h\"\n");
    write("src/mid/d.h", "#pragma once\n");
    write("src/top/e.cpp", "#include \"low/a.h\"\n  #include \"mid/b.h\"\n");
    write("src/top/main.cpp", "#include \"side/f.h\"\n");
    write("src/side/f.h", "\n");
    write("tests/mid/b_test.cpp", "#include \"support/temp_dir.h\"\n#include \"mid/b.h\"\n#include \"fixture.h\"\n");
    write("tests/low/f_test.cpp", "#include \"side/f.h\"\n");   // a fixture of its line
    write("tests/programs/run_test.cpp", "#include \"top/e.h\"\n#include \"low/a.h\"\n");   // its own line
    int failures = 0;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) {
            std::fprintf(stderr, "check_layers self-test: %s\n", what.c_str());
            ++failures;
        }
    };
    expect(check_trees(table, root / "src", root / "tests").empty(), "a sound tree has problems");
    write("src/low/a.cpp", "#include \"mid/b.h\"\n");         // upward
    write("src/mid/d.cpp", "#include \"mid/c.h\"\n");         // c -> d -> c
    write("src/mid/c.h", "#pragma once\n");
    write("tests/low/a_test.cpp", "#include \"top/x.h\"\n");  // a test reaching up
    write("tests/mid/c_test.cpp", "#include \"side/f.h\"\n");  // another folder's fixture
    write("tests/programs/side_test.cpp", "#include \"side/f.h\"\n");   // not on its line
    write("tests/stray/x_test.cpp", "#include \"low/a.h\"\n");         // a folder of no line
    const std::vector<std::string> found = check_trees(table, root / "src", root / "tests");
    auto has = [&](const std::string& part) {
        return std::any_of(found.begin(), found.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
    };
    expect(has("src/low/a.cpp includes \"mid/b.h\" of mid, which low does not link"), "the upward include is missed");
    expect(has("include loop in mid: mid/c -> mid/d -> mid/c") || has("include loop in mid: mid/d -> mid/c -> mid/d"),
           "the loop is missed");
    expect(has("tests/low/a_test.cpp includes \"top/x.h\""), "the test's upward include is missed");
    expect(has("tests/mid/c_test.cpp includes \"side/f.h\""), "a fixture of another test folder's line is let through");
    expect(has("tests/programs/side_test.cpp includes \"side/f.h\""), "a program test's include off its line is let through");
    expect(has("tests/stray/x_test.cpp is in no test folder"), "a test folder of no line is let through");
    expect(found.size() == 6, "found " + std::to_string(found.size()) + " problems, not 6");
    fs::remove_all(root);
    if (failures == 0) std::printf("check_layers self-test: passed\n");
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string layers, src, tests;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--self-test") return self_test();
        if (i + 1 >= argc) {
            std::fprintf(stderr, "check_layers: %s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--layers") layers = argv[++i];
        else if (a == "--src") src = argv[++i];
        else if (a == "--tests") tests = argv[++i];
        else {
            std::fprintf(stderr, "check_layers: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (layers.empty() || src.empty()) {
        std::fprintf(stderr, "usage: check_layers --layers FILE --src DIR [--tests DIR] | --self-test\n");
        return 2;
    }
    Table table;
    std::string error;
    if (!read_table(layers, table, error)) {
        std::fprintf(stderr, "check_layers: %s\n", error.c_str());
        return 2;
    }
    const std::vector<std::string> problems = check_trees(table, src, tests);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    std::printf("check_layers: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}
