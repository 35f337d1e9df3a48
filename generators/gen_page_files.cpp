// gen_page_files <out.cpp> <root> <file>...: compiles the web page's files
// (paths relative to <root>) into a table of PageFile (src/web/page_files.h),
// each served at "/<file>" with the content type of its extension, and but for
// the page and its worker also at "/b/<build>/<file>", a name that changes with
// the files (<build> is a hash of them all). "@BUILD@" in the page and the worker
// becomes <build>. Text files come gzip-compressed as well, where that is smaller.
// Fails loudly: an unknown extension, a file that can't be read or compressed, or
// an output that can't be written stops the build, and nothing is written.
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "gen_page_files: %s\n", what.c_str());
    std::exit(1);
}

struct TypeRow {
    const char* extension;
    const char* type;
    bool text;   // worth compressing
};

const TypeRow kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".png", "image/png", false},
    {".svg", "image/svg+xml", true},
    {".ico", "image/x-icon", false},
    {".txt", "text/plain; charset=utf-8", true},
};

const TypeRow& type_of(const std::string& name) {
    for (const TypeRow& t : kTypes) {
        const std::string ext = t.extension;
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) return t;
    }
    fail(name + ": no content type for its extension (add one to kTypes)");
}

bool plain_path(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == '_'))
            return false;
    return true;
}

// The files that keep their one name: the page (its address is the site's) and
// the worker (a worker is found again by its address).
bool fixed_name(const std::string& name) { return name == "index.html" || name == "sw.js"; }

struct PageInput {
    std::string name;
    std::string bytes;
    std::string gzip;   // empty where compressing gains nothing
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("can't read " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) fail("can't read " + path);
    return bytes;
}

// The bytes as a gzip member (zlib's deflate at its best compression).
std::string gzip_of(const std::string& bytes, const std::string& name) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        fail(name + ": zlib could not start");
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (done != Z_STREAM_END) fail(name + ": zlib could not compress it");
    return out;
}

// A hash of every file's name and bytes (64-bit FNV-1a), as 12 hex digits.
std::string build_id(const std::vector<PageInput>& files) {
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](const std::string& s) {
        for (const char c : s) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        hash ^= 0xff;
        hash *= 0x100000001b3ull;
    };
    for (const PageInput& f : files) {
        mix(f.name);
        mix(f.bytes);
    }
    char text[20];
    std::snprintf(text, sizeof text, "%012llx", static_cast<unsigned long long>(hash & 0xffffffffffffull));
    return text;
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

void put_bytes(std::ostringstream& out, const std::string& label, const std::string& bytes) {
    out << "const unsigned char " << label << "[] = {";
    for (size_t k = 0; k < bytes.size(); ++k) {
        if (k % 16 == 0) out << "\n   ";
        out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[k])) << ',';
    }
    out << (bytes.empty() ? " 0};\n" : "\n};\n");
}

std::string table_source(const std::vector<PageInput>& files, const std::string& build) {
    std::ostringstream out;
    out << "// Generated by generators/gen_page_files.cpp from src/web/page/; do not edit.\n"
        << "#include \"web/page_files.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < files.size(); ++i) {
        put_bytes(out, "file_" + std::to_string(i), files[i].bytes);
        put_bytes(out, "gzip_" + std::to_string(i), files[i].gzip);
    }
    out << "\n}  // namespace\n\nconst char* const page_build = \"" << build << "\";\n\nconst PageFile page_files[] = {\n";
    for (size_t i = 0; i < files.size(); ++i) {
        const PageInput& f = files[i];
        const std::string hashed = fixed_name(f.name) ? "" : "/b/" + build + "/" + f.name;
        out << "    {\"/" << f.name << "\", \"" << hashed << "\", \"" << type_of(f.name).type << "\", file_" << i << ", "
            << f.bytes.size() << ", gzip_" << i << ", " << f.gzip.size() << "},\n";
    }
    if (files.empty()) out << "    {\"\", \"\", \"\", nullptr, 0, nullptr, 0},\n";
    out << "};\nconst size_t page_file_count = " << files.size() << ";\n";
    return out.str();
}

void write_whole(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    std::ofstream file(tmp, std::ios::binary);
    file << text;
    file.close();
    if (!file || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        fail("can't write " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: gen_page_files <out.cpp> <root> <file>...");
    const std::string out_path = argv[1], root = argv[2];
    std::vector<PageInput> files;
    for (int i = 3; i < argc; ++i) {
        const std::string name = argv[i];
        if (!plain_path(name)) fail(name + ": a page file's path is letters, digits, '/', '.', '-' and '_'");
        type_of(name);
        files.push_back({name, read_file(root + "/" + name), ""});
    }
    const std::string build = build_id(files);
    for (PageInput& f : files) {
        if (fixed_name(f.name)) replace_all(f.bytes, "@BUILD@", build);
        if (!type_of(f.name).text) continue;
        std::string packed = gzip_of(f.bytes, f.name);
        if (packed.size() < f.bytes.size()) f.gzip = std::move(packed);
    }
    write_whole(out_path, table_source(files, build));
    return 0;
}
