// The walking fortress of the last stage: a two-legged walker that keeps its
// distance from the machine, with a laser turret, a shell-throwing arm gun and
// an armoured hull that carries its hit points. When the hull falls the
// machine straightens, kneels and topples over; each fall counts toward the
// airship's wake-up.
//
// A fortress claims a block of five slots below the boss's fixed slots:
// c - 5 .. c - 1 with c = 84 - stage_object_counter, and moves the counter on
// by 6 so that the next one takes the block below.
#include <cmath>

#include "common/angles.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/stage6_handlers.h"
#include "enemies/stage6_util.h"
#include "play/enemy_moves.h"
#include "play/play_frame.h"
#include "play/scaling.h"
#include "play/stage_start.h"
#include "play/terrain.h"

using stage6::placed_at;

namespace {

// Sound request played in fold when the kneeling machine tips over, at the moment the topple
// begins.
constexpr int SE_ROBO_DOWN = 30;
// The collapse's last frame: at it the second stage event is counted and the hull's wreck bursts,
// and after it the collapse does nothing more.
constexpr int COLLAPSE_END_FRAME = 999;
constexpr short FORTRESS_TURN_SET = 1;

// Block members by their distance below c.
constexpr int TURRET = 5, LEG_A = 4, HULL = 3, LEG_B = 2, ARM_GUN = 1;

// One member of a fortress's block; `kind` is the record kind claimed in that slot and dx, dy its
// offset from the fortress.
struct BlockRow {
    int below;  // slot = c - below
    short kind;
    double dx, dy;
};
// In the order of creation.
constexpr BlockRow BLOCK[] = {
    {TURRET, 12, -35, -84},
    {LEG_A, 13, -48, -26},
    {HULL, 14, 0, -135},
    {LEG_B, 15, -48, -26},
    {ARM_GUN, 16, -35, -84},
};

// The member of the fortress's block, or nullptr when it would lie outside
// the pool.
EnemyRecord* member(const EnemyRecord& body, int below) { return placed_at(body.child_base - below); }

// A missing member counts as angle 0, so with a leg gone leg_down always holds for the fortress.
short member_angle(const EnemyRecord& body, int below) {
    const EnemyRecord* m = member(body, below);
    return m != nullptr ? m->angle : 0;
}

// Part 0 of a leg's list B, whose angle fold waits on and topple forces to 768.
EnemyPart* jaw_of(EnemyRecord* leg) { return leg != nullptr ? &leg->parts_b[0] : nullptr; }

// A leg counts as planted while its angle is 8 or less; walk changes speed only at such moments.
bool leg_down(const EnemyRecord& body) { return member_angle(body, LEG_B) <= 8 || member_angle(body, LEG_A) <= 8; }

// A stamp shake with more than 8 frames to run freezes the walk.
bool stamp_freezes() { return shake_active > 0 && shake_duration - shake_elapsed > 8; }

void setup(int slot, EnemyRecord& r) {
    begin_setup(r);
    r.speed = 2.0;
    set_hit_points(r, 1);
    r.collision_mode = 0;
    set_margins(r, 320, 600);
    r.body_height = 113;
    snap_to_ground(r.y, r.x, 113);
    r.facing = 0;
    r.parent_dx = 0.0;
    r.parent_dy = 0.0;

    // Example: with stage_object_counter 0 the block is PLACED_ENEMY_COUNT - 5 ..
    // PLACED_ENEMY_COUNT - 1.
    const int c = PLACED_ENEMY_COUNT - stage_object_counter;
    // A block that would start below slot 0, or one that would overwrite the
    // fortress itself, is not claimed: such a fortress leaves at once.
    if (c - TURRET < 0 || (slot >= c - TURRET && slot < c)) {
        r.state = ENEMY_FREE;
        return;
    }
    // The counter moves on before any claim, so the block stays reserved even when a claim fails;
    // the step of 6 leaves slot c - 6 between this block and the next.
    stage_object_counter = static_cast<short>(stage_object_counter + 6);
    r.child_base = static_cast<short>(c);
    for (const BlockRow& row : BLOCK) {
        const int s = c - row.below;
        // Skips a member past the pool's end; a failed claim is skipped too, and member() later
        // finds that slot without the piece.
        if (s >= PLACED_ENEMY_COUNT) continue;
        EnemyRecord* m = claim_fixed_slot(s, row.kind);
        if (m == nullptr) continue;
        m->x = 0.0;
        m->y = 0.0;
        set_enemy_parent(placed_enemies, s, slot, row.dx, row.dy);
    }
}

void walk(int slot, EnemyRecord& r) {
    r.sprite_frame = r.facing == 1 ? 1 : 0;
    // work_a flips every 100 frames: 0 for frames 0..100 of each 200, 1 for 101..199, narrowing
    // the keep-away band from 400 to 360; the destroyed path resets it because collapse reuses it.
    r.work_a = r.frame % 200 > 100 ? 1 : 0;
    const double band = r.work_a == 0 ? 400.0 : 360.0;

    // A turn code whose direction matches the current velocity is dropped; a real turn while
    // moving starts a 16-frame stagger in which speed and push are zeroed.
    short turn = find_turn_code(FORTRESS_TURN_SET, r.x, r.y, r.body_height);
    if ((turn == -1 && r.vx > 0.0) || (turn == 1 && r.vx < 0.0)) turn = 0;
    if (turn != 0 && r.vx != 0.0) r.stagger = 16;

    if (r.stagger > 0) {
        --r.stagger;
        r.push_speed = 0.0;
        r.speed = 0.0;
    } else {
        double s;
        // work_b above 1 is a hold, kept at 4 by the arm gun during its sweep; the walker stops at
        // the next planted step under a shake. As it counts down, the frame it reads 1 lets a
        // planted leg restart the walk even with no shake.
        if (r.work_b > 1) {
            s = 0.0;
            if (leg_down(r) && shake_active > 0) r.speed = 0.0;
        } else {
            // Within the band it takes -1.8, outside it 1.8, the same value walk uses to keep its
            // distance from the machine.
            s = std::fabs(player_x - r.x) <= band ? -1.8 : 1.8;
            if (leg_down(r) && (shake_active > 0 || r.work_b == 1)) r.speed = s;
        }
        // On a turn the new speed applies at once, but is zeroed if its screen-x direction,
        // flipped when facing is 0, is the one the code forbids: positive for 1, negative for -1.
        if (turn != 0) {
            r.speed = s;
            r.push_speed = 0.0;
            const double xv = r.facing == 0 ? -r.speed : r.speed;
            if ((turn == 1 && xv > 0.0) || (turn == -1 && xv < 0.0)) r.speed = 0.0;
        }
    }
    // While a stamp shake has more than 8 frames left, the step is made with speed 0.
    move_enemy_with_gravity(placed_enemies, slot, stamp_freezes() ? 0.0 : r.speed);
    if (r.work_b > 0) --r.work_b;
}

// Legs straighten to 96 while the body slides back.
void straighten(EnemyRecord& r, EnemyRecord* leg_a, EnemyRecord* leg_b) {
    // Each leg turns 2 per frame toward 96; a missing leg does not hold the phase back.
    bool both = true;
    for (EnemyRecord* leg : {leg_a, leg_b}) {
        if (leg == nullptr) continue;
        leg->work_b = 0;
        leg->angle = turn_toward(leg->angle, 96, 2);
        if (leg->angle != 96) both = false;
    }
    // With both legs at 96, work_a 1 hands over to fold in this same frame, and work_b 2 becomes
    // fold's turn rate.
    if (both) {
        r.work_a = 1;
        r.work_b = 2;
        for (EnemyRecord* leg : {leg_a, leg_b})
            if (leg != nullptr) leg->work_b = 2;
    }
    r.x += 1.8;
    const int a = leg_b != nullptr ? leg_b->angle : 0;
    // The body's rise depends only on leg B's angle; with leg B missing it is computed as for
    // angle 0.
    r.parent_dy = std::fabs(160 * cos_at(96)) - std::fabs(160 * cos_at(a - 96));
}

// Legs fold to 0 while the feet turn down; the body kneels.
void fold(EnemyRecord& r, EnemyRecord* leg_a, EnemyRecord* leg_b, EnemyRecord* hull) {
    // Fold ends only once every present leg is at 0 and its jaw at 768.
    bool folded = true;
    for (EnemyRecord* leg : {leg_a, leg_b}) {
        if (leg == nullptr) continue;
        leg->angle = turn_toward(leg->angle, 0, r.work_b);
        const EnemyPart* jaw = jaw_of(leg);
        if (leg->angle != 0 || jaw->angle != 768) folded = false;
    }
    // After folding, work_a counts frames: a small shake at 2, and at 40 the turn rate becomes -4
    // and collapse moves on to topple.
    if (folded) {
        ++r.work_a;
        if (r.work_a == 2) request_shake(12);
        if (r.work_a == 40) {
            r.work_b = -4;
            request_sound(SE_ROBO_DOWN);
        }
    }
    // Until folded the turn rate rises by 1 every 8 frames (2, 3, 4, ...) while the body slides
    // back 1.8 per frame.
    if (r.work_a == 1) {
        if (r.frame % 8 == 0) ++r.work_b;
        r.x -= 1.8;
    }
    // The kneel depth follows leg A's jaw and is 0 when the jaw is at 928; the -26 and -135 repeat
    // the legs' and hull's dy from BLOCK.
    const int j = leg_a != nullptr ? jaw_of(leg_a)->angle : 0;
    const double kneel = 90 * cos_at(928) - 90 * cos_at(j);
    for (EnemyRecord* leg : {leg_a, leg_b})
        if (leg != nullptr) leg->parent_dy = kneel - 26;
    if (hull != nullptr) hull->parent_dy = kneel - 135;
}

// Legs and hull turn to 768: the machine tips over, slowly at first.
void topple(EnemyRecord& r, EnemyRecord* leg_a, EnemyRecord* leg_b, EnemyRecord* hull) {
    // A negative rate -w turns each piece one step every w frames, so -4 means one step every 4
    // frames; a positive rate turns w steps per frame.
    const int w = r.work_b;
    for (EnemyRecord* piece : {leg_a, leg_b, hull}) {
        if (piece == nullptr) continue;
        if (w >= 0) piece->angle = turn_toward(piece->angle, 768, w);
        else if (r.frame % -w == 0) piece->angle = turn_toward(piece->angle, 768, 1);
    }
    // The first frame the hull reaches 768 finds work_a still 40, so frame is set one short of
    // COLLAPSE_END_FRAME.
    if (hull != nullptr && hull->angle == 768) {
        if (r.work_a == 40) r.frame = COLLAPSE_END_FRAME - 1;
        ++r.work_a;
    }
    // Every 20 frames the rate rises: -4, -3, -2, -1, then straight to 1, because 0 would stop the
    // turn and cannot be a divisor.
    if (r.frame % 20 == 0) {
        ++r.work_b;
        if (r.work_b == 0) r.work_b = 1;
    }
    for (EnemyRecord* leg : {leg_a, leg_b})
        if (leg != nullptr) jaw_of(leg)->angle = 768;
    // All offsets swing with leg A's angle; their constant terms repeat the members' BLOCK
    // offsets.
    const int a = leg_a != nullptr ? leg_a->angle : 0;
    const double k = 100 * cos_at(928) - 90 * cos_at(768);
    for (EnemyRecord* leg : {leg_a, leg_b}) {
        if (leg == nullptr) continue;
        leg->parent_dx = 80 * sin_at(a) - 48;
        leg->parent_dy = k - 26 - (80 * cos_at(a) - 80);
    }
    if (hull != nullptr) {
        hull->parent_dx = 248 * sin_at(a);
        hull->parent_dy = k - 135 - (200 * cos_at(a) - 200) + 60 * sin_at(a);
    }
}

void collapse(EnemyRecord& r) {
    // The fortress adds two to stage_event_count, once when the hull falls and once here.
    if (r.frame == COLLAPSE_END_FRAME) {
        ++stage_event_count;
        request_shake(60);
        return;
    }
    if (r.frame > COLLAPSE_END_FRAME) return;
    EnemyRecord* leg_a = member(r, LEG_A);
    EnemyRecord* leg_b = member(r, LEG_B);
    EnemyRecord* hull = member(r, HULL);
    // Straighten and fold can run in the same frame, but the else keeps fold and topple apart.
    if (r.work_a == 0) straighten(r, leg_a, leg_b);
    if (r.work_a >= 1 && r.work_a <= 39) fold(r, leg_a, leg_b, hull);
    else if (r.work_a >= 40) topple(r, leg_a, leg_b, hull);
    if (r.frame % 12 == 0 && hull != nullptr) stage6::explode_medium_around(hull->x, hull->y);
}

// The body's share of its own offset that a member adds to its place.
void place_on_body(EnemyRecord& m, const EnemyRecord& body, double share) {
    // Example: with share 0.5 and body.parent_dy -20, the member sits 10 above body.y +
    // m.parent_dy.
    m.x = body.x + m.parent_dx + share * body.parent_dx;
    m.y = body.y + m.parent_dy + share * body.parent_dy;
}

// The fortress of a member; nullptr when the link names no live record.
EnemyRecord* body_of(int slot) { return enemy_parent(placed_enemies, slot); }

// The set-up of the two gun pieces, which take no hits of their own.
void gun_piece_setup(EnemyRecord& r, const EnemyRecord* body) {
    begin_setup(r);
    set_hit_points(r, 1);
    r.collision_mode = 0;
    r.angle = 0;
    r.facing = 0;
    // Placed at once, wherever the fortress stands.
    if (body != nullptr) place_on_body(r, *body, 0.5);
}

}  // namespace

