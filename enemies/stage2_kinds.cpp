// The stage-2 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 2. A null entry does nothing.
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage2_kinds_internal.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage2_kinds = {
    {
        stage2_boss_update,  // 10 stage2_boss_update
        stage2_big_enemy_update,  // 11 stage2_big_enemy_update
        boss_turret_part_update,  // 12 boss_turret_part_update
        boss_leg_a_update,  // 13 boss_leg_a_update
        boss_core_update,  // 14 boss_core_update
        boss_leg_b_update,  // 15 boss_leg_b_update
        boss_arm_gun_update,  // 16 boss_arm_gun_update
        nullptr,  // 17 none
        nullptr,  // 18 none
        nullptr,  // 19 none
        nullptr,  // 20 none
        nullptr,  // 21 none
        nullptr,  // 22 none
    },
    {
        part_stage2_turret,  // 20 part_stage2_turret
        part_stage2_spinner,  // 21 inline: spinner
        part_charge_laser,  // 22 part_charge_laser
        part_jaw,  // 23 part_jaw
        part_jaw_tip,  // 24 part_jaw_tip
        part_jaw,  // 25 part_jaw
        part_jaw_tip,  // 26 part_jaw_tip
        part_shell_launcher,  // 27 part_shell_launcher
        part_stage2_nozzle,  // 28 inline: nozzle
        part_stage2_flash,  // 29 inline: flash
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
