// The helpers every scenery object uses, and the table that gives each
// scenery kind its behaviour in each stage.
#include <iterator>

#include "common/angles.h"
#include "common/game_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/scenery.h"
#include "shell/music.h"

namespace {

constexpr int SCENERY_STAGE_COUNT = 6;
constexpr int SCENERY_ACTING_KINDS = 5;  // kinds 0..4; kind 5 never acts

using SceneryHandler = void (*)(int slot);

// Row = stage 1..6, column = scenery kind 0..4; nullptr: the kind does
// nothing in that stage (it stays created, is neither moved nor drawn).
const SceneryHandler scenery_stage_handlers[][SCENERY_ACTING_KINDS] = {
    // stage 1: propeller craft, bird, rising puff
    {scenery_propeller_craft_update, scenery_bird_update, scenery_rising_puff_update, nullptr, nullptr},
    // stage 2: four gears and the machine that carries them
    {scenery_gear_update, scenery_gear_update, scenery_gear_update, scenery_gear_update, scenery_machine_update},
    // stage 3: static piece, static piece left, static piece right
    {scenery_static_piece_update, scenery_static_piece_update, scenery_static_piece_update, nullptr, nullptr},
    // stage 4: far machine, three far gears, far drifting piece
    {scenery_far_machine_update, scenery_far_gear_update, scenery_far_gear_update, scenery_far_gear_update,
     scenery_far_drifter_update},
    // stage 5: far flyers at three depths
    {scenery_far_flyers_update, scenery_far_flyers_update, scenery_far_flyers_update, nullptr, nullptr},
    // stage 6: far flyers at three depths
    {scenery_far_flyers_update, scenery_far_flyers_update, scenery_far_flyers_update, nullptr, nullptr},
};
static_assert(std::size(scenery_stage_handlers) == SCENERY_STAGE_COUNT);

void anchor(EnemyRecord& r, short margin_x, short margin_y) {
    r.state = ENEMY_ACTIVE;
    r.frame = 0;
    r.speed = 0.0;
    r.anchor_x = r.x;
    r.anchor_y = r.y;
    r.sprite_frame = 0;
    r.angle = 0;
    r.phase = 0;
    r.timer = 0;
    r.margin_x = margin_x;
    r.margin_y = margin_y;
    // The anchor scroll lives in vx, vy.
    r.vx = -camera_x;
    r.vy = -camera_y;
}

bool slot_ok(int slot) { return slot >= 0 && slot < SCENERY_OBJECT_COUNT; }

}  // namespace

void scenery_object_update(int slot) {
    if (!slot_ok(slot)) return;
    const EnemyRecord& r = scenery_objects[slot];
    if (current_stage < 1 || current_stage > SCENERY_STAGE_COUNT) return;
    if (r.kind < 0 || r.kind >= SCENERY_ACTING_KINDS) return;
    const SceneryHandler h = scenery_stage_handlers[current_stage - 1][r.kind];
    if (h != nullptr) h(slot);
}

void init_scenery_object(int slot) {
    if (slot_ok(slot)) anchor(scenery_objects[slot], 320, 320);
}

void init_scenery_object_wide(int slot) {
    if (slot_ok(slot)) anchor(scenery_objects[slot], 720, 160);
}

void scenery_parallax_place(EnemyRecord& r, double factor) {
    r.x = r.anchor_x + factor * (-camera_x - r.vx);
    r.y = r.anchor_y + factor * (-camera_y - r.vy);
}

void scenery_parallax_update(int slot, short spin) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state != ENEMY_ACTIVE) return;
    if (bg_set == 1) {
        r.sprite_frame = 0;
        r.angle = static_cast<short>(reduce_angle(r.angle + spin));
    } else {
        r.sprite_frame = 1;
    }
    scenery_parallax_place(r, 0.75);
}

void scenery_gear_spin(int slot, short spin) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_ACTIVE) {
        r.sprite_frame = 0;
        r.angle = static_cast<short>(reduce_angle(r.angle + spin));
    }
    if (bgm_request == 1) r.state = ENEMY_FREE;
}

int create_scenery_object(short kind, double x, double y) {
    const int slot = create_enemy(scenery_objects, kind);
    if (slot < 0) return -1;
    scenery_objects[slot].x = x;
    scenery_objects[slot].y = y;
    return slot;
}
