/*
 * Shared enemy helpers that work on the global record pools, the boss, music and shake globals,
 * and the game's random source. The set-up helpers write only fields of the record they are
 * passed. The creation helpers find a slot, call init_enemy, and then write position and angle, so
 * init_enemy's values for those do not survive. Part calls start with part_begin, which advances
 * the frame and moves a created part to active. part_begin_attached builds on it by applying the
 * end rule or attaching the part to its owner. smoke_puff and explode_medium_around draw from
 * game_rand, so the number and order of their calls shifts every later draw.
 */
#include "enemies/enemy_common.h"

#include <algorithm>
#include <cstring>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/attached_bullets.h"
#include "play/effects.h"
#include "play/play_frame.h"
#include "play/scaling.h"
#include "shell/music.h"
#include "shell/se_service.h"

namespace {

// Sound index, effect kind and shake length used by end_boss_fight and end_part_with_flash.
constexpr int SE_BOSS_DEATH = 11;
constexpr short EFFECT_PART_FLASH = 2;
constexpr int BOSS_DEATH_SHAKE = 60;

// The sign test comes first, so the cast to size_t only ever sees non-negative indices.
bool part_index_ok(PartList list, short index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// A negative slot from find_free_enemy_slot returns before init_enemy, so a full pool leaves every
// record untouched.
int launch_into(EnemyPool pool, short kind, double x, double y, short angle) {
    const int slot = find_free_enemy_slot(pool);
    if (slot < 0) return -1;
    init_enemy(pool, slot, kind);
    EnemyRecord& r = pool[slot];
    r.x = x;
    r.y = y;
    r.angle = angle;
    return slot;
}

}  // namespace

double sin_at(int angle) { return sin_table[reduce_angle(angle)]; }
double cos_at(int angle) { return cos_table[reduce_angle(angle)]; }

// hp, kind, position and margins are not written here. Call this before set_hit_points, set_box
// and set_margins, because it clears the box.
void begin_setup(EnemyRecord& r, bool keep_frame) {
    r.state = ENEMY_ACTIVE;
    if (!keep_frame) r.frame = 0;
    r.phase = 0;
    r.aim_angle = 0;
    r.sprite_frame = 0;
    r.vx = 0.0;
    r.vy = 0.0;
    r.speed = 0.0;
    r.airborne_frames = 0;
    r.timer = 0;
    r.work_a = 0;
    r.work_b = 0;
    r.ground_tilt = 0;
    r.ground_vx = 0.0;
    for (int i = 0; i < RECORD_HIT_CIRCLES; ++i) set_record_hit_circle(r, i, 0, 0, 0);
    set_box(r, 0, 0, 0, 0);
    r.box_damageable = 1;
}

// score_value starts equal to hp; a caller that wants another score writes it after this call.
void set_hit_points(EnemyRecord& r, int hp) {
    r.hp = hp;
    r.hp_max = hp;
    r.score_value = hp;
}

void set_box(EnemyRecord& r, short half_w, short half_h, short dx, short dy) {
    r.box_half_w = half_w;
    r.box_half_h = half_h;
    r.box_dx = dx;
    r.box_dy = dy;
}

void set_margins(EnemyRecord& r, short margin_x, short margin_y) {
    r.margin_x = margin_x;
    r.margin_y = margin_y;
}

// If scale_interval(p) were 30 and scale_interval(q) 0, the test would hold at frames 0, 30, 60
// and so on. A scaled q at or above the scaled period never matches, and neither does a negative
// frame.
bool every(int frame, short p, short q) { return frame % scale_interval(p) == scale_interval(q); }
bool every_wide(int frame, short p, short q) { return frame % scale_interval_wide(p) == scale_interval_wide(q); }
bool every_at_unscaled(int frame, short p, int q) { return frame % scale_interval(p) == q; }

// With step 0.2: v = 0.5 gives 0.3, v = 0.1 gives 0.0 rather than -0.1, and v = -0.1 gives 0.0.
double brake_toward_zero(double v, double step) {
    if (v > 0.0) return v - step > 0.0 ? v - step : 0.0;
    if (v < 0.0) return v + step < 0.0 ? v + step : 0.0;
    return v;
}

// The vector from (x, y) to player_x, player_y goes through vector_angle, and reduce_angle brings
// the result into range before the narrowing to short.
short aim_at_player(double x, double y) {
    return static_cast<short>(reduce_angle(vector_angle(player_x - x, player_y - y)));
}

// The signed short-way difference is clamped to ±max_step. For example, angle 1000 with a short
// turn of +44 and max_step 16 gives d = 16 and the result 1016.
short turn_toward(int angle, int target, int max_step) {
    const int d = std::clamp(shortest_angle_turn(angle, target), -max_step, max_step);
    return static_cast<short>(reduce_angle(angle + d));
}

void request_sound(int index, int cooldown) { request_se(index, cooldown); }

// shake_amplitude is not touched, so the shake keeps whatever amplitude was set elsewhere.
void request_shake(int frames) {
    shake_active = 1;
    shake_elapsed = 0;
    shake_duration = frames;
}

// There is one game_rand draw, taken before spawn_effect runs.
void smoke_puff(short effect_kind, double x, double y) {
    const short rotation = static_cast<short>(game_rand() % 1024);
    spawn_effect(effect_kind, rotation, x, y, 0, 0.0);
}

// When both draws are non-negative, the x offset spans -117..117 and the y offset spans -100..99.
void explode_medium_around(double x, double y) {
    const int r1 = game_rand();
    const int r2 = game_rand();
    explode_medium(1, x + (r2 % 235) - 117, y + (r1 % 200) - 100);
}

int spawn_projectile(short kind, double x, double y, short angle) {
    return launch_into(enemy_projectiles, kind, x, y, angle);
}

int spawn_wave_enemy(short kind, double x, double y, short angle) {
    return launch_into(wave_enemies, kind, x, y, angle);
}

// The bullet is spawned at (0, 0); step is written last, straight into enemy_bullets[b].
int fire_attached(int kind, short angle, double speed, EnemyPool owner_pool, short owner_slot,
                  PartList list, short index, double distance, short step) {
    const short b = spawn_bullet(kind, angle, speed, 0.0, 0.0);
    if (!bullet_slot_valid(b)) return -1;
    link_bullet_to_part(b, owner_pool, owner_slot, list, index, distance);
    enemy_bullets[b].step = step;
    return b;
}

// The memset clears the whole record before init_enemy, so none of the previous occupant's fields
// survive, even those init_enemy does not set.
EnemyRecord* claim_fixed_slot(int slot, short kind) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return nullptr;
    EnemyRecord& r = placed_enemies[slot];
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    init_enemy(placed_enemies, slot, kind);
    return &r;
}

