// Build-time generator of the compiled-in fonts: bitmap faces from the Linux
// console fonts (PSF1/PSF2, gzip-compressed or not) laid out in code page 437
// order, and stroked faces from the Hershey fonts (.jhf).
//
//   gen_fonts <out.h> <out.cpp> <font>...
//   <font>:  --bitmap NAME HEIGHT FILE [--cp437-order-except LIST] [--fill FILE]...
//            --stroked NAME FILE
//
// A bitmap face with a Unicode table is read through it: CP437 character c
// takes the glyph of cp437_to_unicode(c). A face without a table must be
// declared to be in CP437 order (--cp437-order-except, LIST a comma-separated
// list of hex positions that are not, or "-" for none); the listed positions
// and any character the face lacks come from the --fill faces by their
// Unicode tables. A character that no face gives stops the build.
//
// Fails (exit 1, a message naming the file) on anything it can't read as
// given; writes the outputs only when all is well.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace {

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& file, const std::string& message) {
    throw Failure{file + ": " + message};
}

// ---- Console fonts -------------------------------------------------------

struct Psf {
    std::string path;
    int width = 0, height = 0, count = 0, bytes_per_glyph = 0;
    std::vector<uint8_t> glyphs;                 // count * bytes_per_glyph
    std::map<uint32_t, int> unicode;             // code point -> first glyph that shows it
};

// The whole file, through zlib (which reads plain files as they are).
std::vector<uint8_t> read_maybe_gzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) fail(path, "can't open");
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    for (;;) {
        int n = gzread(f, buf, sizeof buf);
        if (n < 0) {
            gzclose(f);
            fail(path, "not a readable (gzip) file");
        }
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    gzclose(f);
    return data;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// Decodes one UTF-8 sequence of a PSF2 table at `p`; advances `p`.
uint32_t utf8_at(const std::string& path, const std::vector<uint8_t>& d, size_t& p) {
    uint8_t c = d[p];
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || p + static_cast<size_t>(extra) >= d.size()) fail(path, "bad UTF-8 in the Unicode table");
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((d[p + i] & 0xC0) != 0x80) fail(path, "bad UTF-8 in the Unicode table");
        cp = (cp << 6) | (d[p + i] & 0x3F);
    }
    p += static_cast<size_t>(extra) + 1;
    return cp;
}

Psf read_psf(const std::string& path) {
    std::vector<uint8_t> d = read_maybe_gzip(path);
    Psf f;
    f.path = path;
    size_t table_at = 0;
    bool has_table = false, psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        int mode = d[2];
        f.width = 8;
        f.height = d[3];
        f.count = (mode & 1) ? 512 : 256;
        f.bytes_per_glyph = f.height;
        table_at = 4 + static_cast<size_t>(f.count) * f.bytes_per_glyph;
        has_table = (mode & 6) != 0;
        if (d.size() < table_at) fail(path, "PSF1 file shorter than its glyphs");
        f.glyphs.assign(d.begin() + 4, d.begin() + static_cast<long>(table_at));
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
        psf2 = true;
        uint32_t header = le32(d, 8), flags = le32(d, 12);
        f.count = static_cast<int>(le32(d, 16));
        f.bytes_per_glyph = static_cast<int>(le32(d, 20));
        f.height = static_cast<int>(le32(d, 24));
        f.width = static_cast<int>(le32(d, 28));
        if (f.count <= 0 || f.count > 65536 || f.width <= 0 || f.height <= 0 ||
            f.bytes_per_glyph != (f.width + 7) / 8 * f.height)
            fail(path, "PSF2 header out of range");
        table_at = header + static_cast<size_t>(f.count) * f.bytes_per_glyph;
        if (header < 32 || d.size() < table_at) fail(path, "PSF2 file shorter than its glyphs");
        has_table = (flags & 1) != 0;
        f.glyphs.assign(d.begin() + header, d.begin() + static_cast<long>(table_at));
    } else {
        fail(path, "not a PSF1 or PSF2 font");
    }
    if (!has_table) return f;
    // The table: for each glyph its code points (sequences after FFFE / FE are
    // combining sequences and are skipped), ended by FFFF / FF.
    size_t p = table_at;
    for (int g = 0; g < f.count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (psf2 ? p >= d.size() : p + 1 >= d.size()) fail(path, "Unicode table ends early");
            uint32_t cp;
            if (psf2) {
                if (d[p] == 0xFF) { ++p; break; }
                if (d[p] == 0xFE) { ++p; in_sequence = true; continue; }
                cp = utf8_at(path, d, p);
            } else {
                cp = d[p] | (d[p + 1] << 8);
                p += 2;
                if (cp == 0xFFFF) break;
                if (cp == 0xFFFE) { in_sequence = true; continue; }
            }
            if (!in_sequence) f.unicode.emplace(cp, g);
        }
    }
    return f;
}

