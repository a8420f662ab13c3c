// Effects on the play screen: each live one centred at its screen position,
// rotated, scaled and blended as its record says.
#include "common/player_state.h"
#include "kit/kit.h"
#include "play/effects.h"
#include "shell/resources.h"

namespace {

// Radians per angle step, as the game turns its 1024-step angles.
constexpr double RADIANS_PER_STEP = 0.006135;

}  // namespace

void draw_effects(int shake_dx, int shake_dy) {
    for (const EffectRecord& e : effects) {
        if (e.state <= 0) continue;
        // A kind or cell outside the sheet has nothing to show.
        if (e.kind < 0 || e.kind >= EFFECT_KIND_COUNT) continue;
        if (e.anim < 0 || e.anim >= EFFECT_FRAMES_PER_KIND) continue;
        KitHandle sprite = effect_sprites[e.kind * EFFECT_FRAMES_PER_KIND + e.anim];
        bool blended = e.blend == EFFECT_BLEND_ADD || e.blend == EFFECT_BLEND_ALPHA;
        if (blended) {
            kit_set_blend_mode(e.blend == EFFECT_BLEND_ADD ? KIT_BLEND_ADD : KIT_BLEND_ALPHA,
                               e.blend_value);
        }
        int sx = static_cast<int>(shake_dx + e.x + camera_x);
        int sy = static_cast<int>(shake_dy + e.y + camera_y);
        double radians = (e.rotation % 1024) * RADIANS_PER_STEP;
        kit_draw_graphic_rotated(sx, sy, e.scale, radians, sprite, 1);
        if (blended) kit_set_blend_mode(KIT_BLEND_NONE, 0);
    }
}
