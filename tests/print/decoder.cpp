// The virtual printers of the tests, one reader per command-set family.
#include "print/decoder.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Plays a print job back byte by byte and rebuilds the dots it would leave on paper. decode_job
// makes one Reader and hands it to the decoder of the printer family, which pulls bytes with
// next(), keeps its head position in fractions of an inch and passes set bits to dot(), where they
// become cells of the bitmap. The first failure is stored in the result and turns ok() and more()
// false, which ends the decoding loops. The result is moved out at the end, with the dots placed
// up to then.
constexpr uint8_t ESC = 0x1B;
// Positions are whole numbers of this unit, so repeated steps add up without rounding drift. That
// holds as long as the unit divides evenly by the resolutions used below.
constexpr int64_t U = kUnitsPerInch;

// Holds the read position and the result being built. It keeps only a reference to the job's
// bytes, so the vector must outlive the reader.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, int h_dpi, int v_dpi) : in_(bytes) {
        out_.h_dpi = h_dpi;
        out_.v_dpi = v_dpi;
    }

    // Moves the result out, so it has to be the last call on a reader.
    Decoded result() { return std::move(out_); }
    bool ok() const { return out_.error.empty(); }
    // Also false after a failure, even with bytes left: one bad byte would throw the rest of the
    // stream out of step.
    bool more() const { return ok() && pos_ < in_.size(); }
    size_t pos() const { return pos_; }

    // Returns 0 to 255, or -1 with the error recorded when the bytes run out. Since -1 is no byte
    // value, the decoders' range tests can't take it for data.
    int next() {
        if (pos_ >= in_.size()) {
            fail("the job ends in the middle of a command");
            return -1;
        }
        return in_[pos_++];
    }
    int peek() const { return pos_ < in_.size() ? in_[pos_] : -1; }

    // n ASCII decimal digits.
    int digits(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) {
            const int c = next();
            if (c < '0' || c > '9') {
                fail("expected a digit");
                return 0;
            }
            // "025" runs through 0, 2 and 25.
            v = v * 10 + c - '0';
        }
        return v;
    }

    void fail(const std::string& why) {
        // Only the first failure is kept, as later ones tend to be its consequences. The byte
        // number is the zero-based index of the last byte taken.
        if (!out_.error.empty()) return;
        char where[48];
        std::snprintf(where, sizeof where, " (byte %zu)", pos_ ? pos_ - 1 : 0);
        out_.error = why + where;
    }
    void fail_byte(const char* what, int b) {
        char text[64];
        // If b is -1, next() has already recorded the end of the job, and this text is dropped by
        // fail().
        std::snprintf(text, sizeof text, "%s %02Xh", what, b);
        fail(text);
    }

    // Puts a dot at (x, y) in units.
    void dot(int64_t x, int64_t y, uint8_t value) {
        const int64_t per_col = U / out_.h_dpi, per_row = U / out_.v_dpi;
        // A position must fall exactly on the result's grid, not be rounded to it. On a 60 dpi
        // grid, for instance, a head moved by 1/120 inch is halfway between two columns and fails.
        if (x % per_col != 0 || y % per_row != 0) {
            char text[96];
            std::snprintf(text, sizeof text, "a dot between grid dots at %.4f, %.4f in", double(x) / U, double(y) / U);
            fail(text);
            return;
        }
        const int64_t col = x / per_col, row = y / per_row;
        // Exact negative multiples pass the grid test above, so they are caught here. The 20 inch
        // limit also keeps a wild position from making the bitmap huge.
        if (col < 0 || row < 0 || col > 20 * out_.h_dpi || row > 20 * out_.v_dpi) {
            fail("a dot off the paper");
            return;
        }
        // The first dot allocates at least 9 by 11 inches, so an ordinary page is copied no
        // further. At 60 dpi that is 540 columns, and a later dot in column 600 widens it to 601.
        if (col >= out_.width || row >= out_.height)
            grow(std::max<int>(static_cast<int>(col) + 1, 9 * out_.h_dpi), std::max<int>(static_cast<int>(row) + 1, 11 * out_.v_dpi));
        // The reference must be taken after grow(), which replaces the vector. A cell of 0 is
        // blank paper.
        uint8_t& d = out_.dots[static_cast<size_t>(row) * out_.width + col];
        // Striking a dot again in the same ink is allowed, as in overprinting.
        if (d != 0 && d != value) fail("a dot printed twice in different inks");
        d = value;
    }

    void line_start(int64_t x, int64_t y) {
        // A negative origin_x means no line has started yet. The origin is where the first
        // graphics line begins, even if its first columns are blank.
        if (out_.origin_x < 0) {
            out_.origin_x = x;
            out_.origin_y = y;
        }
        ++out_.graphics_lines;
    }
    void form_feed() { ++out_.form_feeds; }