// Any state above ENEMY_ACTIVE counts as gone. With the parent at x 100, the child's parent_dx 20
// and the parent's own parent_dx 5, the child lands at x 125.
bool follow_parent(EnemyPool pool, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= pool.size()) return false;
    EnemyRecord& child = pool[slot];
    const EnemyRecord* parent = enemy_parent(pool, slot);
    if (parent == nullptr || parent->state > ENEMY_ACTIVE) {
        child.state = ENEMY_DESTROYED;
        return false;
    }
    child.x = parent->x + child.parent_dx + parent->parent_dx;
    child.y = parent->y + child.parent_dy + parent->parent_dy;
    child.frame = parent->frame;
    return true;
}

// Each call writes the same two values, so calling it every frame changes nothing more.
void boss_fight_frame() {
    boss_engaged = 1;
    bgm_request = 1;
}

// Gauge indices outside 0..BOSS_GAUGE_COUNT-1 are ignored.
void set_boss_gauge_max(int gauge, int hp_max) {
    if (gauge >= 0 && gauge < BOSS_GAUGE_COUNT) boss_gauge_max[gauge] = hp_max;
}

void set_boss_gauge_hp(int gauge, int hp) {
    if (gauge >= 0 && gauge < BOSS_GAUGE_COUNT) boss_gauge_hp[gauge] = hp;
}

