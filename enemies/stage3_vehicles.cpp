// The stage-3 set pieces: the train that rolls in and brakes, the second
// vehicle that enters behind the scroll lock and sinks when destroyed, and
// the two structures that fall in turn (the first clears the destructible
// tiles, the second releases the scroll lock). They chain through the stage
// flags stage_trigger and tiles_cleared.
#include <cmath>

#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/stage3_kinds_internal.h"
#include "play/effects.h"
#include "play/stage_events.h"
#include "play/stage_start.h"
#include "play/terrain.h"
#include "shell/music.h"
#include "shell/se_service.h"

namespace {

// Requested with priority argument 4 once per vehicle, on its first run frame. The train detects
// that frame through margin_x and the second vehicle through work_b.
constexpr int SE_TRAIN = 46;
constexpr int EFFECT_SMOKE = 12;
// Serves as a first-run marker. train_run writes it into margin_x, so only a run frame that finds
// some other value there plays the sound and sets wave_slow_timer to 32.
constexpr short FIRST_SIGHT_MARGIN = 9999;
// A float constant widened to double, so the per-frame fall step is the float nearest 0.075 rather
// than the double 0.075. FAST_FALL_GRAVITY is exactly twice it.
constexpr double SINK_GRAVITY = static_cast<double>(0.075f);
constexpr double FAST_FALL_GRAVITY = static_cast<double>(0.15f);

// One mounted piece of a vehicle's running gear. It holds offsets along and across the body, plus
// variant, which mount_wheels passes as mount_part's last argument.
struct WheelRow {
    double forward;
    double side;
    int variant;
    short kind;  // 30 wheel, 31 link
};

// Mounts rows 0 to count-1 into list B slots first to first+count-1. The second vehicle passes
// first = 1 because its beam turret already holds slot 0.
void mount_wheels(EnemyRecord& r, int first, const WheelRow* rows, int count) {
    for (int i = 0; i < count; ++i) {
        mount_part(r, PART_LIST_B, first + i, rows[i].kind, rows[i].forward, rows[i].side, 0, rows[i].variant);
    }
}

void puff(const EnemyRecord& r, double forward, double side) {
    double px, py;
    // The forward offset is mirrored when facing is 1. Both vehicles set facing 0, so their puff
    // offsets are used as written.
    muzzle_point(r.angle, r.x, r.y, r.facing == 1 ? -forward : forward, side, px, py);
    smoke_puff(EFFECT_SMOKE, px, py);
}

void point_along(const EnemyRecord& r, double forward, double side, double& px, double& py) {
    // Unlike puff, this never mirrors the forward offset by facing.
    muzzle_point(r.angle, r.x, r.y, forward, side, px, py);
}

// The blasts of a vehicle's first death frames: a medium blast on multiples
// of 4 and a small one when the frame is 4 past a multiple of 8, each at a
// random point along the body (two draws each).
void vehicle_blasts(const EnemyRecord& r) {
    double px, py;
    if (r.frame % 4 == 0) {
        // Each draw is stored before use so that r1 always precedes r2 in the random stream.
        // Inside a single call's arguments the evaluation order would be unspecified.
        const int r1 = game_rand();
        const int r2 = game_rand();
        // For non-negative draws the point lies within 250 px forward or back and 100 px to either
        // side. For example, r1 = 600 gives 600 % 501 - 250 = -151.
        point_along(r, r1 % 501 - 250, r2 % 201 - 100, px, py);
        explode_medium(1, px, py);
    }
    if (r.frame % 8 == 4) {
        const int r1 = game_rand();
        const int r2 = game_rand();
        point_along(r, r1 % 501 - 250, r2 % 201 - 100, px, py);
        explode_small(1, px, py);
    }
}

// ------------------------------------------------------------------ train

constexpr WheelRow TRAIN_WHEELS[26] = {
    {-334, 63, 0, 30}, {-311, 63, 0, 30}, {-327, 63, 0, 31}, {-279, 63, 1, 30}, {-260, 63, 1, 30},
    {-226, 63, 0, 30}, {-203, 63, 0, 30}, {-217, 63, 0, 31}, {-171, 63, 1, 30}, {-152, 63, 1, 30},
    {-134, 65, 2, 30}, {-114, 65, 2, 30}, {-99, 65, 2, 30},  {-25, 65, 2, 30},  {-10, 65, 2, 30},
    {14, 65, 2, 30},   {29, 65, 2, 30},   {104, 65, 2, 30},  {119, 65, 2, 30},  {143, 65, 2, 30},
    {158, 65, 2, 30},  {232, 65, 2, 30},  {247, 65, 2, 30},  {271, 65, 2, 30},  {286, 65, 2, 30},
    {360, 65, 2, 30},
};

void train_set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 1200);
    set_box(r, 235, 35, 118, 33);
    set_margins(r, 370, 288);
    r.body_height = 0;
    // Starts 370 px toward larger x from its placed position. It then runs toward smaller x at 7.2
    // px per frame until train_run brakes it.
    r.x += 370;
    r.y += 12;
    r.speed = -7.2;
    r.contact_push = 2768;
    r.on_screen_only = 1;
    r.facing = 0;
    // The base angles 512, 384 and 0 are the same numbers that train_run later writes as
    // fire_requests to parts 0, 1 and 2.
    mount_part(r, PART_LIST_A, 0, 20, -32, -7, 0, 0)->base_angle = 512;  // sweep gun
    mount_part(r, PART_LIST_A, 1, 28, 216, -17, 0, 0)->base_angle = 384;  // slow sweep gun
    mount_part(r, PART_LIST_A, 2, 20, 301, 6, 0, 0)->base_angle = 0;  // sweep gun
}

