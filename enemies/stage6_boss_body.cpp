// The walker that carries the last boss: it starts the fight once the machine
// passes the scroll lock, builds its sub-body, two legs and the core in the
// fixed slots 79 to 82, and walks only after the core has risen. The sub-body
// is the first round of the fight (gauge 0); once it is gone the core wakes.
#include <cmath>

#include "common/boss_state.h"
#include "common/map_layers.h"
#include "common/player_state.h"
#include "enemies/enemy_common.h"
#include "enemies/stage6_handlers.h"
#include "enemies/stage6_util.h"
#include "play/enemy_moves.h"
#include "play/play_frame.h"
#include "play/terrain.h"
#include "shell/music.h"

using stage6::placed_at;

namespace {

constexpr int SE_MECH2 = 33;
constexpr int SE_QUAKE2 = 34;
constexpr short BOSS_TURN_SET = 2;
constexpr int SUB_BODY_HP = 3100;
constexpr double LEG_REST_DY = 106.0;
constexpr double LEG_LIFT_DY = 98.0;
constexpr double LEG_REACH = 60.0;

struct PieceRow {
    int slot;
    short kind;
    double dx, dy;
};
// In the order of creation.
constexpr PieceRow PIECES[] = {
    {STAGE6_SUB_BODY_SLOT, 17, -82, -152},
    {STAGE6_LEFT_LEG_SLOT, 18, -60, 106},
    {STAGE6_RIGHT_LEG_SLOT, 19, 60, 106},
    {STAGE6_CORE_SLOT, 20, 0, 0},
};

bool stamp_freezes() { return shake_active > 0 && shake_duration - shake_elapsed > 8; }

// The piece of the boss in a fixed slot while it still belongs to the walker
// of `body_slot`: the same kind, live, linked to that walker.
EnemyRecord* own_piece(int slot, short kind, int body_slot) {
    EnemyRecord* p = placed_at(slot);
    if (p == nullptr || p->state == ENEMY_FREE || p->kind != kind || p->parent != body_slot) return nullptr;
    return p;
}

// True when another live walker already owns the boss's pieces: a second
// walker on the map leaves instead of rebuilding them.
bool boss_already_built(int slot) {
    const EnemyRecord* core = placed_at(STAGE6_CORE_SLOT);
    if (core->state == ENEMY_FREE || core->kind != 20 || core->parent == slot) return false;
    const EnemyRecord* other = enemy_parent(placed_enemies, STAGE6_CORE_SLOT);
    return other != nullptr && other->kind == 11;
}

void setup(int slot, EnemyRecord& r) {
    begin_setup(r);
    r.speed = 1.5;
    set_hit_points(r, 1);
    r.angle = 0;
    r.collision_mode = 0;
    set_margins(r, 400, 600);
    r.body_height = 160;
    snap_to_ground(r.y, r.x, 160);
    r.facing = 0;
    r.parent_dx = 0.0;
    r.parent_dy = 0.0;
    // A walker standing in one of the boss's own slots, or a second one,
    // would overwrite itself or the first: it leaves instead.
    if ((slot >= STAGE6_SUB_BODY_SLOT && slot <= STAGE6_FINAL_FORM_SLOT) || boss_already_built(slot)) {
        r.state = ENEMY_FREE;
        return;
    }
    for (const PieceRow& row : PIECES) {
        EnemyRecord* p = claim_fixed_slot(row.slot, row.kind);
        p->x = 0.0;
        p->y = 0.0;
        set_enemy_parent(placed_enemies, row.slot, slot, row.dx, row.dy);
    }
}

void walk(int slot, EnemyRecord& r) {
    short turn = find_turn_code(BOSS_TURN_SET, r.x, r.y, r.body_height);
    if ((turn == -1 && r.vx > 0.0) || (turn == 1 && r.vx < 0.0)) turn = 0;
    if (turn != 0 && r.vx != 0.0) r.stagger = 16;

    if (r.stagger > 0) {
        --r.stagger;
        r.push_speed = 0.0;
        r.speed = 0.0;
    } else {
        // The legs are at the end of a stride while the right leg's swing
        // offset stands beyond 56.
        const EnemyRecord* leg = placed_at(STAGE6_RIGHT_LEG_SLOT);
        const bool stride_end = std::fabs(leg->parent_dx) > 56.0;
        double s;
        if (r.work_b > 0) {
            s = 0.0;
            if (stride_end) r.speed = 0.0;
        } else {
            const double band = 360.0 + 40.0 * r.work_a;
            s = std::fabs(player_x - r.x) <= band ? -1.5 : 1.5;
            if (stride_end) r.speed = s;
        }
        if (turn != 0) {
            r.speed = s;
            r.push_speed = 0.0;
            const double xv = r.facing == 0 ? -r.speed : r.speed;
            if ((turn == 1 && xv > 0.0) || (turn == -1 && xv < 0.0)) r.speed = 0.0;
        }
    }
    move_enemy_with_gravity(placed_enemies, slot, stamp_freezes() ? 0.0 : r.speed);
    if (r.work_b > 0) --r.work_b;
}

// The shared handler of the two legs; `swing` is the first step of the
// leg's swing and `dx` its offset once set up.
void leg_update(int slot, double swing, double dx) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    const EnemyRecord* body = enemy_parent(placed_enemies, slot);
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, 1);
        set_box(r, 30, 80, 0, 0);
        r.collision_mode = 4;  // stops shots, takes no damage, touches the machine
        r.contact_push = 4000;
        r.facing = 0;
        r.angle = 0;
        r.anchor_x = swing;
        r.parent_dx = dx;
        r.parent_dy = LEG_REST_DY;
        if (body != nullptr) {
            r.x = body->x + r.parent_dx;
            r.y = body->y + LEG_REST_DY;
        }
    }
    if (body == nullptr) {
        r.state = ENEMY_FREE;
        return;
    }
    if (r.state == ENEMY_ACTIVE) {
        if (body->state > ENEMY_ACTIVE) {
            r.frame = 0;
            r.state = ENEMY_DYING;
        } else if (enemy_in_view(*body)) {
            r.frame = body->frame;
            r.x = body->x + r.parent_dx;
            r.y = body->y + r.parent_dy;
            bool lifting = false;
            if (body->vx != 0.0) {
                r.parent_dx += r.anchor_x;
                if (r.parent_dx > LEG_REACH) {
                    r.parent_dx = LEG_REACH;
                    r.anchor_x = -r.anchor_x;
                } else if (r.parent_dx < -LEG_REACH) {
                    r.parent_dx = -LEG_REACH;
                    r.anchor_x = -r.anchor_x;
                }
                if (r.parent_dx == 0.0) request_sound(SE_MECH2);
                lifting = (r.anchor_x > 0.0) == (body->vx > 0.0);
            }
            if (lifting) {
                r.work_b = 1;
                if (r.parent_dy > LEG_LIFT_DY) r.parent_dy -= 1.0;
            } else {
                r.work_b = 0;
                if (r.parent_dy < LEG_REST_DY) {
                    r.parent_dy = LEG_REST_DY;
                    request_shake(24);
                    request_sound(SE_QUAKE2);
                }
            }
        }
    }
    if (r.state == ENEMY_DYING) {
        if (body->state == ENEMY_DYING) {
            r.state = ENEMY_FREE;
        } else if (r.parent_dy < LEG_REST_DY) {
            r.parent_dy = LEG_REST_DY;
            r.y = body->y + LEG_REST_DY;
            request_shake(8);
        }
    }
}

}  // namespace

