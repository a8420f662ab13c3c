// The collision pass: enemy pools, item boxes, enemy bullets and the time-up
// drain, in that order; and the kill score.
#include <climits>
#include <cstdint>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "common/random.h"
#include "play/collisions.h"
#include "play/player.h"
#include "play/view_margins.h"
#include "shell/se_service.h"

namespace {

constexpr int SE_HIT = 8;
constexpr int SE_HIT_COOLDOWN = 6;
constexpr int HURTING_CONTACT_DAMAGE = 50;  // taken by an enemy that hurts the machine
constexpr int DRAIN_PERIOD = 10;

// The impact burst of a shot at its position; its kind follows the power level.
void spawn_impact(const PlayerShot& shot) {
    int level = shot.level;
    if (level < 0) level = 0;
    if (level > 4) level = 4;
    spawn_effect(short(level / 2 + 18), short(game_rand() % 1024), shot.x, shot.y, 0, 0.0);
}

// A push angle limited to the sides: below 256 goes right, 256-511 left; on
// the ground also the upper half goes to the nearer side, never down or up.
int limit_push(int k, bool standing) {
    if (k < 256) return 0;
    if (k < 512) return 512;
    if (standing && k > 768) return 0;
    if (standing && k > 512) return 512;
    return k;
}

void knock_back(EnemyRecord& e, short code) {
    int player_angle = 0;
    int record_angle = 0;
    double speed = 4;
    bool clear_vy = true;
    if (code < 2000) {
        player_angle = limit_push(reduce_angle(code + 512), player_airborne == 0);
        record_angle = code;
    } else {
        int band = code / 2000;  // 1..4; anything above pushes as hard as 4
        if (band > 4) band = 4;
        const int a = reduce_angle(code - band * 2000);
        // Not reduced here: the fold reduces its own result, so 768 + 512
        // folds to 32 (a push to the right), not to 256 (straight down).
        player_angle = a + 512;
        record_angle = a;
        speed = band == 3 ? 8 : band >= 4 ? 12 : 4;
        clear_vy = band == 1;
    }
    knockback_speed = speed;
    knockback_angle = fold_push_angle(short(player_angle));
    player_vx = 0;
    if (clear_vy) player_vy = 0;
    e.push_speed = 4.0;
    e.push_angle = fold_push_angle(short(limit_push(reduce_angle(record_angle), e.airborne_frames == 0)));
    e.vx = 0;
    e.vy = 0;
}

void collide_parts(EnemyRecord& e, PartList list, short count) {
    for (int i = 0; i < count; ++i) {
        const EnemyPart& p = list[i];
        if (p.state != ENEMY_ACTIVE || p.contact == 0) continue;
        if (!point_in_view(p.x, p.y, e.margin_x, e.margin_y)) continue;
        const short r = enemy_part_vs_player(list, i);
        if (r == 1) {
            damage_player(p.contact_damage);
        } else if (r == 2) {
            knockback_speed = 4;
            player_vx = 0;
            player_vy = 0;
            knockback_angle = fold_push_angle(e.facing == 0 ? 512 : 0);
        }
    }
}

void shots_against(EnemyPool records, int slot) {
    EnemyRecord& e = records[slot];
    for (int s = 0; s < PLAYER_SHOT_POOL_SIZE; ++s) {
        PlayerShot& shot = player_shots[s];
        if (shot.state != SHOT_FLYING) continue;
        const short r = shot_vs_enemy(records, s, slot);
        if (r <= 0) continue;
        shot.state = SHOT_BURST;
        if (r != 1 || e.collision_mode == 4 || e.collision_mode == 6) continue;
        spawn_impact(shot);
        e.hp -= shot.damage;
        e.hit_flash = HIT_FLASH_START;
        request_se(SE_HIT, SE_HIT_COOLDOWN);
        if (e.hp < 0) {
            e.state = ENEMY_DESTROYED;
            add_kill_score(e.score_value);
        }
        shot.hit_body = 1;
    }
}

void collide_item_boxes() {
    for (ItemBox& box : item_boxes) {
        if (box.state <= 0 || !point_in_view(box.x, box.y, box.margin_x, box.margin_y)) continue;
        for (PlayerShot& shot : player_shots) {
            if (shot.state != SHOT_FLYING) continue;
            const double r = double(shot.radius) + box.radius;
            const double dx = shot.x - box.x, dy = shot.y - box.y;
            if (!(r * r > dx * dx + dy * dy)) continue;
            shot.state = SHOT_BURST;
            spawn_impact(shot);
            box.hp -= shot.damage;
            shot.hit_body = 1;
            request_se(SE_HIT, SE_HIT_COOLDOWN);
            if (box.hp < 0) box.state = 3;
            break;
        }
    }
}

void collide_enemy_bullets() {
    if (total_weapon_life() <= 0 || player_invulnerable != 0) return;
    for (BulletRecord& b : enemy_bullets) {
        if ((b.state != BULLET_NEW && b.state != BULLET_FLYING) || b.frame <= 0 || b.collidable != 1)
            continue;
        for (int k = 0; k < 2; ++k) {
            if (swept_circle_hit(b.x, b.y, player_x + player_hit_dx[k], player_y + player_hit_dy[k],
                                 b.radius, player_hit_radius[k], b.speed, b.angle)) {
                b.state = BULLET_HIT;
                damage_player(b.damage);
                return;
            }
        }
    }
}

// After the time limit the current weapon wears down with no floor: a weapon
// emptied by a hit in a drain frame ends at -1, and the sum of the lives
// (the rank, the stage result) reads it so. Readers that index or size by a
// life guard against the negative value.
void drain_after_time_up() {
    if (time_left != 0 || boss_defeated != 0 || stage_frame % DRAIN_PERIOD != 0) return;
    if (current_weapon < 0 || current_weapon >= WEAPON_COUNT) return;
    if (weapon_life[current_weapon] > SHRT_MIN) --weapon_life[current_weapon];
}

}  // namespace