void train_run(EnemyRecord& r, int slot) {
    if (r.margin_x != FIRST_SIGHT_MARGIN) {
        request_se(SE_TRAIN, 4);
        wave_slow_timer = 32;
    }
    r.margin_x = FIRST_SIGHT_MARGIN;
    // Once the train is out of view and the player is past it toward larger x, it frees its slot
    // and does nothing more this frame.
    if (!enemy_in_view(r) && player_x > r.x) {
        free_enemy(placed_enemies, slot);
        return;
    }
    r.vx = r.ground_vx = r.speed;
    r.x += r.speed;
    // The timer has four phases. At 0 it waits until the train is within 691 px of the player,
    // then mounts the 26 wheel rows. From 1 to 999 it counts frames and brakes after 24. At 1000
    // it fires the slow gun once. At 1001 it stays idle.
    if (r.timer == 0) {
        if (std::fabs(r.x - player_x) <= 691) {
            mount_wheels(r, 0, TRAIN_WHEELS, 26);
            r.timer = 1;
        }
    } else if (r.timer <= 999) {
        ++r.timer;
        if (r.timer > 24) {
            // This is true on exactly one frame: the last one whose speed is at or below -5.6
            // before a 0.04 step lifts it above. So the sweeps are requested only once.
            if (r.speed <= -5.6 && r.speed + 0.04 > -5.6) {
                r.parts_a[0].fire_requests = 512;  // the sweeps begin
                r.parts_a[2].fire_requests = 0;
            }
            // Braking starts gentle and then gets harder. From -7.2, about forty 0.04 steps reach
            // -5.6, then about seventy 0.08 steps reach 0.
            r.speed += r.speed <= -5.6 ? 0.04 : 0.08;
            // Clamped to exactly 0 so the train stops rather than reversing. Setting timer to 1000
            // ends braking.
            if (r.speed >= 0.0) {
                r.speed = 0.0;
                r.timer = 1000;
            }
        }
    } else if (r.timer == 1000) {
        r.parts_a[1].fire_requests = 384;
        r.timer = 1001;
    }
    // Two exhaust puffs alternate 16 frames apart, each once every 32 frames, whatever the timer
    // phase.
    if (r.frame % 32 == 0) puff(r, -344, 35);
    if (r.frame % 32 == 16) puff(r, -236, 35);
}