struct BitmapSpec {
    std::string name;
    int height = 0;
    std::string file;
    bool positional = false;
    std::vector<int> not_cp437;       // positions of a positional face that are not CP437
    std::vector<std::string> fills;
};

struct BitmapFont {
    std::string name;
    int height = 0;
    std::vector<uint8_t> rows;        // 256 * height, one byte a row, bit 7 leftmost
    std::string provenance;
};

// The glyph `g` of `f`, as `height` rows of 8 pixels.
void copy_glyph(const Psf& f, int g, uint8_t* out) {
    std::memcpy(out, &f.glyphs[static_cast<size_t>(g) * f.bytes_per_glyph], static_cast<size_t>(f.height));
}

Psf read_bitmap_face(const std::string& path, int height) {
    Psf f = read_psf(path);
    if (f.width != 8) fail(path, "glyphs are " + std::to_string(f.width) + " pixels wide, not 8");
    if (f.height != height)
        fail(path, "glyphs are " + std::to_string(f.height) + " lines high, not " + std::to_string(height));
    if (f.count < 256) fail(path, "fewer than 256 glyphs");
    return f;
}

std::string base_name(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

BitmapFont build_bitmap(const BitmapSpec& request) {
    Psf main = read_bitmap_face(request.file, request.height);
    if (main.unicode.empty() && !request.positional)
        fail(request.file, "has no Unicode table; give --cp437-order-except if it is in CP437 order");
    std::vector<Psf> fills;
    for (const std::string& path : request.fills) {
        fills.push_back(read_bitmap_face(path, request.height));
        if (fills.back().unicode.empty()) fail(path, "a --fill face needs a Unicode table");
    }
    BitmapFont out;
    out.name = request.name;
    out.height = request.height;
    out.rows.assign(256 * static_cast<size_t>(request.height), 0);
    int from_fill = 0;
    for (int c = 0; c < 256; ++c) {
        uint8_t* rows = &out.rows[static_cast<size_t>(c) * request.height];
        uint32_t cp = cp437_to_unicode(static_cast<uint8_t>(c));
        if (c == 0) continue;   // NUL: a blank cell
        bool excepted = false;
        for (int e : request.not_cp437) excepted |= e == c;
        if (!main.unicode.empty()) {
            auto it = main.unicode.find(cp);
            if (it != main.unicode.end()) {
                copy_glyph(main, it->second, rows);
                continue;
            }
        } else if (!excepted) {
            copy_glyph(main, c, rows);
            continue;
        }
        bool found = false;
        for (const Psf& f : fills) {
            auto it = f.unicode.find(cp);
            if (it != f.unicode.end()) {
                copy_glyph(f, it->second, rows);
                found = true;
                ++from_fill;
                break;
            }
        }
        if (!found) {
            char what[64];
            std::snprintf(what, sizeof what, "no face gives CP437 %02X (U+%04X)", c, cp);
            fail(request.file, what);
        }
    }
    out.provenance = base_name(request.file);
    if (main.unicode.empty()) out.provenance += " (in CP437 order)";
    if (from_fill > 0) out.provenance += ", " + std::to_string(from_fill) + " characters from";
    for (size_t i = 0; i < request.fills.size() && from_fill > 0; ++i)
        out.provenance += " " + base_name(request.fills[i]);
    return out;
}

// ---- Hershey fonts -------------------------------------------------------

struct StrokedFont {
    std::string name, provenance;
    // Per character from 32 on: advance limits and its points; a pen lift is
    // the point (-128, -128).
    std::vector<int> left, right, first, count;
    std::vector<std::pair<int, int>> points;
    int cap_top = 0, baseline = 0, bottom = 0;   // y of the top and foot of 'H', lowest point
};

constexpr int kPenUp = -128;

StrokedFont read_hershey(const std::string& name, const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "can't open");
    StrokedFont f;
    f.name = name;
    f.provenance = base_name(path);
    std::string line, pending;
    int line_no = 0, start_line = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (pending.empty()) {
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            start_line = line_no;
        }
        pending += line;   // a long glyph runs on over several lines
        if (pending.size() < 8) fail(path, "line " + std::to_string(start_line) + ": short glyph header");
        int vertices = std::atoi(pending.substr(5, 3).c_str());
        if (vertices < 1) fail(path, "line " + std::to_string(start_line) + ": bad vertex count");
        size_t need = 8 + 2 * static_cast<size_t>(vertices);
        if (pending.size() < need) continue;
        if (pending.size() > need)
            fail(path, "line " + std::to_string(start_line) + ": more coordinates than its count");
        auto coord = [&](char ch) {
            if (ch < ' ' || ch > '~')
                fail(path, "line " + std::to_string(start_line) + ": bad coordinate character");
            return ch - 'R';
        };
        f.left.push_back(coord(pending[8]));
        f.right.push_back(coord(pending[9]));
        f.first.push_back(static_cast<int>(f.points.size()));
        for (size_t k = 10; k < need; k += 2) {
            if (pending[k] == ' ' && pending[k + 1] == 'R') f.points.push_back({kPenUp, kPenUp});
            else f.points.push_back({coord(pending[k]), coord(pending[k + 1])});
        }
        f.count.push_back(static_cast<int>(f.points.size()) - f.first.back());
        if (f.right.back() < f.left.back())
            fail(path, "line " + std::to_string(start_line) + ": right limit left of the left one");
        // A glyph drawn but given no width (rowmant's 'J') gets its strokes'
        // extent and 2 units a side, and the build says so.
        int min_x = 127, max_x = -127;
        for (size_t k = static_cast<size_t>(f.first.back()); k < f.points.size(); ++k) {
            if (f.points[k].first == kPenUp) continue;
            min_x = std::min(min_x, f.points[k].first);
            max_x = std::max(max_x, f.points[k].first);
        }
        if (f.right.back() == f.left.back() && min_x <= max_x) {
            std::printf("gen_fonts: %s: line %d: a glyph without width, given %d..%d\n", path.c_str(), start_line,
                        min_x - 2, max_x + 2);
            f.left.back() = min_x - 2;
            f.right.back() = max_x + 2;
        }
        pending.clear();
    }
    if (!pending.empty()) fail(path, "line " + std::to_string(start_line) + ": glyph cut short at the end");
    if (f.left.size() < 95) fail(path, "fewer than the 95 printable ASCII characters");
    f.left.resize(95);   // 32..126; anything after is not ASCII
    f.right.resize(95);
    f.first.resize(95);
    f.count.resize(95);
    int h = 'H' - 32;
    f.cap_top = 127;
    f.baseline = -127;
    for (int k = f.first[h]; k < f.first[h] + f.count[h]; ++k) {
        if (f.points[k].first == kPenUp) continue;
        f.cap_top = std::min(f.cap_top, f.points[k].second);
        f.baseline = std::max(f.baseline, f.points[k].second);
    }
    if (f.cap_top >= f.baseline) fail(path, "'H' has no height");
    f.bottom = f.baseline;
    for (int c = 0; c < 95; ++c)
        for (int k = f.first[c]; k < f.first[c] + f.count[c]; ++k)
            if (f.points[k].first != kPenUp) f.bottom = std::max(f.bottom, f.points[k].second);
    return f;
}

