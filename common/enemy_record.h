// Enemy records and the parts mounted on them.
//
// Every enemy, boss sub-object, heavy projectile and scenery object of a
// stage is an EnemyRecord in one of four fixed pools; each record carries two
// lists of EnemyParts (turrets, wheels, arms, launchers). A slot is free
// while its state is 0; creators take the first free slot in slot order.
// Kind handlers reach a record through its pool and slot; part handlers get
// the owner's pool and slot and the part's list and index.
#pragma once

#include <cstdint>
#include <span>

constexpr int ENEMY_FREE = 0;
constexpr int ENEMY_CREATED = 1;    // the kind handler completes the set-up on its first call
constexpr int ENEMY_ACTIVE = 2;
constexpr int ENEMY_DESTROYED = 3;
constexpr int ENEMY_DYING = 4;

constexpr int ENEMY_GROUP_COUNT = 4;
constexpr int PLACED_ENEMY_COUNT = 84;      // group 0
constexpr int WAVE_ENEMY_COUNT = 32;        // group 1
constexpr int ENEMY_PROJECTILE_COUNT = 32;  // group 2
constexpr int SCENERY_OBJECT_COUNT = 80;    // group 3

constexpr int RECORD_HIT_CIRCLES = 6;
constexpr int PART_HIT_CIRCLES = 4;
constexpr int PARTS_A_CAPACITY = 15;  // drawn under the body
constexpr int PARTS_B_CAPACITY = 30;  // drawn over the body

// Record and part frame counters wrap to 0 after 65534.
constexpr int FRAME_COUNTER_WRAP = 65535;

// The visible play area that the visibility margins surround.
constexpr int VIEW_WIDTH = 640;
constexpr int VIEW_HEIGHT = 420;

struct EnemyPart {
    int state;           // the owner's state, copied at every attach; 0 free
    int frame;           // +1 per update, wrapping
    int kind;            // row of part_handlers and of the part sprites
    int facing;          // the owner's facing, copied at every attach
    short angle;         // drawn rotation and aim
    short angle_offset;  // added to angle for the recoil direction
    double recoil;       // drawn back along the recoil direction; -0.5 per update
    double x, y;
    double mount_forward;  // along the owner's angle, negated while it faces right
    double mount_side;     // across the owner's angle
    int work_a, work_b;
    int sprite_frame;
    short base_angle;  // offset from the owner's angle (aligned and follower parts)
    short param;
    short hit_radius[PART_HIT_CIRCLES];
    short hit_forward[PART_HIT_CIRCLES];
    short hit_side[PART_HIT_CIRCLES];
    short fire_requests;  // shots the owner asked for
    short contact;        // 0 none, 1 hurts by contact_damage, 2 pushes
    short circle_sign;    // multiplier of hit_forward; 1 after every attach
    short contact_damage;
    short bob_offset;
    uint8_t firing;
};

struct EnemyRecord {
    int state;        // ENEMY_FREE .. ENEMY_DYING
    int frame;        // counts once seen, wrapping
    int kind;         // row of the group's handler table and sprite sheet
    int facing;       // 0 faces left (forward is -x), 1 faces right
    int score_value;
    short angle;
    short ground_tilt;
    double push_speed;  // falls by 0.2 per update (not for scenery)
    short push_angle;
    short contact_push;  // -1 none
    double x, y;         // world position; screen = world + camera
    int hp;              // below 0 destroys the record
    int hp_max;
    int sprite_frame;
    double vx, vy;
    double speed;
    double ground_vx;  // x speed of the last gravity move before the slope factor
    int airborne_frames;
    short phase;
    short aim_angle;
    short stagger;
    short hit_radius[RECORD_HIT_CIRCLES];
    short hit_forward[RECORD_HIT_CIRCLES];
    short hit_side[RECORD_HIT_CIRCLES];
    short timer;
    short box_half_w, box_half_h, box_dx, box_dy;  // box_half_w <= 0: no box
    uint8_t box_damageable;
    int work_a, work_b;
    double anchor_x, anchor_y;
    short collision_mode;
    short facing_sign;  // 1 facing left, -1 facing right; rewritten by every update
    short margin_x, margin_y;
    uint8_t on_screen_only;
    uint8_t seen;
    uint8_t contact_hurts;
    short contact_damage;
    short hit_flash;  // 128 after a hit, -16 per update
    double body_height;
    short part_count_a, part_count_b;
    EnemyPart parts_a[PARTS_A_CAPACITY];
    EnemyPart parts_b[PARTS_B_CAPACITY];
    short bob_offset;
    short bob_amplitude;
    short bob_phase;
    short parent;  // slot in the same pool, -1 none
    double parent_dx, parent_dy;
    short child_base;
};

// One collision circle: radius 0 means no circle.
struct HitCircle {
    short radius;
    short forward;
    short side;
};

using EnemyPool = std::span<EnemyRecord>;
using PartList = std::span<EnemyPart>;

extern EnemyRecord placed_enemies[PLACED_ENEMY_COUNT];
extern EnemyRecord wave_enemies[WAVE_ENEMY_COUNT];
extern EnemyRecord enemy_projectiles[ENEMY_PROJECTILE_COUNT];
extern EnemyRecord scenery_objects[SCENERY_OBJECT_COUNT];

// The pool of a group (0..3); an empty span for any other number.
EnemyPool enemy_pool_of_group(int group);
// Zeroes every record of the four pools (the stage start).
void clear_enemy_pools();

// (frame + 1) mod 65535, without overflowing for any int.
int next_frame(int frame);

// Lowest free slot of the pool, or -1 when every slot is in use.
int find_free_enemy_slot(EnemyPool pool);
// Starts a record in state 1 with the creation defaults; position, hit points,
// circles, margins and parts are left as the slot held them. A slot outside
// the pool is ignored.
void init_enemy(EnemyPool pool, int slot, short kind);
// init_enemy on the first free slot; its index, or -1 when the pool is full
// (nothing changes then).
int create_enemy(EnemyPool pool, short kind);
// Frees the slot (state 0); a slot outside the pool is ignored.
void free_enemy(EnemyPool pool, int slot);

// Inside the view and the record's margins (bounds included).
bool enemy_in_view(const EnemyRecord& record);

// Links a child to its parent in the same pool with the given offset. A
// parent slot outside the pool or the child's own slot is refused (the link
// is cleared to -1) and gives false.
bool set_enemy_parent(EnemyPool pool, int child, int parent, double dx, double dy);
// The record named by the slot's parent link while that is a live record of
// the same pool other than the slot itself; nullptr otherwise (no link, a
// slot outside the pool, a freed parent).
EnemyRecord* enemy_parent(EnemyPool pool, int slot);

HitCircle record_hit_circle(const EnemyRecord& record, int index);
void set_record_hit_circle(EnemyRecord& record, int index, short radius, short forward, short side);
HitCircle part_hit_circle(const EnemyPart& part, int index);
void set_part_hit_circle(EnemyPart& part, int index, short radius, short forward, short side);

// World centre of a circle: the forward offset (times facing_sign for a
// record, circle_sign for a part) and the side offset, turned by the angle
// from the position.
void record_hit_circle_centre(const EnemyRecord& record, int index, double& cx, double& cy);
void part_hit_circle_centre(const EnemyPart& part, int index, double& cx, double& cy);
