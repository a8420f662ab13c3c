// Enemy bullets on the play screen, bilinear filtered, within a band of 120
// pixels around the view, each with its muzzle flash while young.
#include "common/bullet_record.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "play/play_frame.h"
#include "play/pool_sprites.h"
#include "shell/resources.h"

namespace {

constexpr double RADIANS_PER_STEP = 0.006135;
constexpr int DRAW_BAND = 120;

// The cell of a kind row, or null for a kind or cell outside the sheet.
const KitHandle* bullet_cell(int kind, int cell) {
    if (kind < 0 || kind >= BULLET_KIND_COUNT || cell < 0 || cell >= BULLET_FRAMES_PER_KIND) return nullptr;
    return &bullet_sprites[kind * BULLET_FRAMES_PER_KIND + cell];
}

}  // namespace

void draw_bullets() {
    kit_set_texture_filter(1);
    for (const BulletRecord& b : enemy_bullets) {
        if (b.state <= 0) continue;
        const int sx = static_cast<int>(shake_dx + b.x + camera_x);
        const int sy = static_cast<int>(shake_dy + b.y + camera_y);
        if (sx < -DRAW_BAND || sx > 640 + DRAW_BAND || sy < -DRAW_BAND || sy > 420 + DRAW_BAND) continue;
        const bool additive = b.additive == 1;
        if (additive) kit_set_blend_mode(KIT_BLEND_ADD, 255);
        const double scale = b.scale / 100.0;
        const double radians = b.rotated == 1 ? (b.angle % 1024) * RADIANS_PER_STEP : 0.0;
        if (const KitHandle* h = bullet_cell(b.kind, b.anim)) kit_draw_graphic_rotated(sx, sy, scale, radians, *h, 1);
        if (b.age < BULLET_FLASH_AGES) {
            if (const KitHandle* h = bullet_cell(b.kind, b.age)) {
                const int fx = static_cast<int>(shake_dx + b.spawn_x + camera_x);
                const int fy = static_cast<int>(shake_dy + b.spawn_y + camera_y);
                kit_draw_graphic_rotated(fx, fy, scale, (b.spawn_angle % 1024) * RADIANS_PER_STEP, *h, 1);
            }
        }
        if (additive) kit_set_blend_mode(KIT_BLEND_NONE, 0);
    }
    kit_set_texture_filter(0);
}
