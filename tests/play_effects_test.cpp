/*
 * Drives the effect pool through spawn_effect, the burst functions, update_effects and
 * draw_effects, with the real terrain and bullet modules behind them. Before every test the
 * fixture rebuilds the angle tables, empties the effect, bullet and sound state and the map,
 * zeroes the camera and seeds the game generator with 1, so positions and random draws can be
 * predicted from the seed-1 sequence. draws_of measures how many numbers a burst takes by finding
 * the generator's next values in that sequence. Tables of bursts and stepped kinds pair each call
 * with its expected effect count, draw count, sound or lifetime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"
#include "common/map_layers.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/player_state.h"
#include "common/random.h"
#include "kit/kit_test.h"
#include "play/effects.h"
#include "play/terrain.h"
#include "shell/resources.h"
#include "shell/se_service.h"

// The real terrain and enemy-bullet modules run under these tests: the map is
// empty (every segment test misses) unless a test lays a floor, and the boss
// burst's bullets land in the real bullet pool.
namespace {
// The live enemy bullets in slot order.
std::vector<BulletRecord> live_bullets() {
    // Copies every record with a positive state in slot order, so bullets[i] follows the slots.
    std::vector<BulletRecord> out;
    for (const BulletRecord& b : enemy_bullets)
        if (b.state > 0) out.push_back(b);
    return out;
}
}  // namespace

namespace {

// Float literals widened to double: the exact EXPECT_EQ checks below compare against these values,
// and 0.01875f is not the same number as the double 0.01875.
constexpr double G_LIGHT = static_cast<double>(0.01875f);
constexpr double G_FADE = static_cast<double>(0.075f);
constexpr double G_HEAVY = static_cast<double>(0.15f);

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The angle tables must be built before any spawn, because the expected velocities are
        // read from cos_table and sin_table.
        build_angle_tables();
        clear_effects();
        clear_se_requests();
        for (short& c : se_cooldown) c = 0;
        clear_map_layers();
        // With no columns or rows the map spans nothing.
        map_columns = map_rows = 0;
        clear_enemy_bullets();
        camera_x = 0;
        camera_y = 0;
        // A fixed seed keeps every test's random draws repeatable.
        game_srand(1);
    }
    void TearDown() override {
        clear_effects();
        clear_enemy_bullets();
        clear_map_layers();
        map_columns = map_rows = 0;
        // Recording is switched off here as well, so a drawing test that stops early does not
        // leave it on for the next test.
        kit_test_record_draws(0);
        camera_x = 0;
        camera_y = 0;
    }

    // Counts every nonzero state, so new (1), running (2) and any other state all count.
    static int live_count() {
        int n = 0;
        for (const EffectRecord& e : effects) n += e.state != 0;
        return n;
    }
    // Marks every slot running with otherwise default fields, leaving no free slot.
    static void fill_pool() {
        for (EffectRecord& e : effects) {
            e = EffectRecord{};
            e.state = 2;
        }
    }
};

// The number of game_rand draws that `burst` makes from seed 1: the position
// of the next value in the seed-1 sequence.
template <typename F>
int draws_of(F burst) {
    // Records the first 400 seed-1 values, reseeds, runs the burst, then reads four more values
    // and looks for that run of four in the record; its index is the number of values the burst
    // drew. Example: a burst that draws 36 numbers leaves the generator at seq[36], so the match
    // is found at i = 36. A run of four rather than one value keeps a single repeated number from
    // matching early; -1 means no run was found in the record.
    std::vector<int> seq;
    game_srand(1);
    for (int i = 0; i < 400; ++i) seq.push_back(game_rand());
    game_srand(1);
    burst();
    int probe[4];
    for (int& p : probe) p = game_rand();
    for (int i = 0; i + 4 <= static_cast<int>(seq.size()); ++i) {
        if (seq[i] == probe[0] && seq[i + 1] == probe[1] && seq[i + 2] == probe[2] &&
            seq[i + 3] == probe[3])
            return i;
    }
    return -1;
}

// --- spawn_effect -----------------------------------------------------------

TEST_F(EffectsTest, SpawnFillsTheFirstFreeSlot) {
    // Slot 0 (running) and slot 2 (new) are taken; slot 1 is free but holds stale anim, blend,
    // blend_value and scale that the spawn must reset.
    effects[0].state = 2;
    effects[2].state = 1;
    effects[1].anim = 7;
    effects[1].blend = 2;
    effects[1].blend_value = 3;
    effects[1].scale = 4.0;
    // Kind 9, rotation 100, at (12.5, -3), angle 256, speed 2.
    short slot = spawn_effect(9, 100, 12.5, -3.0, 256, 2.0);
    ASSERT_EQ(slot, 1);
    const EffectRecord& e = effects[1];
    EXPECT_EQ(e.state, 1);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.kind, 9);
    EXPECT_EQ(e.anim, 0);
    EXPECT_EQ(e.rotation, 100);
    EXPECT_EQ(e.angle, 256);
    EXPECT_EQ(e.x, 12.5);
    EXPECT_EQ(e.y, -3.0);
    EXPECT_EQ(e.speed, 2.0);
    EXPECT_EQ(e.vx, cos_table[256] * 2.0);
    EXPECT_EQ(e.vy, sin_table[256] * 2.0);
    // The drag starts at a twelfth of the velocity, pointing against it.
    EXPECT_EQ(e.ax, -e.vx / 12);
    EXPECT_EQ(e.ay, -e.vy / 12);
    EXPECT_EQ(e.blend, 0);
    EXPECT_EQ(e.blend_value, 255);
    EXPECT_EQ(e.scale, 1.0);
    // Slots 0 to 2 are now taken, so even a zero-speed kind-0 spawn lands in slot 3.
    EXPECT_EQ(spawn_effect(0, 0, 0, 0, 0, 0), 3);
}

TEST_F(EffectsTest, SpawnRefusesAFullPoolAndUnknownKinds) {
    fill_pool();
    // Only slot 511 is free: the first spawn takes it, and the second finds nothing and returns
    // -1.
    effects[511].state = 0;
    EXPECT_EQ(spawn_effect(2, 0, 0, 0, 0, 0), 511);
    EXPECT_EQ(spawn_effect(2, 0, 0, 0, 0, 0), -1);
    clear_effects();
    // A kind without a handler or sprite row takes no slot.
    for (short kind : {short{-1}, short{30}, short{1000}}) EXPECT_EQ(spawn_effect(kind, 0, 0, 0, 0, 1.0), -1);
    EXPECT_EQ(live_count(), 0);
}

TEST_F(EffectsTest, AnglesOutsideOneTurnReadTheTableWithinIt) {
    // 1280 and -768 both stand for 256 within one turn (1280 - 1024, -768 + 1024), so both read
    // the same table entries.
    short a = spawn_effect(1, 0, 0, 0, 1024 + 256, 3.0);
    short b = spawn_effect(1, 0, 0, 0, -768, 3.0);
    EXPECT_EQ(effects[a].angle, 1280);  // kept as given
    EXPECT_EQ(effects[a].vy, sin_table[256] * 3.0);
    EXPECT_EQ(effects[b].vx, cos_table[256] * 3.0);
    EXPECT_EQ(effects[b].vy, sin_table[256] * 3.0);
}

// --- bursts -------------------------------------------------------------------

struct BurstCase {
    const char* name;
    void (*burst)();
    // Live effects after the burst.
    int effects_made;
    // Numbers drawn from the game generator.
    int draws;
    // Index of the one sound requested.
    int sound;
};

// Worked counts: the large burst is 12 ring effects of three draws each plus a centre that draws
// none, giving 13 effects and 36 draws; each debris piece adds one effect and three draws, so 9
// pieces give 22 and 63. The boss adds five draws for its bullets, 63 + 5 = 68, and each rubble
// ring is 8 effects of three draws, 24, plus its centre.
const BurstCase kBursts[] = {
    {"large", [] { explode_large(0, 300, 200); }, 13, 36, 12},
    {"large+debris", [] { explode_large(1, 300, 200); }, 22, 63, 12},
    {"medium", [] { explode_medium(0, 300, 200); }, 13, 36, 13},
    {"medium+debris", [] { explode_medium(1, 300, 200); }, 19, 54, 13},
    {"small", [] { explode_small(0, 300, 200); }, 13, 36, 14},
    {"small+debris", [] { explode_small(1, 300, 200); }, 17, 48, 14},
    {"boss", [] { explode_boss(300, 200); }, 22, 68, 12},
    {"spark", [] { explode_spark(300, 200); }, 13, 36, 14},
    {"rubble large", [] { explode_rubble_large(300, 200); }, 9, 24, 12},
    {"rubble small", [] { explode_rubble_small(300, 200); }, 9, 24, 13},
    // any debris flag other than 1 adds nothing
    {"large, flag 2", [] { explode_large(2, 300, 200); }, 13, 36, 12},
};

// Each case starts from an empty pool and a silent sound state; exactly one sound request is
// expected, with a cooldown of 4 set for it.
TEST_F(EffectsTest, BurstsMakeTheirEffectsDrawsAndSound) {
    for (const BurstCase& c : kBursts) {
        SCOPED_TRACE(c.name);
        clear_effects();
        clear_se_requests();
        for (short& cd : se_cooldown) cd = 0;
        EXPECT_EQ(draws_of(c.burst), c.draws);
        EXPECT_EQ(live_count(), c.effects_made);
        for (int i = 0; i < SE_COUNT; ++i) EXPECT_EQ(se_request[i], i == c.sound ? 1 : 0) << i;
        EXPECT_EQ(se_cooldown[c.sound], 4);
    }
}

// The random sequence must not depend on the pool's load.
TEST_F(EffectsTest, FullPoolStillDrawsEveryNumber) {
    for (const BurstCase& c : kBursts) {
        SCOPED_TRACE(c.name);
        // With every slot taken all spawns fail, yet each burst must draw the same count as it
        // does with an empty pool.
        fill_pool();
        EXPECT_EQ(draws_of(c.burst), c.draws);
    }
    // Only the boss case makes bullets, and the bullet pool is not cleared between cases, so five
    // remain after the loop.
    EXPECT_EQ(live_bullets().size(), 5u);  // the boss's bullets are not effects
}

TEST_F(EffectsTest, SoundIsNotRequestedAgainWhileItCoolsDown) {
    // A sound that is still cooling down is not requested, and the burst leaves its cooldown as it
    // was.
    se_cooldown[12] = 2;
    explode_large(0, 0, 0);
    EXPECT_EQ(se_request[12], 0);
    EXPECT_EQ(se_cooldown[12], 2);
}

// Ring: distance, direction, rotation per effect; centre after it; debris:
// direction, rotation, kind per piece.
TEST_F(EffectsTest, LargeBurstPlacesRingCentreAndDebrisFromTheDraws) {
    // 63 values: 36 for the 12-effect ring and 27 for the 9 debris pieces.
    game_srand(1);
    std::vector<int> v;
    for (int i = 0; i < 63; ++i) v.push_back(game_rand());
    game_srand(1);
    const double X = 300.5, Y = -40.25;
    explode_large(1, X, Y);
    for (int i = 0; i < 12; ++i) {
        const EffectRecord& e = effects[i];
        // The first draw of each ring triple sets the distance, 40 less its remainder by 12; the
        // second sets the direction and the third the rotation.
        int r = 40 - v[3 * i] % 12;
        int a = v[3 * i + 1] % 1024;
        EXPECT_EQ(e.kind, 1);
        EXPECT_EQ(e.angle, a);
        EXPECT_EQ(e.rotation, v[3 * i + 2] % 1024);
        EXPECT_EQ(e.x, X + cos_table[a] * r);
        EXPECT_EQ(e.y, Y + sin_table[a] * r);
        EXPECT_EQ(e.speed, 3.2);
    }
    // The centre takes slot 12, right after the ring, and draws no number.
    const EffectRecord& centre = effects[12];
    EXPECT_EQ(centre.kind, 0);
    EXPECT_EQ(centre.rotation, 0);
    EXPECT_EQ(centre.angle, 0);
    EXPECT_EQ(centre.speed, 0.0);
    EXPECT_EQ(centre.x, X);
    for (int i = 0; i < 9; ++i) {
        const EffectRecord& e = effects[13 + i];
        // Debris directions span 640 to 896, the quarter turn centred on 768, which points
        // straight up in these tables.
        EXPECT_EQ(e.angle, 640 + v[36 + 3 * i] % 257);
        EXPECT_EQ(e.rotation, v[36 + 3 * i + 1] % 1024);
        // The third draw picks one of kinds 5, 6 and 7, the fading debris.
        EXPECT_EQ(e.kind, 5 + v[36 + 3 * i + 2] % 3);
        EXPECT_EQ(e.x, X);
        EXPECT_EQ(e.y, Y);
        EXPECT_EQ(e.speed, 3.5);
        EXPECT_GE(e.angle, 640);
        EXPECT_LE(e.angle, 896);
    }
}

// The spark puts its still centre in slot 0 before its twelve moving pieces, which start about 8
// to 10 px from it.
TEST_F(EffectsTest, SparkMakesItsCentreFirst) {
    explode_spark(10, 20);
    EXPECT_EQ(effects[0].kind, 2);
    EXPECT_EQ(effects[0].speed, 0.0);
    EXPECT_EQ(effects[0].x, 10.0);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(effects[i].kind, 2);
        EXPECT_EQ(effects[i].speed, 1.4);
        double d = std::hypot(effects[i].x - 10, effects[i].y - 20);
        EXPECT_GT(d, 7.9);
        EXPECT_LT(d, 10.1);
    }
}

TEST_F(EffectsTest, RubbleRingsAndCentres) {
    // The large rubble's ring of kind 11 comes first, with its kind-10 centre after it in slot 8.
    explode_rubble_large(0, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(effects[i].kind, 11);
    EXPECT_EQ(effects[8].kind, 10);
    clear_effects();
    // The small rubble's ring moves at 0.8, and its still centre, kind 11, follows in slot 8.
    explode_rubble_small(0, 0);
    EXPECT_EQ(effects[0].speed, 0.8);
    EXPECT_EQ(effects[8].kind, 11);
    EXPECT_EQ(effects[8].speed, 0.0);
}

TEST_F(EffectsTest, BossBurstThrowsFiveBulletsAfterItsDebris) {
    // The five bullets' angle draws are values 63 to 67, after the 63 taken by the ring and the
    // debris.
    game_srand(1);
    std::vector<int> v;
    for (int i = 0; i < 68; ++i) v.push_back(game_rand());
    game_srand(1);
    explode_boss(500, 300);
    const std::vector<BulletRecord> bullets = live_bullets();
    ASSERT_EQ(bullets.size(), 5u);
    // Bullets sit at (-80, 0), (-60, -60), (0, -80), (60, 60) and (80, 0) from the burst point, at
    // base angles 624 to 880 in steps of 64, each shifted by its draw's remainder by 33:
    // subtracted for the first two, added for the rest.
    const struct {
        double x, y;
        int base, sign;
    } expect[5] = {{420, 300, 624, -1}, {440, 240, 688, -1}, {500, 220, 752, 1},
                   {560, 360, 816, 1},  {580, 300, 880, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bullets[i].kind, 20);
        EXPECT_EQ(bullets[i].speed, 5.2);
        EXPECT_EQ(bullets[i].x, expect[i].x);
        EXPECT_EQ(bullets[i].y, expect[i].y);
        EXPECT_EQ(bullets[i].angle, expect[i].base + expect[i].sign * (v[63 + i] % 33));
    }
    // Slot 12 holds the centre and slot 21 the last debris piece, one of the fading kinds.
    EXPECT_EQ(effects[12].kind, 0);
    EXPECT_GE(effects[21].kind, 5);
}

// --- kinds: lifetimes and frame sequences -------------------------------------

struct LifeCase {
    short kind;
    int step;  // anim + 1 every `step` frames
    int last;  // last cell shown
};

// Each kind lives step × (last + 1) updates: kind 8 shows cells 0 to 2 for six updates each and
// ends on its 18th update.
const LifeCase kStepped[] = {
    {0, 4, 11},  {1, 4, 11},  {2, 4, 11},  {3, 4, 11},  {4, 4, 7},   {8, 6, 2},
    {9, 4, 7},   {10, 6, 5},  {11, 6, 5},  {12, 4, 7},  {16, 3, 5},  {17, 3, 5},
    {18, 5, 5},  {19, 5, 5},  {20, 5, 5},  {21, 3, 5},  {22, 3, 5},  {23, 4, 11},
    {24, 4, 7},  {25, 6, 7},  {26, 4, 5},  {27, 4, 5},  {29, 3, 5},
};

TEST_F(EffectsTest, SteppedKindsAnimateAndEndOnTime) {
    for (const LifeCase& c : kStepped) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        clear_effects();
        // Speed 0 keeps the effect where it was spawned while it animates.
        short s = spawn_effect(c.kind, 0, 100, 100, 0, 0.0);
        ASSERT_EQ(s, 0);
        int calls = 0;
        while (effects[s].state != 0 && calls < 1000) {
            update_effects(false, 0, 0);
            ++calls;
            EXPECT_EQ(effects[s].frame, calls);
            // The cell is the update count divided by step: kind 0 (step 4) shows cell 11 on
            // updates 44 to 47 and is freed on the 48th, when the count would reach cell 12.
            EXPECT_EQ(effects[s].anim, calls / c.step);
            if (effects[s].state != 0) {
                EXPECT_LE(effects[s].anim, c.last);
            }
        }
        EXPECT_EQ(calls, c.step * (c.last + 1));
    }
}

// The fading debris kinds lose 3 of blend_value per update, so 255 / 3 = 85 updates bring them to
// zero, however their cells cycle.
TEST_F(EffectsTest, FadingDebrisLivesEightyFiveFramesWhateverItsCell) {
    for (short kind : {short{5}, short{6}, short{7}}) {
        clear_effects();
        spawn_effect(kind, 0, 0, 0, 700, 3.5);
        int calls = 0;
        while (effects[0].state != 0 && calls < 1000) {
            update_effects(false, 0, 0);
            ++calls;
            EXPECT_EQ(effects[0].blend, 2);
            EXPECT_EQ(effects[0].anim, (calls / 4) % 6);  // loops over six cells
            if (effects[0].state != 0) {
                EXPECT_EQ(effects[0].blend_value, 255 - 3 * calls);
            }
        }
        EXPECT_EQ(calls, 85);
        EXPECT_EQ(effects[0].blend_value, 0);
    }
}

// Speed 0 and the given cell isolate the fade: nothing moves, and the cell must stay as spawned.
TEST_F(EffectsTest, FallingDebrisFadesFromFrame112) {
    spawn_effect(13, 0, 0, 0, 768, 0.0);
    int calls = 0;
    while (effects[0].state != 0 && calls < 1000) {
        update_effects(false, 0, 0);
        ++calls;
        EXPECT_EQ(effects[0].anim, 0);  // the caller's cell is kept
        if (calls <= 111) {
            EXPECT_EQ(effects[0].blend_value, 255);
        }
        if (calls == 112) {
            EXPECT_EQ(effects[0].blend_value, 247);
        }
    }
    EXPECT_EQ(calls, 143);  // 255 - 8 * 32 < 1
}

// v0 and v1 are drawn at the first update and v2 must come next, so the chip draws exactly two
// numbers.
TEST_F(EffectsTest, ChipsTakeARandomCellAndLeaveBelow584) {
    game_srand(1);
    int v0 = game_rand(), v1 = game_rand(), v2 = game_rand();
    game_srand(1);
    camera_y = -2000;  // the view does not matter
    // Kind 28 at (40, 583), angle 0, speed 1: one px right per update, with vy starting at 0.
    spawn_effect(28, 5, 40, 583.0, 0, 1.0);
    update_effects(false, 0, 0);
    EXPECT_EQ(game_rand(), v2);  // two draws at set-up, none afterwards
    EXPECT_EQ(effects[0].anim, v0 % 4);
    EXPECT_EQ(effects[0].rotation, v1 % 1024);
    EXPECT_EQ(effects[0].blend_value, 255);
    // x by vx; y by the vy before the gravity
    EXPECT_EQ(effects[0].x, 41.0);
    EXPECT_EQ(effects[0].y, 583.0);
    EXPECT_EQ(effects[0].vy, G_HEAVY);
    EXPECT_EQ(effects[0].state, 2);
    int calls = 1;
    while (effects[0].state != 0 && calls < 100) {
        update_effects(false, 0, 0);
        ++calls;
    }
    EXPECT_GE(effects[0].y, 584.0);
    EXPECT_EQ(calls, 5);  // 583, 583.15, 583.45, 583.9, 584.5
    EXPECT_EQ(effects[0].anim, v0 % 4);
}

TEST_F(EffectsTest, ChipAtTheLineGoesOnItsFirstFrame) {
    // A chip that starts at y 584 is freed on its first update, so the limit includes 584 itself.
    spawn_effect(28, 0, 0, 584.0, 0, 0.0);
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].state, 0);
}

// --- motions --------------------------------------------------------------------

TEST_F(EffectsTest, PlainMotionAddsLightGravity) {
    // Kind 4 moves by its velocity first and gains gravity after: at angle 0 and speed 2, x goes
    // from 10 to 12, and y only starts to fall on the second update.
    spawn_effect(4, 0, 10, 20, 0, 2.0);
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].x, 12.0);
    EXPECT_EQ(effects[0].y, 20.0);
    EXPECT_EQ(effects[0].vy, 0.0 + G_LIGHT);
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].y, 20.0 + G_LIGHT);
    EXPECT_EQ(effects[0].vy, G_LIGHT + G_LIGHT);
}

TEST_F(EffectsTest, DriftSlowsToAThirdOfItsSpeed) {
    // The drag ax starts at -vx/12 and shrinks by 7/8 each update; its sum is -vx/12 × 1/(1 - 7/8)
    // = -2vx/3, leaving a third. The effect lives 48 updates: still running after 47, freed on the
    // 48th.
    spawn_effect(1, 0, 0, 0, 0, 3.2);
    double vx0 = effects[0].vx;
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].x, vx0);
    EXPECT_EQ(effects[0].vx, vx0 + -vx0 / 12);
    EXPECT_EQ(effects[0].vy, 0.0 + (-0.0 / 12 + G_LIGHT));
    EXPECT_EQ(effects[0].ax, -vx0 / 12 * (7.0 / 8.0));
    for (int i = 1; i < 47; ++i) update_effects(false, 0, 0);
    ASSERT_EQ(effects[0].state, 2);
    // The drag sums to -v/12 * 8: the burst keeps a third of its speed.
    EXPECT_NEAR(effects[0].vx, vx0 / 3, 0.01);
    EXPECT_GT(effects[0].vx, vx0 / 3);
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].state, 0);
}

TEST_F(EffectsTest, FadeFallsWithItsOwnGravity) {
    // Angle 768 points up; kind 6 moves by its first vy, then adds its own gravity, G_FADE.
    spawn_effect(6, 0, 0, 0, 768, 2.5);
    double vy0 = effects[0].vy;
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].y, vy0);
    EXPECT_EQ(effects[0].vy, vy0 + G_FADE);
}

TEST_F(EffectsTest, RisingKindsFloatUpWithoutChangingTheirSpeed) {
    const struct {
        short kind;
        double rise;
    } cases[] = {{12, 0.8}, {23, 1.6}, {24, 1.6}};
    for (const auto& c : cases) {
        clear_effects();
        // Angle 256 with speed 1 gives a downward vy; the kind moves y by vy less a fixed rise and
        // never changes vy, so its net motion stays constant.
        spawn_effect(c.kind, 0, 0, 100, 256, 1.0);
        double vy = effects[0].vy;
        update_effects(false, 0, 0);
        EXPECT_EQ(effects[0].y, 100 + (vy - c.rise));
        EXPECT_EQ(effects[0].vy, vy);
    }
}

TEST_F(EffectsTest, SawSparksAreAdditiveAndTurnAlongTheirFlight) {
    // Kind 27 is drawn additive, and its rotation is recomputed from the velocity after gravity,
    // so it follows its arc.
    spawn_effect(27, 0, 0, 0, 0, 2.0);
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].blend, 1);
    EXPECT_EQ(effects[0].blend_value, 255);
    EXPECT_EQ(effects[0].vy, G_HEAVY);
    EXPECT_EQ(effects[0].rotation, vector_angle(2.0, G_HEAVY));
    for (int i = 0; i < 10; ++i) update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].rotation, vector_angle(effects[0].vx, effects[0].vy));
    EXPECT_GT(effects[0].rotation, 0);
}

TEST_F(EffectsTest, DebrisBouncesWithHalfItsSpeedAndTurns) {
    // A floor of solid blocks whose top lies at y 40.
    map_columns = 30;
    map_rows = 12;
    // Row 1 holds the solid blocks across all 30 columns.
    for (int c = 0; c < 30; ++c) terrain_layer[1][c] = 1;
    // Spawned at y 0, above the floor.
    spawn_effect(14, 0, 100, 0, 640 + 128, 3.0);  // straight up
    double prev_vy = effects[0].vy;
    bool bounced = false;
    for (int i = 0; i < 100 && !bounced; ++i) {
        update_effects(false, 0, 0);
        const EffectRecord& e = effects[0];
        // The rotation turns by -2 per update, wrapped with reduce_angle.
        EXPECT_EQ(e.rotation, reduce_angle(-2 * (i + 1)));
        double falling = prev_vy + G_HEAVY;
        // A bounce shows as vy turning negative where free fall would have kept it positive.
        if (e.vy < 0 && falling > 0) {
            // the step ahead meets the floor: bounce at half speed
            EXPECT_EQ(e.vy, -falling / 2);
            EXPECT_LT(e.y, 40.0);
            EXPECT_GE(e.y + falling, 40.0);
            bounced = true;
        }
        prev_vy = e.vy;
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(effects[0].blend, 2);
}

TEST_F(EffectsTest, WarpMovesEffectsBeforeTheirHandler) {
    // The warp first adds (-40, 80), then the handler steps by vx 1: x is 100 - 40 + 1 = 61, and y
    // is 100 + 80 = 180 while vy is still 0.
    spawn_effect(4, 0, 100, 100, 0, 1.0);
    update_effects(true, -40.0, 80.0);
    EXPECT_EQ(effects[0].x, 100 - 40.0 + 1.0);
    EXPECT_EQ(effects[0].y, 180.0);
    // Without the warp only the step applies, 61 + 1 = 62.
    update_effects(false, -40.0, 80.0);
    EXPECT_EQ(effects[0].x, 62.0);
}

TEST_F(EffectsTest, OddRecordsAreHandledSafely) {
    // A kind outside the table is freed, not called.
    effects[0].state = 2;
    effects[0].kind = 30;
    effects[1].state = 2;
    effects[1].kind = -5;
    // States other than 1 and 2 are left to themselves (the frame still runs).
    effects[2].state = 3;
    effects[2].kind = 4;
    effects[2].x = 7.0;
    effects[2].vx = 1.0;
    // The frame counter wraps.
    effects[3].state = 2;
    effects[3].kind = 13;
    effects[3].frame = 65534;
    effects[3].blend_value = 255;
    // One update covers all four odd records.
    update_effects(false, 0, 0);
    EXPECT_EQ(effects[0].state, 0);
    EXPECT_EQ(effects[1].state, 0);
    EXPECT_EQ(effects[2].state, 3);
    EXPECT_EQ(effects[2].x, 7.0);
    // The state-3 record counts its frame but is not moved.
    EXPECT_EQ(effects[2].frame, 1);
    EXPECT_EQ(effects[3].frame, 0);
}

// --- drawing --------------------------------------------------------------------

TEST_F(EffectsTest, DrawingUsesTheKindRowBlendAndScreenPosition) {
    // Fake handles 5000 + index replace the sprite table, so each draw call's handle reveals the
    // row and cell drawn: handle = 5000 + kind × 12 + cell.
    KitHandle saved[30 * 12];
    for (int i = 0; i < 30 * 12; ++i) {
        saved[i] = effect_sprites[i];
        effect_sprites[i] = 5000 + i;
    }
    camera_x = -100.25;
    camera_y = -10.0;
    // Kind 3, cell 4, rotation 100 at (200.9, 50.5), scale 1.5, drawn opaque.
    effects[0] = EffectRecord{2, 5, 3, 4, 100, 0, 200.9, 50.5, 0, 0, 0, 0, 0, 1.5, 0, 0};
    // Kind 27, cell 1, rotation -1030, additive at 128.
    effects[2] = EffectRecord{2, 5, 27, 1, -1030, 0, 300.0, 60.0, 0, 0, 0, 1, 128, 1.0, 0, 0};
    // A record still in the new state, kind 5, alpha at 40.
    effects[3] = EffectRecord{1, 0, 5, 0, 512, 0, 99.0, 99.0, 0, 0, 0, 2, 40, 1.0, 0, 0};
    effects[4] = EffectRecord{2, 0, 29, 11, 0, 0, 0.0, 0.0, 0, 0, 0, 0, 255, 1.0, 0, 0};
    // not drawn: kind or cell outside the sheet
    effects[5] = EffectRecord{2, 0, 30, 0, 0, 0, 0.0, 0.0, 0, 0, 0, 0, 255, 1.0, 0, 0};
    effects[6] = EffectRecord{2, 0, 3, 12, 0, 0, 0.0, 0.0, 0, 0, 0, 0, 255, 1.0, 0, 0};
    effects[7] = EffectRecord{2, 0, 3, -1, 0, 0, 0.0, 0.0, 0, 0, 0, 0, 255, 1.0, 0, 0};
    kit_set_blend_mode(KIT_BLEND_NONE, 0);
    kit_test_record_draws(1);
    // The two arguments are added to every screen position, as the expected coordinates show.
    draw_effects(-3, 2);
    std::vector<KitDrawCall> calls = kit_test_draw_calls();
    kit_test_record_draws(0);
    // Records 0, 2, 3 and 4 are drawn; slot 1 is empty and slots 5 to 7 fall outside the 30 × 12
    // sheet.
    ASSERT_EQ(calls.size(), 4u);
    for (const KitDrawCall& c : calls) {
        EXPECT_EQ(c.op, KitDrawOp::Rotated);
        EXPECT_EQ(c.transparent, 1);
    }
    // opaque: trunc(-3 + 200.9 - 100.25) = 97, trunc(2 + 50.5 - 10) = 42
    EXPECT_EQ(calls[0].handle, 5000 + 3 * 12 + 4);
    EXPECT_EQ(calls[0].x, 97);
    EXPECT_EQ(calls[0].y, 42);
    EXPECT_EQ(calls[0].scale, 1.5);
    // The rotation becomes radians by × 0.006135, close to 2π/1024.
    EXPECT_EQ(calls[0].radians, 100 * 0.006135);
    EXPECT_EQ(calls[0].blend_mode, KIT_BLEND_NONE);
    // additive at its strength; the angle keeps its sign after the remainder
    EXPECT_EQ(calls[1].handle, 5000 + 27 * 12 + 1);
    EXPECT_EQ(calls[1].blend_mode, KIT_BLEND_ADD);
    EXPECT_EQ(calls[1].blend_param, 128);
    // -1030 % 1024 is -6, hence -6 × 0.006135.
    EXPECT_EQ(calls[1].radians, -6 * 0.006135);
    // alpha, also for a record not yet set up
    EXPECT_EQ(calls[2].handle, 5000 + 5 * 12);
    EXPECT_EQ(calls[2].blend_mode, KIT_BLEND_ALPHA);
    EXPECT_EQ(calls[2].blend_param, 40);
    // the blending is switched off after a blended effect
    EXPECT_EQ(calls[3].handle, 5000 + 29 * 12 + 11);
    EXPECT_EQ(calls[3].blend_mode, KIT_BLEND_NONE);
    EXPECT_EQ(calls[3].x, -103);  // trunc(-3 + 0 - 100.25)
    // Restores the real sprite handles.
    for (int i = 0; i < 30 * 12; ++i) effect_sprites[i] = saved[i];
}

}  // namespace