// ---- Output --------------------------------------------------------------

const char* kHeaderTypes = R"(// A stroked face: strokes in the font's own units, x to the right and y
// downward from the character's origin. Character c (32..126) is glyphs[c - 32].
struct StrokeGlyph {
    int8_t left, right;        // advance limits: the character is right - left wide
    uint16_t first, count;     // its points in StrokeFont::points
};
struct StrokePoint {
    int8_t x, y;               // kStrokePenUp in both: lift the pen
};
constexpr int8_t kStrokePenUp = -128;
struct StrokeFont {
    const char* name;
    int8_t cap_top, baseline;  // y of the top and the foot of 'H'
    int8_t bottom;             // y of the lowest point of any character
    const StrokeGlyph* glyphs; // 95 characters, 32..126
    const StrokePoint* points;
};
)";

std::string generate_header(const std::vector<BitmapFont>& bitmaps, const std::vector<StrokedFont>& stroked) {
    std::ostringstream h;
    h << "// Generated by generators/gen_fonts.cpp at build time; do not edit.\n#pragma once\n#include <cstdint>\n\n";
    for (const BitmapFont& b : bitmaps)
        h << "// 8x" << b.height << " bitmap font in CP437 order, one byte a row, bit 7 leftmost: "
          << b.provenance << ".\nextern const uint8_t " << b.name << "[256][" << b.height << "];\n";
    h << "\n" << kHeaderTypes << "\n";
    for (const StrokedFont& s : stroked)
        h << "extern const StrokeFont " << s.name << ";   // " << s.provenance << "\n";
    return h.str();
}

