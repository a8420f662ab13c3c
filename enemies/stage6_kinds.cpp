// The stage-6 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 6. A null entry does nothing.
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage6_handlers.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage6_kinds = {
    {
        stage6_walking_fortress_update,  // 10 walking fortress
        stage6_boss_body_b_update,       // 11 boss walker
        stage6_turret_part_update,       // 12 fortress turret
        boss_leg_a_update,               // 13 fortress front leg
        stage6_armor_part_update,        // 14 fortress hull
        boss_leg_b_update,               // 15 fortress rear leg
        stage6_arm_gun_update,           // 16 fortress arm gun
        stage6_sub_body_update,          // 17 boss sub-body
        stage6_left_leg_update,          // 18 boss leg
        stage6_right_leg_update,         // 19 boss leg
        stage6_core_update,              // 20 boss core
        stage6_airship_update,           // 21 airship
        stage6_final_form_update,        // 22 final form
    },
    {
        part_opening_cover,    // 20 opening cover
        part_slider_138,       // 21 slider 138
        part_charge_laser,     // 22 charge laser
        part_jaw,              // 23 jaw
        part_jaw_tip,          // 24 jaw tip
        part_jaw,              // 25 jaw
        part_jaw_tip,          // 26 jaw tip
        part_shell_launcher,   // 27 shell launcher
        part_core_laser,       // 28 core laser
        part_stage2_turret,    // 29 airship turret
        part_propeller,        // 30 propeller
        part_stage2_nozzle,    // 31 nozzle
        part_stage2_flash,     // 32 warning flash
        part_target_turret,    // 33 target turret
        part_ring_launcher,    // 34 ring launcher
        part_slider_62,        // 35 slider 62
        part_passive_follower,  // 36 passive
        part_core_passive,     // 37 passive
        part_bursting_cover,   // 38 bursting cover
        part_drone_hatch,      // 39 drone hatch
        part_twin_sweep_beam,  // 40 twin sweep beam
        part_debris_vent,      // 41 debris vent
    },
};