private:
    void grow(int w, int h) {
        // Neither side ever shrinks, so a dot that is only too far down keeps the present width.
        w = std::max(w, out_.width);
        h = std::max(h, out_.height);
        // The width is the row stride, so old dots have to be copied row by row to new indexes.
        // width and height change only after the copy, which still needs the old values.
        std::vector<uint8_t> d(static_cast<size_t>(w) * h, 0);
        for (int r = 0; r < out_.height; ++r)
            for (int c = 0; c < out_.width; ++c) d[static_cast<size_t>(r) * w + c] = out_.dots[static_cast<size_t>(r) * out_.width + c];
        out_.dots.swap(d);
        out_.width = w;
        out_.height = h;
    }

    const std::vector<uint8_t>& in_;
    size_t pos_ = 0;
    Decoded out_;
};

// Bit-image dot-matrix printers: position, spacing and the common controls.
struct Head {
    // y grows down the paper, and margin is where a carriage return goes. Assigning Head{}
    // restores all these defaults, the position included.
    int64_t x = 0, y = 0, margin = 0;
    int64_t spacing = U / 6;
    int64_t pitch = U / 10;   // character width, for margins in columns
    // Stored as the dot's value, so it starts at 1 to differ from blank paper.
    uint8_t ink = 1;

    // Carriage return and line feed are independent: this leaves y alone and lf() leaves x alone,
    // so a new line at the margin takes both.
    void cr() { x = margin; }
    void lf() { y += spacing; }
};

// Prints n columns of `bytes_per_col` bytes with `dots_per_byte` dots each;
// `top_bit` is the bit of a byte's first dot, the next dots in the bits below
// it (or above it when `top_bit` is 0, i.e. the top dot in bit 0).
void columns(Reader& r, Head& h, int n, int bytes_per_col, int dots_per_byte, bool top_in_bit0, int64_t col_width,
             int64_t pin_pitch) {
    // Counted before any data is read, so a command with zero columns is still a graphics line.
    r.line_start(h.x, h.y);
    for (int c = 0; c < n && r.ok(); ++c) {
        // Runs on through the bytes of one column: with 3 bytes of 8 dots, the second byte starts
        // at pin 8 and the last dot is pin 23.
        int pin = 0;
        for (int b = 0; b < bytes_per_col; ++b) {
            const int v = r.next();
            if (v < 0) return;
            for (int k = 0; k < dots_per_byte; ++k, ++pin) {
                // With the top dot in the high bit, the first dot is bit 7 for 8 dots a byte and
                // bit 5 for 6, where bits 6 and 7 are ignored.
                const int bit = top_in_bit0 ? k : dots_per_byte - 1 - k;
                if (v >> bit & 1) r.dot(h.x, h.y + pin * pin_pitch, h.ink);
            }
        }
        // Blank columns move the head too.
        h.x += col_width;
    }
}

// Epson ESC/P (9 and 24 pins), Star Gemini and IBM Graphics Printer /
// Proprinter: the same bit-image grammar with family differences.
// CR, LF and FF, which every dot-matrix family takes alike: true when `b` was one.
bool carriage_byte(Reader& r, Head& h, int b) {
    // A form feed is counted and takes y to the top but leaves x. The bitmap isn't cleared, so the
    // next page's dots land on the same grid.
    if (b == 0x0D) h.cr();
    else if (b == 0x0A) h.lf();
    else if (b == 0x0C) { r.form_feed(); h.y = 0; }
    else return false;
    return true;
}

