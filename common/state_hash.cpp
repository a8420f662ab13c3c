/*
 * Turns the live play state into one 64-bit XXH3 digest that comes out the same in every process
 * for the same state. StateHasher owns an incremental XXH3 state: bytes waiting in buffer_ are
 * passed on by flush through feed, and digest flushes before it reads the result. Each hash_fields
 * overload walks one record type field by field in a fixed order rather than hashing its memory,
 * and a free record adds only its state. Pool spans held by bullets go through hash_pool_span,
 * which replaces the address with a group and an offset.
 */
#include "common/state_hash.h"

#include <xxhash.h>

#include <span>

#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/item_records.h"
#include "common/player_shot.h"
#include "common/player_state.h"

// A record that gains a field must be listed below as well; these catch it.
static_assert(sizeof(EnemyPart) == 120, "list the new EnemyPart field in hash_fields");
static_assert(sizeof(EnemyRecord) == 5656, "list the new EnemyRecord field in hash_fields");
static_assert(sizeof(PlayerShot) == 128, "list the new PlayerShot field in hash_fields");
static_assert(sizeof(BulletRecord) == 184, "list the new BulletRecord field in hash_fields");
static_assert(sizeof(EffectRecord) == 96, "list the new EffectRecord field in hash_fields");
static_assert(sizeof(ItemBox) == 56, "list the new ItemBox field in hash_fields");
static_assert(sizeof(ItemRecord) == 72, "list the new ItemRecord field in hash_fields");
static_assert(sizeof(PopupRecord) == 40, "list the new PopupRecord field in hash_fields");
static_assert(sizeof(PlayerBlock) == 128, "list the new PlayerBlock field in hash_fields");

// Creates the XXH3 state and resets it for a 64-bit hash with the default seed, so a new hasher
// begins an empty stream; state_ is kept opaque and cast back to XXH3_state_t in each member.
StateHasher::StateHasher() : state_(XXH3_createState()) { XXH3_64bits_reset(static_cast<XXH3_state_t*>(state_)); }

StateHasher::~StateHasher() { XXH3_freeState(static_cast<XXH3_state_t*>(state_)); }

// Bytes given here reach XXH3 at once, ahead of any still waiting in buffer_, so the resulting
// digest depends on whether flush ran before.
void StateHasher::feed(const void* data, size_t size) {
    XXH3_64bits_update(static_cast<XXH3_state_t*>(state_), data, size);
}

// Passes the used_ bytes waiting in buffer_ to XXH3 and empties the buffer; with none waiting
// nothing is fed.
void StateHasher::flush() {
    if (used_ > 0) feed(buffer_, used_);
    used_ = 0;
}

// Flushes first, since bytes left in buffer_ would otherwise be missing from the result; reading
// an XXH3 digest does not end the stream, so later values extend the same hash.
uint64_t StateHasher::digest() {
    flush();
    return XXH3_64bits_digest(static_cast<XXH3_state_t*>(state_));
}

namespace {

// A span into one of the enemy pools (or a part list inside one of their
// records): the group and the byte offset from the pool's start, so that it
// hashes alike in every process; -1 for null or anything else.
template <typename T>
void hash_pool_span(StateHasher& h, std::span<T> s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    int group = -1;
    int64_t offset = 0;
    // Having p in the loop condition stops a null span before any pool is tried, leaving offset 0
    // beside group -1.
    for (int g = 0; g < ENEMY_GROUP_COUNT && p; ++g) {
        EnemyPool pool = enemy_pool_of_group(g);
        const auto* start = reinterpret_cast<const unsigned char*>(pool.data());
        // A half-open byte range: a part list inside a record of a pool also lands here, with its
        // offset inside the pool; e.g. with 5656-byte records, a list starting 5700 bytes in lies
        // 44 bytes into slot 1.
        if (p >= start && p < start + pool.size_bytes()) {
            group = g;
            offset = p - start;
            break;
        }
    }
    // Offset and size are fed as 64-bit values, so the bytes hashed do not depend on the widths of
    // size_t and pointer differences.
    h.value(group);
    h.value(offset);
    h.value(static_cast<uint64_t>(s.size()));
}

}  // namespace