void train_die(EnemyRecord& r) {
    // Frames 0 to 23 only scatter blasts. Frame 24 does the final blasts, drops item 4 and
    // switches to sprite frame 1. Later frames do nothing here, and the record stays dying until
    // bgm_request frees it.
    if (r.frame < 24) {
        vehicle_blasts(r);
        return;
    }
    if (r.frame != 24) return;
    double px, py;
    const double at[5] = {-280, -140, 0, 140, 280};
    for (int i = 0; i < 5; ++i) {
        point_along(r, at[i], 0, px, py);
        // The middle of the five points, at 0, gets the boss blast. The other four, 140 px apart,
        // get large ones.
        if (i == 2) explode_boss(px, py);
        else explode_large(1, px, py);
    }
    spawn_item(4, r.x + 118, r.y);
    r.sprite_frame = 1;
}

// ------------------------------------------------------------------ second vehicle

constexpr WheelRow VEHICLE_WHEELS[29] = {
    {-400, 73, 0, 30}, {-377, 73, 0, 30}, {-400, 73, 0, 31}, {-345, 73, 1, 30}, {-326, 73, 1, 30},
    {-292, 73, 0, 30}, {-269, 73, 0, 30}, {-292, 73, 0, 31}, {-237, 73, 1, 30}, {-218, 73, 1, 30},
    {-196, 75, 2, 30}, {-181, 75, 2, 30}, {-107, 75, 2, 30}, {-92, 75, 2, 30},  {-68, 75, 2, 30},
    {-53, 75, 2, 30},  {22, 75, 2, 30},   {37, 75, 2, 30},   {61, 75, 2, 30},   {72, 75, 2, 30},
    {147, 75, 2, 30},  {162, 75, 2, 30},  {186, 75, 2, 30},  {201, 75, 2, 30},  {275, 75, 2, 30},
    {290, 75, 2, 30},  {314, 75, 2, 30},  {329, 75, 2, 30},  {403, 75, 2, 30},
};

void vehicle_set_up(EnemyRecord& r) {
    begin_setup(r);
    set_hit_points(r, 3000);
    set_box(r, 288, 30, 107, 48);
    set_margins(r, 660, 288);
    r.body_height = 0;
    r.y += 1;
    r.speed = -2.6;
    r.collision_mode = 0;  // untouchable and unseen until it enters
    r.contact_push = 2768;
    r.sprite_frame = 3;
    r.on_screen_only = 1;
    r.facing = 0;
    mount_part(r, PART_LIST_A, 0, 20, -109, 17, 0, 0)->base_angle = 512;
    mount_part(r, PART_LIST_A, 1, 20, 354, 17, 0, 0)->base_angle = 0;
    mount_part(r, PART_LIST_A, 2, 28, -9, -32, 0, 0)->base_angle = 384;
    mount_part(r, PART_LIST_A, 3, 28, 116, -32, 0, 0)->base_angle = 128;
}

void vehicle_enter(EnemyRecord& r) {
    // Waits, hidden and with timer 0, until the player is within 650 px and scroll_lock_left is 1.
    // It is then placed exactly 650 px toward larger x from the player, and timer 1 stops any
    // further calls here.
    if (std::fabs(r.x - player_x) > 650 || scroll_lock_left != 1) return;
    r.sprite_frame = 0;
    r.collision_mode = 2;
    r.timer = 1;
    r.x = player_x + 650;
    // The turret takes list B slot 0, so the wheel rows go into slots 1 to 29.
    mount_part(r, PART_LIST_B, 0, 21, 278, -43, 256, 0);  // beam turret
    mount_wheels(r, 1, VEHICLE_WHEELS, 29);
}