// Each turn handles one command in two steps: the switch updates the head or picks a density, then
// the shared tail reads the column count and the data if a density was set.
void decode_escp(Reader& r, Family f) {
    const bool pins24 = f == Family::epson_24pin || f == Family::ibm_24pin;
    const bool ibm = f == Family::ibm_8pin || f == Family::ibm_24pin;
    // The same argument feeds differently by family: ESC 3 with 24 is 24/144 = 1/6 inch on the
    // Star, 24/180 on 24 pins and 24/216 = 1/9 on the rest.
    const int64_t esc3_unit = f == Family::star_gemini ? U / 144 : pins24 ? U / 180 : U / 216;
    const int64_t escA_unit = pins24 ? U / 60 : U / 72;
    const int64_t escJ_unit = pins24 ? U / 180 : U / 216;
    Head h;
    int64_t stored_spacing = U / 6;   // IBM: ESC A waits for ESC 2
    // stored_spacing lives outside Head, so it has to be reset along with it.
    auto reset = [&] { h = Head{}; stored_spacing = U / 6; };
    while (r.more()) {
        const int b = r.next();
        if (carriage_byte(r, h, b)) continue;
        if (b != ESC) { r.fail_byte("a byte outside any command:", b); break; }
        const int c = r.next();
        // A density of 0 means the command carries no graphics, and a mode of -1 that it wasn't
        // ESC *.
        int dens = 0, mode = -1;
        switch (c) {
            case '@': reset(); break;
            case 'A': {
                const int n = r.next();
                // On the IBM families ESC A 8 changes nothing by itself; line feeds keep the old
                // spacing until ESC 2 puts the stored one into force.
                if (ibm) stored_spacing = n * escA_unit; else h.spacing = n * escA_unit;
                break;
            }
            case '2': h.spacing = ibm ? stored_spacing : U / 6; break;
            case '0': h.spacing = U / 8; break;
            case '3': h.spacing = r.next() * esc3_unit; break;
            case 'J': h.y += r.next() * escJ_unit; break;
            case 'g': h.pitch = U / 15; break;
            case 'P': h.pitch = U / 10; break;
            // Colour 0 becomes ink 1, since 0 in the bitmap means no dot.
            case 'r': h.ink = static_cast<uint8_t>(r.next() + 1); break;
            case 'l':
                if (f == Family::star_gemini || ibm) { r.fail("ESC l is not this family's"); break; }
                // The margin is counted in characters of the current pitch, so the pitch must be
                // set first: 5 at 10 per inch is half an inch, and a later pitch change doesn't
                // move it. The head goes there at once.
                h.margin = h.x = r.next() * h.pitch;
                break;
            case 'M':
                // The Star's ESC M takes an argument byte and the others' takes none. Reading the
                // wrong form would put the rest of the job out of step.
                if (f != Family::star_gemini) { h.pitch = U / 12; break; }
                h.margin = h.x = r.next() * h.pitch;
                break;
            case 'K': dens = 60; break;
            case 'L': dens = 120; break;
            case 'Y': dens = 120; break;
            case 'Z': dens = 240; break;
            case '*': mode = r.next(); break;
            default: r.fail_byte("an unknown ESC", c);
        }
        int bytes_per_col = 1;
        if (mode >= 0) {
            // Indexed by mode number, in dots per inch. The 0 marks mode 5 as not accepted, so it
            // falls through to the error.
            static const int k8[7] = {60, 120, 120, 240, 80, 0, 90};
            if (mode <= 6 && k8[mode]) dens = k8[mode];
            else if (pins24 && mode == 32) dens = 60, bytes_per_col = 3;
            else if (pins24 && mode == 33) dens = 120, bytes_per_col = 3;
            else if (pins24 && mode == 38) dens = 90, bytes_per_col = 3;
            else if (pins24 && mode == 39) dens = 180, bytes_per_col = 3;
            else r.fail_byte("an unknown bit-image mode", mode);
        }
        if (dens && r.ok()) {
            // The count comes low byte first: 40h 01h is 64 + 256 = 320 columns. Separate
            // declarators fix the order of the two reads, which operands of one expression would
            // not.
            const int lo = r.next(), hi = r.next();
            // Three-byte columns are 24 dots spaced 1/180 inch; one-byte columns are 8 dots spaced
            // 1/72 inch.
            columns(r, h, lo | hi << 8, bytes_per_col, 8, false, U / dens, bytes_per_col == 3 ? U / 180 : U / 72);
        }
    }
}

