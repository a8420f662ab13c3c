// The stage-1 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 1. A null entry does nothing.
#include "enemies/placeholder_handlers.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage1_kinds = {
    {
        placeholder_placed_enemy,  // 10 stage1_boss_update
        placeholder_placed_enemy,  // 11 stage1_launcher_a_update
        placeholder_placed_enemy,  // 12 stage1_walker_update
        placeholder_placed_enemy,  // 13 stage1_launcher_b_update
        boss_core_update,  // 14
        boss_leg_b_update,  // 15
        boss_arm_gun_update,  // 16
        nullptr,  // 17 none
        nullptr,  // 18 none
        nullptr,  // 19 none
        nullptr,  // 20 none
        nullptr,  // 21 none
        nullptr,  // 22 none
    },
    {
        placeholder_part,  // 20 part_stage1_turret
        placeholder_part,  // 21 inline: wheel 18/22
        placeholder_part,  // 22 part_windup_gun
        placeholder_part,  // 23 part_shield_plate
        placeholder_part,  // 24 part_sweep_cannon
        part_bomb_cannon,  // 25
        placeholder_part,  // 26 inline: propeller
        placeholder_part,  // 27 barrel 640, kick 24
        part_pulse,  // 28
        nullptr,  // 29 none
        nullptr,  // 30 none
        nullptr,  // 31 none
        nullptr,  // 32 none
        nullptr,  // 33 none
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
