// A fresh text-mode interface: the windows, the menus and the screen layer's
// state, each reset by its own file.
#include "textui/reset.h"

#include "textui/menus.h"
#include "textui/screen_state.h"
#include "textui/windows.h"

void textui_reset() {
    win_reset_all();
    menu_reset_all();
    scr_reset_state();
}
