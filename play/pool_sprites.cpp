// The enemy pools on the play screen: list-A parts under the body, list-B
// parts over it, and a hit makes the whole object flash additively.
#include "play/pool_sprites.h"

#include <algorithm>
#include <span>

#include "common/player_state.h"
#include "kit/kit.h"
#include "play/play_frame.h"
#include "shell/resources.h"

namespace {

constexpr double RADIANS_PER_STEP = 0.006135;
constexpr int PART_KIND_COUNT = 42;

// The sheet of a pool type and its number of kind rows.
std::span<const KitHandle> sheet_of(short type) {
    switch (type) {
        case POOL_PLACED: return placed_enemy_sprites;
        case POOL_WAVE: return wave_enemy_sprites;
        case POOL_PROJECTILE: return projectile_sprites;
        case POOL_SCENERY: return scenery_sprites;
        default: return {};
    }
}

// The cell of a kind and frame, or null (nothing drawn) for indices outside
// the sheet: records come from handlers that may hold any value.
const KitHandle* cell(std::span<const KitHandle> sheet, int kind, int frame) {
    if (kind < 0 || frame < 0 || frame >= ENEMY_SPRITE_FRAMES) return nullptr;
    const long index = static_cast<long>(kind) * ENEMY_SPRITE_FRAMES + frame;
    if (index >= static_cast<long>(sheet.size())) return nullptr;
    return &sheet[static_cast<size_t>(index)];
}

void draw_sprite(double x, double y, short angle, const KitHandle* cell_handle, short flash) {
    if (cell_handle == nullptr) return;
    const KitHandle sprite = *cell_handle;
    const int sx = static_cast<int>(shake_dx + x + camera_x);
    const int sy = static_cast<int>(shake_dy + y + camera_y);
    const double radians = (angle % 1024) * RADIANS_PER_STEP;
    kit_draw_graphic_rotated(sx, sy, 1.0, radians, sprite, 1);
    if (flash > 0) {
        kit_set_blend_mode(KIT_BLEND_ADD, flash);
        kit_draw_graphic_rotated(sx, sy, 1.0, radians, sprite, 1);
        kit_set_blend_mode(KIT_BLEND_NONE, 0);
    }
}

void draw_parts(const EnemyPart* parts, short count, int capacity, short flash) {
    const std::span<const KitHandle> sheet(part_sprites, PART_KIND_COUNT * ENEMY_SPRITE_FRAMES);
    const int n = count < 0 ? 0 : (count > capacity ? capacity : count);
    for (int j = 0; j < n; ++j) {
        const EnemyPart& p = parts[j];
        if (p.state < ENEMY_ACTIVE) continue;
        draw_sprite(p.x, p.y + p.bob_offset, p.angle, cell(sheet, p.kind, p.sprite_frame), flash);
    }
}

}  // namespace

void draw_enemy_pool(EnemyPool pool, short count, short type) {
    const std::span<const KitHandle> sheet = sheet_of(type);
    if (sheet.empty()) return;
    const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), pool.size());
    for (size_t i = 0; i < n; ++i) {
        const EnemyRecord& r = pool[i];
        if (r.state < ENEMY_ACTIVE) continue;
        if (r.on_screen_only == 1 && !enemy_in_view(r)) continue;
        draw_parts(r.parts_a, r.part_count_a, PARTS_A_CAPACITY, r.hit_flash);
        const KitHandle* body = cell(sheet, r.kind, r.sprite_frame);
        if (type == POOL_SCENERY)
            draw_sprite(r.x, r.y, r.angle, body, 0);
        else
            draw_sprite(r.x, r.y + r.bob_offset, r.angle, body, r.hit_flash);
        draw_parts(r.parts_b, r.part_count_b, PARTS_B_CAPACITY, r.hit_flash);
    }
}