// A free slot is hashed by its state alone: whatever it still holds was
// written while it was live, and hashed then. Save states copy it whole.

void hash_fields(StateHasher& h, const EnemyPart& p) {
    // State comes before the early return, so a free slot still adds a value and live records keep
    // their slot positions in the stream: two slots that swap contents change the digest.
    h.value(p.state);
    if (p.state == 0) return;
    // Fields are fed in this fixed order; moving a line changes every digest even when no value
    // differs.
    h.value(p.frame);
    h.value(p.kind);
    h.value(p.facing);
    h.value(p.angle);
    h.value(p.angle_offset);
    h.value(p.recoil);
    h.value(p.x);
    h.value(p.y);
    h.value(p.mount_forward);
    h.value(p.mount_side);
    h.value(p.work_a);
    h.value(p.work_b);
    h.value(p.sprite_frame);
    h.value(p.base_angle);
    h.value(p.param);
    hash_fields(h, p.hit_radius);
    hash_fields(h, p.hit_forward);
    hash_fields(h, p.hit_side);
    h.value(p.fire_requests);
    h.value(p.contact);
    h.value(p.circle_sign);
    h.value(p.contact_damage);
    h.value(p.bob_offset);
    h.value(p.firing);
}

void hash_fields(StateHasher& h, const EnemyRecord& r) {
    h.value(r.state);
    // For a free enemy record this return also skips both part lists, however many parts they
    // hold.
    if (r.state == 0) return;
    h.value(r.frame);
    h.value(r.kind);
    h.value(r.facing);
    h.value(r.score_value);
    h.value(r.angle);
    h.value(r.ground_tilt);
    h.value(r.push_speed);
    h.value(r.push_angle);
    h.value(r.contact_push);
    h.value(r.x);
    h.value(r.y);
    h.value(r.hp);
    h.value(r.hp_max);
    h.value(r.sprite_frame);
    h.value(r.vx);
    h.value(r.vy);
    h.value(r.speed);
    h.value(r.ground_vx);
    h.value(r.airborne_frames);
    h.value(r.phase);
    h.value(r.aim_angle);
    h.value(r.stagger);
    hash_fields(h, r.hit_radius);
    hash_fields(h, r.hit_forward);
    hash_fields(h, r.hit_side);
    h.value(r.timer);
    h.value(r.box_half_w);
    h.value(r.box_half_h);
    h.value(r.box_dx);
    h.value(r.box_dy);
    h.value(r.box_damageable);
    h.value(r.work_a);
    h.value(r.work_b);
    h.value(r.anchor_x);
    h.value(r.anchor_y);
    h.value(r.collision_mode);
    h.value(r.facing_sign);
    h.value(r.margin_x);
    h.value(r.margin_y);
    h.value(r.on_screen_only);
    h.value(r.seen);
    h.value(r.contact_hurts);
    h.value(r.contact_damage);
    h.value(r.hit_flash);
    h.value(r.body_height);
    // The part counts are hashed beside the lists, so a change of count alone changes the digest.
    h.value(r.part_count_a);
    h.value(r.part_count_b);
    hash_fields(h, r.parts_a);
    hash_fields(h, r.parts_b);
    h.value(r.bob_offset);
    h.value(r.bob_amplitude);
    h.value(r.bob_phase);
    h.value(r.parent);
    h.value(r.parent_dx);
    h.value(r.parent_dy);
    h.value(r.child_base);
}

void hash_fields(StateHasher& h, const PlayerShot& s) {
    h.value(s.state);
    if (s.state == 0) return;
    h.value(s.damage);
    h.value(s.level);
    h.value(s.frame);
    h.value(s.kind);
    h.value(s.blast_started);
    h.value(s.angle);
    h.value(s.radius);
    h.value(s.x);
    h.value(s.y);
    h.value(s.vx);
    h.value(s.vy);
    h.value(s.speed);
    h.value(s.anim);
    h.value(s.additive);
    h.value(s.blast_scale);
    h.value(s.spawn_x);
    h.value(s.spawn_y);
    h.value(s.spawn_angle);
    h.value(s.age);
    h.value(s.hit_body);
    h.value(s.homing);
    h.value(s.target_x);
    h.value(s.target_y);
}

