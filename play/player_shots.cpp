// The six player-shot kinds.
#include "play/player_shots.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/angles.h"
#include "common/effect_record.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "play/player.h"
#include "play/terrain.h"

namespace {

constexpr int LEVELS = 5;

struct KindLevels {
    int damage[LEVELS];
    short radius[LEVELS];
    double speed[LEVELS];
};

const KindLevels kStraight = {{11, 12, 13, 14, 15}, {7, 7, 7, 8, 8}, {11, 13, 15, 17, 19}};
const KindLevels kSpread = {{4, 5, 6, 7, 8}, {4, 4, 4, 5, 5}, {11, 12, 13, 14, 15}};
const KindLevels kHoming = {{3, 4, 5, 6, 7}, {4, 5, 6, 7, 8}, {4, 5, 6, 7, 8}};
const KindLevels kCrawler = {{18, 21, 24, 27, 30}, {6, 7, 8, 9, 10}, {6, 6.5, 7, 7.5, 8}};
constexpr int kBlastDamage[LEVELS] = {6, 7, 8, 9, 10};
constexpr double kBlastStep[LEVELS] = {0.10, 0.13, 0.16, 0.19, 0.22};
constexpr double kBlastCap[LEVELS] = {1.0, 1.3, 1.6, 1.9, 2.2};

constexpr double GRENADE_SPEED = 7.0;
constexpr short GRENADE_RADIUS = 5;
constexpr double GRENADE_GRAVITY = double(0.15f);
constexpr double BLAST_RADIUS = 50.0;
constexpr int GRENADE_BLAST_OFFSET = 4;
constexpr short EFFECT_GRENADE_BLAST = 4;
constexpr short NEVER_CULLED_AGE = 100;
constexpr double CRAWLER_STEP = 8.0;

// A level outside 0..4 (a hand-made record) reads as the nearest level.
int level_index(int level) { return std::clamp(level, 0, LEVELS - 1); }

void set_velocity(PlayerShot& s) {
    const int a = reduce_angle(s.angle);
    s.vx = cos_table[a] * s.speed;
    s.vy = sin_table[a] * s.speed;
}

void take_level(PlayerShot& s, const KindLevels& t) {
    const int l = level_index(s.level);
    s.damage = t.damage[l];
    s.radius = t.radius[l];
    s.speed = t.speed[l];
}

// The age is held at its top: a wrapped age would keep an off-screen shot alive.
void count_age(PlayerShot& s) {
    if (s.frame % 2 == 0 && s.age < SHRT_MAX) s.age += 1;
}

bool off_screen(const PlayerShot& s) {
    const double sx = s.x + camera_x, sy = s.y + camera_y;
    return sx < -40 || sx > 680 || sy < -40 || sy > 460;
}

void cycle_flight_anim(PlayerShot& s) {
    if (s.frame % 3 == 0 && ++s.anim > 7) s.anim = 4;
}

// Kinds 0, 1 and 3: straight flight, the homing shot turning toward its target.
void shot_direct_update(short slot, const KindLevels& table) {
    PlayerShot& s = player_shots[slot];
    count_age(s);
    if (s.state == SHOT_NEW) {
        s.state = SHOT_FLYING;
        take_level(s, table);
        set_velocity(s);
        if (s.kind == 3) s.homing = 1;
    }
    if (s.state == SHOT_BURST) {
        update_shot_burst(slot);
        return;
    }
    if (s.state == SHOT_FREE) return;
    if (segment_map_hit(s.x + s.vx, s.y + s.vy, s.x, s.y) >= 0) s.state = SHOT_BURST;
    if (off_screen(s) && s.age > 3) {
        s.state = SHOT_FREE;
    } else if (s.state == SHOT_FLYING) {
        if (s.kind == 3 && s.homing == 2) {
            const int want = vector_angle(s.target_x - s.x, s.target_y - s.y);
            const int turn = 7 + level_index(s.level);
            // The turned angle is kept within one turn, its sign kept.
            s.angle = short(turn_angle_toward(s.angle, want, turn) % 1024);
            set_velocity(s);
        }
        s.x += s.vx;
        s.y += s.vy;
    }
    cycle_flight_anim(s);
    if (s.kind == 3) s.homing = 1;
}

bool solid_at(double x, double y) { return terrain_code_at(terrain_cell(x), terrain_cell(y)) == TERRAIN_SOLID; }

}  // namespace

const PlayerShotHandler player_shot_handlers[PLAYER_SHOT_KIND_COUNT] = {
    shot_straight_update,  // 0 base gun
    shot_spread_update,    // 1 spread
    shot_grenade_update,   // 2 grenade
    shot_homing_update,    // 3 homing
    shot_blast_update,     // 4 grenade blast
    shot_crawler_update,   // 5 crawler
};
static_assert(sizeof(player_shot_handlers) / sizeof(player_shot_handlers[0]) == PLAYER_SHOT_KIND_COUNT,
              "one handler per shot kind");

void shot_straight_update(short slot) { shot_direct_update(slot, kStraight); }
void shot_spread_update(short slot) { shot_direct_update(slot, kSpread); }
void shot_homing_update(short slot) { shot_direct_update(slot, kHoming); }

