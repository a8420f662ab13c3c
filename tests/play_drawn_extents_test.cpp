// Where the generated pictures land on the screen as the game draws them:
// the stage-3 raider's arm reaches from its pivot under the vehicle to the
// weight and shows nothing on the far side of the pivot, and the tall flame
// columns stand on the point they burst from without reaching below it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/player_state.h"
#include "enemies/handler_tables.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "play/effects.h"
#include "play/pool_sprites.h"
#include "play/play_frame.h"
#include "play/stage_map.h"
#include "play/world_update.h"
#include "shell/resources.h"
#include "support/generated_stage.h"

namespace {

constexpr int W = KIT_SCREEN_WIDTH, H = KIT_SCREEN_HEIGHT;

struct Screen {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(W) * H);
    bool drawn(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && px[size_t(y) * W + x] != 0; }
};

Screen grab() {
    Screen s;
    kit_test_read_pixels(0, 0, W, H, s.px.data());
    return s;
}

class DrawnExtents : public fixtures::GeneratedStageTest {};

// The raider (wave kind 10 on stage 3) swings a weight on a 248-px arm: its
// arm part sits at side 17 under the body, the pivot, and turns to the swing
// angle + 256, the direction in which the weight hangs 248 px from the pivot.
// The arm's picture turns about its centre on the pivot.
TEST_F(DrawnExtents, RaiderArmReachesFromItsPivotToTheWeightAndNoFurther) {
    ASSERT_TRUE(enter_run_folder()) << "no generated data folder";
    current_stage = 3;
    ASSERT_TRUE(load_stage_map(3));
    set_enemy_handler_tables_for_test(nullptr);
    difficulty = 1;
    camera_x = 0.0;
    camera_y = 0.0;
    shake_dx = shake_dy = 0;
    player_x = 5000.0;  // far off: the raider keeps its speed
    player_y = 200.0;

    // Swing angles before the frame's turn, around the whole circle: the arm
    // points down, left, up and right, and between.
    for (const int swing : {0, 128, 256, 384, 512, 640, 768, 896}) {
        SCOPED_TRACE(::testing::Message() << "swing " << swing);
        clear_enemy_pools();
        init_enemy(wave_enemies, 0, 10);
        EnemyRecord& r = wave_enemies[0];
        r.y = 230.0;
        r.facing = 1;
        update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);  // set-up, beyond the view's edge
        ASSERT_EQ(r.state, ENEMY_ACTIVE);
        r.x = 320.0;
        r.work_a = static_cast<short>(swing);
        update_enemy_group(wave_enemies, 1, WAVE_ENEMY_COUNT);
        ASSERT_EQ(r.state, ENEMY_ACTIVE);
        ASSERT_EQ(r.angle, 0);

        kit_clear_screen();
        draw_enemy_pool(wave_enemies, WAVE_ENEMY_COUNT, 2);
        const Screen s = grab();

        const double a = (r.work_a + 256) * 2 * M_PI / 1024;
        const double dx = std::cos(a), dy = std::sin(a);
        const double px = r.x, py = r.y + 17;  // the pivot
        // The body's picture (100 x 60) and the weight's (72 x 32) are
        // drawn centred on the body and on the weight.
        const double wx = px + 248 * dx, wy = py + 248 * dy;
        auto in_body = [&](int x, int y) { return std::abs(x - r.x) <= 51 && std::abs(y - r.y) <= 31; };
        auto in_weight = [&](int x, int y) { return std::abs(x - wx) <= 37 && std::abs(y - wy) <= 17; };

        int far_side = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!s.drawn(x, y) || in_body(x, y) || in_weight(x, y)) continue;
                // Along the arm from the pivot: a hub of a few pixels may sit
                // behind it, nothing more.
                if ((x - px) * dx + (y - py) * dy < -12) ++far_side;
            }
        EXPECT_EQ(far_side, 0) << "pixels on the far side of the pivot";

        // The arm shows along the whole way out to the weight.
        for (int d = 40; d <= 210; d += 10) {
            const int x = int(std::lround(px + d * dx)), y = int(std::lround(py + d * dy));
            bool near = false;
            for (int oy = -2; oy <= 2; ++oy)
                for (int ox = -2; ox <= 2; ++ox) near = near || s.drawn(x + ox, y + oy);
            EXPECT_TRUE(near) << "no arm " << d << " px out, at (" << x << ", " << y << ")";
        }
    }
    set_enemy_handler_tables_for_test(nullptr);
}

// Effect kinds 4 (a shell's or grenade's impact) and 9 (a ground hazard
// set off) are tall columns made where something strikes the ground; the
// game draws each frame centred on the effect's point. Every frame shows a
// column rising from that point and nothing below the point's row.
TEST_F(DrawnExtents, FlameColumnsStandOnTheirPoint) {
    ASSERT_TRUE(enter_run_folder()) << "no generated data folder";
    load_global_resources();
    camera_x = 0.0;
    camera_y = 0.0;
    struct Column {
        short kind;
        int frames;  // cells of its sheet
    };
    for (const Column c : {Column{4, 9}, Column{9, 9}}) {
        for (short anim = 0; anim < c.frames; ++anim) {
            SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " frame " << anim);
            clear_effects();
            EffectRecord& e = effects[0];
            e.state = 2;
            e.kind = c.kind;
            e.anim = anim;
            e.x = 320.0;
            e.y = 400.0;
            e.scale = 1.0;
            e.blend_value = 255;
            kit_clear_screen();
            draw_effects(0, 0);
            const Screen s = grab();
            int lowest = -1, highest = H;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (s.drawn(x, y)) lowest = std::max(lowest, y), highest = std::min(highest, y);
            ASSERT_GE(lowest, 0) << "nothing drawn";
            EXPECT_LE(lowest, 400) << "the column reaches below its point";
            EXPECT_LE(highest, 400 - 10) << "no column above the point";
        }
    }
    unload_global_resources();
}

}  // namespace
