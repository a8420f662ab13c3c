// The schedules of the common placed enemies, frame by frame over a whole
// cycle: which frames they ask their parts to fire and with how many shots,
// which frames they fire themselves, from where, how fast and how their parts
// aim. SUPER HARD at rank 0 leaves the intervals as written (only a phase of 0
// becomes the floor 3), so the expected frames are the plain numbers.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/enemy_record_parts.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/generic_kinds.h"
#include "support/enemy_fixtures.h"
#include "tests/part_request_spy.h"

namespace {

constexpr short BIG_WALKER = 2, AIRCRAFT = 7, HATCH_GUN = 8, STILL = 9;
constexpr double SUPER_HARD_SPEED = 16.0 / 11.0;  // bullet speed factor

class PlacedSchedules : public fixtures::EnemyWorld {
protected:
    void SetUp() override {
        fixtures::EnemyWorld::SetUp();
        difficulty = 3;
        rank = 0;
    }
    static void run(int frames = 1) { step(placed_enemies, 0, frames); }
    static std::vector<BulletRecord> bullets_of_kind(int kind) {
        std::vector<BulletRecord> out;
        for (const BulletRecord& b : enemy_bullets)
            if (b.state != 0 && b.kind == kind) out.push_back(b);
        return out;
    }
    static std::vector<int> ticks(const std::vector<PartRequest>& log) {
        std::vector<int> out;
        for (const PartRequest& r : log) out.push_back(r.tick);
        return out;
    }
};

// ---------------------------------------------------------------- large walker

TEST_F(PlacedSchedules, LargeWalkerCycleByFacing) {
    // Twin gun: while the cycle frame is below 320, every 90 at 45, four
    // volleys. Cannon: cycle frames 241..519, every 70 at 35, bullet kind 2 at
    // 3.6 from (33, -58) along the body (forward -33 facing left), and a kick.
    struct Case {
        int facing;
        double start_x, camera, player_x;
        int first, last;  // frames watched
        short cannon_angle;
        double muzzle_forward;
    };
    const Case cases[] = {{1, 400, 0, 2400, 0, 599, 912, 33}, {0, 3400, -3080, 400, 300, 899, 624, -33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        SetUp();
        make_map(100, 12, 10);
        camera_x = c.camera;
        player_x = c.player_x;  // far ahead: the walker closes in
        player_y = 300;
        EnemyRecord& r = place(placed_enemies, 0, BIG_WALKER, c.start_x, 300, c.facing);
        PartRequestSpy spy;
        std::vector<int> want_twin, want_cannon, got_cannon;
        for (int f = c.first; f <= c.last; ++f) {
            const int cycle = f % 600;
            if (cycle < 320 && f % 90 == 45) want_twin.push_back(f);
            if (cycle >= 241 && cycle <= 519 && f % 70 == 35) want_cannon.push_back(f);
        }
        ASSERT_EQ(want_twin.size(), 4u);
        ASSERT_EQ(want_cannon.size(), 4u);
        int twin_bullets = 0;
        for (int f = c.first; f <= c.last; ++f) {
            clear_enemy_bullets();
            run();
            ASSERT_EQ(r.frame, f);
            ASSERT_EQ(r.airborne_frames, 0);
            spy.stamp(r.frame);
            // The body bobs by 2 px in steps of 24.
            const int active = f - c.first + 1;
            EXPECT_EQ(r.bob_phase, active * 24 % 1024) << "frame " << f;
            EXPECT_EQ(r.bob_offset, static_cast<short>(std::trunc(2 * sin_table[active * 24 % 1024])));
            const auto shells = bullets_of_kind(2);
            if (!shells.empty()) {
                got_cannon.push_back(f);
                ASSERT_EQ(shells.size(), 1u);
                EXPECT_EQ(shells[0].angle, c.cannon_angle);
                EXPECT_DOUBLE_EQ(shells[0].speed, 3.6);
                EXPECT_DOUBLE_EQ(shells[0].x, polar_offset_x(r.angle, r.x, c.muzzle_forward, -58));
                EXPECT_DOUBLE_EQ(shells[0].y, polar_offset_y(r.angle, r.y, c.muzzle_forward, -58));
            }
            // Twin volleys: two bullets at (42, -9) and (42, 9) along the gun.
            const auto twins = bullets_of_kind(0);
            if (!twins.empty()) {
                const EnemyPart& gun = r.parts_b[0];
                ASSERT_EQ(twins.size(), 2u) << "frame " << f;
                for (int i = 0; i < 2; ++i) {
                    const double side = i == 0 ? -9 : 9;
                    EXPECT_EQ(twins[i].angle, gun.angle);
                    EXPECT_DOUBLE_EQ(twins[i].speed, 4 * SUPER_HARD_SPEED);
                    EXPECT_NEAR(twins[i].x, polar_offset_x(gun.angle, gun.x, 42, side), 1e-9) << "frame " << f;
                    EXPECT_NEAR(twins[i].y, polar_offset_y(gun.angle, gun.y, 42, side), 1e-9) << "frame " << f;
                }
                twin_bullets += 2;
            }
        }
        const auto twin = spy.to(0, 'b', 0);
        EXPECT_EQ(ticks(twin), want_twin);
        for (const PartRequest& q : twin) EXPECT_EQ(q.value, 4) << "frame " << q.tick;
        EXPECT_EQ(twin_bullets, 4 * 2 * static_cast<int>(want_twin.size()));
        EXPECT_EQ(got_cannon, want_cannon);
        const auto kicks = spy.to(0, 'a', 0);
        EXPECT_EQ(ticks(kicks), want_cannon);
        for (const PartRequest& q : kicks) EXPECT_EQ(q.value, 1);
    }
}

}  // namespace
