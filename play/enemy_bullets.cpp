// The handler table of the enemy-bullet kinds and the pool's frame.
#include "play/enemy_bullets.h"

#include <climits>

#include "common/player_state.h"

const BulletHandler bullet_handlers[BULLET_KIND_COUNT] = {
    bullet_straight_update,       // 0  straight
    bullet_gravity_update,        // 1  falls, impact flash
    bullet_rising_shell_update,   // 2  rising shell, splits at the top of its arc
    bullet_bouncing_bomb_update,  // 3  bouncing bomb
    bullet_rolling_fire_update,   // 4  rolling fire, splits on landing
    bullet_slow_shell_update,     // 5  slow shell, light gravity
    bullet_round_update,          // 6  straight, larger
    bullet_accelerating_update,   // 7  accelerating
    bullet_beam_segment_update,   // 8  beam segment on a part
    bullet_wide_beam_update,      // 9  wide beam segment on a part
    bullet_beam_segment_update,   // 10 beam segment on a part
    bullet_mid_beam_update,       // 11 middle beam segment on a part
    bullet_burst_shell_update,    // 12 burst shell, eight bullets on impact
    bullet_light_gravity_update,  // 13 falls lightly, impact flash
    bullet_bouncing_fire_update,  // 14 bouncing fire, splits on landing
    bullet_long_beam_update,      // 15 long beam on a part
    bullet_growing_laser_update,  // 16 growing laser on a part
    bullet_charge_sparks_update,  // 17 charge sparks on a part
    bullet_charge_glow_update,    // 18 charge glow on a part
    bullet_charge_laser_update,   // 19 charge laser on a part
    bullet_falling_spray_update,  // 20 falling spray of the large bursts
    bullet_wall_bouncer_update,   // 21 zigzags between two heights
    bullet_big_slow_update,       // 22 big, slowly accelerating
    bullet_spiral_update,         // 23 spiral
    bullet_sweep_beam_update,     // 24 sweep beam on a part
    bullet_heavy_update,          // 25 straight, heavy
};
static_assert(sizeof(bullet_handlers) / sizeof(bullet_handlers[0]) == BULLET_KIND_COUNT,
              "one handler per bullet kind");

namespace {

constexpr int BIG_SLOW_KIND = 22;
constexpr int AGE_PERIOD = 2;
constexpr int AGE_PERIOD_BIG_SLOW = 4;

// The view with its margins: the tight area, and the wide one of the bullets
// that reach in from far outside (beams).
constexpr double TIGHT_LEFT = -60, TIGHT_RIGHT = 700, TIGHT_TOP = -60, TIGHT_BOTTOM = 480;
constexpr double WIDE_LEFT = -800, WIDE_RIGHT = 1440, WIDE_TOP = -800, WIDE_BOTTOM = 1220;

bool outside_cull_area(const BulletRecord& b) {
    const double sx = b.x + camera_x, sy = b.y + camera_y;
    if (b.tight_cull == 1) return sx < TIGHT_LEFT || sx > TIGHT_RIGHT || sy < TIGHT_TOP || sy > TIGHT_BOTTOM;
    return sx < WIDE_LEFT || sx > WIDE_RIGHT || sy < WIDE_TOP || sy > WIDE_BOTTOM;
}

}  // namespace

bool bullet_point_on_screen(double x, double y) {
    const double sx = x + camera_x, sy = y + camera_y;
    return sx >= TIGHT_LEFT && sx <= TIGHT_RIGHT && sy >= TIGHT_TOP && sy <= TIGHT_BOTTOM;
}

void update_enemy_bullets(bool warp, double dx, double dy) {
    for (int slot = 0; slot < BULLET_POOL_SIZE; ++slot) {
        BulletRecord& b = enemy_bullets[slot];
        if (b.state <= BULLET_FREE) continue;
        b.frame = next_frame(b.frame);
        const int kind = b.kind;
        const int period = kind == BIG_SLOW_KIND ? AGE_PERIOD_BIG_SLOW : AGE_PERIOD;
        // The age only matters below 4; held at the top so that a long-lived
        // beam never wraps back into the muzzle-flash frames.
        if (b.frame % period == 0 && b.age < SHRT_MAX) ++b.age;
        if (warp) {
            b.x += dx;
            b.y += dy;
        }
        if (kind < 0 || kind >= BULLET_KIND_COUNT) {
            b.state = BULLET_FREE;
            continue;
        }
        bullet_handlers[kind](slot);
        if (b.age >= BULLET_FLASH_AGES && outside_cull_area(b)) b.state = BULLET_FREE;
    }
}