// The sound uses cooldown 4, the same as request_sound's default.
void end_boss_fight() {
    request_shake(BOSS_DEATH_SHAKE);
    boss_defeated = 1;
    bgm_request = -1;
    stop_current_bgm();
    bgm_current = -1;
    request_se(SE_BOSS_DEATH, 4);
}

// A free part returns Gone without advancing its frame. Every other call advances the frame before
// the state is examined, including ended parts. Any state other than created or active, such as
// destroyed or dying, gives Ended.
PartEntry part_begin(PartList list, short index, bool keep_sprite_frame) {
    if (!part_index_ok(list, index)) return PartEntry::Gone;
    EnemyPart& p = list[index];
    if (p.state == ENEMY_FREE) return PartEntry::Gone;
    p.frame = next_frame(p.frame);
    if (p.state == ENEMY_CREATED) {
        p.state = ENEMY_ACTIVE;
        p.work_a = 0;
        p.work_b = 0;
        if (!keep_sprite_frame) p.sprite_frame = 0;
        for (int i = 0; i < PART_HIT_CIRCLES; ++i) set_part_hit_circle(p, i, 0, 0, 0);
        p.fire_requests = 0;
        p.base_angle = 0;
        p.param = 0;
        return PartEntry::SetUp;
    }
    return p.state == ENEMY_ACTIVE ? PartEntry::Active : PartEntry::Ended;
}

bool part_attach(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    return attach_part(owner_pool, owner_slot, list, index);
}

// Only the range is checked, so a free owner slot still yields a pointer.
EnemyRecord* part_owner(EnemyPool owner_pool, short owner_slot) {
    if (owner_slot < 0 || static_cast<size_t>(owner_slot) >= owner_pool.size()) return nullptr;
    return &owner_pool[owner_slot];
}

void muzzle_point(short angle, double x, double y, double forward, double side, double& mx, double& my) {
    mx = polar_offset_x(angle, x, forward, side);
    my = polar_offset_y(angle, y, forward, side);
}

// The slot that spawn_bullet returns is not used.
void fire_from_part(int kind, double speed, const EnemyPart& p, double forward, double side) {
    double mx, my;
    muzzle_point(p.angle, p.x, p.y, forward, side, mx, my);
    spawn_bullet(kind, p.angle, speed, mx, my);
}

void end_part_with_flash(EnemyPart& p) {
    spawn_effect(EFFECT_PART_FLASH, 0, p.x, p.y, 0, 0.0);
    p.state = ENEMY_FREE;
}

void free_part(EnemyPart& p) { p.state = ENEMY_FREE; }

void free_part_once_dying(EnemyPart& p) {
    if (p.state >= ENEMY_DYING) p.state = ENEMY_FREE;
}

void end_part_with_small_burst(EnemyPart& p) {
    explode_small(1, p.x, p.y);
    p.state = ENEMY_FREE;
}

// at_end runs only on Ended, and the call still returns nullptr. A failed attach also returns
// nullptr, after part_begin has already advanced the frame and, on a first call, set state 2.
EnemyPart* part_begin_attached(EnemyPool owner_pool, short owner_slot, PartList list, short index,
                               void (*at_end)(EnemyPart&), bool keep_sprite_frame) {
    const PartEntry entry = part_begin(list, index, keep_sprite_frame);
    if (entry == PartEntry::Gone) return nullptr;
    EnemyPart& p = list[index];
    if (entry == PartEntry::Ended) {
        at_end(p);
        return nullptr;
    }
    if (!part_attach(owner_pool, owner_slot, list, index)) return nullptr;
    return &p;
}
