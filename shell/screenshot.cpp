#include "shell/screenshot.h"

#include <climits>
#include <cstdio>

#include "common/game_state.h"
#include "kit/kit.h"
#include "shell/input.h"

int screenshot_counter;

namespace {

// Names tried for one screenshot at most: every four-digit number.
constexpr int SCREENSHOT_NAME_TRIES = 10000;

}  // namespace

void take_screenshot_if_requested() {
    if (menu_page == MENU_PAGE_CONFIG) return;
    if (!button_pressed(BUTTON_SCREEN_SHOT)) return;
    // The counter file is written only at shutdown, so after a crash the
    // numbers from the saved one on may be taken already: a taken name is
    // passed over, never replaced. Without the ScreenShots folder nothing is
    // written; the count still moves on by one.
    for (int tries = 0; tries < SCREENSHOT_NAME_TRIES; ++tries) {
        if (screenshot_counter < 0 || screenshot_counter == INT_MAX) return;
        char name[40];
        std::snprintf(name, sizeof name, "ScreenShots/SS%04d.bmp", screenshot_counter);
        ++screenshot_counter;
        if (kit_save_screen_area(0, 0, KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, name, KIT_SAVE_BMP, 80, 1, -1) !=
            KIT_SAVE_NAME_TAKEN)
            return;
    }
}
