// Stage-1 scenery: a propeller craft waits beyond the left of the view, then
// rises from below the machine, scatters a flock of birds and climbs away to
// the right, leaving puffs of smoke.
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/enemy_common.h"
#include "enemies/scenery.h"

namespace {

constexpr short PART_PROPELLER = 26;
constexpr double PROPELLER_FORWARD[3] = {-107, -6, 96};
constexpr int FLOCK_SIZE = 72;
constexpr short KIND_BIRD = 1;
constexpr short KIND_PUFF = 2;
constexpr double PARALLAX = 0.75;

bool slot_ok(int slot) { return slot >= 0 && slot < SCENERY_OBJECT_COUNT; }

// The flock: a bird is created only where a slot is free, and only a created
// bird draws its two random numbers (x first).
void release_flock(const EnemyRecord& craft) {
    for (int i = 0; i < FLOCK_SIZE; ++i) {
        const int slot = find_free_enemy_slot(scenery_objects);
        if (slot < 0) return;
        const double x = craft.x + game_rand() % 480 - 320;
        const double y = craft.y + game_rand() % 200 - 100;
        create_scenery_object(KIND_BIRD, x, y);
        scenery_objects[slot].angle = 0;
    }
}

void puff(const EnemyRecord& craft, double dx) {
    const int slot = create_scenery_object(KIND_PUFF, craft.x + dx, craft.y - 80);
    if (slot >= 0) scenery_objects[slot].angle = 0;
}

}  // namespace

void scenery_propeller_craft_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) {
        r.state = ENEMY_ACTIVE;
        r.angle = 0;
        r.phase = 0;
        r.timer = 0;
        r.frame = 0;
        r.speed = 0.0;
        set_margins(r, 320, 320);
        r.sprite_frame = 1;  // hidden while it waits
        // Anchored where it was placed, so that its release below lifts the
        // anchor with it and never a value left in a reused slot.
        r.anchor_x = r.x;
        r.anchor_y = r.y;
        for (int i = 0; i < 3; ++i) {
            if (EnemyPart* p = mount_part(r, PART_LIST_B, i, PART_PROPELLER, PROPELLER_FORWARD[i], -3, 0, 0)) {
                p->recoil = 0.0;
            }
        }
    }
    if (r.state != ENEMY_ACTIVE) return;
    if (r.timer == 0) {
        if (!(r.x < -camera_x - 350)) return;
        // Released once the craft lies far enough left of the view: it rises
        // from below the machine and scatters the flock.
        r.x = player_x;
        r.anchor_x = player_x;
        r.y += 430;
        r.anchor_y += 430;
        r.timer = 1;
        r.vx = -camera_x;
        r.vy = -camera_y;
        r.sprite_frame = 0;
        release_flock(r);
        return;
    }
    scenery_parallax_place(r, PARALLAX);
    r.anchor_x += 0.8;  // climbs away to the right
    r.anchor_y -= 0.4;
    switch (r.frame % 64) {
        case 0: puff(r, -86); break;
        case 16: puff(r, 8); break;
        case 32: puff(r, -80); break;
        case 48: puff(r, 52); break;
        default: break;
    }
    if (r.x > map_columns * 40 + 350) r.state = ENEMY_FREE;
}

// A bird of the flock: flies off right and slightly up on parallax.
// Two draws at its set-up.
void scenery_bird_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) {
        r.state = ENEMY_ACTIVE;
        r.frame = 0;
        r.anchor_x = r.x;
        r.anchor_y = r.y;
        r.angle = 0;
        r.timer = 0;
        set_margins(r, 800, 640);
        r.sprite_frame = 4;  // no picture before its first wing beat
        r.work_a = 0;
        r.vx = -camera_x;
        r.vy = -camera_y;
        r.speed = (30 + game_rand() % 20) / 20.0;
        r.phase = static_cast<short>(920 + game_rand() % 80);
        // The velocity is kept in push_speed and body_height (scenery never
        // loses push speed).
        r.push_speed = r.speed * cos_at(r.phase);
        r.body_height = r.speed * sin_at(r.phase);
    }
    if (r.state != ENEMY_ACTIVE) return;
    const int start_frame = r.sprite_frame;
    ++r.work_a;
    if (r.sprite_frame == 4) r.sprite_frame = 0;
    scenery_parallax_place(r, PARALLAX);
    r.anchor_x += r.push_speed;
    r.anchor_y += r.body_height;
    if (r.frame % 6 == 0) r.sprite_frame = start_frame + 1 > 3 ? 0 : start_frame + 1;
    // Gone once out of the widened view or above the top of the map.
    if (!enemy_in_view(r) || r.y < -16) r.state = ENEMY_FREE;
}

// A puff of smoke that rises and fades in 32 frames.
void scenery_rising_puff_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) {
        r.state = ENEMY_ACTIVE;
        r.frame = 0;
        r.angle = 0;
        r.timer = 0;
        set_margins(r, 800, 640);
        r.sprite_frame = 0;
        r.work_a = 0;
        r.speed = 0.8;
    }
    if (r.state != ENEMY_ACTIVE) return;
    r.y -= 0.8;
    if (r.frame % 4 == 0 && ++r.sprite_frame > 7) r.state = ENEMY_FREE;
}
