// The machine's frame: buttons, walking, crouching, sliding, jumping,
// turning, the weapon arm, the weapon change and the move over the terrain.
#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/effect_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/player.h"
#include "play/terrain.h"
#include "shell/input.h"
#include "shell/se_service.h"

namespace {

constexpr int NAME_POPUP_FRAME = 161;
constexpr short POPUP_WEAPON_NAME = 20;  // + weapon
constexpr short POPUP_WEAPON_LOST = 15;  // + weapon
constexpr short EFFECT_DUST = 8;
constexpr short EFFECT_EXHAUST = 12;
constexpr int SE_COOLDOWN = 4;

// Single-precision constants of the machine, used widened.
constexpr double WALK_SPEED = PLAYER_WALK_SPEED;
constexpr double CROUCH_SPEED = double(1.6f);
constexpr double GRAVITY = PLAYER_GRAVITY;
constexpr double JUMP_SPEED = PLAYER_JUMP_SPEED;
constexpr int JUMP_RISE_FRAMES = PLAYER_JUMP_RISE_FRAMES;
constexpr double KNOCKBACK_DECAY = 0.2;
constexpr short SLIDE_START = 16;
constexpr short CROUCH_STEP = 3;
constexpr short CROUCH_MAX = 11;
constexpr double BODY_ABOVE = PLAYER_BODY_ABOVE;
constexpr double BODY_BELOW = PLAYER_BODY_BELOW;
constexpr double FALL_OUT_Y = 449.0;  // view height 420 + the feet

// player_turn_frame runs 0..4. Only 0 counts as facing left and only 4 as facing right; 1 to 3 are
// mid-turn, where both tests are false.
bool facing_left() { return player_turn_frame == 0; }
bool facing_right() { return player_turn_frame == 4; }

void spawn_dust() { spawn_effect(EFFECT_DUST, player_tilt_target, player_x, player_y + BODY_BELOW, 0, 0.0); }

short weapon_life_of(int w) { return (w >= 0 && w < WEAPON_COUNT) ? weapon_life[w] : 0; }

// Step 15: a fresh WEAPON CHANGE, or a spent current weapon, moves to the
// next enabled weapon with life left.
void change_weapon() {
    // The search starts at the weapon after the current one and wraps; the fifth step lands on the
    // current weapon itself. So if only the current weapon has life, a press keeps it and plays no
    // sound. For example, with weapon 2 current, 3 disabled and 4 alive, the result is 4.
    const short old = current_weapon;
    const bool old_spent = weapon_life_of(old) <= 0;
    if (!button_pressed(BUTTON_WEAPON_CHANGE) && !old_spent) return;
    // A current weapon outside 0..4 steps from 0; with no weapon to go to
    // (five steps found none) the current one stays.
    int w = (old >= 0 && old < WEAPON_COUNT) ? old : WEAPON_COUNT - 1;
    short next = old;
    for (int i = 0; i < WEAPON_COUNT; ++i) {
        w = (w + 1) % WEAPON_COUNT;
        if (weapon_enabled[w] && weapon_life[w] > 0) {
            next = short(w);
            break;
        }
    }
    if (next != old) request_se(SE_WEAPON_CHANGE, SE_COOLDOWN);
    // Only a real weapon has a name to show as lost.
    if (old_spent && old >= 0 && old < WEAPON_COUNT) spawn_popup(short(POPUP_WEAPON_LOST + old), player_x, player_y);
    current_weapon = next;
    last_selected_weapon = next;
}

void update_jump_button(bool left, bool right) {
    // With an invalid jump assignment the whole step is skipped, so jump_held is not cleared on
    // release either.
    if (!pad_bit_valid(button_assign[BUTTON_JUMP])) return;
    const int count = button_count(BUTTON_JUMP);
    // A count of 1 is the first frame of a press. A standing jump also cancels any slide. On the
    // ground while crouched and not sliding, the press starts a slide instead, toward the held
    // direction or else the facing; mid-turn with no direction the slide stays 0, but the dust
    // still appears.
    if (count == 0) {
        jump_held = 0;
    } else if (count == 1) {
        if (player_crouch == 0 && player_airborne == 0) {
            request_se(SE_JUMP, SE_COOLDOWN);
            jump_held = 1;
            player_airborne = 1;
            player_vy = JUMP_SPEED;
            player_jump_frames = 0;
            player_slide = 0;
        } else if (player_crouch > 0 && player_airborne == 0 && player_slide == 0) {
            if (left) {
                player_slide = -SLIDE_START;
            } else if (right) {
                player_slide = SLIDE_START;
            } else if (facing_left()) {
                player_slide = -SLIDE_START;
            } else if (facing_right()) {
                player_slide = SLIDE_START;
            }
            spawn_dust();
        }
    }
}

// Steps 21 and 22: the arm's target and the crouch.
void update_aim_and_crouch(bool up, bool down, bool left, bool right) {
    // Aim targets are in 1024 steps per turn: up is 640 facing left and 896 facing right; down
    // while airborne is 384 and 128; level is 512 and 0. The aim turns up to 64 a frame. Holding
    // up or down against the facing, or while mid-turn, leaves the aim where it is.
    const bool turning = !facing_left() && !facing_right();
    if (player_crouch == 0) {
        int target = -1;
        const bool against = (facing_left() && right) || (facing_right() && left);
        if (up) {
            if (!turning && !against) target = facing_left() ? 640 : 896;
        } else if (down) {
            if (player_airborne != 0) {
                if (!turning && !against) target = facing_left() ? 384 : 128;
            } else {
                // Pressing down on the ground starts the crouch at 3. The block below grows it to
                // 6 in the same frame, then to 9 and to 11; releasing down shrinks it by 3 a frame
                // to 0.
                player_crouch = CROUCH_STEP;
            }
        } else if (!turning) {
            target = facing_left() ? 512 : 0;
        }
        if (target >= 0) player_aim = turn_angle_toward(player_aim, target, 64);
    }
    if (player_crouch > 0) {
        if (facing_left()) player_aim = 512;
        if (facing_right()) player_aim = 0;
        player_crouch = down ? short(std::min<int>(player_crouch + CROUCH_STEP, CROUCH_MAX))
                             : short(std::max<int>(player_crouch - CROUCH_STEP, 0));
    }
}

// Step 27: both legs step by the walk speed, backward when walking backward.
void advance_legs(bool moved_left) {
    const double s = moved_left ? -player_ground_vx : player_ground_vx;
    // For example, s = 1.5 gives a step of 1 + 6 = 7 added to each leg phase, or subtracted when s
    // is negative.
    const int step = 1 + int(std::floor(4.0 * std::fabs(s)));
    if (s == 0.0) return;
    for (short& phase : player_leg_phase) phase = short(reduce_angle(phase + (s > 0 ? step : -step)));
}

}  // namespace

