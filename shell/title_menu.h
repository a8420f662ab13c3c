// The title menu: a machine of ten pages in menu_page, run once per frame by
// the title-menu state, and the start of a run from the menu's choices.
#pragma once

// Reads the pad and the keyboard scan once, runs the current page's handler,
// then restarts the idle count when the frame returned to the main page.
void update_title_menu();
// Draws the current page and the white flash over it; nothing unless the
// game is in the title-menu state.
void draw_title_menu();
// Turns the menu's choices into a run and hands over to STATE_STAGE_START:
// the list of replay files goes, the title pictures give way to the run's
// sheets, and the weapons, first stage and dialogue pair are set.
void start_run();
