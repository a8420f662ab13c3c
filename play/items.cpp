// Item boxes standing on the ground until shot open, the items they drop
// (hop, fall, land, wait for the machine) and the two ground hazards.
#include "play/items.h"

#include <algorithm>
#include <cmath>

#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "play/collisions.h"
#include "play/effects.h"
#include "play/terrain.h"
#include "play/view_margins.h"
#include "shell/se_service.h"

namespace {

constexpr int SE_ITEM_POWER = 6;
constexpr int SE_ITEM_TIME = 23;
constexpr int SE_ITEM_LIFE = 24;
constexpr int SE_COOLDOWN = 4;

constexpr int TIME_LEFT_MAX = 59940;
constexpr short POWER_MAX = 100;
constexpr short POWER_GAIN = 26;
constexpr short POWERUP_BLINK = 47;
constexpr short HAZARD_DAMAGE = 25;
constexpr double FEET_BELOW = 29.0;  // from the machine's position down to its feet
constexpr double HOP_SPEED = -4.8;
constexpr double ITEM_GRAVITY = static_cast<double>(0.15f);

struct ItemKindInfo {
    short radius;
    double height;
    int sound;
};
const ItemKindInfo kItemKinds[ITEM_KIND_COUNT] = {
    {11, 10, SE_ITEM_LIFE},   // 0: heal 6
    {11, 10, SE_ITEM_TIME},   // 1: 15 seconds
    {15, 15, SE_ITEM_POWER},  // 2: weapon power
    {15, 15, SE_ITEM_LIFE},   // 3: heal 12
    {15, 15, SE_ITEM_TIME},   // 4: 30 seconds
    {16, 2, SE_ITEM_LIFE},    // 5: ground hazard
    {16, 2, SE_ITEM_LIFE},    // 6: ground hazard
};

void add_score(int amount) { score = std::min<long long>(SCORE_MAX, 0LL + score + amount); }

bool touches_player(const ItemRecord& it) {
    for (int k = 0; k < 2; ++k) {
        double dx = it.x - (player_x + player_hit_dx[k]);
        double dy = it.y - (player_y + player_hit_dy[k]);
        double reach = player_hit_radius[k] + it.radius;
        if (reach * reach > dx * dx + dy * dy) return true;
    }
    return false;
}

// The first shaped cell at the item's own cell, once it has fallen back to
// where it appeared: it lands on that cell's top surface.
void try_landing(ItemRecord& it) {
    if (it.y < it.start_y) return;
    int column = static_cast<int>(it.x) / 40;
    int row = static_cast<int>(it.y) / 40;
    if (column < 0 || row < 0 || column >= map_columns || row >= map_rows || column >= 320 ||
        row >= 80)
        return;
    int code = terrain_layer[row][column];
    if (code < 1 || code > 47 || code % 16 == 0) return;
    double top_left = 0, top_right = 0, bottom_left = 0, bottom_right = 0;
    tile_shape(static_cast<short>(code), top_left, top_right, bottom_left, bottom_right);
    double surface = row * 40 + top_left + (it.x - column * 40) * (top_right - top_left) / 40;
    if (it.y >= surface - it.height) {
        it.y = surface - it.height;
        it.landed = 1;
        it.vy = 0;
    }
}

void raise_power(int w) {
    int level_before = weapon_power[w] / 25;
    weapon_power[w] = std::min<short>(POWER_MAX, static_cast<short>(weapon_power[w] + POWER_GAIN));
    if (weapon_power[w] / 25 > level_before) weapon_powerup_timer[w] = POWERUP_BLINK;
}

// The current weapon as an index, and the difficulty as a row of the score
// table: values outside them (a hand-made state) read as the nearest, as the
// kill score and the damage do.
int current_index() { return std::clamp<int>(current_weapon, 0, WEAPON_COUNT - 1); }
int difficulty_row() { return std::clamp<int>(difficulty, 0, DIFFICULTY_COUNT - 1); }

void take_power_item() {
    const int current = current_index();
    if (weapon_power[current] < POWER_MAX) {
        raise_power(current);
        return;
    }
    for (int k = 0; k < WEAPON_COUNT; ++k) {
        int w = (current + k) % WEAPON_COUNT;
        if (weapon_enabled[w] && weapon_life[w] > 0 && weapon_power[w] < POWER_MAX) {
            raise_power(w);
            return;
        }
    }
    add_score(score_table[difficulty_row()][2]);
    spawn_popup(static_cast<short>(3 * difficulty + 2), player_x, player_y);
}

void take_item(ItemRecord& it) {
    switch (it.kind) {
        case 0:
            spawn_popup(apply_item_score(0, 6), player_x, player_y);
            break;
        case 1:
            time_left += 900;
            spawn_popup(13, player_x, player_y);
            break;
        case 2:
            take_power_item();
            break;
        case 3:
            spawn_popup(apply_item_score(1, 12), player_x, player_y);
            break;
        case 4:
            time_left += 1800;
            spawn_popup(14, player_x, player_y);
            break;
        default:
            break;
    }
    it.state = 3;
    time_left = std::min(time_left, TIME_LEFT_MAX);
}

void run_hazard(ItemRecord& it) {
    if (it.frame % 4 == 0) it.anim = static_cast<short>((it.anim + 1) % 4);
    double feet = player_y + FEET_BELOW;
    if (std::abs(player_x - it.x) < it.radius && std::abs(feet - it.y) <= it.height) {
        if (damage_player(HAZARD_DAMAGE) == 1) {
            spawn_effect(9, 0, it.x, it.y, 0, 0.0);
            it.state = 3;
        }
    }
}

}  // namespace