void vehicle_run(EnemyRecord& r) {
    if (r.work_b == 0) {
        request_se(SE_TRAIN, 4);
        r.work_b = 1;
    }
    r.vx = r.ground_vx = r.speed;
    r.x += r.speed;
    const short m = find_turn_code(1, r.x, r.y, r.body_height);
    // A turn code in the direction of motion latches work_a. These handlers never reset it, so
    // braking continues after the vehicle has passed the code.
    if ((m == -1 && r.speed < 0.0) || (m == 1 && r.speed > 0.0)) r.work_a = 1;
    // std::min lands the speed on exactly 0.0, which the equality test below relies on. From -2.6
    // at 0.02 per frame, that takes about 130 frames.
    if (r.work_a == 1 && r.speed < 0.0) r.speed = std::min(r.speed + 0.02, 0.0);
    if (every(r.frame, 200, 0)) r.parts_b[0].fire_requests = 150;
    // Runs once, on the first stopped frame. The two side guns get their requests, and timer 2
    // starts the count below.
    if (r.speed == 0.0 && r.timer == 1) {
        r.timer = 2;
        r.parts_a[0].fire_requests = 512;
        r.parts_a[1].fire_requests = 0;
    }
    // The timer counts from 2 to 45 and then stops. Gun 2 fires 20 frames after the stop (timer
    // 22) and gun 3 fires 40 frames after it (timer 42).
    if (r.timer >= 2 && r.timer <= 44) {
        if (r.timer == 22) r.parts_a[2].fire_requests = 384;
        if (r.timer == 42) r.parts_a[3].fire_requests = 128;
        ++r.timer;
    }
    if (r.frame % 32 == 0) puff(r, -409, 42);
    if (r.frame % 32 == 16) puff(r, -300, 42);
}

// The cells of the middle layer in rectangle B, only those inside the map;
// a rectangle missing a corner clears nothing.
void clear_rect_b() {
    const int* rect = destructible_rect_b;
    if (!destructible_rect_whole(rect)) return;
    for (int col = rect[0]; col <= rect[2]; ++col) {
        for (int row = rect[1]; row <= rect[3]; ++row) {
            if (map_cell_inside(col, row)) middle_layer[row][col] = -1;
        }
    }
}

void vehicle_die(EnemyRecord& r, int slot) {
    // Frames 0 to 39 scatter blasts. Frame 40 finishes the body, drops three items, clears
    // rectangle B and sets stage_trigger, which starts structure A falling.
    if (r.frame < 40) vehicle_blasts(r);
    if (r.frame == 40) {
        for (int k = -280; k <= 280; k += 140) {
            double px, py;
            point_along(r, k, 0, px, py);
            explode_large(1, px + 40, py + 60);
        }
        r.sprite_frame = 1;
        spawn_item(1, r.x + 67, r.y);
        spawn_item(2, r.x + 107, r.y);
        spawn_item(0, r.x + 147, r.y);
        clear_rect_b();
        stage_trigger = 1;
    }
    // From frame 40 the wreck sinks, with vy growing by 0.075 each frame. It stops only when it is
    // freed.
    if (r.frame >= 40 && stage_trigger == 1) {
        r.y += r.vy;
        r.vy += SINK_GRAVITY;  // the wreck sinks
    }
    // Once tiles_cleared reads 1, the wreck bursts at four points and frees its slot.
    if (r.frame >= 40 && tiles_cleared == 1) {
        explode_large(1, r.x - 240, r.y);
        explode_large(1, r.x - 55, r.y);
        explode_large(1, r.x + 135, r.y);
        explode_large(1, r.x + 320, r.y);
        free_enemy(placed_enemies, slot);
    }
}

// ------------------------------------------------------------------ structures

