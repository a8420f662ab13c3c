// The stage-3 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 3. A null entry does nothing.
#include "enemies/placeholder_handlers.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage3_kinds = {
    {
        placeholder_placed_enemy,  // 10 stage3_boss_update
        placeholder_placed_enemy,  // 11 stage3_big_vehicle_a_update
        placeholder_placed_enemy,  // 12 stage3_big_vehicle_b_update
        placeholder_placed_enemy,  // 13 stage3_falling_structure_a_update
        placeholder_placed_enemy,  // 14 stage3_falling_structure_b_update
        nullptr,  // 15 none
        nullptr,  // 16 none
        nullptr,  // 17 none
        nullptr,  // 18 none
        nullptr,  // 19 none
        nullptr,  // 20 none
        nullptr,  // 21 none
        nullptr,  // 22 none
    },
    {
        placeholder_part,  // 20 part_sweep_gun
        placeholder_part,  // 21 part_beam_turret
        placeholder_part,  // 22 part_raider_mount
        placeholder_part,  // 23 part_heavy_cannon
        placeholder_part,  // 24 part_arm_segment
        placeholder_part,  // 25 part_segment_beam
        placeholder_part,  // 26 part_leg_segment
        placeholder_part,  // 27 part_burst_cannon
        placeholder_part,  // 28 part_slow_sweep_gun
        placeholder_part,  // 29 inline: mount
        placeholder_part,  // 30 inline: wheel 11/8
        placeholder_part,  // 31 inline: link
        placeholder_part,  // 32 inline: launcher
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
