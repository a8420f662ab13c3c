// The scenery of stages 2 to 6: the machine with its turning gears (near in
// stage 2, far in stage 4), the static pieces of stage 3 and the far flyers
// that drift by in stages 5 and 6.
#include "common/effect_record.h"
#include "common/map_layers.h"
#include "enemies/enemy_common.h"
#include "enemies/scenery.h"
#include "shell/music.h"

namespace {

constexpr short PART_FAR_FLYER = 36;
constexpr int STEAM_EFFECT = 25;

bool slot_ok(int slot) { return slot >= 0 && slot < SCENERY_OBJECT_COUNT; }

// The three gears around a machine, by kind: offset from the machine.
struct GearPlace {
    short kind;
    double dx, dy;
};
constexpr GearPlace MACHINE_GEARS[3] = {{1, 97, -74}, {2, 175, -50}, {3, 140, 85}};

void create_gears(const EnemyRecord& machine) {
    for (const GearPlace& g : MACHINE_GEARS) create_scenery_object(g.kind, machine.x + g.dx, machine.y + g.dy);
}

// The set-up of the near gears and the machine.
void gear_setup(EnemyRecord& r) {
    r.state = ENEMY_ACTIVE;
    r.frame = 0;
    r.sprite_frame = 0;
    r.speed = 0.0;
    r.angle = 0;
    r.phase = 0;
    r.timer = 0;
    set_margins(r, 320, 320);
}

// The set-up of the static pieces.
void static_setup(EnemyRecord& r, short margin_y, double dx, double dy) {
    r.state = ENEMY_ACTIVE;
    r.speed = 0.0;
    r.frame = 0;
    r.sprite_frame = 0;
    r.angle = 0;
    r.phase = 0;
    r.timer = 0;
    set_margins(r, 420, margin_y);
    r.x += dx;
    r.y += dy;
}

// Spin per kind of the gears (near and far).
constexpr short GEAR_SPIN[4] = {2, -5, 4, -3};

short gear_spin_of(const EnemyRecord& r) { return r.kind >= 0 && r.kind < 4 ? GEAR_SPIN[r.kind] : 0; }

// The far flyers by kind: drift per frame, parallax factor, height.
struct FarFlyer {
    double drift, factor, rise;
};
constexpr FarFlyer FAR_FLYERS[3] = {{0.3, 14.0 / 16, 240}, {0.6, 13.0 / 16, 180}, {0.9, 12.0 / 16, 120}};

}  // namespace

// Stage 2: a gear that turns where it was placed.
void scenery_gear_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) gear_setup(r);
    scenery_gear_spin(slot, gear_spin_of(r));
}

// Stage 2: the machine builds its four gears, then puffs steam while in
// view. It goes with them when the boss music is requested.
void scenery_machine_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) {
        gear_setup(r);
        create_scenery_object(0, r.x, r.y);
        create_gears(r);
        r.x += 65;
        r.y += 10;
    }
    if (r.state == ENEMY_ACTIVE && enemy_in_view(r)) {
        if (r.frame % 60 == 0) spawn_effect(STEAM_EFFECT, 0, r.x - 120, r.y + 47, 0, 0.0);
        if (r.frame % 60 == 20) spawn_effect(STEAM_EFFECT, 512, r.x + 52, r.y - 91, 0, 0.0);
    }
    if (bgm_request == 1) r.state = ENEMY_FREE;
}

// Stage 3: a piece that never moves; the side pieces go once the stage's
// trigger is set.
void scenery_static_piece_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) {
        if (r.kind == 0) static_setup(r, 100, 0, 64);
        else if (r.kind == 1) static_setup(r, 130, -220, 120);
        else static_setup(r, 130, 220, 120);
    }
    if (r.kind != 0 && stage_trigger == 1) r.state = ENEMY_FREE;
}

// Stage 4: the far machine builds its three gears and turns with them while
// the second background set is shown.
void scenery_far_machine_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) {
        init_scenery_object(slot);
        create_gears(r);
    }
    scenery_parallax_update(slot, 2);
}

void scenery_far_gear_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) init_scenery_object(slot);
    scenery_parallax_update(slot, gear_spin_of(r));
}

// Stage 4: a far piece that drifts right while the second background set is
// shown, coming round again past the map's right end.
void scenery_far_drifter_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.state == ENEMY_CREATED) init_scenery_object(slot);
    if (r.state != ENEMY_ACTIVE) return;
    if (bg_set == 1) {
        r.sprite_frame = 0;
        r.anchor_x += 0.8;
        if (r.anchor_x > map_columns * 40 + 40) r.anchor_x = -40;
    } else {
        r.sprite_frame = 1;
    }
    scenery_parallax_place(r, 0.75);
}

// Stages 5 and 6: a pair of far flyers 800 px apart, carried as two parts;
// the record itself has no picture. They drift left and come round again
// beyond the map's right end.
void scenery_far_flyers_update(int slot) {
    if (!slot_ok(slot)) return;
    EnemyRecord& r = scenery_objects[slot];
    if (r.kind < 0 || r.kind > 2) return;
    const FarFlyer& f = FAR_FLYERS[r.kind];
    if (r.state == ENEMY_CREATED) {
        init_scenery_object_wide(slot);
        mount_part(r, PART_LIST_B, 0, PART_FAR_FLYER, -400, 0, 0, r.kind);
        mount_part(r, PART_LIST_B, 1, PART_FAR_FLYER, 400, 0, 0, r.kind);
        r.anchor_y += f.rise;
    }
    if (r.state != ENEMY_ACTIVE) return;
    r.sprite_frame = 0;
    r.anchor_x -= f.drift;
    if (r.anchor_x < -760) r.anchor_x = map_columns * 40 + 760;
    scenery_parallax_place(r, f.factor);
}
