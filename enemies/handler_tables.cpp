#include "enemies/handler_tables.h"

#include <iterator>

#include "enemies/generic_kinds.h"
#include "enemies/empty_handlers.h"
#include "enemies/scenery.h"
#include "enemies/stage_dispatch.h"
#include "enemies/wave_frame.h"

// Group 0, placed_enemies: common placed kinds 0-8, stage kinds 10-22
// (each of those chooses its behaviour by the current stage).
const KindHandler placed_enemy_handlers[] = {
    small_turret_update,        // 0 small turret
    triple_cannon_update,       // 1 triple cannon
    big_walker_update,          // 2 large walker
    empty_kind_handler,        // 3 none
    empty_kind_handler,        // 4 none
    empty_kind_handler,        // 5 none
    spin_turret_update,         // 6 spin turret
    transport_aircraft_update,  // 7 transport aircraft
    hatch_gun_update,           // 8 hatch gun
    empty_kind_handler,        // 9 none
    stage_kind_dispatch,       // 10 stage boss / stage-4 boss front / stage-6 walking fortress
    stage_kind_dispatch,       // 11 stage launcher, large enemy, big vehicle, boss rear, fortress, boss body B
    stage_kind_dispatch,       // 12 stage walker, boss turret, big vehicle B, tank, upper drill, turret part
    stage_kind_dispatch,       // 13 stage launcher B, boss leg A, falling structure A, trap hatch, lower drill
    stage_kind_dispatch,       // 14 boss core, falling structure B, gun hatch, falling structure, armour part
    stage_kind_dispatch,       // 15 boss leg B, missile hatch
    stage_kind_dispatch,       // 16 boss arm gun, stage-4 launcher
    stage_kind_dispatch,       // 17 stage-6 sub-body
    stage_kind_dispatch,       // 18 stage-4 tower, stage-6 left leg
    stage_kind_dispatch,       // 19 stage-4 heavy tank, stage-6 right leg
    stage_kind_dispatch,       // 20 stage-6 core
    stage_kind_dispatch,       // 21 stage-6 airship
    stage_kind_dispatch,       // 22 stage-6 final form
};
static_assert(std::size(placed_enemy_handlers) == PLACED_ENEMY_KIND_COUNT);

// Group 1, wave_enemies.
const KindHandler wave_enemy_handlers[] = {
    runner_update,           // 0 runner
    vehicle_update,          // 1 vehicle
    gun_vehicle_update,      // 2 gun vehicle
    hovering_flyer_update,   // 3 hovering flyer
    fast_runner_update,      // 4 fast runner
    bomber_update,           // 5 bomber
    missile_carrier_update,  // 6 missile carrier
    diving_flyer_update,     // 7 diving flyer
    fleeing_runner_update,   // 8 fleeing runner
    bomber_b_update,         // 9 fast bomber
    wave_kind10_dispatch,    // 10 stage kind (by stage)
    stage5_runner_update,    // 11 stage-5 runner
};
static_assert(std::size(wave_enemy_handlers) == WAVE_ENEMY_KIND_COUNT);

// Group 2, enemy_projectiles.
const KindHandler projectile_handlers[] = {
    bomb_update,           // 0 bomb (the drop-in)
    shell_update,          // 1 thrown shell
    missile_update,        // 2 homing missile
    hatch_missile_update,  // 3 hatch missile
    rolling_bomb_update,   // 4 rolling bomb
    dropped_bomb_update,   // 5 dropped bomb
    debris_update,         // 6 debris chunk
};
static_assert(std::size(projectile_handlers) == PROJECTILE_KIND_COUNT);

// Group 3, scenery_objects: kinds 0-4 choose their behaviour by the stage.
const KindHandler scenery_handlers[] = {
    scenery_object_update,  // 0 propeller craft, gear, static piece, far machine, far flyers
    scenery_object_update,  // 1 bird, gear, static piece left, far gear, far flyers
    scenery_object_update,  // 2 rising puff, gear, static piece right, far gear, far flyers
    scenery_object_update,  // 3 gear, far gear
    scenery_object_update,  // 4 machine, far drifting piece
    empty_kind_handler,     // 5 none
};
static_assert(std::size(scenery_handlers) == SCENERY_KIND_COUNT);

// Parts: generic kinds 0-11, stage kinds 20-41 (each chooses its behaviour by
// the current stage).
const PartHandler part_handlers[] = {
    part_wheel,          // 0 wheel
    part_forward_gun,    // 1 forward gun
    part_plate,          // 2 plate
    part_animated,       // 3 animated piece
    part_aimed_turret,   // 4 aimed turret
    part_burst_turret,   // 5 burst turret
    part_twin_gun,       // 6 twin gun
    part_barrel,         // 7 barrel
    part_arc_turret,     // 8 arc turret
    part_fan_gun,        // 9 fan gun
    empty_part_handler,  // 10 none
    part_passive,        // 11 passive part
    empty_part_handler,  // 12 none
    empty_part_handler,  // 13 none
    empty_part_handler,  // 14 none
    empty_part_handler,  // 15 none
    empty_part_handler,  // 16 none
    empty_part_handler,  // 17 none
    empty_part_handler,  // 18 none
    empty_part_handler,  // 19 none
    part_kind_dispatch,  // 20 stage turrets, sweep gun, speed cannon, opening cover
    part_kind_dispatch,  // 21 stage wheels, spinner, beam turret, slider
    part_kind_dispatch,  // 22 wind-up guns, charge laser, raider mount, fixed gun
    part_kind_dispatch,  // 23 shield plate, jaw, heavy cannon, saw, upper drill
    part_kind_dispatch,  // 24 sweep cannon, jaw tip, arm segment, held barrel, lower drill
    part_kind_dispatch,  // 25 bomb cannon, jaw, segment beam, cover, barrel
    part_kind_dispatch,  // 26 propeller, jaw tip, leg segment, side wheel, hatch
    part_kind_dispatch,  // 27 barrels, shell launcher, burst cannon, side gun
    part_kind_dispatch,  // 28 pulse, nozzle, slow sweep gun, tower battery, bomb cannon, core laser
    part_kind_dispatch,  // 29 flash, mount, stage-4 turret A, long laser, stage-2 turret
    part_kind_dispatch,  // 30 wheel, stage-4 turret B, guard, propeller
    part_kind_dispatch,  // 31 link, side wheel, plain piece, nozzle
    part_kind_dispatch,  // 32 launchers, guard, flash
    part_kind_dispatch,  // 33 barrel, guard, target turret
    part_kind_dispatch,  // 34 guard, ring launcher
    part_kind_dispatch,  // 35 pulse, slider
    part_kind_dispatch,  // 36 passive pieces
    part_kind_dispatch,  // 37 wheel, passive piece
    part_kind_dispatch,  // 38 bursting cover
    part_kind_dispatch,  // 39 drone hatch
    part_kind_dispatch,  // 40 twin sweep beam
    part_kind_dispatch,  // 41 debris vent
};
static_assert(std::size(part_handlers) == PART_KIND_COUNT);

namespace {

const EnemyHandlerTables game_tables = {
    {placed_enemy_handlers, wave_enemy_handlers, projectile_handlers, scenery_handlers},
    part_handlers,
};

const EnemyHandlerTables* installed_tables = nullptr;

}  // namespace

const EnemyHandlerTables& enemy_handler_tables() {
    return installed_tables != nullptr ? *installed_tables : game_tables;
}

void set_enemy_handler_tables_for_test(const EnemyHandlerTables* tables) {
    installed_tables = tables;
}
