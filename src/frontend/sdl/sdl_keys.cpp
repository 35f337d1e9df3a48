// Window keys to DOS codes: one table from SDL's physical keys to the PC's
// codes plain, with Shift, Ctrl and Alt; the Alt+letter rows; text to CP437.
#include "frontend/sdl/sdl_keys.h"

#include <cstdint>

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace {

// A DOS key code: ascii != 0 a plain key, else the extended key `scan`; {0, 0} none.
struct DosKey {
    uint8_t ascii, scan;
};
constexpr DosKey X(int scan) { return {0, static_cast<uint8_t>(scan)}; }
constexpr DosKey A(int ascii) { return {static_cast<uint8_t>(ascii), 0}; }
constexpr DosKey kNone = {0, 0};

struct KeyRow {
    SDL_Scancode scancode;
    bool keypad;          // a keypad key: with Num Lock on it types its character
    DosKey plain, shift, ctrl, alt;
};

const KeyRow kKeys[] = {
    //                         keypad  plain   shift   ctrl     alt
    {SDL_SCANCODE_UP,          false, X(72),  X(72),  X(141),  X(152)},
    {SDL_SCANCODE_DOWN,        false, X(80),  X(80),  X(145),  X(160)},
    {SDL_SCANCODE_LEFT,        false, X(75),  X(75),  X(115),  X(155)},
    {SDL_SCANCODE_RIGHT,       false, X(77),  X(77),  X(116),  X(157)},
    {SDL_SCANCODE_HOME,        false, X(71),  X(71),  X(119),  X(151)},
    {SDL_SCANCODE_END,         false, X(79),  X(79),  X(117),  X(159)},
    {SDL_SCANCODE_PAGEUP,      false, X(73),  X(73),  X(132),  X(153)},
    {SDL_SCANCODE_PAGEDOWN,    false, X(81),  X(81),  X(118),  X(161)},
    {SDL_SCANCODE_INSERT,      false, X(82),  X(82),  X(146),  X(162)},
    {SDL_SCANCODE_DELETE,      false, X(83),  X(83),  X(147),  X(163)},
    {SDL_SCANCODE_KP_8,        true,  X(72),  X(72),  X(141),  kNone},
    {SDL_SCANCODE_KP_2,        true,  X(80),  X(80),  X(145),  kNone},
    {SDL_SCANCODE_KP_4,        true,  X(75),  X(75),  X(115),  kNone},
    {SDL_SCANCODE_KP_6,        true,  X(77),  X(77),  X(116),  kNone},
    {SDL_SCANCODE_KP_7,        true,  X(71),  X(71),  X(119),  kNone},
    {SDL_SCANCODE_KP_1,        true,  X(79),  X(79),  X(117),  kNone},
    {SDL_SCANCODE_KP_9,        true,  X(73),  X(73),  X(132),  kNone},
    {SDL_SCANCODE_KP_3,        true,  X(81),  X(81),  X(118),  kNone},
    {SDL_SCANCODE_KP_0,        true,  X(82),  X(82),  X(146),  kNone},
    {SDL_SCANCODE_KP_PERIOD,   true,  X(83),  X(83),  X(147),  kNone},
    {SDL_SCANCODE_F1,          false, X(59),  X(84),  X(94),   X(104)},
    {SDL_SCANCODE_F2,          false, X(60),  X(85),  X(95),   X(105)},
    {SDL_SCANCODE_F3,          false, X(61),  X(86),  X(96),   X(106)},
    {SDL_SCANCODE_F4,          false, X(62),  X(87),  X(97),   X(107)},
    {SDL_SCANCODE_F5,          false, X(63),  X(88),  X(98),   X(108)},
    {SDL_SCANCODE_F6,          false, X(64),  X(89),  X(99),   X(109)},
    {SDL_SCANCODE_F7,          false, X(65),  X(90),  X(100),  X(110)},
    {SDL_SCANCODE_F8,          false, X(66),  X(91),  X(101),  X(111)},
    {SDL_SCANCODE_F9,          false, X(67),  X(92),  X(102),  X(112)},
    {SDL_SCANCODE_F10,         false, X(68),  X(93),  X(103),  X(113)},
    {SDL_SCANCODE_F11,         false, X(133), X(135), X(137),  X(139)},
    {SDL_SCANCODE_F12,         false, X(134), X(136), X(138),  X(140)},
    {SDL_SCANCODE_ESCAPE,      false, A(27),  A(27),  A(27),   X(1)},
    {SDL_SCANCODE_RETURN,      false, A(13),  A(13),  A(10),   X(28)},
    {SDL_SCANCODE_KP_ENTER,    false, A(13),  A(13),  A(10),   X(166)},
    {SDL_SCANCODE_BACKSPACE,   false, A(8),   A(8),   A(127),  X(14)},
    {SDL_SCANCODE_TAB,         false, A(9),   X(15),  X(148),  X(165)},
};

// The Alt scan code of layout key `sym`, or 0.
int alt_scan(SDL_Keycode sym) {
    return sym >= 0 && sym < 128 ? kb_alt_scan_code(static_cast<int>(sym)) : 0;
}

SdlKey key_of(DosKey k) {
    if (k.ascii == 0 && k.scan == 0) return {SdlKeyKind::none, 0, 0};
    return {SdlKeyKind::key, k.ascii, k.ascii != 0 ? 0 : k.scan};
}

// Decodes one UTF-8 character at `s`; advances `s`. -1 for a malformed byte.
int32_t next_code_point(const unsigned char*& s) {
    unsigned char lead = *s++;
    if (lead < 0x80) return lead;
    int n = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0) return -1;
    int32_t cp = lead & (0x3F >> n);
    for (int i = 0; i < n; ++i) {
        if ((*s & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (*s++ & 0x3F);
    }
    return cp;
}

}  // namespace

// One key press to what the PC's keyboard gives.
SdlKey sdl_translate_key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    bool ctrl = (mod & KMOD_CTRL) != 0;
    bool alt = (mod & KMOD_LALT) != 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    if (ctrl && scancode == SDL_SCANCODE_PAUSE) return {SdlKeyKind::ctrl_break, 0, 0};
    if (ctrl && sym == SDLK_c) return {SdlKeyKind::ctrl_c, 0, 0};
    for (const KeyRow& r : kKeys) {
        if (r.scancode != scancode) continue;
        if (r.keypad && (mod & KMOD_NUM) != 0) return {SdlKeyKind::text, 0, 0};
        return key_of(alt ? r.alt : ctrl ? r.ctrl : shift ? r.shift : r.plain);
    }
    if (alt) {
        int scan = alt_scan(sym);
        return scan ? SdlKey{SdlKeyKind::key, 0, scan} : SdlKey{SdlKeyKind::none, 0, 0};
    }
    if (ctrl) {
        if (sym >= SDLK_a && sym <= SDLK_z) return {SdlKeyKind::key, static_cast<int>(sym - SDLK_a + 1), 0};
        return {SdlKeyKind::none, 0, 0};
    }
    if (sym >= 0x20 && sym < SDLK_DELETE) return {SdlKeyKind::text, 0, 0};
    if ((sym & SDLK_SCANCODE_MASK) == 0 && sym > 0x7F) return {SdlKeyKind::text, 0, 0};
    return {SdlKeyKind::none, 0, 0};
}

// UTF-8 text to CP437 codes, dropping what the code page lacks.
int sdl_text_to_cp437(const char* utf8, int* out, int max) {
    int n = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s && n < max) {
        int32_t cp = next_code_point(s);
        if (cp < 0x20 || cp == 0x7F) continue;
        int ch = unicode_to_cp437(static_cast<uint32_t>(cp));
        if (ch > 0) out[n++] = ch;
    }
    return n;
}