void add_kill_score(int score_value) {
    int d = difficulty;
    if (d < 0) d = 0;
    if (d >= DIFFICULTY_COUNT) d = DIFFICULTY_COUNT - 1;
    int64_t s = int64_t(score) + int64_t(d + 1) * score_value;
    if (s > SCORE_CAP) s = SCORE_CAP;
    if (s < 0) s = 0;
    score = int(s);
}

void collide_enemy_pool(EnemyPool records) {
    for (int slot = 0; slot < int(records.size()); ++slot) {
        EnemyRecord& e = records[slot];
        if (e.state <= 0) continue;
        if (e.on_screen_only == 1 && !point_in_view(e.x, e.y, e.margin_x, e.margin_y)) continue;
        shots_against(records, slot);
        if (total_weapon_life() <= 0) continue;
        const short c = enemy_body_vs_player(records, slot);
        if (c == -2) {
            e.hp -= HURTING_CONTACT_DAMAGE;
            if (e.hp < 1) {
                e.hp = 0;
                e.state = ENEMY_DESTROYED;
            }
        } else if (c >= 0) {
            knock_back(e, c);
        }
        collide_parts(e, PartList(e.parts_a, clamp_part_count(e.part_count_a, PARTS_A_CAPACITY)),
                      clamp_part_count(e.part_count_a, PARTS_A_CAPACITY));
        collide_parts(e, PartList(e.parts_b, clamp_part_count(e.part_count_b, PARTS_B_CAPACITY)),
                      clamp_part_count(e.part_count_b, PARTS_B_CAPACITY));
    }
}

void update_collisions() {
    collide_enemy_pool(EnemyPool(placed_enemies));
    collide_enemy_pool(EnemyPool(wave_enemies));
    collide_enemy_pool(EnemyPool(enemy_projectiles));
    collide_item_boxes();
    collide_enemy_bullets();
    drain_after_time_up();
}
