// The five weapons: their shot kinds, slot searches, cooldowns, muzzles and
// sounds.
#include "play/player_fire.h"

#include <algorithm>

#include "common/angles.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "play/player.h"
#include "shell/input.h"
#include "shell/se_service.h"

namespace {

// A weapon's shot kind, its frames between shots, its muzzle distance along the aim, and the
// cooldown passed with its sound.
struct WeaponSpec {
    int shot_kind;
    int cooldown;
    double muzzle;
    int se_cooldown;
};

// Weapon 4 fires kind 5; kind 4 is the grenade blast, which the grenade spawns itself.
constexpr WeaponSpec kWeapons[WEAPON_COUNT] = {
    {0, 4, 25, 4},   // 0 base gun: one shot, first free of slots 0-5
    {1, 11, 25, 4},  // 1 spread: seven shots in a group of seven slots
    {2, 12, 25, 4},  // 2 grenade: slot i, its blast in slot i + 4
    {3, 3, 27, 4},   // 3 homing: first free of slots 0-19
    {5, 4, 29, 8},   // 4 crawler: first free of slots 0-27
};

constexpr int SPREAD_COUNT = 7;
constexpr int kSpreadOffsets[SPREAD_COUNT] = {0, -32, 32, -64, 64, -96, 96};

// Both ends are inclusive; -1 when every slot is taken.
int first_free(int first, int last) {
    for (int i = first; i <= last; ++i)
        if (player_shots[i].state == SHOT_FREE) return i;
    return -1;
}

void fill_shot(int slot, int kind, int level, short angle, double x, double y) {
    PlayerShot& s = player_shots[slot];
    s.state = SHOT_NEW;
    s.kind = kind;
    s.level = level;
    s.frame = 0;
    s.blast_started = 0;
    s.angle = angle;
    s.x = s.spawn_x = x;
    s.y = s.spawn_y = y;
    s.spawn_angle = angle;
    // The crawler counts its cells from 0; the other kinds start at 4.
    s.anim = kind == 5 ? 0 : 4;
    s.additive = 0;
    s.blast_scale = 1.0;
    s.target_x = s.target_y = 0.0;
    s.age = 0;
    s.homing = 0;
    s.hit_body = 0;
}

}  // namespace

int weapon_level(int w) {
    if (w < 0 || w >= WEAPON_COUNT) return 0;
    // Power 60 gives 2, 130 gives 5 held at 4, and a negative power gives 0.
    return std::clamp(weapon_power[w] / 25, 0, 4);
}

void fire_player_weapon() {
    if (fire_window == 0 || fire_cooldown > 0) return;
    const int w = current_weapon;
    if (w < 0 || w >= WEAPON_COUNT) return;
    const WeaponSpec& spec = kWeapons[w];
    // The cooldown starts before the slot search, so a full pool still spends it while firing
    // nothing.
    fire_cooldown = spec.cooldown;

    int slot = -1;
    switch (w) {
    case 0: slot = first_free(0, 5); break;
    case 1:
        // Groups start at 0, 7, 14 and so on; a group is taken only if all seven of its slots are
        // free.
        for (int g = 0; g < PLAYER_SHOT_POOL_SIZE && slot < 0; g += SPREAD_COUNT) {
            bool all_free = true;
            for (int i = g; i < g + SPREAD_COUNT; ++i) all_free = all_free && player_shots[i].state == SHOT_FREE;
            if (all_free) slot = g;
        }
        break;
    case 2:
        for (int i = 0; i < 4 && slot < 0; ++i)
            if (player_shots[i].state == SHOT_FREE && player_shots[i + 4].state == SHOT_FREE) slot = i;
        break;
    case 3: slot = first_free(0, 19); break;
    default: slot = first_free(0, PLAYER_SHOT_POOL_SIZE - 1); break;
    }
    if (slot < 0) return;

    const double mx = polar_offset_x(player_aim, player_x, spec.muzzle, 0);
    // The muzzle is measured from the gun's drawn point, y - 2 + crouch + landing, so the shot
    // leaves the barrel shown by draw_player.
    const double my = polar_offset_y(player_aim, player_y - 2 + player_crouch + player_landing_timer, spec.muzzle, 0);
    const int level = weapon_level(w);
    if (w == 1) {
        for (int i = 0; i < SPREAD_COUNT; ++i)
            fill_shot(slot + i, spec.shot_kind, level, short((player_aim + kSpreadOffsets[i]) % 1024), mx, my);
    } else {
        fill_shot(slot, spec.shot_kind, level, player_aim, mx, my);
    }
    request_se(SE_SHOT_FIRST + w, spec.se_cooldown);
}

void update_player_fire() {
    if (total_weapon_life() <= 0) return;
    // The window counts down before a held SHOT renews it to 12, so after release firing goes on
    // for the frames still left.
    if (fire_window > 0) fire_window -= 1;
    const int bit = button_assign[BUTTON_SHOT];
    if (pad_bit_valid(bit) && button_hold[bit] > 0 && (player_turn_frame == 0 || player_turn_frame == 4))
        fire_window = FIRE_WINDOW_FRAMES;
    // The cooldown counts down before firing: a cooldown of 4 set on frame N reaches 0 on frame N
    // + 4, giving one shot every 4 frames.
    if (fire_cooldown > 0) fire_cooldown -= 1;
    fire_player_weapon();
}
