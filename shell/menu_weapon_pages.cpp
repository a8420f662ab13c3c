// The two weapon picks and the pause that confirms them, with their drawing.
// Positions 0 to 4 are the weapon numbers; position 0 is the base weapon,
// always in the run, so it cannot be picked.
#include "common/game_state.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "shell/input.h"
#include "shell/menu_pages.h"
#include "shell/resources.h"
#include "shell/title_menu.h"

namespace {

bool weapon_position(int c) { return c >= 0 && c < WEAPON_COUNT; }

// LEFT and RIGHT move the cursor of the page current after the decision.
void move_weapon_cursor() {
    if (menu_page != MENU_PAGE_WEAPON_FIRST && menu_page != MENU_PAGE_WEAPON_SECOND) return;
    short& c = menu_cursor[menu_page];
    if (button_pressed(BUTTON_LEFT)) {
        menu_sound(SE_MENU_CURSOR);
        if (--c < 0) c = WEAPON_COUNT - 1;
    } else if (button_pressed(BUTTON_RIGHT)) {
        menu_sound(SE_MENU_CURSOR);
        if (++c > WEAPON_COUNT - 1) c = 0;
    }
}

void enable_weapon(int w) {
    if (weapon_position(w)) weapon_enabled[w] = 1;
}

// Cells of the weapon-select sheets.
constexpr int ICON_X = 15;
constexpr int ICON_Y = 54;
constexpr int ICON_STEP = 123;
constexpr int HIGHLIGHT_ICON_FIRST = 7;  // icon_images[7..11]
constexpr int CAPTION_FIRST = 2;         // icon_images[2..6]
constexpr int CURSOR_FRAME = 5;          // board_images[5]

void draw_plain_icon(int w) {
    if (weapon_position(w)) kit_draw_graphic(ICON_X + ICON_STEP * w, ICON_Y, board_images[w], 1);
}

// Whether the cursor's weapon may be picked on the current page.
bool pickable_here(int c) {
    if (menu_page == MENU_PAGE_WEAPON_FIRST) return c != weapon_pick[0];
    if (menu_page == MENU_PAGE_WEAPON_SECOND) return c != weapon_pick[1];
    return false;
}

}  // namespace

void update_weapon_first_page(const MenuInput&) {
    const short c = menu_cursor[MENU_PAGE_WEAPON_FIRST];
    // A fresh SHOT decides the frame, even on a weapon that cannot be picked
    // (it then does nothing); JUMP counts only without it, as on the other
    // pages. With SHOT and JUMP on one pad bit the page thus stays.
    if (button_pressed(BUTTON_SHOT)) {
        if (weapon_position(c) && c != weapon_pick[0]) {
            menu_sound(SE_MENU_OK);
            weapon_pick[1] = c;
            menu_page = MENU_PAGE_WEAPON_SECOND;
            menu_cursor[MENU_PAGE_WEAPON_SECOND] = c;
        }
    } else if (button_pressed(BUTTON_JUMP)) {
        menu_sound(SE_MENU_CANCEL);
        menu_page = MENU_PAGE_MAIN;
    }
    move_weapon_cursor();
}

void update_weapon_second_page(const MenuInput&) {
    const short c = menu_cursor[MENU_PAGE_WEAPON_SECOND];
    // SHOT first, JUMP only without a fresh SHOT, as on the first pick's page.
    if (button_pressed(BUTTON_SHOT)) {
        if (weapon_position(c) && c != weapon_pick[0] && c != weapon_pick[1]) {
            menu_sound(SE_MENU_OK);
            weapon_pick[2] = c;
            for (int w = 1; w < WEAPON_COUNT; ++w) weapon_enabled[w] = 0;
            enable_weapon(weapon_pick[1]);
            enable_weapon(weapon_pick[2]);
            state_frame = 0;
            menu_page = MENU_PAGE_WEAPON_CONFIRM;
        }
    } else if (button_pressed(BUTTON_JUMP)) {
        menu_sound(SE_MENU_CANCEL);
        menu_page = MENU_PAGE_WEAPON_FIRST;
    }
    move_weapon_cursor();
}

// Input is ignored; the run starts in the 17th frame after the second pick.
// The page stays current until the title is shown again.
void update_weapon_confirm_page(const MenuInput&) {
    if (state_frame > WEAPON_CONFIRM_FRAMES) {
        start_run();
        state_frame = 0;
    }
}

void draw_weapon_pages() {
    kit_draw_graphic(0, 0, icon_images[0], 1);
    draw_plain_icon(0);
    if (menu_page >= MENU_PAGE_WEAPON_SECOND) draw_plain_icon(weapon_pick[1]);
    if (menu_page == MENU_PAGE_WEAPON_CONFIRM) draw_plain_icon(weapon_pick[2]);

    const short c = menu_page == MENU_PAGE_WEAPON_FIRST ? menu_cursor[MENU_PAGE_WEAPON_FIRST]
                                                        : menu_cursor[MENU_PAGE_WEAPON_SECOND];
    if (!weapon_position(c)) return;
    if (c > 0 && pickable_here(c))
        kit_draw_graphic(ICON_X + ICON_STEP * c, ICON_Y, icon_images[HIGHLIGHT_ICON_FIRST + c], 1);
    kit_draw_graphic(ICON_X - 2 + ICON_STEP * c, ICON_Y - 2, board_images[CURSOR_FRAME], 1);
    kit_draw_graphic(166, 355, icon_images[CAPTION_FIRST + c], 1);
    kit_draw_graphic(0, 326, portrait_images[c], 1);
}