void structure_set_up(EnemyRecord& r, double dx, double dy) {
    begin_setup(r);
    // Zero hit points and collision mode 0, so a structure falls only when a stage flag starts it,
    // never from damage.
    set_hit_points(r, 0);
    set_margins(r, 660, 288);
    r.body_height = 0;
    r.x += dx;
    r.y += dy;
    r.collision_mode = 0;
    r.on_screen_only = 1;
    r.facing = 0;
}

void structure_burst(EnemyRecord& r) {
    // Seven rubble blasts, 100 px apart, from -300 to 300. Setting ENEMY_FREE here makes each
    // caller's destroyed branch run only once.
    for (int k = -300; k <= 300; k += 100) explode_rubble_large(r.x + k, r.y);
    r.state = ENEMY_FREE;
}

}  // namespace

void stage3_big_vehicle_a_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    // The state checks are separate ifs. So a record that turns destroyed steps to dying and runs
    // its first death frame, frame 0, in the same call.
    if (r.state == ENEMY_CREATED) train_set_up(r);
    if (r.state == ENEMY_ACTIVE) {
        // Until the seen flag is set, an out-of-view train holds frame at 0 and does not move.
        if (r.seen == 0 && !enemy_in_view(r)) r.frame = 0;
        else train_run(r, slot);
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        request_shake(64);
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) train_die(r);
    if (bgm_request == 1) r.state = ENEMY_FREE;  // gone when the boss fight begins
}

void stage3_big_vehicle_b_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) vehicle_set_up(r);
    if (r.state == ENEMY_ACTIVE) {
        if (r.timer == 0) vehicle_enter(r);
        // After entering, the vehicle runs only while seen is set. The timer then also tracks the
        // stop sequence in vehicle_run.
        if (r.timer >= 1 && r.seen == 1) vehicle_run(r);
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        request_shake(64);
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) vehicle_die(r, slot);
    // Freed when bgm_request is 1, like the train.
    if (bgm_request == 1) r.state = ENEMY_FREE;
}

void stage3_falling_structure_a_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) structure_set_up(r, -1, 100);
    if (r.state == ENEMY_ACTIVE) {
        // work_a latches the fall so the two blasts happen only once. stage_trigger is set by the
        // second vehicle's death at frame 40.
        if (stage_trigger == 1 && r.work_a == 0) {
            r.sprite_frame = 1;
            r.work_a = 1;
            explode_large(1, r.x + 97, r.y + 64);
            explode_large(1, r.x + 97, r.y + 180);
        }
        if (r.work_a == 1) {
            r.y += r.vy;
            r.vy += SINK_GRAVITY;
            // Past y 476 it turns destroyed within the same call. The branch below then bursts it,
            // clears the destructible tiles and shakes the screen.
            if (r.y > 476) r.state = ENEMY_DESTROYED;
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        structure_burst(r);
        clear_destructible_tiles();
        request_shake(64);
    }
}

void stage3_falling_structure_b_update(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    EnemyRecord& r = placed_enemies[slot];
    if (r.state == ENEMY_CREATED) structure_set_up(r, 0, 24);
    if (r.state == ENEMY_ACTIVE) {
        // Waits for tiles_cleared and latches work_a the same way structure A does.
        if (tiles_cleared == 1 && r.work_a == 0) {
            r.sprite_frame = 1;
            r.work_a = 1;
            explode_rubble_small(r.x - 300, r.y);
            explode_rubble_small(r.x - 240, r.y);
            explode_rubble_small(r.x + 240, r.y);
            explode_rubble_small(r.x + 300, r.y);
        }
        if (r.work_a == 1) {
            r.y += r.vy;
            // Falls with twice structure A's gravity and goes on down to y 880.
            r.vy += FAST_FALL_GRAVITY;
            if (r.y > 880) r.state = ENEMY_DESTROYED;
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        structure_burst(r);
        request_shake(64);
        scroll_lock_left = 0;  // the way on is open
        // vehicle_enter requires scroll_lock_left to be 1, so after this point a vehicle that has
        // not yet entered never will.
        scroll_lock_x = -1;
    }
}
