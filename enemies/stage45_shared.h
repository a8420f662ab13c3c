// Pieces that the stage-4 and stage-5 kinds share: easing a value toward a
// target, the scattered bursts of the timed deaths, the walkers' turn-code
// pause and keep-distance choice, the flash a part leaves when it ends, and
// beams and charge glows tied to the part that fires them.
#pragma once

#include <cstdint>

#include "common/enemy_record.h"

// `value` moved toward `target` by `step`, landing exactly on it when the
// step would cross it.
double approach(double value, double target, double step);

// A burst with debris at a random offset: r1 (vertical) is drawn before r2
// (horizontal); the offsets are r2 mod range_x - range_x / 2 and
// r1 mod range_y - range_y / 2. Two draws, then the burst's own.
using BurstFn = void (*)(uint8_t debris, double x, double y);
void scattered_burst(BurstFn burst, double x, double y, int range_x, int range_y);

// The turn code of walker set `set` under the record, as the keep-distance
// walkers read it: a code in the direction of the motion starts a pause of
// 16 frames (the result stays), one against it counts as none, and with no
// sideways motion at all the code stays without a pause.
short read_turn_code(EnemyRecord& r, short set);

// What a keep-distance walker wants: 0 close in, 1 back off, 2 hold.
constexpr int WANT_CLOSE_IN = 0;
constexpr int WANT_BACK_OFF = 1;
constexpr int WANT_HOLD = 2;
// Hold when the machine is behind; back off within `keep` px, hold within
// `keep` + 40, close in beyond.
int keep_distance_want(const EnemyRecord& r, double keep);
// True while the machine is behind the record (on the side it does not face).
bool player_behind(const EnemyRecord& r);
// After the speed change of a walker: with a turn code met, the push ends
// and a motion that would carry it over the code stops.
void stop_at_turn_code(EnemyRecord& r, short code);

// The flash a part leaves as it ends: one effect of kind 2 at its position,
// then the part is freed.
void end_part_with_flash(EnemyPart& p);

// A bullet tied to the part that fires it (a beam or a charge glow): spawned,
// linked to the part at the given distance and given its step. The slot, or
// -1 when the bullet pool is full.
int attached_bullet(int kind, short angle, double speed, EnemyPool owner_pool, short owner_slot,
                    PartList list, short index, double distance, short step);
