// The stage-4 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 4. A null entry does nothing.
#include "enemies/stage45_handlers.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage4_kinds = {
    {
        stage4_boss_front_update,  // 10 front body of the boss
        stage4_boss_rear_update,  // 11 rear body of the boss
        stage4_tank_update,  // 12 tank
        stage4_trap_hatch_update,  // 13 trap hatch
        stage4_gun_hatch_update,  // 14 gun hatch
        stage4_missile_hatch_update,  // 15 missile hatch
        stage4_launcher_update,  // 16 rolling-bomb launcher
        nullptr,  // 17 none
        stage4_tower_update,  // 18 gun tower
        stage4_heavy_tank_update,  // 19 heavy tank
        nullptr,  // 20 none
        nullptr,  // 21 none
        nullptr,  // 22 none
    },
    {
        part_speed_cannon,  // 20 speed cannon
        part_stage4_wheel,  // 21 wheel 21
        part_fixed_gun,  // 22 fixed gun
        part_saw,  // 23 saw
        part_held_barrel,  // 24 held barrel
        part_cover,  // 25 cover
        part_side_wheel_25,  // 26 side wheel 25
        part_side_gun,  // 27 side gun
        part_tower_battery,  // 28 tower battery
        part_stage4_turret_a,  // 29 turret a
        part_stage4_turret_b,  // 30 turret b
        part_side_wheel_21,  // 31 side wheel 21
        part_missile_launcher,  // 32 missile launcher
        part_kick_barrel_0,  // 33 barrel 0, kick 18
        nullptr,  // 34 none
        nullptr,  // 35 none
        nullptr,  // 36 none
        nullptr,  // 37 none
        nullptr,  // 38 none
        nullptr,  // 39 none
        nullptr,  // 40 none
        nullptr,  // 41 none
    },
};
