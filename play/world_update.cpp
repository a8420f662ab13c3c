#include "play/world_update.h"

#include "common/boss_state.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "enemies/handler_tables.h"

static_assert(WAVE_KIND_COUNT == WAVE_ENEMY_KIND_COUNT);

short wave_live_count[WAVE_KIND_COUNT];
short wave_cooldown[WAVE_KIND_COUNT];
short drop_in_latch;

namespace {

constexpr int PLAY_START_FRAME = 160;

void reset_wave_counts() {
    for (int k = 0; k < WAVE_KIND_COUNT; ++k) {
        wave_live_count[k] = 0;
        wave_cooldown[k] = 0;
    }
    drop_in_latch = 0;
}

// Runs the live parts of one list. The count is kept within the list (and
// written back, so that the passes after this one read a sound count too).
// A part kind without a row in the table is freed.
void update_part_list(EnemyPool pool, short slot, PartList list, short& count,
                      std::span<const PartHandler> handlers) {
    const int capacity = static_cast<int>(list.size());
    for (int j = 0; j < (count = clamp_part_count(count, capacity)); ++j) {
        EnemyPart& part = list[j];
        if (part.state == ENEMY_FREE) continue;
        if (part.kind >= 0 && static_cast<size_t>(part.kind) < handlers.size()) {
            if (handlers[part.kind] != nullptr) handlers[part.kind](pool, slot, list, static_cast<short>(j));
        } else {
            part.state = ENEMY_FREE;
        }
        if (part.recoil > 0.0) {
            part.recoil -= 0.5;
            if (part.recoil < 0.0) part.recoil = 0.0;
        }
    }
}

}  // namespace

void update_enemy_group(EnemyPool pool, short group, short count) {
    if (group < 0 || group >= ENEMY_GROUP_COUNT) return;
    const EnemyHandlerTables& tables = enemy_handler_tables();
    const std::span<const KindHandler> kinds = tables.kinds[group];
    const int n = count < 0 ? 0 : (static_cast<size_t>(count) > pool.size() ? static_cast<int>(pool.size()) : count);
    for (int i = 0; i < n; ++i) {
        EnemyRecord& r = pool[i];
        if (r.state < ENEMY_CREATED) continue;

        if (r.seen == 1) r.frame = next_frame(r.frame);
        const bool inside = enemy_in_view(r);
        if (r.on_screen_only != 0 && !inside && r.state < ENEMY_DESTROYED) continue;
        if (inside) r.seen = 1;

        bool run_handler = true;
        if (group <= 2 && boss_defeated != 0 && r.state < ENEMY_DESTROYED) {
            if (group == 0) {
                r.state = ENEMY_FREE;
                run_handler = false;
            } else {
                r.state = ENEMY_DESTROYED;
            }
        }
        if (run_handler) {
            if (r.kind >= 0 && static_cast<size_t>(r.kind) < kinds.size()) {
                if (kinds[r.kind] != nullptr) kinds[r.kind](i);
                if (group == 1 && r.kind >= 0 && r.kind < WAVE_KIND_COUNT) ++wave_live_count[r.kind];
            } else {
                // No handler and no sprite row for such a kind: it is freed
                // rather than left to be drawn or collided with.
                r.state = ENEMY_FREE;
            }
        }

        r.facing_sign = r.facing == 0 ? 1 : -1;
        update_part_list(pool, static_cast<short>(i), r.parts_a, r.part_count_a, tables.parts);
        update_part_list(pool, static_cast<short>(i), r.parts_b, r.part_count_b, tables.parts);

        if (group != 3 && r.push_speed > 0.0) {
            r.push_speed -= 0.2;
            if (r.push_speed < 0.0) r.push_speed = 0.0;
        }
        if (r.hit_flash > 0) {
            r.hit_flash = static_cast<short>(r.hit_flash - 16);
            if (r.hit_flash < 0) r.hit_flash = 0;
        }
        // Linked sub-objects flash with their parent; a link to a freed slot,
        // to the record itself or outside the pool passes nothing on.
        if (r.parent >= 0) {
            if (const EnemyRecord* parent = enemy_parent(pool, i)) r.hit_flash = parent->hit_flash;
        }
    }
}

void update_world() {
    if (stage_frame == PLAY_START_FRAME) {
        spawn_startup_scan();
        reset_wave_counts();
    }
    spawn_entering_cells();
    for (int k = 0; k < WAVE_KIND_COUNT; ++k) {
        wave_live_count[k] = 0;
        if (wave_cooldown[k] > 0) --wave_cooldown[k];
    }
    drop_in_latch = 0;
    update_enemy_group(placed_enemies, 0, PLACED_ENEMY_COUNT);
    update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
    update_enemy_group(enemy_projectiles, 2, ENEMY_PROJECTILE_COUNT);
    update_enemy_group(scenery_objects, 3, SCENERY_OBJECT_COUNT);
}
