// The shared operations with which kind and part handlers mount parts on
// their owner, keep them attached, spin wheels, keep turrets in their arc and
// bob records up and down.
#pragma once

#include "common/enemy_record.h"

constexpr int PART_LIST_A = 0;
constexpr int PART_LIST_B = 1;

// The owner's list A (15 parts) or B (30 parts); an empty span otherwise.
PartList enemy_part_list(EnemyRecord& owner, int which);
// The count brought into 0..capacity.
short clamp_part_count(short count, int capacity);

// Mounts a new part at list[index] as an owner's set-up does: every field 0,
// then state 1, frame 1, the kind, the mount offsets, angle, sprite variant
// and a contact damage of 20; the list's part count is raised to cover it.
// nullptr (and nothing changed) when the index lies outside the list.
EnemyPart* mount_part(EnemyRecord& owner, int which, int index, short kind,
                      double forward, double side, short angle, int sprite_frame);

// Places the part on its owner and copies the owner's facing and state into
// it. false when the owner's slot is free, or lies outside its pool (the
// part is freed), or the index lies outside the list (nothing is touched).
bool attach_part(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// As attach_part, but the part takes the owner's angle and recoils along the
// owner's angle + base_angle.
bool attach_part_aligned(EnemyPool owner_pool, short owner_slot, PartList list, short index);
// A part mounted on another part: placed by the parent part's angle and
// position, without recoil.
bool attach_part_to_part(PartList parent_list, short parent_index, PartList child_list, short child_index);

// The body of the follower part kinds (barrels): attached aligned, kicked
// back by `kick` while requests last, freed once the owner is dying.
void update_follower_part(short base, EnemyPool owner_pool, short owner_slot, PartList list,
                          short index, double kick);
// The body of the wheel part kinds: attached, spun by the owner's ground speed.
void update_wheel_part(short radius, EnemyPool owner_pool, short owner_slot, PartList list,
                       short index, short sign);
// Turns a wheel of the radius by the ground speed; a radius of 0 or less
// leaves it unchanged.
void spin_wheel(short radius, short& angle, double speed, short sign);
// The angle kept inside the arc base+start .. base+end (which may cross 0);
// an angle outside goes to the nearer end, ties to the end.
short clamp_angle_to_arc(short angle, short start, short end, short base);

// Advances the record's bob; only bob_offset (drawn) changes.
void update_enemy_bob(EnemyPool pool, int slot, short amplitude, short step);