void stage6_walking_fortress_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) setup(slot, r);
    if (r.state == ENEMY_ACTIVE) {
        // The walk keeps running once the fortress has been seen, even after it leaves the view.
        if (r.seen == 1 || enemy_in_view(r)) walk(slot, r);
        // Hits on the hull flash the whole machine.
        if (const EnemyRecord* hull = member(r, HULL)) r.hit_flash = hull->hit_flash;
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
        // Resets the band toggle walk left in work_a, so collapse starts with straighten.
        r.work_a = 0;
        ++stage_event_count;
    }
    if (r.state == ENEMY_DYING) collapse(r);
}

void stage6_turret_part_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    EnemyRecord* body = body_of(slot);
    if (r.state == ENEMY_CREATED) {
        gun_piece_setup(r, body);
        mount_part(r, PART_LIST_B, 0, 22, 0, 64, 128, 0);  // charge laser
    }
    if (r.state == ENEMY_ACTIVE) {
        // A turret whose fortress is gone is freed and does nothing more.
        if (body == nullptr) {
            r.state = ENEMY_FREE;
            return;
        }
        // Once the fortress is past active, the turret bursts and is freed in this same frame,
        // with no dying phase.
        if (body->state > ENEMY_ACTIVE) {
            r.state = ENEMY_DESTROYED;
        } else if (enemy_in_view(*body)) {
            r.frame = body->frame;
            place_on_body(r, *body, 0.5);
            r.timer = 0;
            // Frames 1200..1599 of each 1600 turn the turret back to 0 and set timer 0; the rest
            // aim and set timer 1.
            const int f = r.frame % 1600;
            if (f >= 1200) {
                r.angle = turn_toward(r.angle, 0, 1);
            } else {
                r.timer = 1;
                const short t = aim_at_player(r.x, r.y);
                // The aim, less 256, goes through clamp_angle_to_arc with 0 and 256, then is
                // approached one step per frame.
                const short target = clamp_angle_to_arc(static_cast<short>(reduce_angle(t - 256)), 0, 256, 0);
                r.angle = turn_toward(r.angle, target, 1);
                // After frame 90 of the cycle, three points of each scaled 300-frame cycle each
                // request 40 laser shots.
                if (f > 90) {
                    const int m = r.frame % scale_interval(300);
                    if (m == scale_interval(120) || m == scale_interval(180) || m == scale_interval(240))
                        r.parts_b[0].fire_requests = 40;
                }
            }
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
        explode_medium(1, r.x, r.y);
        r.state = ENEMY_FREE;
    }
}