void update_item_objects() {
    for (int i = 0; i < ITEM_POOL_SIZE; ++i) {
        if (i < ITEM_BOX_POOL_SIZE && item_boxes[i].state > 0) update_item_box(i);
        if (items[i].state > 0) update_item(i);
    }
    for (int i = 0; i < POPUP_POOL_SIZE; ++i) {
        if (popups[i].state > 0) update_popup(i);
    }
}

void update_item_box(int slot) {
    ItemBox& b = item_boxes[slot];
    if (b.state <= 0) return;
    b.frame = (b.frame + 1) % 65535;
    // The states follow on within one call: a box set up this frame already
    // takes its first animation step.
    if (b.state == 1) {
        b.state = 2;
        b.frame = 0;
        b.hp = 31;
        b.anim = 0;
        b.radius = 19;
        b.margin_x = 80;
        b.margin_y = 80;
        b.height = 20;
        snap_to_ground(b.y, b.x, b.height);
    }
    if (b.state == 2) {
        if (point_in_view(b.x, b.y, b.margin_x, b.margin_y) && b.frame % 8 == 0) {
            b.anim = (b.anim + 1) % 4;
        }
    }
    if (b.state == 3) {
        explode_small(1, b.x, b.y);
        b.state = 0;
        spawn_item(static_cast<short>(b.item_kind), b.x, b.y);
    }
}

void update_item(int slot) {
    ItemRecord& it = items[slot];
    if (it.state <= 0) return;
    if (it.kind < 0 || it.kind >= ITEM_KIND_COUNT) {  // no size, sound or sprite
        it.state = 0;
        return;
    }
    it.frame = (it.frame + 1) % 65535;
    const ItemKindInfo& info = kItemKinds[it.kind];
    // The states follow on within one call: a dropped item already moves in
    // the frame it is set up, and a taken item is freed (and not drawn) in
    // the frame it is taken.
    if (it.state == 1) {
        it.state = 2;
        it.frame = 0;
        it.radius = info.radius;
        it.height = info.height;
        if (it.kind >= 5) snap_to_ground(it.y, it.x, it.height);
        it.vy = HOP_SPEED;
        it.margin_x = 640;
        it.margin_y = 120;
        it.landed = 0;
        it.start_y = it.y;
        it.anim = 0;
    }
    if (it.state == 2 && point_in_view(it.x, it.y, it.margin_x, it.margin_y)) {  // frozen off screen
        if (it.kind >= 5) {
            run_hazard(it);
        } else {
            it.y += it.vy;
            if (!it.landed) try_landing(it);
            if (!it.landed) it.vy += ITEM_GRAVITY;
            if (touches_player(it)) take_item(it);
        }
    }
    if (it.state == 3) {
        request_se(info.sound, SE_COOLDOWN);
        it.state = 0;
    }
}

short apply_item_score(short column, short amount) {
    int life = 0;
    for (short l : weapon_life) life += l;
    if (life < total_life_max) {
        int rest = amount;
        for (int k = 0; k < WEAPON_COUNT && rest > 0; ++k) {
            int w = (current_index() + k) % WEAPON_COUNT;
            if (!weapon_enabled[w] || weapon_life[w] <= 0 || weapon_life[w] >= weapon_life_max[w]) continue;
            int healed = weapon_life[w] + rest;
            rest = std::max(0, healed - weapon_life_max[w]);
            weapon_life[w] = static_cast<short>(std::min<int>(healed, weapon_life_max[w]));
        }
        return -1;
    }
    add_score(score_table[difficulty_row()][column]);
    return static_cast<short>(column + 3 * difficulty);
}