short total_weapon_life() {
    // Summed in int and then narrowed to short.
    int sum = 0;
    for (short life : weapon_life) sum += life;
    return short(sum);
}

int angle_difference(int from, int to) { return shortest_angle_turn(from, to); }

short turn_angle_toward(int from, int to, int step) {
    // The shortest turn is clamped to plus or minus step; the result is from + d and is not
    // reduced into 0..1023.
    const int d = std::clamp(angle_difference(from, to), -step, step);
    return short(from + d);
}

void update_player() {
    // The camera follows even after the machine is spent; everything else stops.
    update_player_camera();
    if (total_weapon_life() <= 0) return;

    // Stage frame 161 is the second simulated frame, so the weapon name pops up once, early in the
    // stage.
    if (stage_frame == NAME_POPUP_FRAME) spawn_popup(short(POPUP_WEAPON_NAME + current_weapon), player_x, player_y);
    player_tilt = turn_angle_toward(player_tilt, player_tilt_target, 8);

    // player_hit_frames grows every frame below, so a hit ends after more than 60 frames.
    if (player_hit == 1 && player_hit_frames > 60) {
        player_hit = 0;
        player_hit_frames = 0;
    }
    // Counts up from any positive value and clears after passing 50; a value of 1 clears on the
    // 50th frame.
    if (player_invulnerable > 0 && ++player_invulnerable > 50) player_invulnerable = 0;

    const int airborne_at_start = player_airborne;
    const int turn_before = player_turn_frame;
    const bool left_held = button_count(BUTTON_LEFT) > 0;
    const bool right_held = button_count(BUTTON_RIGHT) > 0;
    bool left = left_held;
    bool right = right_held;
    const bool up = button_count(BUTTON_UP) > 0;
    const bool down = button_count(BUTTON_DOWN) > 0;

    // player_last_dir keeps the last direction after release, so the lean below keeps moving
    // toward it. For example, lean -4 gives turn frame 0, -3 and -2 give 1, -1 to 1 give 2, 2 and
    // 3 give 3, and 4 gives 4.
    if (left || right) {
        const int dir = left ? -1 : 1;
        if (player_last_dir != dir && player_airborne == 0) spawn_dust();
        player_last_dir = dir;
        player_walk_frames += 1;
    } else {
        player_walk_frames = 0;
    }
    player_lean = std::clamp(player_lean + player_last_dir, -4, 4);
    player_hit_frames += 1;
    player_turn_frame = player_lean / 2 + 2;

    // The knockback carries the machine: no walking while it lasts.
    if (knockback_speed > 0) left = right = false;

    // Horizontal speed is rebuilt from the buttons every frame; there is no carried momentum apart
    // from the knockback.
    player_vx = 0.0;
    change_weapon();

    player_walk_speed = player_crouch > 0 ? CROUCH_SPEED : WALK_SPEED;
    // Integer division makes the slide bonus step down. A slide of 15 or 16 adds 5.1, a slide of
    // 12 to 14 adds 4.1, and so on down to 0.1 for 1 or 2. A slide started below in
    // update_jump_button takes effect next frame. The boosted speed is also passed to
    // move_body_on_map.
    if (player_slide != 0) {
        player_walk_speed += std::abs(player_slide) / 3 + 0.1;
        player_vx = player_slide < 0 ? -player_walk_speed : player_walk_speed;
    } else if (left) {
        player_vx = -player_walk_speed;
    } else if (right) {
        player_vx = player_walk_speed;
    }

    update_jump_button(left, right);
    if (player_slide > 0) player_slide -= 1;
    else if (player_slide < 0) player_slide += 1;

    const bool jump_down = button_count(BUTTON_JUMP) > 0;
    // The rise holds player_vy at exactly JUMP_SPEED. Once gravity has been added a single time
    // the equality fails, so a released jump cannot resume rising.
    const bool rising = player_airborne != 0 && player_jump_frames < JUMP_RISE_FRAMES && jump_held == 1 &&
                        jump_down && player_vy == JUMP_SPEED;
    if (!rising) player_vy += GRAVITY;

    // The arm keeps pointing the same way on the screen once a turn ends. The
    // aim keeps its sign; only the test of where it points reduces it.
    if (player_turn_frame != turn_before) {
        const int aim = reduce_angle(player_aim);
        // The reflection is 512 - aim: aim 0 becomes 512, and 896 (up-right) becomes -384, which
        // is 640 (up-left).
        if (player_turn_frame == 0 && (aim < 256 || aim > 768))
            player_aim = short((512 - player_aim) % 1024);
        else if (player_turn_frame == 4 && aim >= 257 && aim <= 767)
            player_aim = short((512 - player_aim) % 1024);
    }
    // The knockback's zeroed LEFT and RIGHT hold here too.
    update_aim_and_crouch(up, down, left, right);

    // Pressing against a slide's direction cancels it; otherwise a slide keeps the crouch growing.
    if ((player_slide < 0 && right) || (player_slide > 0 && left)) {
        player_slide = 0;
    } else if (player_slide != 0) {
        player_crouch = short(std::min<int>(player_crouch + CROUCH_STEP, CROUCH_MAX));
    }
    player_hit_dy[0] = player_crouch;
    if (player_airborne != 0) player_jump_frames += 1;

    double kx = 0.0, ky = 0.0;
    if (knockback_speed > 0) {
        // The knockback slows by 0.2 a frame along knockback_angle. On the frame its speed reaches
        // zero or below, it gives no push.
        knockback_speed -= KNOCKBACK_DECAY;
        if (knockback_speed > 0) {
            const int a = reduce_angle(knockback_angle);
            kx = cos_table[a] * knockback_speed;
            ky = sin_table[a] * knockback_speed;
        }
    }

    const double old_x = player_x, old_y = player_y;
    double nx = player_x + player_vx + kx;
    double ny = player_y + player_vy + ky;
    // Limits that cross (a lock beside another on a broken map) hold nothing.
    if (scroll_left_limit + 20 <= scroll_right_limit - 20) {
        if (nx < scroll_left_limit + 20) nx = scroll_left_limit + 20;
        if (nx > scroll_right_limit - 20) nx = scroll_right_limit - 20;
    }
    player_tilt_target = 0;
    // The airborne frame count is narrowed to short for the terrain call.
    const short airborne_arg = short(std::min(player_airborne, 32767));
    const short result = move_body_on_map(nx, ny, airborne_arg, player_walk_speed, player_ground_vx,
                                          player_tilt_target, BODY_ABOVE, BODY_BELOW, old_x, old_y);
    // The position is taken from nx and ny after the terrain move.
    player_x = nx;
    player_y = ny;

    // The terrain result codes come in bands of ten: a landing stops the fall and plays a sound
    // only if the machine was in the air, and a ceiling hit stops the rise.
    if (result >= MOVE_ON_GROUND && result < MOVE_ON_GROUND + 10) {
        if (player_airborne != 0) request_se(SE_LAND, SE_COOLDOWN);
        player_vy = 0.0;
        player_airborne = 0;
    } else {
        if (player_airborne < 1000000) player_airborne += 1;
        if (result >= MOVE_HIT_CEILING && result < MOVE_HIT_CEILING + 10) player_vy = 0.0;
    }

    // Codes: 1 for left, 2 for right, plus 10 for up or 20 for down. For example, moving right
    // while falling gives 22.
    player_move_code = player_x < old_x ? 1 : (player_x > old_x ? 2 : 0);
    if (player_x != old_x && player_airborne == 0) advance_legs(player_x < old_x);

    if (player_y != old_y) {
        player_move_code += player_y < old_y ? 10 : 20;
        if (player_jump_frames == 1) player_takeoff_timer = 12;
        else if (player_takeoff_timer > 0) player_takeoff_timer -= 1;
    } else {
        // With no vertical movement at all, the machine counts as resting, whatever the terrain
        // result said.
        player_airborne = 0;
        player_jump_frames = 0;
        if (player_takeoff_timer > 0) player_takeoff_timer -= 1;
    }

    if (player_airborne != 0) {
        // The rising pose grows up to 6 while moving up faster than 2.4, then falls back by one
        // every fourth stage frame.
        if (player_vy < -2.4) player_rise_pose = short(std::min(player_rise_pose + 1, 6));
        else if (stage_frame % 4 == 0 && player_rise_pose > 0) player_rise_pose -= 1;
    } else {
        player_rise_pose = 0;
    }

    // A landing shows 12 frames of landing pose with dust; crouching cancels it.
    if (airborne_at_start != 0 && player_airborne == 0) {
        player_landing_timer = 12;
        spawn_dust();
    } else if (player_landing_timer > 0) {
        player_landing_timer -= 1;
    }
    if (player_crouch > 0) player_landing_timer = 0;

    // Falling below the field zeroes every enabled weapon's life. simulate took the life before
    // update_player, so the destruction bursts follow in the same frame.
    if (camera_y + player_y > FALL_OUT_Y)
        for (int w = 0; w < WEAPON_COUNT; ++w)
            if (weapon_enabled[w]) weapon_life[w] = 0;

    // Every 32nd stage frame, while fully turned, an exhaust puff appears 22 pixels behind the
    // machine; it draws one game_rand value.
    if (stage_frame % 32 == 0 && (facing_left() || facing_right())) {
        const short rotation = short(game_rand() % 1024);
        const double ex = facing_left() ? player_x + 22 : player_x - 22;
        spawn_effect(EFFECT_EXHAUST, rotation, ex, player_y - 14, 0, 0.0);
    }
}
