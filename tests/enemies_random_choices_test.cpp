// Every random choice an enemy makes, against the game's own generator. Each
// case brings an enemy up to the frame of its choice, sets the generator to a
// state, runs that frame and checks the outcome against the rule applied to
// the numbers that state gives. The states follow the sequence from seed 1,
// one draw apart, so each rule meets many different numbers: a change to the
// odds or the range of a choice changes some outcome.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/effect_record.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "common/random.h"
#include "enemies/generic_kinds.h"
#include "enemies/handler_tables.h"
#include "play/scaling.h"
#include "shell/se_service.h"
#include "support/enemy_fixtures.h"

namespace {

// The generator's rule, written out: x = x * 214013 + 2531011 (mod 2^32); the
// number is bits 16 to 30 of the new x.
struct Numbers {
    uint32_t x;
    int next() {
        x = x * 214013u + 2531011u;
        return static_cast<int>((x >> 16) & 0x7FFF);
    }
};

struct Choice {
    const char* what;
    std::function<void()> prepare;        // the enemy up to the frame before its choice
    std::function<void()> act;            // the frame of the choice
    std::function<void(Numbers&)> check;  // the outcome, by the rule
};

constexpr short DRILL_UPPER = 12, DRILL_LOWER = 13, BIG_WALKER = 2, STAGE_WAVE_KIND = 10, RUNNER = 11;
constexpr short EMPTY_KIND = 3;  // a placed kind with no behaviour: an owner for parts
constexpr short FINAL_FORM = 22, FINAL_FORM_SLOT = 83;
constexpr short BIRD = 1, CRAFT = 0, EMPTY_SCENERY = 5;
constexpr int SE_DRILL_ARM = 37;

class RandomChoices : public fixtures::ProjectileWorld {
protected:
    static constexpr int TRIALS = 64;

    void over_the_sequence(const std::vector<Choice>& choices) {
        const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
        for (const Choice& c : choices) {
            uint32_t state = 1;
            for (int t = 0; t < TRIALS; ++t) {
                SCOPED_TRACE(testing::Message() << c.what << ", trial " << t);
                const int failures = result.total_part_count();
                SetUp();
                c.prepare();
                game_rand_state = state;
                c.act();
                Numbers n{state};
                c.check(n);
                if (result.total_part_count() != failures) break;  // one trial tells
                state = state * 214013u + 2531011u;
            }
        }
    }

    static void step_placed() { step(placed_enemies, 0); }
    static void step_waves() { step(wave_enemies, 1); }
    static void step_scenery() { step(scenery_objects, 3); }

    // A live effect of the kind within a millionth of a pixel of (x, y), or
    // nullptr.
    static const EffectRecord* effect_at(int kind, double x, double y) {
        for (const EffectRecord& e : effects)
            if (e.state != 0 && e.kind == kind && std::fabs(e.x - x) < 1e-6 && std::fabs(e.y - y) < 1e-6) return &e;
        return nullptr;
    }
    static const EffectRecord* first_effect(int kind) {
        for (const EffectRecord& e : effects)
            if (e.state != 0 && e.kind == kind) return &e;
        return nullptr;
    }

    // The centre flame of a burst lies exactly on its point: kind 0 for a
    // large burst, 1 for a medium one, 2 for a small one (whose ring flames,
    // also of kind 2, lie 8 px or more away from it).
    static void expect_burst_at(int centre_kind, double x, double y) {
        EXPECT_NE(effect_at(centre_kind, x, y), nullptr)
            << "no burst centre of kind " << centre_kind << " at (" << x << ", " << y << ")";
    }
    // The point (forward, side) along an angle from (x, y).
    static void expect_burst_along(int centre_kind, short angle, double x, double y, double forward, double side) {
        expect_burst_at(centre_kind, polar_offset_x(angle, x, forward, side), polar_offset_y(angle, y, forward, side));
    }
    // A medium burst with debris draws its own numbers after the caller's:
    // 12 ring flames of three numbers and 6 pieces of three.
    static void skip_medium_burst(Numbers& n) {
        for (int i = 0; i < 12 * 3 + 6 * 3; ++i) n.next();
    }
    // A placed record in slot 0, set up and seen, then destroyed (or already
    // dying at the given frame, so that the next frame is frame + 1).
    static EnemyRecord& doomed(short kind, double x, double y, int dying_frame = -1) {
        EnemyRecord& r = place(placed_enemies, 0, kind, x, y);
        step_placed();
        r.seen = 1;
        if (dying_frame < 0) {
            r.state = ENEMY_DESTROYED;
        } else {
            r.state = ENEMY_DYING;
            r.frame = dying_frame;
        }
        clear_effects();
        return r;
    }