void stage6_armor_part_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    EnemyRecord* body = body_of(slot);
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 1200);
        set_record_hit_circle(r, 0, 70, -63, -42);
        set_record_hit_circle(r, 1, 48, 50, -53);
        set_record_hit_circle(r, 2, 40, -48, 59);
        set_record_hit_circle(r, 3, 40, -48, 83);
        set_box(r, 32, 195, -49, 82);
        r.box_damageable = 0;  // the box stops shots without damage
        r.facing = 0;
        // The hull follows with a 0.75 share of the body's offset, the guns with 0.5.
        if (body != nullptr) place_on_body(r, *body, 0.75);
    }
    if (r.state == ENEMY_ACTIVE) {
        if (body == nullptr) {
            r.state = ENEMY_FREE;
            return;
        }
        // The frame is synced even out of view, but the place only while the body is in view.
        r.frame = body->frame;
        if (enemy_in_view(*body)) place_on_body(r, *body, 0.75);
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
        // The hull is the fortress's hit points: its fall sends the fortress into its collapse.
        if (body != nullptr) body->state = ENEMY_DESTROYED;
        explode_medium(1, r.x - 100, r.y - 58);
        explode_medium(1, r.x + 21, r.y - 58);
        explode_small(1, r.x + 92, r.y - 58);
        r.sprite_frame = 1;
    }
    if (r.state == ENEMY_DYING && body != nullptr) {
        // While the body collapses, the hull rides on the body's full offset plus its own, shaking
        // by up to 16 in x and a third of that in y.
        const int a = r.angle == 0 ? 1024 : r.angle;
        const double shudder = std::fabs(16 * sin_at(2 * (1024 - a)));
        // Past COLLAPSE_END_FRAME only the last position and sprite frame 2 remain.
        if (body->frame < COLLAPSE_END_FRAME) {
            r.x = body->x + r.parent_dx + body->parent_dx + shudder;
            r.y = body->y + r.parent_dy + body->parent_dy + shudder / 3;
        } else if (body->frame == COLLAPSE_END_FRAME) {
            explode_boss(r.x - 80, r.y);
            explode_medium(1, polar_offset_x(r.angle, r.x, -47, -47) - 80, polar_offset_y(r.angle, r.y, -47, -47));
            explode_medium(1, polar_offset_x(r.angle, r.x, 50, -50) - 40, polar_offset_y(r.angle, r.y, 50, -50));
            explode_medium(1, polar_offset_x(r.angle, r.x, -48, 61), polar_offset_y(r.angle, r.y, -48, 61));
            r.sprite_frame = 2;  // the wreck stays drawn
        }
    }
}