std::string generate_source(const std::string& header_name, const std::vector<BitmapFont>& bitmaps,
                            const std::vector<StrokedFont>& stroked) {
    std::ostringstream s;
    s << "// Generated by generators/gen_fonts.cpp at build time; do not edit.\n#include \"" << header_name
      << "\"\n";
    for (const BitmapFont& b : bitmaps) {
        s << "\n// " << b.provenance << "\nconst uint8_t " << b.name << "[256][" << b.height << "] = {\n";
        for (int c = 0; c < 256; ++c) {
            s << "    {";
            for (int r = 0; r < b.height; ++r) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", b.rows[static_cast<size_t>(c) * b.height + r]);
                s << (r ? ", " : "") << hex;
            }
            char note[16];
            std::snprintf(note, sizeof note, "  // %02X", c);
            s << "}," << note << "\n";
        }
        s << "};\n";
    }
    for (const StrokedFont& f : stroked) {
        s << "\n// " << f.provenance << "\nnamespace {\nconst StrokePoint " << f.name << "_points[] = {\n";
        for (int c = 0; c < 95; ++c) {
            s << "    ";
            for (int k = f.first[c]; k < f.first[c] + f.count[c]; ++k)
                s << "{" << f.points[k].first << ", " << f.points[k].second << "}, ";
            if (f.count[c] == 0) s << "// " << c + 32 << " has no strokes";
            s << "\n";
        }
        s << "    {0, 0}};\nconst StrokeGlyph " << f.name << "_glyphs[95] = {\n";
        for (int c = 0; c < 95; ++c)
            s << "    {" << f.left[c] << ", " << f.right[c] << ", " << f.first[c] << ", " << f.count[c]
              << "},  // " << c + 32 << "\n";
        s << "};\n}  // namespace\nconst StrokeFont " << f.name << " = {\"" << f.provenance << "\", " << f.cap_top
          << ", " << f.baseline << ", " << f.bottom << ", " << f.name << "_glyphs, " << f.name << "_points};\n";
    }
    return s.str();
}

// Writes `text` to `path` through a temporary file, so a failure leaves the old one.
void write_file(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out.flush()) fail(path, "can't write");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) fail(path, "can't write");
}

std::vector<int> parse_positions(const std::string& list) {
    std::vector<int> out;
    if (list == "-") return out;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 16);
        if (item.empty() || *end != '\0' || v < 0 || v > 255) fail("--cp437-order-except", "bad position " + item);
        out.push_back(static_cast<int>(v));
    }
    return out;
}

int usage() {
    std::fprintf(stderr,
                 "usage: gen_fonts <out.h> <out.cpp> <font>...\n"
                 "  --bitmap NAME HEIGHT FILE [--cp437-order-except LIST] [--fill FILE]...\n"
                 "  --stroked NAME FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string out_h = argv[1], out_cpp = argv[2];
    try {
        std::vector<BitmapSpec> bitmap_specs;
        std::vector<StrokedFont> stroked;
        for (int i = 3; i < argc; ++i) {
            std::string a = argv[i];
            auto need = [&](int n) {
                if (i + n >= argc) fail(a, "needs " + std::to_string(n) + " argument(s)");
            };
            if (a == "--bitmap") {
                need(3);
                BitmapSpec b;
                b.name = argv[i + 1];
                b.height = std::atoi(argv[i + 2]);
                b.file = argv[i + 3];
                if (b.height < 1 || b.height > 32) fail(a, "bad height " + std::string(argv[i + 2]));
                bitmap_specs.push_back(b);
                i += 3;
            } else if (a == "--cp437-order-except" || a == "--fill") {
                need(1);
                if (bitmap_specs.empty()) fail(a, "comes before any --bitmap");
                if (a == "--fill") bitmap_specs.back().fills.push_back(argv[i + 1]);
                else {
                    bitmap_specs.back().positional = true;
                    bitmap_specs.back().not_cp437 = parse_positions(argv[i + 1]);
                }
                i += 1;
            } else if (a == "--stroked") {
                need(2);
                stroked.push_back(read_hershey(argv[i + 1], argv[i + 2]));
                i += 2;
            } else {
                return usage();
            }
        }
        std::vector<BitmapFont> bitmaps;
        for (const BitmapSpec& b : bitmap_specs) bitmaps.push_back(build_bitmap(b));
        std::string header_name = base_name(out_h);
        std::string include = "pc/" + header_name;
        write_file(out_h, generate_header(bitmaps, stroked));
        write_file(out_cpp, generate_source(include, bitmaps, stroked));
    } catch (const Failure& f) {
        std::fprintf(stderr, "gen_fonts: %s\n", f.message.c_str());
        return 1;
    }
    return 0;
}
