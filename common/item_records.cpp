/*
 * Holds the item-box, item and pop-up pools and creates records in them: each spawn takes the
 * first free slot from first_free_slot and fills only state, frame, kind and position, so the
 * slot's other fields keep what it held.
 */
#include "common/item_records.h"

#include "common/pool.h"

ItemBox item_boxes[ITEM_BOX_POOL_SIZE];
ItemRecord items[ITEM_POOL_SIZE];
PopupRecord popups[POPUP_POOL_SIZE];

void spawn_item(short kind, double x, double y) {
    // Map codes can name kinds past the table (no size, no sprite): none drops.
    if (kind < 0 || kind >= ITEM_KIND_COUNT) return;
    const int slot = first_free_slot(items);
    if (slot < 0) return;
    ItemRecord& it = items[slot];
    it.state = 1;
    it.frame = 0;
    it.kind = kind;
    it.x = x;
    it.y = y;
}

void spawn_popup(short kind, double x, double y) {
    // The same range guard as spawn_item, here over the 25 pop-up kinds 0..24.
    if (kind < 0 || kind >= POPUP_KIND_COUNT) return;
    const int slot = first_free_slot(popups);
    if (slot < 0) return;
    PopupRecord& p = popups[slot];
    p.state = 1;
    p.frame = 0;
    p.kind = kind;
    p.x = x;
    p.y = y;
}

void clear_item_objects() {
    clear_pool(item_boxes);
    clear_pool(items);
    clear_pool(popups);
}
