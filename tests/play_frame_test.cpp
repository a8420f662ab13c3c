// The play frame: which steps run before and after frame 160, the playback
// keys, the shake, the music switch, the time limit and the hand-over, and a
// stage of the generated data played through the main loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <array>

#include "common/angles.h"
#include "common/boss_state.h"
#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "common/random.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "play/player.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/se_service.h"

namespace {

class PlayFrame : public ::testing::Test {
protected:
    void SetUp() override {
        clear_effects();
        clear_enemy_pools();
        clear_item_objects();
        clear_player_shots();
        clear_enemy_bullets();
        clear_map_layers();
        reset_map_specials();
        clear_boss_state();
        std::memset(weapon_life, 0, sizeof weapon_life);
        std::memset(weapon_enabled, 0, sizeof weapon_enabled);
        std::memset(se_request, 0, sizeof se_request);
        std::memset(se_cooldown, 0, sizeof se_cooldown);
        std::memset(button_assign, 0, sizeof button_assign);
        std::memset(key_assign, 0, sizeof key_assign);
        weapon_enabled[0] = 1;
        weapon_life[0] = 100;
        current_stage = 1;
        game_state = STATE_PLAY;
        state_frame = 0;
        stage_frame = 0;
        stage_end_counter = 0;
        time_left = 7200;
        demo_playback = 0;
        run_mode = RUN_GAME;
        fast_forward = 0;
        frame_skip = 0;
        quit_playback = 0;
        shake_active = shake_elapsed = shake_duration = shake_amplitude = shake_dx = shake_dy = 0;
        bgm_request = -1;
        bgm_current = -1;
        player_hit = 0;
        button_assign[4] = 0;  // SHOT on pad bit 0
        button_assign[5] = 1;  // JUMP on pad bit 1
        key_assign[4] = 0x2C;
        key_assign[5] = 0x2D;
    }
    void TearDown() override {
        kit_test_set_keys(nullptr);
        kit_test_set_joypad(0, 0);
        run_mode = RUN_GAME;
        demo_playback = 0;
    }
    // A live effect whose frame counter shows whether the effect step ran.
    int live_effect() {
        const short slot = spawn_effect(0, 0, 100.0, 100.0, 0, 0.0);
        EXPECT_GE(slot, 0);
        return slot;
    }
};

TEST_F(PlayFrame, BeforeFrame160OnlyDrawingAndCountersRun) {
    const int slot = live_effect();
    const int frame_before = effects[slot].frame;
    const short bullet = spawn_bullet(0, 0, 0.0, 100.0, 100.0);
    ASSERT_GE(bullet, 0);
    stage_frame = 100;
    play_frame();
    EXPECT_EQ(effects[slot].frame, frame_before);  // no simulation
    EXPECT_EQ(enemy_bullets[bullet].frame, 0);
    EXPECT_EQ(stage_frame, 101);
    EXPECT_EQ(state_frame, 1);
    EXPECT_EQ(time_left, 7199);  // the limit runs from the first frame

    stage_frame = PLAY_START_FRAME;
    play_frame();
    EXPECT_EQ(effects[slot].frame, frame_before + 1);
    EXPECT_EQ(enemy_bullets[bullet].frame, 1);
    EXPECT_EQ(stage_frame, PLAY_START_FRAME + 1);
}

TEST_F(PlayFrame, PlaybackKeys) {
    struct Case {
        uint8_t demo;
        short mode;
        uint32_t pad;
        uint8_t quit;
        short ff;
    };
    const Case cases[] = {
        {0, RUN_GAME, 1u << 0, 0, 0},    // a normal run ignores the keys
        {0, RUN_REPLAY, 1u << 0, 0, 1},  // SHOT fast-forwards a replay
        {0, RUN_REPLAY, 0, 0, 0},        // released: normal speed at once
        {0, RUN_REPLAY, 1u << 1, 1, 0},  // JUMP leaves
        {0, RUN_REPLAY, 3u, 1, 0},       // JUMP wins over SHOT
        {1, RUN_GAME, 1u << 0, 1, 0},    // SHOT leaves the demo
        {1, RUN_GAME, 1u << 1, 1, 0},    // JUMP leaves the demo
    };
    for (const Case& c : cases) {
        demo_playback = c.demo;
        run_mode = c.mode;
        quit_playback = 0;
        fast_forward = 1;
        frame_skip = c.mode == RUN_GAME && c.demo == 0 ? 0 : 5;
        if (c.mode == RUN_GAME && c.demo == 0) fast_forward = 0;
        kit_test_set_joypad(1, c.pad);
        read_playback_keys();
        EXPECT_EQ(quit_playback, c.quit) << int(c.demo) << " " << c.mode << " " << c.pad;
        EXPECT_EQ(fast_forward, c.ff) << int(c.demo) << " " << c.mode << " " << c.pad;
        if (c.ff == 0) EXPECT_EQ(frame_skip, 0);
    }
    // The keyboard counts as the pad does.
    kit_test_set_joypad(1, 0);
    unsigned char keys[256] = {};
    keys[0x2D] = 1;
    kit_test_set_keys(keys);
    demo_playback = 0;
    run_mode = RUN_REPLAY;
    quit_playback = 0;
    read_playback_keys();
    EXPECT_EQ(quit_playback, 1);
}

TEST_F(PlayFrame, ShakeRunsOnlyWhileActiveAndDecaysAfter) {
    update_screen_shake();
    EXPECT_EQ(shake_dx, 0);
    EXPECT_EQ(shake_dy, 0);
    EXPECT_EQ(shake_amplitude, 0);

    game_srand(5);
    const int expected_next = game_rand();
    game_srand(5);
    shake_active = 1;
    shake_elapsed = 0;
    shake_duration = 3;
    int peak = 0;
    for (int i = 0; i < 3; ++i) {
        update_screen_shake();
        EXPECT_LE(std::abs(shake_dx), shake_amplitude);
        EXPECT_LE(std::abs(shake_dy), shake_amplitude);
        peak = shake_amplitude;
    }
    EXPECT_EQ(peak, 6);
    EXPECT_EQ(shake_active, 1);
    update_screen_shake();  // elapsed 4 > 3: over
    EXPECT_EQ(shake_active, 0);
    EXPECT_EQ(shake_dx, 0);
    EXPECT_EQ(shake_dy, 0);
    EXPECT_EQ(game_rand(), expected_next);  // the game's generator untouched

    EXPECT_EQ(shake_amplitude, 8);
    update_screen_shake();
    EXPECT_EQ(shake_amplitude, 7);
    // A new shake from an odd remainder overshoots the usual peak.
    shake_active = 1;
    shake_elapsed = 0;
    shake_duration = 10;
    update_screen_shake();
    EXPECT_EQ(shake_amplitude, 9);
}

TEST_F(PlayFrame, MusicSwitchesOnlyToAValidNewSlot) {
    struct Case {
        short request, current, expected;
    };
    const Case cases[] = {{1, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {4, 0, 0}, {1, 1, 1}, {3, 0, 3}};
    for (const Case& c : cases) {
        bgm_request = c.request;
        bgm_current = c.current;
        switch_requested_music();
        EXPECT_EQ(bgm_current, c.expected) << c.request << " " << c.current;
    }
}

TEST_F(PlayFrame, TimeLimitStopsForGoodWhenTheBossFalls) {
    time_left = 10;
    play_frame();
    EXPECT_EQ(time_left, 9);
    boss_defeated = 1;
    play_frame();
    EXPECT_EQ(time_left, 9);
    time_left = 0;
    boss_defeated = 0;
    play_frame();
    EXPECT_EQ(time_left, 0);
}

// The limit steps from 1 to 0 and stays at 0. Once it is 0 the current
// weapon wears down by 1 on every stage frame divisible by 10; frame 170
// still sees the 1 (the collision pass runs before the count) and drains
// nothing, so the first point goes in frame 180.
TEST_F(PlayFrame, TimeLimitRunsOutAtZeroAndThenTheWeaponDrains) {
    clear_player_block();
    map_columns = map_rows = 0;
    player_x = 300;
    player_y = 200;
    camera_x = camera_y = 0;
    current_weapon = 0;
    time_left = 2;
    stage_frame = 169;
    std::vector<int> time;
    std::vector<short> life;
    for (int f = 169; f <= 190; ++f) {
        play_frame();
        time.push_back(time_left);
        life.push_back(weapon_life[0]);
    }
    std::vector<int> expected_time(22, 0);
    expected_time[0] = 1;
    std::vector<short> expected_life(11, 100);
    expected_life.insert(expected_life.end(), 10, 99);
    expected_life.push_back(98);
    EXPECT_EQ(time, expected_time);
    EXPECT_EQ(life, expected_life);
    clear_player_block();
}

TEST_F(PlayFrame, HandOverInThe161stFrameAfterTheEnd) {
    struct Case {
        short life;
        uint8_t boss;
        int state;
    };
    const Case cases[] = {{0, 0, STATE_GAME_OVER}, {50, 1, STATE_STAGE_CLEAR}, {0, 1, STATE_GAME_OVER}};
    for (const Case& c : cases) {
        SetUp();
        weapon_life[0] = c.life;
        boss_defeated = c.boss;
        for (int i = 0; i < STAGE_END_DELAY; ++i) play_frame();
        EXPECT_EQ(game_state, STATE_PLAY);
        EXPECT_EQ(stage_end_counter, STAGE_END_DELAY);
        play_frame();
        EXPECT_EQ(game_state, c.state);
        EXPECT_EQ(state_frame, 0);
    }
}

TEST_F(PlayFrame, DestructionBurstsDrawTheirNumbersInOrder) {
    game_srand(9);
    for (int i = 0; i < 54; ++i) game_rand();
    const int after = game_rand();
    game_srand(9);
    player_x = 200.0;
    player_y = 150.0;
    destruction_bursts();
    EXPECT_EQ(game_rand(), after);  // 12 x 3 + 6 x 3 draws
    int by_kind[EFFECT_KIND_COUNT] = {};
    for (const EffectRecord& e : effects)
        if (e.state > 0 && e.kind >= 0 && e.kind < EFFECT_KIND_COUNT) ++by_kind[e.kind];
    EXPECT_EQ(by_kind[1], 1);
    EXPECT_EQ(by_kind[2], 12);
    EXPECT_EQ(by_kind[6] + by_kind[7], 6);
    // Every record from the numbers in their order: radius, direction and
    // rotation for the ring; direction, rotation and kind for the sparks.
    game_srand(9);
    int slot = 0;
    for (int i = 0; i < 12; ++i, ++slot) {
        const int r = 40 - game_rand() % 8;
        const int a = game_rand() % 1024;
        const int rot = game_rand() % 1024;
        const EffectRecord& e = effects[slot];
        EXPECT_EQ(e.kind, 2) << slot;
        EXPECT_EQ(e.rotation, rot) << slot;
        EXPECT_EQ(e.angle, a) << slot;
        EXPECT_EQ(e.x, 200.0 + cos_table[a] * r) << slot;
        EXPECT_EQ(e.y, 150.0 + sin_table[a] * r) << slot;
        EXPECT_EQ(e.speed, 0.8) << slot;
    }
    EXPECT_EQ(effects[slot].kind, 1);
    EXPECT_EQ(effects[slot].x, 200.0);
    ++slot;
    for (int i = 0; i < 6; ++i, ++slot) {
        const int a = 640 + game_rand() % 257;
        const int rot = game_rand() % 1024;
        const int kind = 6 + game_rand() % 2;
        const EffectRecord& e = effects[slot];
        EXPECT_EQ(e.kind, kind) << slot;
        EXPECT_EQ(e.rotation, rot) << slot;
        EXPECT_EQ(e.angle, a) << slot;
        EXPECT_EQ(e.x, 200.0) << slot;
        EXPECT_EQ(e.speed, 3.0) << slot;
    }
    EXPECT_EQ(shake_active, 1);
    EXPECT_EQ(shake_duration, 24);
    EXPECT_EQ(se_request[7], 1);
}

// One frame of play in which the machine falls out of the view on the stage-1
// collapse line: the player's exhaust comes first, the death bursts follow
// the player update and the collision pass, and the collapse of the stage
// events comes last, all in that one frame; the next frame draws nothing.
TEST_F(PlayFrame, AFallOutBurstsOnceBetweenThePlayerAndTheStageEvents) {
    build_angle_tables();
    map_columns = 120;
    map_rows = 12;  // no terrain: the machine falls
    player_x = 3500;
    player_y = 520;  // below the map's bottom: the feet are below any view
    player_turn_frame = 4;
    player_lean = 4;
    player_last_dir = 1;
    camera_floor = 0;
    camera_bottom = 0;
    stage_frame = 192;  // an exhaust frame
    tiles_cleared = 0;
    constexpr int kExhaust = 1, kBursts = 54, kCollapse = 8 * 24 + 21;
    game_srand(3);
    for (int i = 0; i < kExhaust + kBursts + kCollapse; ++i) game_rand();
    const int after = game_rand();
    game_srand(3);
    play_frame();
    ASSERT_LE(total_weapon_life(), 0);
    EXPECT_EQ(game_rand(), after);
    EXPECT_EQ(effects[0].kind, 12);  // the exhaust of the player update
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(effects[i].kind, 2) << i;
    EXPECT_EQ(effects[13].kind, 1);
    for (int i = 14; i < 20; ++i) EXPECT_TRUE(effects[i].kind == 6 || effects[i].kind == 7) << i;
    EXPECT_EQ(tiles_cleared, 1);
    EXPECT_GT(effects[20].state, 0);  // the collapse's rubble after the bursts
    EXPECT_NE(effects[20].kind, 12);

    // The machine is gone: the next frame draws no number at all.
    game_srand(3);
    const int first = game_rand();
    game_srand(3);
    play_frame();
    EXPECT_EQ(game_rand(), first);

    clear_player_block();
    clear_map_layers();
    map_columns = map_rows = 0;
    camera_x = camera_y = camera_bottom = 0;
}

// The steps see what earlier steps of the same frame made, and not what later
// ones make: the exhaust of the player update and a bullet's trail puff are
// both run by the effect step in the frame they appear; a shot fired in the
// frame waits for the next frame's shot step.
TEST_F(PlayFrame, StepsSeeWhatEarlierStepsMadeInTheSameFrame) {
    build_angle_tables();
    map_columns = 30;
    map_rows = 12;
    player_x = 300;
    player_y = 200;
    player_turn_frame = 4;
    player_lean = 4;
    player_last_dir = 1;
    current_weapon = 0;
    camera_floor = 0;
    camera_bottom = 0;
    fire_window = 0;
    fire_cooldown = 0;
    // The directions and WEAPON CHANGE on pad bits of their own, apart from SHOT.
    for (int b : {BUTTON_LEFT, BUTTON_UP, BUTTON_RIGHT, BUTTON_DOWN, BUTTON_WEAPON_CHANGE}) button_assign[b] = 10 + b;
    const short bullet = spawn_bullet(20, 256, 1.0, 300, 100);  // a falling spray
    ASSERT_GE(bullet, 0);
    stage_frame = PLAY_START_FRAME;
    play_frame();  // the bullet is set up
    clear_effects();
    clear_player_shots();
    enemy_bullets[bullet].frame = 3;  // its next frame puffs
    stage_frame = 192;                // the exhaust's frame
    button_hold[0] = 5;               // SHOT held
    play_frame();
    button_hold[0] = 0;
    int exhaust = -1, puff = -1;
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        if (effects[i].state == 0) continue;
        if (effects[i].kind == 12) exhaust = i;
        if (effects[i].kind == 2) puff = i;
    }
    ASSERT_GE(exhaust, 0);
    ASSERT_GE(puff, 0);
    EXPECT_LT(exhaust, puff);               // the player update comes before the bullets
    EXPECT_EQ(effects[exhaust].frame, 1);  // and both before the effect step
    EXPECT_EQ(effects[puff].frame, 1);
    EXPECT_EQ(player_shots[0].state, SHOT_NEW);  // fired after the shot step

    clear_player_block();
    clear_map_layers();
    map_columns = map_rows = 0;
    camera_x = camera_y = camera_bottom = 0;
}

TEST_F(PlayFrame, WarpMovesEffectsAndBulletsWithTheView) {
    auto run = [this](uint8_t warp) {
        SetUp();
        current_stage = 4;
        warp_active = warp;
        warp_from_x = 40;
        warp_from_y = 80;
        warp_to_x = 440;
        warp_to_y = 120;
        stage_frame = PLAY_START_FRAME;
        const int e = live_effect();
        const short b = spawn_bullet(0, 0, 0.0, 100.0, 100.0);
        play_frame();
        return std::array<double, 4>{effects[e].x, effects[e].y, enemy_bullets[b].x, enemy_bullets[b].y};
    };
    const auto still = run(0);
    const auto moved = run(1);
    EXPECT_DOUBLE_EQ(moved[0], still[0] + 400.0);
    EXPECT_DOUBLE_EQ(moved[1], still[1] + 40.0);
    EXPECT_DOUBLE_EQ(moved[2], still[2] + 400.0);
    EXPECT_DOUBLE_EQ(moved[3], still[3] + 40.0);
}

TEST_F(PlayFrame, HitFlashesEverySixthFrameWhileHitAndAlive) {
    auto flashes = [] {
        int n = 0;
        for (const EffectRecord& e : effects) n += e.state > 0 && e.kind == 3;
        return n;
    };
    player_hit = 1;
    struct Case {
        int frame;
        short life;
        int added;
    };
    const Case cases[] = {{167, 100, 0}, {168, 100, 1}, {174, 0, 0}};
    for (const Case& c : cases) {
        clear_effects();
        weapon_life[0] = c.life;
        stage_end_counter = 0;
        stage_frame = c.frame;
        player_hit = 1;
        play_frame();
        EXPECT_EQ(flashes(), c.added) << c.frame;
    }
}

}  // namespace
