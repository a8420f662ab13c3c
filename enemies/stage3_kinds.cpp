// The stage-3 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 3. A null entry does nothing.
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage3_kinds_internal.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage3_kinds = {
    {
        stage3_boss_update,  // 10 stage3_boss_update
        stage3_big_vehicle_a_update,  // 11 stage3_big_vehicle_a_update
        stage3_big_vehicle_b_update,  // 12 stage3_big_vehicle_b_update
        stage3_falling_structure_a_update,  // 13 stage3_falling_structure_a_update
        stage3_falling_structure_b_update,  // 14 stage3_falling_structure_b_update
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
        part_sweep_gun,  // 20 part_sweep_gun
        part_beam_turret,  // 21 part_beam_turret
        part_raider_mount,  // 22 part_raider_mount
        part_heavy_cannon,  // 23 part_heavy_cannon
        part_arm_segment,  // 24 part_arm_segment
        part_segment_beam,  // 25 part_segment_beam
        part_leg_segment,  // 26 part_leg_segment
        part_burst_cannon,  // 27 part_burst_cannon
        part_slow_sweep_gun,  // 28 part_slow_sweep_gun
        part_stage3_mount,  // 29 inline: mount
        part_stage3_wheel,  // 30 inline: wheel 11/8
        part_stage3_link,  // 31 inline: link
        part_stage3_launcher,  // 32 inline: launcher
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
