// The dialogue scene: background, the portraits with their faces (fading
// out when their character leaves; in the final dialogue slot 3 flies off
// with a jet), the frame, and while a page is up the balloon with its tail
// and the page's three outlined lines.
#include <algorithm>

#include "common/game_state.h"
#include "kit/kit.h"
#include "shell/cutscene_script.h"
#include "shell/cutscene_script_internal.h"
#include "shell/resources.h"
#include "shell/se_service.h"

namespace {

constexpr int PORTRAIT_Y = 53;
constexpr int NORMAL_SLOT_X[3] = {-20, 168, 366};
constexpr int FINAL_SLOT_X[4] = {-80, 50, 190, 392};
constexpr int NORMAL_ORDER[3] = {1, 2, 0};
constexpr int FINAL_ORDER[4] = {2, 1, 0, 3};
constexpr int DEPARTING_SLOT = 3;    // final dialogue
constexpr int MIRRORED_SLOT = 2;     // final dialogue

constexpr short OPAQUE = 255;
constexpr int FADE_PER_FRAME = 25;
constexpr short DEPARTURE = 1000;    // opacity values from here on are the departure's progress
constexpr int DEPARTED = 600;        // rise at which the slot has left the screen
constexpr int JET_Y = 598;
constexpr int JET_CELLS = 4;
constexpr int SE_JET = 44;
constexpr int SE_COOLDOWN = 4;

constexpr int FACES_PER_SHEET = 8;
constexpr int SECOND_SHEET = 48;     // "ce00", slot 3's faces when its sheet digit is 0
constexpr int SCENE_IMAGE_COUNT = sizeof(scene_images) / sizeof(scene_images[0]);
static_assert(SECOND_SHEET + FACES_PER_SHEET <= SCENE_IMAGE_COUNT);
static_assert(FACES_PER_SHEET * DIALOGUE_CHARACTERS <= SECOND_SHEET);


// Face cell e - 1 of the sheet starting at `sheet`; -1 when e names no cell.
int face_index(int sheet, int e) {
    if (e < 1 || e > FACES_PER_SHEET) return -1;
    return sheet + e - 1;
}

// Departure speed: 1 pixel a frame, 2 from 1020, ... 5 from 1050.
int departure_step(int alpha) {
    if (alpha >= 1050) return 5;
    if (alpha >= 1040) return 4;
    if (alpha >= 1030) return 3;
    if (alpha >= 1020) return 2;
    return 1;
}

void update_opacity(short& alpha, int slot, bool leaving) {
    if (leaving) {
        if (slot == DEPARTING_SLOT) {
            if (alpha < DEPARTURE) alpha = DEPARTURE;
        } else {
            alpha = static_cast<short>(std::max(alpha - FADE_PER_FRAME, 0));
        }
    } else if (alpha < OPAQUE) {
        alpha = static_cast<short>(std::min(alpha + FADE_PER_FRAME, static_cast<int>(OPAQUE)));
    }
}

void draw_slot(int slot, int x, bool final_dialogue) {
    const int c = dialogue_portraits[slot];
    // A character the cast does not have shows nothing.
    if (c < 0 || c >= DIALOGUE_CHARACTERS) return;
    const DialogueCharacter& who = dialogue_cast[c];
    const int e = dialogue_faces[slot];
    const bool leaving = e == who.leave_digit;
    short& alpha = dialogue_alpha[slot];
    update_opacity(alpha, slot, leaving);
    if (alpha < OPAQUE) kit_set_blend_mode(KIT_BLEND_ALPHA, alpha);
    else kit_set_blend_mode(KIT_BLEND_NONE, 0);

    const KitHandle portrait = portrait_images[c];
    if (final_dialogue && slot == MIRRORED_SLOT) {
        kit_draw_graphic_mirrored(x, PORTRAIT_Y, portrait, 1);
        const int face = leaving ? -1 : face_index(FACES_PER_SHEET * c, e);
        if (face >= 0) kit_draw_graphic_mirrored(x + who.face_dx + 4, PORTRAIT_Y + who.face_dy, scene_images[face], 1);
    } else {
        int dy = 0;
        if (alpha >= DEPARTURE) {
            dy = DEPARTURE - alpha;
            if (alpha == DEPARTURE) request_se(SE_JET, SE_COOLDOWN);
        }
        if (dy > -DEPARTED) {
            if (slot == DEPARTING_SLOT)
                kit_draw_graphic(x, JET_Y + dy, text_strips[(state_frame / 3) % JET_CELLS], 1);
            kit_draw_graphic(x, PORTRAIT_Y + dy, portrait, 1);
            const int sheet = slot == DEPARTING_SLOT && dialogue_faces[4] == 0 ? SECOND_SHEET : FACES_PER_SHEET * c;
            const int face = leaving ? -1 : face_index(sheet, e);
            if (face >= 0) kit_draw_graphic(x + who.face_dx, PORTRAIT_Y + who.face_dy + dy, scene_images[face], 1);
        }
    }
    // The departure speeds up as the slot rises; it stops counting once the
    // slot is off the screen, so a long last page cannot overflow it.
    if (alpha >= DEPARTURE && alpha < DEPARTURE + DEPARTED) alpha = static_cast<short>(alpha + departure_step(alpha));
}

void draw_balloon(bool final_dialogue) {
    kit_draw_graphic(75, 8, bubble_tail_image, 1);
    int cell = -1, x = 0;
    switch (dialogue_speaker) {
        case 100: cell = 0; x = final_dialogue ? 230 : 170; break;
        case 10: cell = 1; x = final_dialogue ? 330 : 300; break;
        case 1: cell = 2; x = final_dialogue ? 445 : 430; break;
        case 1000: cell = 0; x = 111; break;
        default: break;  // no tail
    }
    if (cell >= 0) kit_draw_graphic(x, 105, bubble_sprites[cell], 1);

    kit_set_font_size(16);
    kit_set_font_thickness(3);
    const unsigned outline = kit_make_color(213, 191, 172);
    const unsigned ink = kit_make_color(106, 57, 5);
    for (int k = 0; k < DIALOGUE_LINE_COUNT; ++k) {
        const int y = 36 + 31 * k;
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy)
                if (ox != 0 || oy != 0) kit_draw_text(148 + ox, y + oy, dialogue_lines[k], outline, 0);
        kit_draw_text(148, y, dialogue_lines[k], ink, 0);
    }
}

}  // namespace

void draw_dialogue_scene() {
    if (game_state != STATE_DIALOGUE) return;
    kit_draw_graphic(0, 0, dialogue_bg_image, 1);
    const bool final_dialogue = is_final_dialogue();
    if (final_dialogue) {
        for (int slot : FINAL_ORDER) draw_slot(slot, FINAL_SLOT_X[slot], true);
    } else {
        for (int slot : NORMAL_ORDER) draw_slot(slot, NORMAL_SLOT_X[slot], false);
    }
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
    kit_draw_graphic(0, 0, screen_picture, 1);
    if (state_frame % DIALOGUE_PAGE_FRAMES >= DIALOGUE_PAGE_READ_FRAME) draw_balloon(final_dialogue);
}
