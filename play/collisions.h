// The collision pass of the play frame: player shots against enemies and item
// boxes, enemy bodies, parts and bullets against the machine, the time-up
// drain, and the kill score. damage_player is the one way the machine takes
// damage.
#pragma once
#include "common/enemy_record.h"

constexpr int SCORE_CAP = 99999999;
constexpr int HIT_FLASH_START = 128;

// The whole pass, once per frame after the effects.
void update_collisions();
// Shots and contact for every live record of one pool, in slot order.
void collide_enemy_pool(EnemyPool records);
// 0 no hit, 1 the body (a circle or a damageable box), 2 the shot bursts
// without damage (an undamageable box or a part). Updates the shot's homing
// target on the way.
short shot_vs_enemy(EnemyPool records, int shot, int slot);
// Circle 1 at (x1, y1) after moving `step` pixels along `angle` this frame:
// 1 when it touched circle 2 anywhere along that step.
short swept_circle_hit(double x1, double y1, double x2, double y2, double r1, double r2,
                       double step, double angle);
// -1 no contact; -2 contact that hurt (or tried to hurt) the machine; else a
// knockback code (contact_push) or the angle from the machine to the record.
short enemy_body_vs_player(EnemyPool records, int slot);
// 0 no contact, else the part's contact value (1 hurts, 2 pushes).
short enemy_part_vs_player(PartList parts, int index);
// Flattens a direction toward the nearest horizontal (to 1/8 of its distance).
short fold_push_angle(short angle);
// Adds (difficulty + 1) times the value to the score, capped at SCORE_CAP.
void add_kill_score(int score_value);
// The machine's damage (play/collisions_damage.cpp): 1 when the machine took
// the damage, 0 while it was already hit or invulnerable.
short damage_player(short damage);