void hash_fields(StateHasher& h, const BulletRecord& b) {
    h.value(b.state);
    if (b.state == 0) return;
    h.value(b.kind);
    h.value(b.frame);
    h.value(b.angle);
    h.value(b.base_angle);
    h.value(b.x);
    h.value(b.y);
    h.value(b.speed);
    h.value(b.vx);
    h.value(b.vy);
    h.value(b.radius);
    h.value(b.collidable);
    h.value(b.anim);
    h.value(b.step);
    h.value(b.work);
    h.value(b.aux);
    h.value(b.accel);
    h.value(b.muzzle_x);
    h.value(b.muzzle_y);
    h.value(b.attach_distance);
    h.value(b.owner_slot);
    h.value(b.owner_part);
    // owner_records and owner_parts point into the enemy pools, so they go through hash_pool_span:
    // their raw addresses can differ between processes holding the same state.
    hash_pool_span(h, b.owner_records);
    hash_pool_span(h, b.owner_parts);
    h.value(b.additive);
    h.value(b.rotated);
    h.value(b.damage);
    h.value(b.scale);
    h.value(b.spawn_x);
    h.value(b.spawn_y);
    h.value(b.spawn_angle);
    h.value(b.age);
    h.value(b.tight_cull);
}

void hash_fields(StateHasher& h, const EffectRecord& e) {
    h.value(e.state);
    if (e.state == 0) return;
    h.value(e.frame);
    h.value(e.kind);
    h.value(e.anim);
    h.value(e.rotation);
    h.value(e.angle);
    h.value(e.x);
    h.value(e.y);
    h.value(e.speed);
    h.value(e.vx);
    h.value(e.vy);
    h.value(e.blend);
    h.value(e.blend_value);
    h.value(e.scale);
    h.value(e.ax);
    h.value(e.ay);
}

void hash_fields(StateHasher& h, const ItemBox& b) {
    h.value(b.state);
    if (b.state == 0) return;
    h.value(b.frame);
    h.value(b.item_kind);
    h.value(b.x);
    h.value(b.y);
    h.value(b.hp);
    h.value(b.anim);
    h.value(b.radius);
    h.value(b.margin_x);
    h.value(b.margin_y);
    h.value(b.height);
}

void hash_fields(StateHasher& h, const ItemRecord& i) {
    h.value(i.state);
    if (i.state == 0) return;
    h.value(i.frame);
    h.value(i.kind);
    h.value(i.x);
    h.value(i.y);
    h.value(i.vy);
    h.value(i.anim);
    h.value(i.radius);
    h.value(i.margin_x);
    h.value(i.margin_y);
    h.value(i.height);
    h.value(i.landed);
    h.value(i.start_y);
}

void hash_fields(StateHasher& h, const PopupRecord& p) {
    h.value(p.state);
    if (p.state == 0) return;
    h.value(p.frame);
    h.value(p.kind);
    h.value(p.x);
    h.value(p.y);
    h.value(p.margin_x);
    h.value(p.margin_y);
    h.value(p.hidden);
}

// No state check here: the player block is always in use, so every field is hashed on every call,
// the pick array and leg phases whole.
void hash_fields(StateHasher& h, const PlayerBlock& p) {
    hash_fields(h, p.weapon_pick);
    h.value(p.player_x);
    h.value(p.player_y);
    hash_fields(h, p.player_body_extent);
    h.value(p.player_vx);
    h.value(p.player_vy);
    h.value(p.player_walk_speed);
    h.value(p.player_ground_vx);
    h.value(p.player_airborne);
    h.value(p.player_jump_frames);
    h.value(p.jump_held);
    h.value(p.player_crouch);
    h.value(p.player_slide);
    h.value(p.player_last_dir);
    h.value(p.player_walk_frames);
    h.value(p.player_lean);
    h.value(p.player_turn_frame);
    h.value(p.player_aim);
    h.value(p.player_tilt);
    h.value(p.player_tilt_target);
    hash_fields(h, p.player_leg_phase);
    h.value(p.player_takeoff_timer);
    h.value(p.player_rise_pose);
    h.value(p.player_landing_timer);
    h.value(p.player_move_code);
}
