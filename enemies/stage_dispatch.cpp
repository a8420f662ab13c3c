/*
 * Looks up the current stage's row of handlers and forwards a placed record or a part to the
 * handler for its kind. Each step returns without acting when the slot, index, stage or kind is
 * out of range, or when the row holds no handler.
 */
#include "enemies/stage_dispatch.h"

#include "common/game_state.h"

const StageKindRow* current_stage_kinds() {
    static const StageKindRow* const rows[DISPATCH_STAGE_COUNT] = {
        &stage1_kinds, &stage2_kinds, &stage3_kinds, &stage4_kinds, &stage5_kinds, &stage6_kinds,
    };
    if (current_stage < 1 || current_stage > DISPATCH_STAGE_COUNT) return nullptr;
    return rows[current_stage - 1];
}

void stage_kind_dispatch(int slot) {
    if (slot < 0 || slot >= PLACED_ENEMY_COUNT) return;
    const StageKindRow* row = current_stage_kinds();
    if (row == nullptr) return;
    // Example: kind 15 in stage 3 gives k = 5, so stage3_kinds.placed[5] runs; kind 9 gives -4 and
    // returns.
    const int k = placed_enemies[slot].kind - FIRST_STAGE_PLACED_KIND;
    if (k < 0 || k >= STAGE_PLACED_KIND_COUNT || row->placed[k] == nullptr) return;
    row->placed[k](slot);
}

void part_kind_dispatch(EnemyPool owner_pool, short owner_slot, PartList list, short index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const StageKindRow* row = current_stage_kinds();
    if (row == nullptr) return;
    const int k = list[index].kind - FIRST_STAGE_PART_KIND;
    if (k < 0 || k >= STAGE_PART_KIND_COUNT || row->parts[k] == nullptr) return;
    row->parts[k](owner_pool, owner_slot, list, index);
}