void stage6_arm_gun_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    EnemyRecord* body = body_of(slot);
    if (r.state == ENEMY_CREATED) {
        gun_piece_setup(r, body);
        mount_part(r, PART_LIST_B, 0, 27, 0, 64, 128, 0);  // shell launcher
        mount_part(r, PART_LIST_B, 1, 32, -100, -50, 0, 0);  // flash
        mount_part(r, PART_LIST_B, 2, 32, -80, 64, 0, 0);  // flash
    }
    if (r.state == ENEMY_ACTIVE) {
        if (body == nullptr) {
            r.state = ENEMY_FREE;
            return;
        }
        if (body->state > ENEMY_ACTIVE) {
            r.state = ENEMY_DESTROYED;
        } else if (enemy_in_view(*body)) {
            r.frame = body->frame;
            // The two flash parts are moved each frame to fixed points off the fortress.
            r.parts_b[1].fire_requests = 1;
            r.parts_b[1].x = body->x - 180;
            r.parts_b[1].y = body->y - 200;
            r.parts_b[2].fire_requests = 1;
            r.parts_b[2].x = body->x - 120;
            r.parts_b[2].y = body->y - 140;
            place_on_body(r, *body, 0.5);
            r.timer = 0;
            // u 0..1000 aims and fires three 40-shot requests per scaled 300 frames after u 60; u
            // 1001..1599 is the sweep.
            const int u = r.frame % 1600;
            if (u <= 1000) {
                const short t = aim_at_player(r.x, r.y);
                const short target = clamp_angle_to_arc(static_cast<short>(reduce_angle(t - 192)), 0, 256, 0);
                r.angle = turn_toward(r.angle, target, 1);
                if (u > 60) {
                    const int m = r.frame % scale_interval(300);
                    if (m == scale_interval(80) || m == scale_interval(140) || m == scale_interval(210))
                        r.parts_b[0].fire_requests = 40;
                }
            } else {
                r.timer = 1;
                // Keeps the fortress's hold above 1 for the whole sweep; afterwards it counts down
                // to walking again.
                body->work_b = 4;  // the fortress holds still while the arm sweeps
                r.angle = turn_toward(r.angle, clamp_angle_to_arc(448, 0, 448, 0), 3);
                // Four 79-frame windows with 21-frame gaps: u 1290, for one, falls in a gap and
                // fires nothing.
                const bool burst = (u >= 1201 && u <= 1279) || (u >= 1301 && u <= 1379) ||
                                   (u >= 1401 && u <= 1479) || (u >= 1501 && u <= 1579);
                if (burst && every(r.frame, 8, 0)) r.parts_b[0].fire_requests = 1;
            }
        }
    }
    // The arm gun is freed at once, with no dying phase.
    if (r.state == ENEMY_DESTROYED) {
        explode_medium(1, r.x, r.y);
        r.state = ENEMY_FREE;
    }
}
