// The play frame. The order of the steps fixes what each sees of the others
// and the sequence of game_rand draws that a replay reproduces.
#include "play/play_frame.h"

#include <cstdint>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "kit/kit.h"
#include "play/collisions.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/items.h"
#include "play/play_screen.h"
#include "play/player.h"
#include "play/player_fire.h"
#include "play/player_shots.h"
#include "play/stage_events.h"
#include "play/world_update.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/se_service.h"

// Counts up by one every frame once the machine's life is spent or the boss is defeated;
// play_frame only reads and increments it.
int stage_end_counter;
int shake_active;
int shake_elapsed;
int shake_duration;
int shake_amplitude;
int shake_dx;
int shake_dy;

namespace {

constexpr int SHAKE_PEAK = 8;
constexpr int DEATH_SHAKE_FRAMES = 24;
constexpr int SE_CHAR_DEATH = 7;
constexpr int HIT_FLASH_PERIOD = 6;

// An unassigned or out-of-range button bit reads as released, so the shift never uses an invalid
// count.
bool pad_bit_set(int mask, int bit) { return pad_bit_valid(bit) && ((mask >> bit) & 1) != 0; }

// Zeroing frame_skip as well means the next fast-forward starts a fresh count of eight frames in
// draw_game_screen.
void stop_fast_forward() {
    fast_forward = 0;
    frame_skip = 0;
}

}  // namespace

void read_playback_keys() {
    // Runs only during a demo playback or a replay.
    if (demo_playback != 1 && run_mode != RUN_REPLAY) return;
    // The raw devices: the replay drives key_hold and the buttons meanwhile.
    unsigned char keys[256] = {};
    kit_read_all_keys(keys);
    const int pad = kit_read_joypad(1);
    const bool jump = pad_bit_set(pad, button_assign[5]) || keys[key_code(key_assign[5])] != 0;
    const bool shot = pad_bit_set(pad, button_assign[4]) || keys[key_code(key_assign[4])] != 0;
    // JUMP ends either kind of playback. SHOT ends a demo, but in a replay it only fast-forwards.
    // Fast-forward is cleared on any frame with neither button down, so it lasts only while SHOT
    // is held.
    if (jump) {
        quit_playback = 1;
        stop_fast_forward();
    } else if (shot) {
        if (demo_playback == 1) {
            quit_playback = 1;
            stop_fast_forward();
        } else {
            fast_forward = 1;
        }
    } else {
        stop_fast_forward();
    }
}

void update_screen_shake() {
    if (shake_active != 1) {
        // After the shake ends, the amplitude falls by one each frame; draw_middle_layer keeps its
        // edge strips switched on while it stays above zero.
        if (shake_amplitude > 0) --shake_amplitude;
        return;
    }
    // Grows by 2 a frame until it reaches at least SHAKE_PEAK; from zero that is 2, 4, 6, 8.
    if (shake_amplitude < SHAKE_PEAK) shake_amplitude += 2;
    const double a = shake_amplitude;
    // kit_random is used rather than game_rand, so the shake takes nothing from the game_rand
    // sequence that a replay reproduces.
    const int r1 = kit_random(10000);
    const int r2 = kit_random(10000);
    // Maps 0..9999 onto [-a, a), truncated toward zero. For example, a = 8 and r1 = 2500 give 2500
    // * 16 / 10000 - 8 = -4.
    shake_dx = static_cast<int>(r1 * 2.0 * a / 10000.0 - a);
    shake_dy = static_cast<int>(r2 * 2.0 * a / 10000.0 - a);
    // With shake_duration 24, shake_elapsed reaches 25 on the 25th frame, which clears the
    // offsets.
    if (++shake_elapsed > shake_duration) {
        shake_active = 0;
        shake_dx = 0;
        shake_dy = 0;
    }
}

void destruction_bursts() {
    const double px = player_x;
    const double py = player_y;
    for (int i = 0; i < 12; ++i) {
        // The ring radius is 33 to 40. The function draws 54 game_rand values in a fixed order (3
        // per ring burst, 3 per flying piece), so the replay sequence depends on these loops being
        // kept as they are.
        const int r = 40 - game_rand() % 8;
        const int a = game_rand() % 1024;
        const int rot = game_rand() % 1024;
        spawn_effect(2, static_cast<short>(rot), px + cos_table[a] * r, py + sin_table[a] * r,
                     static_cast<short>(a), 0.8);
    }
    spawn_effect(1, 0, px, py, 0, 0.0);
    for (int i = 0; i < 6; ++i) {
        // Angles are in 1024 steps per turn, the same units that cos_table and sin_table are
        // indexed with; the pieces take angles 640 through 896.
        const int a = 640 + game_rand() % 257;
        const int rot = game_rand() % 1024;
        const int kind = 6 + game_rand() % 2;
        spawn_effect(static_cast<short>(kind), static_cast<short>(rot), px, py, static_cast<short>(a), 3.0);
    }
    shake_active = 1;
    shake_elapsed = 0;
    shake_duration = DEATH_SHAKE_FRAMES;
    request_se(SE_CHAR_DEATH, 4);
}

void switch_requested_music() {
    // The unsigned cast turns a negative request into a large value that the same upper bound
    // check tests.
    const uint16_t r = static_cast<uint16_t>(bgm_request);
    if (r >= BGM_SLOTS || r == bgm_current) return;
    start_bgm_slot(r);
}

namespace {

void simulate() {
    // Taken before any step, so the bursts below fire only on the frame in which the life crosses
    // from positive to zero or below.
    const short life_before = total_weapon_life();
    const bool warp = current_stage == 4 && warp_active == 1;
    const double dx = static_cast<double>(warp_to_x) - warp_from_x;
    const double dy = static_cast<double>(warp_to_y) - warp_from_y;
    // The camera moves by the warp delta. The same delta goes to the shots, the enemy bullets and
    // the effects; update_player and update_world get none.
    if (warp) {
        camera_x -= dx;
        camera_y -= dy;
    }
    update_player();
    update_player_shots(warp, dx, dy);
    update_player_fire();
    update_world();
    update_item_objects();
    update_enemy_bullets(warp, dx, dy);
    update_effects(warp, dx, dy);
    update_screen_shake();
    update_collisions();
    if (life_before > 0 && total_weapon_life() <= 0) destruction_bursts();
    // While hit and alive, a flash is spawned every sixth stage frame; only those frames draw the
    // extra game_rand value.
    if (player_hit > 0 && total_weapon_life() > 0 && stage_frame % HIT_FLASH_PERIOD == 0)
        spawn_effect(3, static_cast<short>(game_rand() % 1024), player_x, player_y, 0, 0.0);
    update_stage_events();
}

}  // namespace

void play_frame() {
    read_playback_keys();
    // Before PLAY_START_FRAME the screen is drawn but nothing moves. draw_game_screen sees this
    // frame's stage_frame because the increment comes after it.
    if (stage_frame >= PLAY_START_FRAME) simulate();
    draw_game_screen();
    switch_requested_music();
    ++stage_frame;
    ++state_frame;
    // Unlike the simulation, the time limit counts down from stage frame 0.
    if (time_left > 0 && boss_defeated == 0) --time_left;
    if (total_weapon_life() <= 0 || boss_defeated == 1) {
        // The hand-over happens on the 161st end frame. The outcome is decided by the life at that
        // moment, so a spent machine goes to game over even if the boss also fell.
        if (++stage_end_counter > STAGE_END_DELAY) {
            state_frame = 0;
            game_state = total_weapon_life() > 0 ? STATE_STAGE_CLEAR : STATE_GAME_OVER;
        }
    }
}