void decode_citoh(Reader& r) {
    Head h;
    // Changes together with the pitch below, so that a character is eight dots wide at each:
    // 80/10, 96/12 and 72/9.
    int dens = 80;
    while (r.more()) {
        const int b = r.next();
        if (carriage_byte(r, h, b)) continue;
        if (b != ESC) { r.fail_byte("a byte outside any command:", b); break; }
        const int c = r.next();
        switch (c) {
            case 'c': h = Head{}; dens = 80; break;
            case 'N': h.pitch = U / 10; dens = 80; break;
            case 'E': h.pitch = U / 12; dens = 96; break;
            case 'n': h.pitch = U / 9; dens = 72; break;
            // Two ASCII digits in 1/144 inch: "16" is 1/9 inch, exactly the height of eight dots
            // at 1/72, so graphics lines join without a gap.
            case 'T': h.spacing = r.digits(2) * (U / 144); break;
            case 'A': h.spacing = U / 6; break;
            case 'B': h.spacing = U / 8; break;
            case 'L': h.margin = h.x = r.digits(3) * h.pitch; break;
            // Accepted without effect on the dots.
            case '[': case ']': case '>': case '<': break;
            // The count is four ASCII digits, "0640" for 640 columns, and the top dot is in bit 0,
            // the reverse of ESC/P.
            case 'S': case 'G': columns(r, h, r.digits(4), 1, 8, true, U / dens, U / 72); break;
            default: r.fail_byte("an unknown ESC", c);
        }
    }
}

// In graphics mode 03h is the lead-in byte: 03h 02h leaves graphics, 03h 0Eh starts the next line,
// and 03h 03h stands for one data byte of value 3.
void decode_etx(Reader& r, int density) {
    Head h;
    bool graphics = false;
    bool line_open = false;
    while (r.more()) {
        const int b = r.next();
        if (!graphics) {
            if (b == 0x0D) h.cr();
            else if (b == 0x0A) h.lf();
            else if (b == 0x0C) { r.form_feed(); h.y = 0; }
            else if (b == 0x1C) {}
            else if (b == 0x03) { graphics = true; line_open = false; }
            else r.fail_byte("a byte outside any command:", b);
            continue;
        }
        // A doubled 03h passes the tests below and is drawn with this value, its top two dots.
        int data = b;
        if (b == 0x03) {
            const int c = r.next();
            if (c == 0x02) { graphics = false; continue; }
            // Moves down the seven dots of a line, so the next one adjoins it.
            if (c == 0x0E) { h.cr(); h.y += 7 * (U / density); line_open = false; continue; }
            if (c != 0x03) { r.fail_byte("an unknown ETX command", c); break; }
        }
        // The line opens at its first data byte, so a line without data isn't counted.
        if (!line_open) { r.line_start(h.x, h.y); line_open = true; }
        for (int k = 0; k < 7; ++k)
            if (data >> k & 1) r.dot(h.x, h.y + k * (U / density), 1);
        h.x += U / density;
    }
}

// Tandy / Centronics and Seikosha: seven dots a byte with bit 7 set.
void decode_high_bit(Reader& r, int enter, int leave) {
    Head h;
    bool graphics = false;
    bool line_open = false;
    while (r.more()) {
        const int b = r.next();
        if (b == 0x0D) { h.cr(); line_open = false; continue; }
        // In graphics a line feed is as tall as the seven dots of a column; in text it is 1/6
        // inch.
        if (b == 0x0A) { h.y += graphics ? 7 * (U / 72) : U / 6; continue; }
        if (b == 0x0C) { r.form_feed(); h.y = 0; continue; }
        if (b == enter) { graphics = true; continue; }
        if (b == leave && graphics) { graphics = false; line_open = false; continue; }
        // Controls are tested first and data has bit 7 set, so the two can't be confused: 80h is a
        // blank column and 81h only the top dot. The leave code outside graphics also ends up
        // here.
        if (!graphics || b < 0x80) { r.fail_byte("a byte outside any command:", b); break; }
        if (!line_open) { r.line_start(h.x, h.y); line_open = true; }
        for (int k = 0; k < 7; ++k)
            if (b >> k & 1) r.dot(h.x, h.y + k * (U / 72), 1);
        h.x += U / 60;
    }
}

