// Item boxes and dropped items on the play screen, interleaved by slot.
#include "common/item_records.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "play/items.h"
#include "play/view_margins.h"
#include "shell/resources.h"

namespace {

// Screen position is world position plus camera and shake, truncated to int, drawn unscaled and
// unrotated.
void draw_at(double x, double y, int shake_dx, int shake_dy, KitHandle h) {
    kit_draw_graphic_rotated(static_cast<int>(shake_dx + x + camera_x),
                             static_cast<int>(shake_dy + y + camera_y), 1.0, 0.0, h, 1);
}

}  // namespace

// Within a slot the box is drawn before the item, so each later slot draws over earlier ones.
// State 1 records have not yet been set up and are skipped.
void draw_item_objects(int shake_dx, int shake_dy) {
    for (int i = 0; i < ITEM_POOL_SIZE; ++i) {
        if (i < ITEM_BOX_POOL_SIZE) {
            const ItemBox& b = item_boxes[i];
            // Only the four cells of the box sheet exist.
            if (b.state > 1 && b.anim >= 0 && b.anim < 4 &&
                point_in_view(b.x, b.y, b.margin_x, b.margin_y))
                draw_at(b.x, b.y, shake_dx, shake_dy, item_box_sprites[b.anim]);
        }
        const ItemRecord& it = items[i];
        // Each kind has four sprite cells; for example, kind 2 with anim 3 uses sprite 11.
        if (it.state > 1 && it.kind >= 0 && it.kind < ITEM_KIND_COUNT && it.anim >= 0 && it.anim < 4 &&
            point_in_view(it.x, it.y, it.margin_x, it.margin_y))
            draw_at(it.x, it.y, shake_dx, shake_dy, item_sprites[it.kind * 4 + it.anim]);
    }
}
