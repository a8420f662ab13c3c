// The stage-6 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 6. A null entry does nothing.
#include "enemies/placeholder_handlers.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage6_kinds = {
    {
        placeholder_placed_enemy,  // 10 stage6_walking_fortress_update
        placeholder_placed_enemy,  // 11 stage6_boss_body_b_update
        placeholder_placed_enemy,  // 12 stage6_turret_part_update
        boss_leg_a_update,  // 13
        placeholder_placed_enemy,  // 14 stage6_armor_part_update
        boss_leg_b_update,  // 15
        placeholder_placed_enemy,  // 16 stage6_arm_gun_update
        placeholder_placed_enemy,  // 17 stage6_sub_body_update
        placeholder_placed_enemy,  // 18 stage6_left_leg_update
        placeholder_placed_enemy,  // 19 stage6_right_leg_update
        placeholder_placed_enemy,  // 20 stage6_core_update
        placeholder_placed_enemy,  // 21 stage6_airship_update
        placeholder_placed_enemy,  // 22 stage6_final_form_update
    },
    {
        placeholder_part,  // 20 inline: opening cover
        placeholder_part,  // 21 inline: slider 138
        part_charge_laser,  // 22
        part_jaw,  // 23
        part_jaw_tip,  // 24
        part_jaw,  // 25
        part_jaw_tip,  // 26
        part_shell_launcher,  // 27
        placeholder_part,  // 28 part_core_laser
        part_stage2_turret,  // 29
        placeholder_part,  // 30 inline: propeller
        placeholder_part,  // 31 inline: nozzle
        placeholder_part,  // 32 inline: flash
        placeholder_part,  // 33 part_target_turret
        placeholder_part,  // 34 part_ring_launcher
        placeholder_part,  // 35 inline: slider 62
        placeholder_part,  // 36 inline: passive
        placeholder_part,  // 37 inline: passive
        placeholder_part,  // 38 inline: bursting cover
        placeholder_part,  // 39 part_drone_hatch
        placeholder_part,  // 40 part_twin_sweep_beam
        placeholder_part,  // 41 part_debris_vent
    },
};
