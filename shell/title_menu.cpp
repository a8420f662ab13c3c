// The title menu's page machine, the shared cursor rule and the flash.
#include "shell/title_menu.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "common/game_state.h"
#include "kit/kit.h"
#include "shell/input.h"
#include "shell/font_text.h"
#include "shell/key_names.h"
#include "shell/menu_pages.h"
#include "shell/resources.h"
#include "shell/se_service.h"

namespace {

struct MenuPage {
    void (*update)(const MenuInput& in);
    void (*draw)();
};

// The replay list takes no frame input of its own.
void update_replay_list(const MenuInput&) { update_replay_list_page(); }

constexpr MenuPage kMenuPages[] = {
    {update_main_page, draw_main_page},                  // MENU_PAGE_MAIN
    {update_difficulty_page, draw_difficulty_page},      // MENU_PAGE_DIFFICULTY
    {update_replay_list, draw_replay_list_page},         // MENU_PAGE_REPLAY_LIST
    {update_practice_page, draw_practice_page},          // MENU_PAGE_PRACTICE
    {update_config_page, draw_config_page},              // MENU_PAGE_CONFIG
    {update_weapon_first_page, draw_weapon_pages},       // MENU_PAGE_WEAPON_FIRST
    {update_weapon_second_page, draw_weapon_pages},      // MENU_PAGE_WEAPON_SECOND
    {update_weapon_confirm_page, draw_weapon_pages},     // MENU_PAGE_WEAPON_CONFIRM
    {update_pad_config_page, draw_pad_config_page},      // MENU_PAGE_PAD_CONFIG
    {update_key_config_page, draw_key_config_page},      // MENU_PAGE_KEY_CONFIG
};
static_assert(std::size(kMenuPages) == MENU_PAGE_COUNT);

const MenuPage* current_page() {
    if (menu_page < 0 || menu_page >= MENU_PAGE_COUNT) return nullptr;
    return &kMenuPages[menu_page];
}

constexpr int FLASH_FADE = 4;

// The white flash over the page while flash_level is above 0, fading by 4 a
// frame: from 255 it lasts 64 frames.
void draw_title_flash() {
    if (flash_level <= 0) return;
    kit_set_blend_mode(KIT_BLEND_ADD, flash_level);
    kit_draw_box(0, 0, KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, kit_make_color(196, 196, 196), 1);
    flash_level = static_cast<short>(std::max(flash_level - FLASH_FADE, 0));
    kit_set_blend_mode(KIT_BLEND_NONE, 100);
}

}  // namespace

void menu_sound(int se) { request_se(se, 4); }

void move_list_cursor(short& cursor, int rows) {
    if (button_pressed(BUTTON_UP)) {
        menu_sound(SE_MENU_CURSOR);
        if (--cursor < 0) cursor = static_cast<short>(rows - 1);
    } else if (button_pressed(BUTTON_DOWN)) {
        menu_sound(SE_MENU_CURSOR);
        if (++cursor > rows - 1) cursor = 0;
    } else if (cursor > rows - 1) {
        // Pulls the difficulty cursor back when fewer rows are offered.
        cursor = 0;
    }
}

void draw_title_picture(int brightness) {
    kit_set_draw_brightness(brightness, brightness, brightness);
    kit_draw_graphic(0, 0, screen_picture, 0);
    kit_set_draw_brightness(255, 255, 255);
}

void draw_list_cursor(int x, int y, int row, int row_step) {
    draw_font_text(x, y + row_step * row, ">");
}

void update_title_menu() {
    MenuInput in;
    in.pad = static_cast<uint32_t>(kit_read_joypad(1));
    in.key = scan_pressed_key();
    const short page_at_start = menu_page;
    if (const MenuPage* page = current_page()) page->update(in);
    // The idle demo counts from the last return to the main page.
    if (menu_page != page_at_start && menu_page == MENU_PAGE_MAIN) state_frame = 0;
}

void draw_title_menu() {
    if (game_state != STATE_TITLE_MENU) return;
    if (const MenuPage* page = current_page()) page->draw();
    draw_title_flash();
}