void decode_anadex(Reader& r) {
    Head h;
    bool graphics = false, line_open = false;
    while (r.more()) {
        const int b = r.next();
        if (b == 0x0D) { h.cr(); line_open = false; continue; }
        if (b == 0x0A) { h.y += graphics ? 6 * (U / 72) : U / 6; continue; }
        if (b == 0x0C) { r.form_feed(); h.y = 0; continue; }
        if (b == ESC) {
            const int c = r.next();
            if (c == 'G') graphics = true;
            else if (c == 'P') graphics = false;
            else r.fail_byte("an unknown ESC", c);
            continue;
        }
        // Data bytes are 40h to 7Fh, six dots in the low bits with the top one in bit 5: 40h is
        // blank, 60h the top dot alone.
        if (!graphics || b < 0x40 || b > 0x7F) { r.fail_byte("a byte outside any command:", b); break; }
        if (!line_open) { r.line_start(h.x, h.y); line_open = true; }
        for (int k = 0; k < 6; ++k)
            if (b >> (5 - k) & 1) r.dot(h.x, h.y + k * (U / 72), 1);
        h.x += U / 72;
    }
}

void decode_toshiba(Reader& r) {
    Head h;
    while (r.more()) {
        const int b = r.next();
        if (carriage_byte(r, h, b)) continue;
        if (b != ESC) { r.fail_byte("a byte outside any command:", b); break; }
        const int c = r.next();
        // Two digits in 1/180 inch, the same pitch as the pins: "24" feeds exactly one column of
        // four bytes with six dots each.
        if (c == 'L') h.spacing = r.digits(2) * (U / 180);
        else if (c == '>' || c == '<') {}
        else if (c == ';') columns(r, h, r.digits(4), 4, 6, false, U / 180, U / 180);
        else r.fail_byte("an unknown ESC", c);
    }
}

void decode_sixel(Reader& r) {
    Head h;
    bool sixel = false, line_open = false;
    while (r.more()) {
        const int b = r.next();
        if (b == ESC) {
            const int c = r.next();
            if (c == 'P') {   // DCS: parameters, then q
                // The parameters are read past and not used; p ends up holding the first byte
                // after them.
                int p = r.next();
                while (r.ok() && ((p >= '0' && p <= '9') || p == ';')) p = r.next();
                if (p != 'q') r.fail_byte("a DCS that isn't sixel:", p);
                sixel = true;
                // The picture starts at the left edge but at the height to which earlier line
                // feeds moved the paper.
                h.x = 0;
                line_open = false;
            } else if (c == '\\') {
                sixel = false;
            } else {
                r.fail_byte("an unknown ESC", c);
            }
            continue;
        }
        if (!sixel) {   // text: a control moves the paper, a character would be printed
            if (b == 0x0D) h.cr();
            else if (b == 0x0A) h.lf();
            else if (b == 0x0C) { r.form_feed(); h.y = 0; }
            else if (b >= 0x20 && b <= 0x7E) r.fail_byte("a character printed as text outside the picture:", b);
            else r.fail_byte("a byte outside any command:", b);
            continue;
        }
        // A band is six dots high, so the next one starts right below it.
        if (b == '-') { h.x = 0; h.y += 6 * (U / 72); line_open = false; continue; }
        // Goes back over the same band for another pass. The line stays open, so the passes count
        // as one graphics line.
        if (b == '$') { h.x = 0; continue; }
        if (b < 0x3F || b > 0x7E) { r.fail_byte("a byte that isn't sixel data:", b); break; }
        if (!line_open) { r.line_start(h.x, h.y); line_open = true; }
        // Gives six bits with the top dot in bit 0: '?' is 0 and blank, 'A' is 2 and the second
        // dot, '~' is 63 and all six.
        const int v = b - 0x3F;
        for (int k = 0; k < 6; ++k)
            if (v >> k & 1) r.dot(h.x, h.y + k * (U / 72), 1);
        h.x += U / 144;
    }
}