void shot_grenade_update(short slot) {
    PlayerShot& s = player_shots[slot];
    count_age(s);
    if (s.state == SHOT_NEW) {
        s.state = SHOT_FLYING;
        s.speed = GRENADE_SPEED;
        s.damage = 0;
        s.radius = GRENADE_RADIUS;
        set_velocity(s);
    }
    if (s.state == SHOT_FREE) return;
    if (s.state == SHOT_FLYING) {
        if (segment_map_hit(s.x + s.vx, s.y + s.vy, s.x, s.y) >= 0) s.state = SHOT_BURST;
        if (off_screen(s) && s.age > 3) {
            s.state = SHOT_FREE;
        } else if (s.state == SHOT_FLYING) {
            s.x += s.vx;
            s.y += s.vy;
            s.vy += GRENADE_GRAVITY;
            s.angle = vector_angle(s.vx, s.vy);  // the nose follows the path
        }
        cycle_flight_anim(s);
    }
    // A grenade that struck terrain above bursts and starts its blast at once.
    if (s.state == SHOT_BURST) {
        update_shot_burst(slot);
        const int b = slot + GRENADE_BLAST_OFFSET;
        // Fired grenades sit in slots 0-3; one elsewhere has no blast slot.
        if (s.blast_started == 0 && b < PLAYER_SHOT_POOL_SIZE) {
            s.blast_started = 1;
            spawn_effect(EFFECT_GRENADE_BLAST, 0, s.x, s.y, 0, 0.0);
            PlayerShot& blast = player_shots[b];
            blast = PlayerShot{};
            blast.state = SHOT_NEW;
            blast.kind = 4;
            blast.level = s.level;
            blast.frame = 4;
            blast.x = blast.spawn_x = s.x;
            blast.y = blast.spawn_y = s.y;
            blast.additive = 1;
            blast.blast_scale = 0.2;
            blast.age = NEVER_CULLED_AGE;
        }
    }
}

void shot_blast_update(short slot) {
    PlayerShot& s = player_shots[slot];
    s.age = NEVER_CULLED_AGE;
    if (s.state == SHOT_FREE) return;
    const int l = level_index(s.level);
    if (s.state == SHOT_NEW) {
        s.speed = 0.0;
        s.damage = kBlastDamage[l];
        s.additive = 1;
    }
    // A hit sets the blast's state to 3; it strikes again on its next frame.
    s.state = SHOT_FLYING;
    if (s.frame % 4 == 0) s.anim += 1;
    // The scale grows by a whole step while still below the cap, so the last
    // step may carry it past the cap (level 4 ends at 2.4, a reach of 120).
    if (s.blast_scale < kBlastCap[l]) s.blast_scale += kBlastStep[l];
    s.radius = short(s.blast_scale * BLAST_RADIUS);
    if (s.anim > 3) s.state = SHOT_FREE;
}

void shot_crawler_update(short slot) {
    PlayerShot& s = player_shots[slot];
    s.age = NEVER_CULLED_AGE;
    if (s.state == SHOT_NEW) {
        s.state = SHOT_FLYING;
        take_level(s, kCrawler);
        set_velocity(s);
    }
    if (s.state == SHOT_BURST) {
        update_shot_burst(slot);
        s.y -= 4;  // the burst rises
        return;
    }
    if (s.state == SHOT_FREE) return;

    const double nx = s.x + s.vx;
    double ny = s.y + s.vy;
    // Just inside the top of a block: step up onto it, else down under it.
    if (solid_at(nx, ny) && std::fabs(ny - std::trunc(ny / TILE_SIZE) * TILE_SIZE) < CRAWLER_STEP) {
        if (!solid_at(nx, ny - CRAWLER_STEP)) ny -= CRAWLER_STEP;
        else if (!solid_at(nx, ny + CRAWLER_STEP)) ny += CRAWLER_STEP;
    }
    const short r = segment_map_hit(nx, ny, s.x, s.y);
    if (r == SEGMENT_IN_BLOCK) {
        s.state = SHOT_BURST;
    } else if (r >= 0) {
        if (std::abs(angle_difference(s.angle, r)) > 64) {
            s.state = SHOT_BURST;
        } else {
            s.angle = r;
            set_velocity(s);
        }
    }
    if (off_screen(s)) {
        s.state = SHOT_FREE;
    } else if (s.state == SHOT_FLYING) {
        s.x = nx;
        s.y = ny;
    }
    if (s.frame % 4 == 0 && ++s.anim > 7) {
        s.anim = 7;
        s.state = SHOT_FREE;
    }
}

void update_shot_burst(short slot) {
    PlayerShot& s = player_shots[slot];
    const short start = s.hit_body == 1 ? 12 : 8;
    if (s.anim < start) s.anim = start;
    if (s.frame % 3 == 0) s.anim += 1;
    if (s.anim > start + 3) s.state = SHOT_FREE;
}

void update_player_shots(bool warp, double dx, double dy) {
    for (short i = 0; i < PLAYER_SHOT_POOL_SIZE; ++i) {
        PlayerShot& s = player_shots[i];
        s.frame += 1;
        if (s.kind >= 0 && s.kind < PLAYER_SHOT_KIND_COUNT) player_shot_handlers[s.kind](i);
        if (warp) {
            s.x += dx;
            s.y += dy;
        }
    }
}
