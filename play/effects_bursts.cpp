// The bursts: rings of flames around a point, a centre flame, flying debris
// and a sound. The draws of game_rand come in exactly the order below.
#include "common/angles.h"
#include "common/random.h"
#include "play/effects.h"
#include "common/bullet_record.h"
#include "shell/se_service.h"

namespace {

constexpr int SE_ENEMY_DEATH0 = 12;
constexpr int SE_ENEMY_DEATH1 = 13;
constexpr int SE_ENEMY_DEATH2 = 14;
constexpr int SE_COOLDOWN = 4;

struct Ring {
    int count;
    short kind;
    int radius;  // R: the largest distance from the centre
    int spread;  // m: the distance is R - (rand mod m)
    double speed;
};

// Per effect: distance, direction, rotation; the effect sits on the ring and
// moves outward along its direction.
void spawn_ring(const Ring& ring, double x, double y) {
    for (int i = 0; i < ring.count; ++i) {
        int r = ring.radius - game_rand() % ring.spread;
        int a = game_rand() % 1024;
        int rot = game_rand() % 1024;
        spawn_effect(ring.kind, static_cast<short>(rot), x + cos_table[a] * r, y + sin_table[a] * r,
                     static_cast<short>(a), ring.speed);
    }
}

void spawn_centre(short kind, double x, double y) { spawn_effect(kind, 0, x, y, 0, 0.0); }

// Per piece: an upward direction (640..896), rotation, then the kind among
// `kinds` starting at first_kind.
void spawn_debris(int count, short first_kind, int kinds, double speed, double x, double y) {
    for (int i = 0; i < count; ++i) {
        int a = 640 + game_rand() % 257;
        int rot = game_rand() % 1024;
        int kind = first_kind + game_rand() % kinds;
        spawn_effect(static_cast<short>(kind), static_cast<short>(rot), x, y, static_cast<short>(a),
                     speed);
    }
}

void large_burst(uint8_t debris, double x, double y) {
    spawn_ring({12, 1, 40, 12, 3.2}, x, y);
    spawn_centre(0, x, y);
    if (debris == 1) spawn_debris(9, 5, 3, 3.5, x, y);
}

}  // namespace

void explode_large(uint8_t debris, double x, double y) {
    large_burst(debris, x, y);
    request_se(SE_ENEMY_DEATH0, SE_COOLDOWN);
}

void explode_medium(uint8_t debris, double x, double y) {
    spawn_ring({12, 2, 20, 6, 2.6}, x, y);
    spawn_centre(1, x, y);
    if (debris == 1) spawn_debris(6, 6, 2, 2.5, x, y);
    request_se(SE_ENEMY_DEATH1, SE_COOLDOWN);
}

void explode_small(uint8_t debris, double x, double y) {
    spawn_ring({12, 2, 15, 8, 2.0}, x, y);
    spawn_centre(2, x, y);
    if (debris == 1) spawn_debris(4, 6, 2, 2.5, x, y);
    request_se(SE_ENEMY_DEATH2, SE_COOLDOWN);
}

void explode_boss(double x, double y) {
    large_burst(1, x, y);
    // Five bullets of kind 20 fanned over the upper half, one draw each.
    constexpr int BULLET_KIND = 20;
    constexpr double BULLET_SPEED = 5.2;
    spawn_bullet(BULLET_KIND, static_cast<short>(624 - game_rand() % 33), BULLET_SPEED, x - 80, y);
    spawn_bullet(BULLET_KIND, static_cast<short>(688 - game_rand() % 33), BULLET_SPEED, x - 60, y - 60);
    spawn_bullet(BULLET_KIND, static_cast<short>(752 + game_rand() % 33), BULLET_SPEED, x, y - 80);
    spawn_bullet(BULLET_KIND, static_cast<short>(816 + game_rand() % 33), BULLET_SPEED, x + 60, y + 60);
    spawn_bullet(BULLET_KIND, static_cast<short>(880 + game_rand() % 33), BULLET_SPEED, x + 80, y);
    request_se(SE_ENEMY_DEATH0, SE_COOLDOWN);
}

void explode_spark(double x, double y) {
    spawn_centre(2, x, y);
    spawn_ring({12, 2, 10, 3, 1.4}, x, y);
    request_se(SE_ENEMY_DEATH2, SE_COOLDOWN);
}

void explode_rubble_large(double x, double y) {
    spawn_ring({8, 11, 40, 12, 1.6}, x, y);
    spawn_centre(10, x, y);
    request_se(SE_ENEMY_DEATH0, SE_COOLDOWN);
}

void explode_rubble_small(double x, double y) {
    spawn_ring({8, 11, 20, 6, 0.8}, x, y);
    spawn_centre(11, x, y);
    request_se(SE_ENEMY_DEATH1, SE_COOLDOWN);
}
