// The command template language: literal bytes and <value format>
// placeholders, the positioning template, the palette and the raster
// configuration block of the colour-plane printers.
#include <cstdio>

#include "print/output.h"
#include "print/templates.h"

namespace {

// Red, green, blue in percent for colours 0..7 (and again for 8..15).
constexpr uint8_t kPalette[8][3] = {
    {90, 88, 85}, {5, 6, 36}, {30, 53, 16}, {12, 39, 73}, {53, 8, 14}, {65, 19, 43}, {89, 85, 19}, {4, 4, 6},
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of a placeholder letter.
int32_t value_of(const PrnJob& j, char letter) {
    const PrinterDef& d = *j.def;
    switch (upper(letter)) {
        case 'C': return j.line_dots;
        case 'H':
        case 'R': return d.h_dpi;
        case 'V': return d.v_dpi;
        case 'W': return j.line_bytes;
        case 'P': return d.pins ? (j.line_bytes * d.bits_per_byte + d.pins / 2) / d.pins : 0;
        case 'X': return j.x_offset;
        case 'Y': return j.y_offset;
        default: return static_cast<unsigned char>(letter);
    }
}

void out_decimal(PrnJob& j, int32_t value, int min_digits, bool through_transforms) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*ld", min_digits, static_cast<long>(value));
    for (const char* p = text; *p; ++p) {
        if (through_transforms)
            prn_out_data(j, static_cast<uint8_t>(*p));
        else
            prn_out_byte(j, static_cast<uint8_t>(*p));
    }
}

void out_raw(PrnJob& j, std::string_view bytes) {
    for (char c : bytes) prn_out_byte(j, static_cast<uint8_t>(c));
}

// ESC *v, then per colour red A, green B, blue C and the index I; the
// digits and letters go through the data transforms.
void send_palette(PrnJob& j) {
    for (int i = 0; i < 16; ++i) {
        const uint8_t* rgb = kPalette[i % 8];
        const char suffix[4] = {'A', 'B', 'C', 'I'};
        const int values[4] = {rgb[0], rgb[1], rgb[2], i};
        for (int k = 0; k < 4; ++k) {
            out_raw(j, "\x1B*v");
            out_decimal(j, values[k], 1, true);
            prn_out_data(j, static_cast<uint8_t>(suffix[k]));
        }
    }
}

void send_config_block(PrnJob& j) {
    const uint8_t block[18] = {0x00, 0x00, static_cast<uint8_t>(j.planes), 0x08, 0x08, 0x08,
                               0x00, 0x5A, 0x00, 0x58, 0x00, 0x55, 0x00, 0x04, 0x00, 0x04, 0x00, 0x06};
    for (uint8_t b : block) prn_out_byte(j, b);
}

// Sends one placeholder: letter and format (the format '>' when absent).
void send_placeholder(PrnJob& j, char letter, char format) {
    switch (upper(letter)) {
        case 'S': prn_out_byte(j, j.plane >= j.planes ? 'W' : 'V'); return;
        case 'T': send_palette(j); return;
        case 'Z': send_config_block(j); return;
        case 'U': j.planes = j.screen_planes; break;
        default: break;
    }
    const int32_t v = upper(letter) == 'U' ? j.planes : value_of(j, letter);
    const char f = upper(format);
    if (f == '>' || f == '0' || f == 'A') {
        out_decimal(j, v, 1, false);
    } else if (f >= '1' && f <= '5') {
        out_decimal(j, v, f - '0', false);
    } else if (f == 'C') {
        prn_out_byte(j, static_cast<uint8_t>(v));
    } else if (f == 'F') {
        for (int32_t i = 0; i < v; ++i) prn_out_byte(j, 0x0A);
    } else if (f == 'H') {
        prn_out_byte(j, static_cast<uint8_t>(v >> 8));
        prn_out_byte(j, static_cast<uint8_t>(v));
    } else if (f == 'L') {
        prn_out_byte(j, static_cast<uint8_t>(v));
        prn_out_byte(j, static_cast<uint8_t>(v >> 8));
    } else {
        prn_out_flush(j);
        j.error = kPrnErrFormat;
    }
}

}  // namespace

void prn_send_template(PrnJob& j, std::string_view tmpl) {
    for (size_t i = 0; i < tmpl.size() && j.error == 0; ++i) {
        if (tmpl[i] != '<') {
            prn_out_byte(j, static_cast<uint8_t>(tmpl[i]));
            continue;
        }
        const size_t close = tmpl.find('>', i + 1);
        const size_t end = close == std::string_view::npos ? tmpl.size() : close;
        if (end <= i + 1) {   // "<>" or a '<' at the very end: nothing to send
            i = end;
            continue;
        }
        const char letter = tmpl[i + 1];
        const char format = end > i + 2 ? tmpl[i + 2] : '>';
        send_placeholder(j, letter, format);
        i = end;
    }
}

void prn_send_position(PrnJob& j, std::string_view tmpl, int32_t x_hundredths, int32_t y_hundredths) {
    size_t start = 0;
    while (start <= tmpl.size()) {
        const size_t bar = tmpl.find("||", start);
        std::string_view part = tmpl.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        size_t k = 0;
        while (k < part.size() && part[k] == ' ') ++k;
        int32_t v = 0;
        while (k < part.size() && part[k] >= '0' && part[k] <= '9') v = v * 10 + (part[k++] - '0');
        if (k < part.size() && part[k] == ':') ++k;
        const std::string_view command = part.substr(k);
        for (size_t i = command.find('<'); i != std::string_view::npos; i = command.find('<', i + 1)) {
            const char letter = i + 1 < command.size() ? upper(command[i + 1]) : '\0';
            if (letter == 'X') {
                v = (v * x_hundredths + 50) / 100;
                j.x_offset = v;
            } else if (letter == 'Y') {
                v = (v * y_hundredths + 50) / 100;
                j.y_offset = v;
            } else {
                v = 0;
            }
            const size_t close = command.find('>', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        }
        if (v != 0 && !command.empty()) prn_send_template(j, command);
        if (bar == std::string_view::npos) break;
        start = bar + 2;
    }
}
