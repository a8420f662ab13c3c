// The machine is drawn in layers: the gun behind the body while it faces
// left (or turns from the left), hips, body, upper part, legs, and the gun
// over the body otherwise.
#include "play/player_draw.h"

#include "common/angles.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "play/player.h"
#include "shell/resources.h"

namespace {

// About 2π / 1024, so 1024 angle steps make a full turn.
constexpr double RADIANS_PER_STEP = 0.006135;
constexpr int TURN_FRAMES = 5;
constexpr int BODY_SHEETS = 7;
constexpr int UPPER_SHEET = 6;
constexpr int SHOT_LEVELS = 5;
constexpr int SHOT_CELLS = 16;

// The remainder keeps its sign, so -64 draws at about -0.393 radians.
double radians(int angle) { return (angle % 1024) * RADIANS_PER_STEP; }

void draw_at(double x, double y, int shake_dx, int shake_dy, int angle, double scale, KitHandle h) {
    // The position is world plus shake plus camera, truncated toward zero.
    const int sx = static_cast<int>(shake_dx + x + camera_x);
    const int sy = static_cast<int>(shake_dy + y + camera_y);
    kit_draw_graphic_rotated(sx, sy, scale, radians(angle), h, 1);
}

}  // namespace

void draw_player(int shake_dx, int shake_dy) {
    if (total_weapon_life() <= 0) return;
    if (player_invulnerable % 2 != 0) return;
    // t is the turn pose 0..4; the gun cell is current_weapon * 5 + t.
    const int t = player_turn_frame;
    if (t < 0 || t >= TURN_FRAMES) return;  // no such turn pose
    const double x = player_x, y = player_y;
    const int c = player_crouch, l = player_landing_timer, k = player_takeoff_timer, r = player_rise_pose;
    // During the middle turn poses 1..3 the gun is drawn level instead of at the aim.
    const int gun_angle = (t >= 1 && t <= 3) ? 0 : player_aim;
    const bool has_gun = current_weapon >= 0 && current_weapon < WEAPON_COUNT;
    const KitHandle gun = has_gun ? player_gun_sprites[current_weapon * TURN_FRAMES + t] : -1;

    // The gun goes behind the body for poses 0 and 1 and in front for poses 2..4.
    if (t < 2 && has_gun) draw_at(x, y - 2 + c + l, shake_dx, shake_dy, gun_angle, 1.0, gun);
    draw_at(x, y + (3 * c) / 2 + l, shake_dx, shake_dy, 0, 1.0, player_body_sprites[t]);
    // The body sheet grows with crouch: c = 0 gives 1, c = 8 gives 4, and c = 20 gives 8, held at
    // 5. A negative crouch can reach sheet 0, the hips sheet.
    int sheet = (c + 1) / 3 + 1;
    if (sheet > 5) sheet = 5;
    if (sheet < 0) sheet = 0;
    draw_at(x, y + c + l, shake_dx, shake_dy, 0, 1.0, player_body_sprites[sheet * TURN_FRAMES + t]);
    // The upper part hangs 20 below, drops a further two thirds of the takeoff timer, and is
    // rotated by the tilt.
    const double hip_y = y + 20 + (2 * k) / 3;
    draw_at(x, hip_y, shake_dx, shake_dy, player_tilt, 1.0, player_body_sprites[UPPER_SHEET * TURN_FRAMES + t]);
    // Legs are drawn only when facing fully left (0) or right (4). The two offsets mirror between
    // the sides, each leg is turned by its own phase, and each is lowered by the rise pose.
    if (t == 0 || t == 4) {
        const double forward[2] = {t == 0 ? -12.0 : -16.0, t == 0 ? 16.0 : 12.0};
        for (int i = 0; i < 2; ++i) {
            const double lx = polar_offset_x(player_tilt, x, forward[i], 4);
            const double ly = polar_offset_y(player_tilt, hip_y, forward[i], 4) + r;
            draw_at(lx, ly, shake_dx, shake_dy, player_leg_phase[i], 1.0, player_leg_image);
        }
    }
    if (t >= 2 && has_gun) draw_at(x, y - 2 + c + l, shake_dx, shake_dy, gun_angle, 1.0, gun);
    // Sheets 0..6 times 5 poses must fill the array, so UPPER_SHEET * 5 + t stays inside it.
    static_assert(BODY_SHEETS * TURN_FRAMES == sizeof(player_body_sprites) / sizeof(player_body_sprites[0]));
}

void draw_player_shots(int shake_dx, int shake_dy) {
    for (const PlayerShot& s : player_shots) {
        if (s.state <= 0) continue;
        // A kind or level outside the sheet has nothing to show.
        if (s.kind < 0 || s.kind >= PLAYER_SHOT_KIND_COUNT || s.level < 0 || s.level >= SHOT_LEVELS) continue;
        // With 5 levels of 16 cells, kind 2 at level 1 uses row (10 + 1) * 16 = 176.
        const int row = (s.kind * SHOT_LEVELS + s.level) * SHOT_CELLS;
        const bool additive = s.additive == 1;
        if (additive) kit_set_blend_mode(KIT_BLEND_ADD, 255);
        // The flight cell is drawn from the first counted frame; cells 0..3 by age are the muzzle
        // flash at the spawn point.
        if (s.frame > 0 && s.anim >= 0 && s.anim < SHOT_CELLS)
            draw_at(s.x, s.y, shake_dx, shake_dy, s.angle, s.blast_scale, shot_sprites[row + s.anim]);
        if (s.age >= 0 && s.age < 4)
            draw_at(s.spawn_x, s.spawn_y, shake_dx, shake_dy, s.spawn_angle, 1.0, shot_sprites[row + s.age]);
        // Additive blending is reset after each shot so the next shot and later drawing start
        // unblended.
        if (additive) kit_set_blend_mode(KIT_BLEND_NONE, 0);
    }
}
