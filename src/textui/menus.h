#pragma once
// Lettered menus in shadowed windows and paged menus' arrows. Their keys come
// from read_key (keys.h).
#include <cstdint>

#include "textui/keys.h"
#include "textui/windows.h"

using Menu = int16_t;              // 0..9, -1 failure
constexpr int kMaxMenus = 10;
constexpr int kMaxMenuEntries = 24;

// menu_run results beside an entry index.
constexpr int16_t kMenuEscape = -1, kMenuRight = -2, kMenuLeft = -3;

struct MenuSlot {
    int16_t entry_count;               // 0: slot free
    int16_t selection;                 // -1 after Escape
    Window window;
    int16_t shown;                     // entry drawn highlighted
    int16_t hotkey[kMaxMenuEntries];   // 'A' + index, or 1 when it can't be chosen
    char* entry_text[kMaxMenuEntries];
};

void menu_set_colors(int text_attr, int frame_attr, int bar_attr);
// items: the caller's array of count texts; an entry starting with '#' is shown
// but can't be chosen, and its array element is stepped past the '#'. An entry
// starting with '-' is a separator in a framed menu.
Menu menu_create(int16_t row, int16_t col, const char* title, int16_t count,
                 const char* items[], int16_t style);
// start 0..24: normal mode from that entry; -1-k: paging mode from entry k
// (Right -2, Left -3); 25+k: automatic, chooses letter 'A'+k or the next one.
// Returns the chosen index or -1 for Escape.
int16_t menu_run(Menu menu, int16_t start);
void menu_close(Menu menu);
Window menu_window(Menu menu);
const MenuSlot* menu_slot(Menu menu);          // null for a handle out of 0..9
void menu_confine_mouse(int16_t row, int16_t col, int16_t count, const char* const items[]);
// state 0 first page, 1 middle, 2 last.
void menu_page_arrows(int16_t col, int16_t row, int16_t state);

// Frees every menu record without drawing (textui_reset).
void menu_reset_all();
