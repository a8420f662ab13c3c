// The stage-5 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 5. A null entry does nothing.
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage45_handlers.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage5_kinds = {
    {
        stage5_boss_update,  // 10 the boss
        stage5_fortress_update,  // 11 fortress
        stage5_drill_upper_update,  // 12 drill trap in the ceiling
        stage5_drill_lower_update,  // 13 drill trap in the floor
        stage5_falling_structure_update,  // 14 falling structure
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
        part_stage5_turret,  // 20 turret
        part_stage5_wheel,  // 21 wheel 22
        part_windup_gun_b,  // 22 wind-up gun
        part_drill_upper,  // 23 ceiling drill
        part_drill_lower,  // 24 floor drill
        part_barrel_768,  // 25 barrel 768
        part_hatch,  // 26 hatch
        part_barrel_640,  // 27 barrel 640, kick 24
        part_bomb_cannon,  // 28 bomb cannon
        part_long_laser,  // 29 long laser
        part_guard_12,  // 30 guard 12
        part_plain,  // 31 plain
        part_guard_15,  // 32 guard 15
        part_guard_15_low,  // 33 guard 15, bob 2/3
        part_guard_34,  // 34 guard 34, bob 1/2
        part_pulse,  // 35 pulse
        part_passive_follower,  // 36 passive
        part_small_wheel,  // 37 wheel 15
        nullptr,  // 38 none
        nullptr,  // 39 none
        nullptr,  // 40 none
        nullptr,  // 41 none
    },
};
