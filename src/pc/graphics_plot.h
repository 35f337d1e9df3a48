#pragma once
// What graphics_text.cpp takes from graphics.cpp: failing, the open-mode check
// and plotting gathered pixels. Not for callers outside the library.
#include <cstdint>
#include <vector>

#include "pc/graphics.h"

// Sets the pending result.
void gr_fail(GrContext& gc, int code);
// False (and kGrNoInitGraph pending) when graphics mode is not open.
bool gr_require_active(GrContext& gc);
// Writes the pixels keyed y * 640 + x (inside the screen) in the colour and
// write mode, each once (in XOR mode `keys` is sorted and thinned out first).
void gr_plot_keys(GrContext& gc, std::vector<uint32_t>& keys);
// Appends the keys of a thin solid line from (x1, y1) to (x2, y2), both ends
// included, the part inside the screen only.
void gr_line_keys(const GrContext& gc, int x1, int y1, int x2, int y2, std::vector<uint32_t>& keys);