void decode_pcl(Reader& r, int default_res) {
    int64_t x = 0, y = 0, row_x = 0;
    int res = default_res, planes = 1;
    bool raster = false;
    // Colour planes of the row being built: ESC *b V adds one, and ESC *b W brings the last and
    // prints the row.
    std::vector<std::vector<uint8_t>> pending;
    auto place_row = [&](const std::vector<uint8_t>& last) {
        pending.push_back(last);
        if (!raster) r.fail("raster data outside ESC *r A .. B");
        r.line_start(row_x, y);
        if (static_cast<int>(pending.size()) != planes) r.fail("a row with the wrong number of planes");
        size_t width = 0;
        // Planes may differ in length; past its end a shorter one counts as zeros.
        for (auto& p : pending) width = std::max(width, p.size());
        for (size_t i = 0; i < width * 8 && r.ok(); ++i) {
            // Plane k adds bit k to the ink number, so a dot set in the first and third planes
            // gets 1 + 4 = 5. Within a byte the leftmost dot is bit 7: dot 10 is bit 5 of byte 1.
            int index = 0;
            for (size_t k = 0; k < pending.size(); ++k)
                if (i / 8 < pending[k].size() && (pending[k][i / 8] >> (7 - i % 8) & 1)) index |= 1 << k;
            if (index) r.dot(row_x + static_cast<int64_t>(i) * (U / res), y, static_cast<uint8_t>(index));
        }
        pending.clear();
        // An empty row moves down as well, so rows follow each other without a position command.
        y += U / res;
    };
    auto data = [&](long n) {
        std::vector<uint8_t> bytes;
        for (long i = 0; i < n && r.ok(); ++i) bytes.push_back(static_cast<uint8_t>(r.next()));
        return bytes;
    };
    while (r.more()) {
        const int b = r.next();
        if (b == 0x0C) { r.form_feed(); x = y = 0; continue; }
        // Taken whole up to "EXIT;", so that its letters aren't read as commands.
        if (b == '!') {   // Prescribe: "!R! ... EXIT;"
            std::string cmd = "!";
            while (r.ok() && cmd.find("EXIT;") == std::string::npos) cmd += static_cast<char>(r.next());
            if (cmd.rfind("!R!", 0) != 0) r.fail("text that isn't a Prescribe command");
            continue;
        }
        if (b != ESC) { r.fail_byte("a byte outside any command:", b); break; }
        const int g1 = r.next();
        if (g1 == 'E') { res = default_res; planes = 1; raster = false; continue; }
        if (g1 != '*' && g1 != '&') { r.fail_byte("an unknown ESC", g1); break; }
        const int g2 = r.next();
        // Commands of one group can be chained after a single escape: ESC *p100x200Y sets x to
        // 100/300 inch, goes round again for y, and stops at the capital.
        for (;;) {
            long v = 0;
            int c = r.next();
            // A command without digits has the value 0.
            while (r.ok() && c >= '0' && c <= '9') { v = v * 10 + (c - '0'); c = r.next(); }
            if (!r.ok()) break;
            const bool last = c >= 'A' && c <= 'Z';
            // Folds the letter to upper case, so the chained and the final form share one test
            // below.
            const int t = last ? c : c - 'a' + 'A';
            if (g1 == '*' && g2 == 't' && t == 'R') res = static_cast<int>(v);
            else if (g1 == '*' && g2 == 'p' && t == 'X') x = v * (U / 300);
            else if (g1 == '*' && g2 == 'p' && t == 'Y') y = v * (U / 300);
            else if (g1 == '&' && g2 == 'a' && t == 'H') x = v * (U / 720);
            else if (g1 == '&' && g2 == 'a' && t == 'V') y = v * (U / 720);
            else if (g1 == '*' && g2 == 'r' && t == 'A') { raster = true; row_x = v == 1 ? x : 0; }
            else if (g1 == '*' && g2 == 'r' && t == 'B') raster = false;
            else if (g1 == '*' && g2 == 'r' && t == 'U') planes = static_cast<int>(v);
            else if (g1 == '*' && g2 == 'b' && t == 'V') pending.push_back(data(v));
            else if (g1 == '*' && g2 == 'b' && t == 'W') place_row(data(v));
            else if (g1 == '*' && g2 == 'v' && (t == 'A' || t == 'B' || t == 'C') && v <= 100) {}
            else if (g1 == '*' && g2 == 'v' && t == 'I' && v <= 15) {}
            else if (g1 == '*' && g2 == 'v' && t == 'W') {
                // The whole block is read whatever its length, to stay in step. The third byte
                // sets the number of planes, and a shorter block leaves it as it was.
                const std::vector<uint8_t> cfg = data(v);
                if (cfg.size() >= 3) planes = cfg[2];
            } else {
                char text[48];
                std::snprintf(text, sizeof text, "an unknown command ESC %c%c%ld%c", g1, g2, v, c);
                r.fail(text);
            }
            // A lower-case terminator goes on with the same group, unless a new escape follows.
            if (last || r.peek() == ESC || r.peek() < 0) break;
        }
    }
}

