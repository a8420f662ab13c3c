// The one way the machine takes damage: from enemy bullets, bodies, parts,
// hazards and the kinds that hurt it directly.
#include "common/boss_state.h"
#include "common/effect_record.h"
#include "common/player_state.h"
#include "play/collisions.h"
#include "play/play_screen.h"
#include "play/scaling.h"
#include "shell/se_service.h"

namespace {

constexpr int SE_DAMAGE = 10;
constexpr int SE_DAMAGE_COOLDOWN = 4;
constexpr short WEAPON_HIT_BLINK = 47;
constexpr short EFFECT_PLAYER_HIT = 1;

}  // namespace

short damage_player(short damage) {
    if (player_hit != 0 || player_invulnerable != 0) return 0;
    player_hit_frames = 0;
    player_hit = 1;
    if (current_weapon >= 0 && current_weapon < WEAPON_COUNT) {
        const int w = current_weapon;
        int life = weapon_life[w] - damage;
        int power = weapon_power[w] - damage;
        if (life > 0) weapon_hit_timer[w] = WEAPON_HIT_BLINK;
        weapon_life[w] = short(life < 0 ? 0 : life);
        weapon_power[w] = short(power < 0 ? 0 : power);
    }
    player_invulnerable = 1;
    spawn_effect(EFFECT_PLAYER_HIT, 0, player_x, player_y, 0, 0.0);
    request_se(SE_DAMAGE, SE_DAMAGE_COOLDOWN);
    if (boss_engaged == 0) {
        int life = 0, life_max = 0;
        for (int w = 0; w < WEAPON_COUNT; ++w) {
            life += weapon_life[w];
            if (weapon_enabled[w]) life_max += weapon_life_max[w];
        }
        // No weapon with a maximum gives no measure of the life left.
        if (life_max > 0) lower_rank_for_life(life * 100 / life_max);
    }
    return 1;
}
