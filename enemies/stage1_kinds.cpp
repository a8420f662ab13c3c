// The stage-1 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 1. A null entry does nothing.
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage1_kinds_internal.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage1_kinds = {
    {
        stage1_boss_update,  // 10 stage1_boss_update
        stage1_launcher_a_update,  // 11 stage1_launcher_a_update
        stage1_walker_update,  // 12 stage1_walker_update
        stage1_launcher_b_update,  // 13 stage1_launcher_b_update
        boss_core_update,  // 14 boss_core_update (never created on stage 1)
        boss_leg_b_update,  // 15 boss_leg_b_update (never created on stage 1)
        boss_arm_gun_update,  // 16 boss_arm_gun_update (never created on stage 1)
        nullptr,  // 17 none
        nullptr,  // 18 none
        nullptr,  // 19 none
        nullptr,  // 20 none
        nullptr,  // 21 none
        nullptr,  // 22 none
    },
    {
        part_stage1_turret,  // 20 part_stage1_turret
        part_stage1_wheel,  // 21 inline: wheel 18/22
        part_windup_gun,  // 22 part_windup_gun
        part_shield_plate,  // 23 part_shield_plate
        part_sweep_cannon,  // 24 part_sweep_cannon
        part_bomb_cannon,  // 25 part_bomb_cannon
        part_stage1_propeller,  // 26 inline: propeller
        part_stage1_barrel,  // 27 barrel 640, kick 24
        part_pulse,  // 28 part_pulse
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