void decode_canon(Reader& r) {
    int64_t x = 0, y = 0;
    while (r.more()) {
        const int b = r.next();
        if (b == 0x0C) { r.form_feed(); x = y = 0; continue; }
        if (b != ESC) { r.fail_byte("a byte outside any command:", b); break; }
        const int c = r.next();
        if (c == 'c') { x = y = 0; continue; }
        if (c != '[') { r.fail_byte("an unknown ESC", c); break; }
        // Starts with one zero, so an omitted parameter reads as 0: "1;;3" gives 1, 0 and 3.
        std::vector<long> p(1, 0);
        int ch = r.next();
        while (r.ok() && ((ch >= '0' && ch <= '9') || ch == ';')) {
            if (ch == ';') p.push_back(0); else p.back() = p.back() * 10 + ch - '0';
            ch = r.next();
        }
        int intermediate = 0;
        if (ch >= 0x20 && ch <= 0x2F) { intermediate = ch; ch = r.next(); }
        // The only sequence taken is the raster image: total bytes, bytes per row, dots per inch,
        // then ".r". The last two must be positive because they are divisors below.
        if (intermediate != '.' || ch != 'r' || p.size() != 3 || p[1] <= 0 || p[2] <= 0) {
            r.fail("an unknown CSI sequence");
            break;
        }
        // 800;100;300 is 8 rows of 100 bytes, each 800 dots wide at 1/300 inch. Bytes beyond the
        // last full row are not consumed here.
        const long rows = p[0] / p[1];
        for (long row = 0; row < rows && r.ok(); ++row) {
            r.line_start(x, y);
            for (long k = 0; k < p[1] && r.ok(); ++k) {
                const int v = r.next();
                for (int bit = 0; bit < 8; ++bit)
                    if (v >> (7 - bit) & 1) r.dot(x + (k * 8 + bit) * (U / p[2]), y, 1);
            }
            // After the image y is just below it, while x stays at its left edge.
            y += U / p[2];
        }
    }
}

}  // namespace

// h_dpi and v_dpi set the grid of the bitmap and must suit the steps of the family's head, or
// dot() fails. dot_density matters to two families only: the dot pitch for etx and the resolution
// before any command for pcl.
Decoded decode_job(Family family, const std::vector<uint8_t>& bytes, int h_dpi, int v_dpi, int dot_density) {
    Reader r(bytes, h_dpi, v_dpi);
    switch (family) {
        case Family::epson_9pin:
        case Family::epson_24pin:
        case Family::star_gemini:
        case Family::ibm_8pin:
        case Family::ibm_24pin: decode_escp(r, family); break;
        case Family::citoh: decode_citoh(r); break;
        case Family::etx: decode_etx(r, dot_density); break;
        // Tandy and Seikosha share a decoder and differ only in the bytes that enter and leave
        // graphics.
        case Family::tandy: decode_high_bit(r, 0x12, 0x1E); break;
        case Family::seikosha: decode_high_bit(r, 0x08, 0x0F); break;
        case Family::anadex: decode_anadex(r); break;
        case Family::toshiba: decode_toshiba(r); break;
        case Family::sixel: decode_sixel(r); break;
        case Family::pcl: decode_pcl(r, dot_density); break;
        case Family::canon: decode_canon(r); break;
    }
    return r.result();
}
