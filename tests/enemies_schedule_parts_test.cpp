// The firing parts of stages 4 to 6 against their schedules: given a number
// of requests each fires that many bullets, one on every frame of its own
// that is a multiple of its step, at its speed scaled by difficulty, from its
// muzzle along its angle, and then falls quiet.
#include <gtest/gtest.h>

#include <vector>

#include "common/angles.h"
#include "common/enemy_record_parts.h"
#include "enemies/enemy_common.h"
#include "stage45_test_util.h"

namespace {

using namespace stage45;

constexpr short STUB_KIND = 3;  // an empty placed kind in every stage

struct FiringPart {
    short stage;
    short kind;
    int step;       // fires on part frames that are multiples of this
    double speed;   // before the difficulty's scaling
    double muzzle;  // forward along the part's angle
    short recoil;   // set by each shot (0: not checked)
};

double scaled(double v, short diff) {
    static const double div[] = {21, 18, 14, 11};
    return v * 16.0 / div[diff];
}

TEST(ScheduleParts, FiringPartsSpendTheirRequestsOnTheirOwnStep) {
    const FiringPart parts[] = {
        {4, 22, 8, 8.0, 10, 0},  // fixed gun
        {4, 27, 3, 4.0, 13, 0},  // side gun
        {4, 29, 4, 4.0, 30, 4},  // turret a
        {4, 30, 4, 4.0, 30, 4},  // turret b
        {5, 20, 4, 4.0, 44, 4},  // stage-5 turret
        {6, 29, 4, 4.0, 28, 0},  // the airship's turret
    };
    for (short diff = 0; diff < 4; ++diff) {
        for (const FiringPart& c : parts) {
            SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " part kind " << c.kind << " difficulty "
                                              << diff);
            start_stage(c.stage, diff);
            flat_map(200, 12, 10);
            place_player(6200, 371);
            EnemyRecord& o = place(0, STUB_KIND, 6300, 250);
            o.state = ENEMY_ACTIVE;
            set_margins(o, 100, 100);
            mount_part(o, PART_LIST_A, 0, c.kind, 0, 0, 0, 0);
            step_placed(3);
            EnemyPart& p = o.parts_a[0];
            ASSERT_EQ(p.state, ENEMY_ACTIVE);
            p.fire_requests = 5;
            std::vector<int> shot_frames;
            for (int i = 0; i < 60; ++i) {
                clear_enemy_bullets();
                const short requests = p.fire_requests;
                step_placed();
                const int n = live_bullets(0);
                if (n == 0) {
                    EXPECT_EQ(p.fire_requests, requests) << "part frame " << p.frame;
                    continue;
                }
                ASSERT_EQ(n, 1) << "part frame " << p.frame;
                shot_frames.push_back(p.frame);
                EXPECT_EQ(p.fire_requests, requests - 1);
                const BulletRecord& b = enemy_bullets[0];
                EXPECT_EQ(b.angle, p.angle);
                EXPECT_NEAR(b.speed, scaled(c.speed, diff), 1e-9);
                EXPECT_NEAR(b.x, polar_offset_x(p.angle, p.x, c.muzzle, 0), 1e-6);
                EXPECT_NEAR(b.y, polar_offset_y(p.angle, p.y, c.muzzle, 0), 1e-6);
                if (c.recoil != 0) {
                    // The kick, eased by 0.5 as every part's update ends.
                    EXPECT_DOUBLE_EQ(p.recoil, c.recoil - 0.5);
                }
            }
            ASSERT_EQ(shot_frames.size(), 5u);
            for (size_t k = 0; k < shot_frames.size(); ++k) {
                EXPECT_EQ(shot_frames[k] % c.step, 0);
                if (k > 0) {
                    EXPECT_EQ(shot_frames[k] - shot_frames[k - 1], c.step);
                }
            }
            EXPECT_EQ(p.fire_requests, 0);
        }
    }
}

}  // namespace
