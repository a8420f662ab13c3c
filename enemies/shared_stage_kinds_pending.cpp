// Stand-ins for the shared stage handlers until the stage-2 boss and the
// stage part kinds are written; each file that defines one of them for real
// removes its line here.
#include "enemies/placeholder_handlers.h"
#include "enemies/shared_stage_kinds.h"

void boss_core_update(int slot) { placeholder_placed_enemy(slot); }
void boss_leg_a_update(int slot) { placeholder_placed_enemy(slot); }
void boss_leg_b_update(int slot) { placeholder_placed_enemy(slot); }
void boss_arm_gun_update(int slot) { placeholder_placed_enemy(slot); }

void part_jaw(EnemyPool p, short s, PartList l, short i) { placeholder_part(p, s, l, i); }
void part_jaw_tip(EnemyPool p, short s, PartList l, short i) { placeholder_part(p, s, l, i); }
void part_charge_laser(EnemyPool p, short s, PartList l, short i) { placeholder_part(p, s, l, i); }
void part_shell_launcher(EnemyPool p, short s, PartList l, short i) { placeholder_part(p, s, l, i); }
void part_stage2_turret(EnemyPool p, short s, PartList l, short i) { placeholder_part(p, s, l, i); }
void part_pulse(EnemyPool p, short s, PartList l, short i) { placeholder_part(p, s, l, i); }
void part_bomb_cannon(EnemyPool p, short s, PartList l, short i) { placeholder_part(p, s, l, i); }