    // A placed record of a kind without behaviour, active and in view, to
    // mount the part under test on.
    static EnemyRecord& part_owner() {
        EnemyRecord& o = place(placed_enemies, 0, EMPTY_KIND, 300, 300);
        o.state = ENEMY_ACTIVE;
        return o;
    }

    // A stage-5 drill trap set up in view, unarmed, the stage clock at the
    // moment of its period when it may arm, or `after` frames past it.
    static EnemyRecord& drill(short kind, int after) {
        current_stage = 5;
        EnemyRecord& d = place(placed_enemies, 0, kind, 300, 100);
        const int period = scale_interval(120), arm = scale_interval(10);
        stage_frame = 10 * period + arm + 7;
        step_placed();
        d.work_a = 0;
        stage_frame = 11 * period + arm + after;
        clear_se_requests();
        se_cooldown[SE_DRILL_ARM] = 0;
        clear_effects();
        return d;
    }

    // The stage-6 final form in its slot, set up, then in the phase given
    // with its re-targeting due (work_b 0), rising, well above y 400.
    static EnemyRecord& final_form(short phase) {
        current_stage = 6;
        boss_gauge_max[2] = 1500;
        EnemyRecord& f = place(placed_enemies, FINAL_FORM_SLOT, FINAL_FORM, 300, 300);
        step_placed();
        f.x = 300;
        f.y = 300;
        f.timer = phase;
        f.work_a = 5;
        f.work_b = 0;
        f.speed = phase == 0 ? 0.1 : 4.0;
        f.phase = 768;
        return f;
    }
    // The final form's heading after a re-targeting toward (tx, ty).
    static short heading_to(const EnemyRecord& f, double tx, double ty) {
        return static_cast<short>(reduce_angle(vector_angle(tx - f.x, ty - f.y)));
    }
};

// Choices with odds: a trap arms, a bomb sways one way or the other, dust is
// flipped or not.
TEST_F(RandomChoices, OddsOfTheChoices) {
    auto& d = placed_enemies[0];
    auto& w = wave_enemies[0];
    const std::vector<Choice> choices = {
        {"ceiling drill arms on a multiple of 5", [] { drill(DRILL_UPPER, 0); }, step_placed,
         [&](Numbers& n) {
             const bool arms = n.next() % 5 == 0;
             EXPECT_EQ(d.work_a, arms ? 1 : 0);
             EXPECT_EQ(se_request[SE_DRILL_ARM], arms ? 1 : 0);
         }},
        {"floor drill arms on a multiple of 4", [] { drill(DRILL_LOWER, 0); }, step_placed,
         [&](Numbers& n) {
             const bool arms = n.next() % 4 == 0;
             EXPECT_EQ(d.work_a, arms ? 1 : 0);
             EXPECT_EQ(se_request[SE_DRILL_ARM], arms ? 1 : 0);
         }},
        {"an armed drill's dust is flipped on an odd number",
         [&] {
             drill(DRILL_UPPER, 1);
             d.work_a = 1;
             d.frame = 8;  // 9 in the frame of the choice
         },
         step_placed,
         [&](Numbers& n) {
             const EffectRecord* dust = effect_at(21, d.x, d.y - 20);
             ASSERT_NE(dust, nullptr);
             EXPECT_EQ(dust->rotation, 512 * (n.next() % 2));
         }},
        {"a bomb sways left first on an even number", [] { launch(PROJECTILE_BOMB, 300, 100, 0); }, [] { run(); },
         [&](Numbers& n) { EXPECT_EQ(enemy_projectiles[0].work_a, n.next() % 2 == 0 ? -8 : 8); }},
        {"a digging burrower's two dust puffs are flipped each on an odd number",
         [&] {
             current_stage = 6;
             place(wave_enemies, 0, STAGE_WAVE_KIND, 300, 300).angle = 768;
             step_waves();
             w.work_a = 1;  // digging in
             w.y = 500;
             w.frame = 8;
             clear_effects();
         },
         step_waves,
         [&](Numbers& n) {
             const EffectRecord* left = effect_at(21, w.x - 12, 560);
             const EffectRecord* right = effect_at(21, w.x + 12, 560);
             ASSERT_NE(left, nullptr);
             ASSERT_NE(right, nullptr);
             EXPECT_EQ(left->rotation, 512 * (n.next() % 2));
             EXPECT_EQ(right->rotation, 512 * (n.next() % 2));
         }},
    };
    over_the_sequence(choices);
}

// Random headings, speeds, places and waits.
TEST_F(RandomChoices, RandomHeadingsSpeedsPlacesAndWaits) {
    auto& f = placed_enemies[FINAL_FORM_SLOT];
    auto& w = wave_enemies[0];
    auto& shot = enemy_projectiles[0];
    auto& part_a0 = placed_enemies[0].parts_a[0];
    auto& part_b0 = placed_enemies[0].parts_b[0];
    const std::vector<Choice> choices = {
        {"the stage-4 drone heads 641 to 704 units",
         [] {
             current_stage = 4;
             place(wave_enemies, 0, STAGE_WAVE_KIND, 300, 200);
         },
         step_waves, [&](Numbers& n) { EXPECT_EQ(w.phase, 704 - n.next() % 64); }},
        {"the stage-5 runner heads 641 to 704 units", [] {
             current_stage = 5;
             place(wave_enemies, 0, RUNNER, 300, 200);
         },
         step_waves, [&](Numbers& n) { EXPECT_EQ(w.phase, 704 - n.next() % 64); }},
        {"debris out at the top comes down 64 to 703 px further left",
         [] {
             make_map(100, 12, 99);
             launch(PROJECTILE_DEBRIS, 2000, 3, 768);
         },
         [] { run(); },
         [&](Numbers& n) {
             EXPECT_EQ(shot.angle, 256);
             EXPECT_DOUBLE_EQ(shot.x, 2000 - (64 + n.next() % 640));
         }},
        {"the final form's vent throws chunks 608 to 928 units past its angle",
         [&] {
             current_stage = 6;
             mount_part(part_owner(), PART_LIST_A, 0, 41, 0, -38, 0, 0);
             step_placed();
             part_a0.fire_requests = 1;
             part_a0.sprite_frame = 3;
             part_a0.frame = 20 * scale_interval(6) - 1;
         },
         step_placed,
         [&](Numbers& n) {
             ASSERT_EQ(shot.state, ENEMY_CREATED);
             ASSERT_EQ(shot.kind, PROJECTILE_SHELL);
             EXPECT_EQ(shot.angle, reduce_angle(part_a0.angle + 608 + n.next() % 321));
         }},
        {"a shell thrown in the arm gun's barrage flies 160 to 352 units past the launcher",
         [&] {
             current_stage = 2;
             EnemyRecord& o = part_owner();
             o.timer = 1;
             o.frame = 400;
             mount_part(o, PART_LIST_B, 0, 27, 0, 64, 128, 0);
             step_placed();
             part_b0.fire_requests = 1;
         },
         step_placed,
         [&](Numbers& n) {
             ASSERT_EQ(shot.state, ENEMY_CREATED);
             ASSERT_EQ(shot.kind, PROJECTILE_SHELL);
             EXPECT_EQ(shot.angle, reduce_angle(part_b0.angle + 160 + n.next() % 193));
         }},
        {"the saw's sparks fly 832 to 959 units, 2 to 5 px a frame faster than its spin / 8",
         [&] {
             current_stage = 4;
             part_owner().work_a = 2;  // charging: the saw at full spin
             mount_part(placed_enemies[0], PART_LIST_A, 0, 23, 0, 0, 0, 0);
             step_placed();
             part_a0.base_angle = 32;
             clear_effects();
         },
         step_placed,
         [&](Numbers& n) {
             const EffectRecord* spark = effect_at(27, part_a0.x + 10, part_a0.y + 50);
             ASSERT_NE(spark, nullptr);
             const int a = 832 + n.next() % 128;
             EXPECT_EQ(spark->rotation, a);
             EXPECT_EQ(spark->angle, a);
             EXPECT_DOUBLE_EQ(spark->speed, 32 / 8 + n.next() % 4 + 2);
         }},
        {"the buried burrower cracks the ground 704 to 831 units, 2 to 5 px a frame",
         [&] {
             current_stage = 6;
             place(wave_enemies, 0, STAGE_WAVE_KIND, 300, 300).angle = 768;
             step_waves();
             w.work_a = 2;  // buried
             w.y = 640;
             w.frame = 159;  // 160: past 150 and a multiple of 4
             clear_effects();
         },
         step_waves,
         [&](Numbers& n) {
             const EffectRecord* crack = effect_at(28, w.x, 560);
             ASSERT_NE(crack, nullptr);
             const int a = 704 + n.next() % 128;
             EXPECT_EQ(crack->rotation, a);
             EXPECT_EQ(crack->angle, a);
             EXPECT_DOUBLE_EQ(crack->speed, 2 + n.next() % 4);
         }},
        {"a bird flies at 1.5 to 2.45 px a frame, 920 to 999 units",
         [] { place(scenery_objects, 0, BIRD, 300, 200); }, step_scenery,
         [&](Numbers& n) {
             const EnemyRecord& b = scenery_objects[0];
             EXPECT_DOUBLE_EQ(b.speed, (30 + n.next() % 20) / 20.0);
             EXPECT_EQ(b.phase, 920 + n.next() % 80);
         }},
        {"the flock scatters over 480 by 200 px around the craft",
         [] {
             camera_x = -1000;  // the craft waits in view
             place(scenery_objects, 0, CRAFT, 1200, 0);
             for (int s = 1; s < 70; ++s) place(scenery_objects, s, EMPTY_SCENERY, 0, 0);
             step_scenery();
             camera_x = -2000;  // now far enough left of the view: ten birds fit
             player_x = 2300;
         },
         [] { scenery_handlers[CRAFT](0); },
         [&](Numbers& n) {
             for (int s = 70; s < 80; ++s) {
                 const double x = 2300 + n.next() % 480 - 320;
                 const double y = 430 + n.next() % 200 - 100;
                 EXPECT_EQ(scenery_objects[s].kind, BIRD);
                 EXPECT_DOUBLE_EQ(scenery_objects[s].x, x) << "slot " << s;
                 EXPECT_DOUBLE_EQ(scenery_objects[s].y, y) << "slot " << s;
             }
         }},
        {"the final form's entry: a wait of 40 to 119, then off 240 to 299 px ahead, 120 to 159 px up",
         [] { final_form(0); }, step_placed,
         [&](Numbers& n) {
             const int wait = n.next() % 80 + 40;
             const double tx = player_x + n.next() % 60 + 240;
             const double ty = player_y - (n.next() % 40 + 120);
             EXPECT_EQ(f.timer, 1);
             EXPECT_EQ(f.work_b, wait - 1);  // the tail counts it down in the same frame
             EXPECT_EQ(f.phase, heading_to(f, tx, ty));
         }},
    };
    // Phases 1 to 6 re-target on a random point, then the wait is drawn anew
    // (40 to 79) since it has run out.
    struct Target {
        short phase;
        int x_range, x_offset, x_sign, y_range, y_offset;  // y_range 0: no y draw
    };
    const Target targets[] = {
        {1, 160, -80, 1, 40, 280}, {2, 60, 160, 1, 40, 240}, {3, 160, -80, 1, 40, 120},
        {4, 160, -80, 1, 0, 160},  {5, 60, 160, -1, 40, 240}, {6, 160, -80, 1, 0, 160},
    };
    static const char* const names[] = {"", "phase 1", "phase 2", "phase 3", "phase 4", "phase 5", "phase 6"};
    std::vector<Choice> phases;
    for (const Target& t : targets) {
        phases.push_back({names[t.phase], [t] { final_form(t.phase); }, step_placed, [&f, t](Numbers& n) {
                              const double tx = player_x + t.x_sign * (n.next() % t.x_range + t.x_offset);
                              const int up = t.y_range > 0 ? n.next() % t.y_range + t.y_offset : t.y_offset;
                              EXPECT_EQ(f.timer, t.phase);
                              EXPECT_EQ(f.phase, heading_to(f, tx, player_y - up));
                              EXPECT_EQ(f.work_b, n.next() % 40 + 40);
                          }});
    }
    over_the_sequence(choices);
    over_the_sequence(phases);
}

// The random points of the bursts that mark a death, the tremor of a sinking
// tower, the rotations of smoke and of falling debris.
TEST_F(RandomChoices, RandomBurstPointsTremorsAndRotations) {
    auto& r = placed_enemies[0];
    EnemyRecord before{};
    constexpr short AIRCRAFT = 7, TOWER_A = 11, TOWER_B = 13, BIG_ENEMY = 11, TRAIN = 11, FORTRESS = 11;
    constexpr short STAGE5_BOSS = 10, STAGE4_FRONT = 10, STAGE4_TANK = 12, STAGE4_TOWER = 18, AIRSHIP = 21;
    constexpr int STAGE4_REAR = 83;
    auto& rear = placed_enemies[STAGE4_REAR];

    // Bursts in a box around the record: x + (r2 mod w) - w_off, y + (r1 mod
    // h) - h_off, r1 drawn first, from where the record stands in the burst's
    // frame (after its own move, for the kinds that move first).
    struct BoxBurst {
        const char* what;
        short stage, kind;
        double x, y;
        int centre_kind, w, w_off, h, h_off;
        bool moves_first;
    };
    const BoxBurst boxes[] = {
        {"large walker's blasts", 1, BIG_WALKER, 300, 300, 1, 235, 117, 200, 100, false},
        {"stage-1 tower's blasts", 1, TOWER_A, 300, 300, 2, 235, 117, 200, 100, false},
        {"stage-5 fortress's blasts", 5, FORTRESS, 300, 300, 2, 235, 117, 200, 100, false},
        {"stage-5 boss's blasts", 5, STAGE5_BOSS, 300, 360, 1, 235, 117, 200, 100, true},
        {"stage-4 tank's blasts", 4, STAGE4_TANK, 300, 300, 1, 235, 117, 200, 100, false},
        {"stage-4 tower's blasts", 4, STAGE4_TOWER, 300, 200, 2, 121, 60, 413, 206, false},
    };
    // Bursts at a point (forward, side) along the record's angle: forward =
    // (r1 mod f) - f_off, side = (r2 mod s) - s_off, r1 drawn first; medium
    // ones in the dying frame 0, small ones in frame 4. The airship sinks a
    // pixel before its bursts.
    struct AlongBurst {
        const char* what;
        short stage, kind;
        double x, y;
        int centre_kind, f, f_off, s, s_off;
        double sinks_first;
    };
    const AlongBurst alongs[] = {
        {"gunship's medium blasts", 3, AIRCRAFT, 400, 100, 1, 321, 160, 141, 70, 0},
        {"gunship's small blasts", 3, AIRCRAFT, 400, 100, 2, 321, 160, 141, 70, 0},
        {"stage-2 large enemy's medium blasts", 2, BIG_ENEMY, 464, 464, 1, 501, 250, 201, 100, 0},
        {"stage-2 large enemy's small blasts", 2, BIG_ENEMY, 464, 464, 2, 501, 250, 201, 100, 0},
        {"airship's medium blasts", 6, AIRSHIP, 400, 100, 1, 501, 250, 201, 100, 1},
        {"airship's small blasts", 6, AIRSHIP, 400, 100, 2, 501, 250, 201, 100, 1},
    };

    std::vector<Choice> choices;
    for (const BoxBurst& b : boxes) {
        choices.push_back({b.what,
                           [&, b] {
                               current_stage = b.stage;
                               doomed(b.kind, b.x, b.y);
                               before = r;
                           },
                           step_placed, [&, b](Numbers& n) {
                               const EnemyRecord& at = b.moves_first ? r : before;
                               const int r1 = n.next(), r2 = n.next();
                               expect_burst_at(b.centre_kind, at.x + r2 % b.w - b.w_off, at.y + r1 % b.h - b.h_off);
                           }});
    }
    for (const AlongBurst& a : alongs) {
        choices.push_back({a.what,
                           [&, a] {
                               current_stage = a.stage;
                               doomed(a.kind, a.x, a.y, a.centre_kind == 1 ? -1 : 3);
                               before = r;
                           },
                           step_placed, [&, a](Numbers& n) {
                               const int forward = n.next() % a.f - a.f_off;
                               const int side = n.next() % a.s - a.s_off;
                               expect_burst_along(a.centre_kind, before.angle, before.x, before.y + a.sinks_first,
                                                  forward, side);
                           }});
    }
    const std::vector<Choice> others = {
        {"stage-3 vehicle's blasts 501 x 201 px along its body, medium then small",
         [&] {
             current_stage = 3;
             doomed(TRAIN, 300, 300, 3);
             before = r;
         },
         step_placed,
         [&](Numbers& n) {
             int r1 = n.next(), r2 = n.next();
             expect_burst_along(1, before.angle, before.x, before.y, r1 % 501 - 250, r2 % 201 - 100);
             skip_medium_burst(n);
             r1 = n.next();
             r2 = n.next();
             expect_burst_along(2, before.angle, before.x, before.y, r1 % 501 - 250, r2 % 201 - 100);
         }},
        {"stage-4 boss front's blasts in a 235 x 200 box, y drawn first",
         [&] {
             current_stage = 4;
             doomed(STAGE4_FRONT, 300, 300, 11);
             rear.state = ENEMY_DYING;
             rear.frame = 4;  // out of step: only the front bursts
         },
         step_placed,
         [&](Numbers& n) {
             const int r1 = n.next(), r2 = n.next();
             expect_burst_at(1, r.x + r2 % 235 - 117, r.y + r1 % 200 - 100);
         }},
        {"stage-4 boss rear's blasts in a 235 x 200 box, y drawn first",
         [&] {
             current_stage = 4;
             doomed(STAGE4_FRONT, 300, 300, 4);  // out of step: only the rear bursts
             rear.state = ENEMY_DYING;
             rear.frame = 11;
         },
         step_placed,
         [&](Numbers& n) {
             const int r1 = n.next(), r2 = n.next();
             expect_burst_at(1, rear.x + r2 % 235 - 117, rear.y + r1 % 200 - 100);
         }},
        {"large walker's wreck smoke: a rotation of 0 to 1023", [] { doomed(BIG_WALKER, 300, 300, 15); },
         step_placed,
         [&](Numbers& n) {
             const EffectRecord* smoke = first_effect(23);
             ASSERT_NE(smoke, nullptr);
             EXPECT_EQ(smoke->rotation, n.next() % 1024);
         }},
        {"stage-1 tower trembles up to 2 px either side",
         [&] {
             doomed(TOWER_A, 300, 300, 0);
             r.work_a = 300;
         },
         step_placed, [&](Numbers& n) { EXPECT_DOUBLE_EQ(r.x, 300 + n.next() % 5 - 2); }},
        {"stage-5 fortress trembles up to 2 px either side",
         [&] {
             current_stage = 5;
             doomed(FORTRESS, 300, 300, 0);
             r.work_a = 300;
         },
         step_placed, [&](Numbers& n) { EXPECT_DOUBLE_EQ(r.x, 300 + n.next() % 5 - 2); }},
        {"second stage-1 tower's falling debris: sixteen rotations of 0 to 1023",
         [] { doomed(TOWER_B, 300, 300, 998); }, step_placed,
         [&](Numbers& n) {
             for (int k = 0; k < 16; ++k) {
                 ASSERT_GE(effects[k].kind, 13);
                 ASSERT_LE(effects[k].kind, 15);
                 EXPECT_EQ(effects[k].rotation, n.next() % 1024) << "piece " << k;
             }
         }},
    };
    choices.insert(choices.end(), others.begin(), others.end());
    over_the_sequence(choices);
}

}  // namespace