void stage6_boss_body_b_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    if (r.state == ENEMY_CREATED) setup(slot, r);
    if (r.state != ENEMY_ACTIVE) return;
    if (player_x > scroll_lock_x) boss_engaged = 1;
    if ((r.seen == 1 || enemy_in_view(r)) && boss_engaged == 1) {
        bgm_request = 1;
        r.work_a = r.frame % 200 > 100 ? 1 : 0;
        if (r.timer != 0) walk(slot, r);
    }
    // The whole boss flashes with the piece that takes the hits: the
    // sub-body while it stands, then the core.
    const EnemyRecord* hit = own_piece(STAGE6_SUB_BODY_SLOT, 17, slot);
    if (hit == nullptr) hit = own_piece(STAGE6_CORE_SLOT, 20, slot);
    if (hit != nullptr) r.hit_flash = hit->hit_flash;
}

void stage6_sub_body_update(int slot) {
    EnemyRecord* rp = placed_at(slot);
    if (rp == nullptr) return;
    EnemyRecord& r = *rp;
    const EnemyRecord* body = enemy_parent(placed_enemies, slot);
    if (r.state == ENEMY_CREATED) {
        begin_setup(r);
        set_hit_points(r, SUB_BODY_HP);
        set_box(r, 40, 125, 0, 0);
        r.collision_mode = 3;
        r.facing = 0;
        r.angle = 0;
        mount_part(r, PART_LIST_A, 0, 33, -53, 42, 512, 0);  // target turret
        mount_part(r, PART_LIST_B, 0, 34, 0, -65, 0, 0);     // ring launcher
        mount_part(r, PART_LIST_B, 1, 32, -120, -30, 0, 0);  // flash
        if (body != nullptr) {
            r.x = body->x + r.parent_dx;
            r.y = body->y + r.parent_dy;
        }
        set_boss_gauge_max(0, SUB_BODY_HP);
    }
    if (r.state == ENEMY_ACTIVE) {
        if (body == nullptr || body->state >= ENEMY_DESTROYED) {
            r.state = ENEMY_DESTROYED;
        } else if (enemy_in_view(*body)) {
            r.frame = body->frame;
            r.parts_b[1].fire_requests = 1;
            r.parts_b[1].x = body->x - 150;
            r.parts_b[1].y = body->y - 160;
            r.x = body->x + r.parent_dx + 0.5 * body->parent_dx;
            r.y = body->y + r.parent_dy + 0.5 * body->parent_dy;
            r.timer = 0;
            if (r.frame > 210) {
                if (r.frame % 480 == 10) r.parts_a[0].fire_requests = 288;
                if (r.frame % 480 == 250) r.parts_a[0].fire_requests = 512;
            }
            if (r.frame > 480 && r.frame % 330 == 10) {
                r.parts_b[0].fire_requests = static_cast<short>(r.work_b % 4 == 3 ? 2 : 1);
                ++r.work_b;
            }
        }
    }
    if (r.state == ENEMY_DESTROYED) {
        r.frame = 0;
        r.state = ENEMY_DYING;
    }
    if (r.state == ENEMY_DYING) {
        if (r.frame < 60) {
            r.y += 2;
            if (r.frame % 12 == 0) stage6::explode_medium_around(r.x, r.y);
        } else {
            request_shake(30);
            explode_large(1, r.x, r.y);
            r.state = ENEMY_FREE;  // the core wakes once this slot is free
        }
    }
    set_boss_gauge_hp(0, r.hp);
}

void stage6_left_leg_update(int slot) { leg_update(slot, -1.5, 60.0); }
void stage6_right_leg_update(int slot) { leg_update(slot, 1.5, -60.0); }
