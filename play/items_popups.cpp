// Pop-ups: a score or time figure rising from a pick-up, the stage-1 banner
// sliding in from the right, and the weapon banners riding over the machine.
// Each blinks for its last frames and then frees itself.
#include "common/item_records.h"
#include "common/player_state.h"
#include "kit/kit.h"
#include "play/items.h"
#include "shell/resources.h"

namespace {

constexpr double BANNER_SCREEN_X = 495;  // where the stage-1 banner stops
constexpr double BANNER_ENTRY = 300;     // it starts this far right of that
constexpr double BANNER_DROP = 120;
constexpr double BANNER_SLIDE = 12;
constexpr double ABOVE_PLAYER = 80;

bool is_figure(int kind) { return (kind >= 0 && kind <= 11) || kind == 13 || kind == 14; }

void start(PopupRecord& p, short margin_x, short margin_y) {
    p.state = 2;
    p.frame = 0;
    p.margin_x = margin_x;
    p.margin_y = margin_y;
    p.hidden = 0;
}

// Blinks from `blink_from` on and is freed at `end`.
void blink_and_end(PopupRecord& p, int blink_from, int end) {
    if (p.frame >= blink_from) p.hidden = static_cast<short>(p.hidden ^ 1);
    if (p.frame >= end) p.state = 0;
}

// The sprite of each pop-up kind (0..24) across the sheets that hold them.
KitHandle popup_handle(int kind) {
    if (kind >= 0 && kind <= 11) return popup_sprites[kind];
    if (kind == 12) return danger_image;
    if (kind == 13 || kind == 14) return infotime_sprites[kind - 13];
    if (kind >= 15 && kind <= 19) return ritirer_sprites[kind - 15];
    return start_sprites[kind - 20];  // 20..24
}

}  // namespace

void update_popup(int slot) {
    PopupRecord& p = popups[slot];
    if (p.state <= 0) return;
    p.frame = (p.frame + 1) % 65535;
    bool first = p.state == 1;
    if (is_figure(p.kind)) {
        if (first) {
            start(p, 35, 13);
            p.y -= 1;
            return;
        }
        if (p.frame % 2 == 0) p.y -= 1;
        blink_and_end(p, 49, 60);
    } else if (p.kind == 12) {
        if (first) {
            start(p, 145, 35);
            p.x = BANNER_SCREEN_X - camera_x + BANNER_ENTRY;
            p.y += BANNER_DROP;
            return;
        }
        p.x -= BANNER_SLIDE;
        double stop = BANNER_SCREEN_X - camera_x;
        if (p.x < stop) p.x = stop;
        blink_and_end(p, 80, 96);
    } else if (p.kind >= 15 && p.kind <= 24) {
        if (first) start(p, 120, 120);
        p.x = player_x;
        p.y = player_y - ABOVE_PLAYER;
        if (!first) blink_and_end(p, 80, 96);
    } else {
        p.state = 0;  // not a pop-up kind
    }
}

void draw_popups(int shake_dx, int shake_dy) {
    for (const PopupRecord& p : popups) {
        if (p.state <= 1 || p.hidden != 0) continue;
        double sx = p.x + camera_x;
        double sy = p.y + camera_y;
        if (sx < -p.margin_x || sx > 640 + p.margin_x || sy < -p.margin_y || sy > 420 + p.margin_y)
            continue;
        if (p.kind < 0 || p.kind >= POPUP_KIND_COUNT) continue;
        kit_draw_graphic_rotated(static_cast<int>(shake_dx + p.x + camera_x),
                                 static_cast<int>(shake_dy + p.y + camera_y), 1.0, 0.0,
                                 popup_handle(p.kind), 1);
    }
}
