#pragma once
// What the X display itself shows, as a person sees it: the pixels of its root window, read by
// ImageMagick's import, a program of the computer under Wine (Wine starts a program of the
// computer by its path under \\?\unix\). The window system's own picture of the screen (the
// screen's device context) may hold what a window painted even where the display shows none of it.

#include <windows.h>

#include <vector>

// The colours the X display shows in an area of the screen, row by row; empty when the display
// could not be read.
std::vector<COLORREF> XDisplayPixels(const RECT& area);
