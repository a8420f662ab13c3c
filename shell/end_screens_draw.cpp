// The end screens' drawing: the picture of the state, the scores and, in a
// normal run, the SAVE REPLAY? choice.
#include "common/game_state.h"
#include "kit/kit.h"
#include "shell/font_text.h"
#include "shell/resources.h"
#include "shell/results.h"

namespace {

constexpr int SCORE_DIM = 128;

int shown_high_score() {
    if (difficulty < 0 || difficulty >= DIFFICULTY_COUNT) return score;
    return score > high_score[difficulty] ? score : high_score[difficulty];
}

}  // namespace

void draw_end_screen() {
    switch (game_state) {
        case STATE_GAME_END:
            draw_font_text(259, 210, "GAME END");
            break;
        case STATE_GAME_OVER:
            kit_draw_graphic(0, 110, screen_picture, 0);
            kit_draw_graphic(0, 110, scene_images[2], 0);   // the pilot of the last weapon
            kit_draw_graphic(91, 326, scene_images[3], 0);  // its caption
            break;
        case STATE_GAME_CLEAR:
            kit_draw_graphic(0, 110, screen_picture, 0);
            break;
        default:
            return;
    }
    kit_set_draw_brightness(SCORE_DIM, SCORE_DIM, SCORE_DIM);
    // The numbers are right-aligned in their cells, so they follow the labels.
    draw_font_text(240, 5, "HI-SCORE+");
    draw_font_number(240, 5, shown_high_score(), 17, 14);
    draw_font_text(5, 5, "SCORE+");
    draw_font_number(5, 5, score, 14, 14);
    if (state_frame > END_SCREEN_WAIT) {
        draw_font_text(360, 423, "SAVE REPLAY?");
        draw_font_text(576, 423, "YES");
        draw_font_text(576, 443, "NO");
        draw_font_text(548, 423 + 20 * yes_no_cursor, ">");
    }
    kit_set_draw_brightness(255, 255, 255);
}
