#pragma once
// The program's icon, drawn at any size: a crescent moon over a leaping fish
// and the tide, on the blue of the main screen. Pure; the window uses it, and
// the build writes it out as the desktop icon's PNGs (generators/gen_icon.cpp).
#include <cstdint>

// Draws the icon into `argb`: size_px x size_px pixels 0xAARRGGBB, row by row,
// anti-aliased, transparent outside its rounded square.
void sdl_icon_draw(int size_px, uint32_t* argb);
