// The stage-4 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 4. A null entry does nothing.
#include "enemies/placeholder_handlers.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage4_kinds = {
    {
        placeholder_placed_enemy,  // 10 stage4_boss_front_update
        placeholder_placed_enemy,  // 11 stage4_boss_rear_update
        placeholder_placed_enemy,  // 12 stage4_tank_update
        placeholder_placed_enemy,  // 13 stage4_trap_hatch_update
        placeholder_placed_enemy,  // 14 stage4_gun_hatch_update
        placeholder_placed_enemy,  // 15 stage4_missile_hatch_update
        placeholder_placed_enemy,  // 16 stage4_launcher_update
        nullptr,  // 17 none
        placeholder_placed_enemy,  // 18 stage4_tower_update
        placeholder_placed_enemy,  // 19 stage4_heavy_tank_update
        nullptr,  // 20 none
        nullptr,  // 21 none
        nullptr,  // 22 none
    },
    {
        placeholder_part,  // 20 part_speed_cannon
        placeholder_part,  // 21 wheel 21
        placeholder_part,  // 22 part_fixed_gun
        placeholder_part,  // 23 part_saw
        placeholder_part,  // 24 inline: held barrel
        placeholder_part,  // 25 inline: cover
        placeholder_part,  // 26 inline: side wheel 25
        placeholder_part,  // 27 part_side_gun
        placeholder_part,  // 28 part_tower_battery
        placeholder_part,  // 29 part_stage4_turret_a
        placeholder_part,  // 30 part_stage4_turret_b
        placeholder_part,  // 31 inline: side wheel 21
        placeholder_part,  // 32 inline: launcher
        placeholder_part,  // 33 barrel 0, kick 18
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
