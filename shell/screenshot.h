// Screenshots: a fresh press of SCREEN SHOT saves the finished frame as
// ScreenShots/SS%04d.bmp under the first free number from the counter on (an
// existing file is never replaced). The folder is not created by the game.
#pragma once

// Number of the next screenshot file. Negative turns screenshots off, and so
// does INT_MAX, where counting stops.
extern int screenshot_counter;

// Writes the screenshot of this frame when SCREEN SHOT was freshly pressed
// (never on the title menu's config page).
void take_screenshot_if_requested();
