// The stage-5 row of the stage-dependent kinds: placed kinds 10 to 22 and
// part kinds 20 to 41 as they act in stage 5. A null entry does nothing.
#include "enemies/placeholder_handlers.h"
#include "enemies/shared_stage_kinds.h"
#include "enemies/stage_dispatch.h"

const StageKindRow stage5_kinds = {
    {
        placeholder_placed_enemy,  // 10 stage5_boss_update
        placeholder_placed_enemy,  // 11 stage5_fortress_update
        placeholder_placed_enemy,  // 12 stage5_drill_upper_update
        placeholder_placed_enemy,  // 13 stage5_drill_lower_update
        placeholder_placed_enemy,  // 14 stage5_falling_structure_update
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
        placeholder_part,  // 20 part_stage5_turret
        placeholder_part,  // 21 wheel 22
        placeholder_part,  // 22 part_windup_gun_b
        placeholder_part,  // 23 part_drill_upper
        placeholder_part,  // 24 part_drill_lower
        placeholder_part,  // 25 inline: barrel 768
        placeholder_part,  // 26 inline: hatch
        placeholder_part,  // 27 barrel 640, kick 24
        part_bomb_cannon,  // 28
        placeholder_part,  // 29 part_long_laser
        placeholder_part,  // 30 inline: guard 12
        placeholder_part,  // 31 inline: plain
        placeholder_part,  // 32 inline: guard 15
        placeholder_part,  // 33 inline: guard 15, bob 2/3
        placeholder_part,  // 34 inline: guard 34, bob 1/2
        part_pulse,  // 35
        placeholder_part,  // 36 inline: passive
        placeholder_part,  // 37 wheel 15
        nullptr,  // 38 none
        nullptr,  // 39 none
        nullptr,  // 40 none
        nullptr,  // 41 none
    },
};
