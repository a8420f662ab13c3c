// What the attached bullet kinds share: the view of the owner part, the
// muzzle point and the set-up.
#pragma once

#include "common/bullet_record.h"

namespace bullets {

constexpr int PART_GONE = 0;
constexpr int PART_DYING = 4;

// What the kinds read of the owner part; a missing part is gone and idle.
struct OwnerView {
    bool present;
    bool firing;
    int state;
    short angle;
    double x, y;
    short bob_offset;
};
OwnerView view_owner(const BulletRecord& b);

// True when the part is gone or dying: the lasers and charge effects end.
inline bool owner_ended(const OwnerView& o) { return o.state == PART_GONE || o.state == PART_DYING; }

// The muzzle point: attach_distance along the bullet's angle from the part,
// its bob offset added to y when with_bob. Unchanged without a part.
void update_muzzle(BulletRecord& b, const OwnerView& o, bool with_bob);

// The first call of an attached kind: state 2, drawn rotated and additive,
// no muzzle flash (age 99), the radius, damage, collidability and cull.
void setup_attached(BulletRecord& b, short radius, short damage, uint8_t collidable, uint8_t tight_cull);

// tight_cull becomes 1 on the first frame the bullet is on screen.
void tighten_cull_on_screen(BulletRecord& b);

// The part's angle turned by offset, brought into 0..1023.
short turned(short angle, int offset);

}  // namespace bullets
