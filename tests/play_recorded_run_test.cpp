// A run recorded on the generated stage 1 through the menus and the main loop
// (walking, jumping, crouching, sliding, every weapon, a fall into a pit),
// saved from the game-over screen, found in the replay list and played back
// through the menus: every play frame must come out the same. One input bit
// flipped in the file must change the run from that frame on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/bullet_record.h"
#include "common/effect_record.h"
#include "common/enemy_record.h"
#include "common/game_state.h"
#include "common/item_records.h"
#include "common/map_layers.h"
#include "common/player_shot.h"
#include "common/player_state.h"
#include "common/replay_buffer.h"
#include "kit/kit_test.h"
#include "play/play_frame.h"
#include "shell/game_main.h"
#include "shell/replay_files.h"
#include "shell/title_menu.h"
#include "shell_test_util.h"
#include "play_scripted_run.h"

namespace fs = std::filesystem;

namespace {

using namespace scripted_run;

// A hash of what a play frame changes: the machine, the run's numbers and
// every pool, field by field (never the padding between them).
class Fnv {
public:
    template <typename T>
    Fnv& operator<<(const T& v) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
        return *this;
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

void hash_enemies(Fnv& h, const EnemyRecord* pool, int count) {
    for (int i = 0; i < count; ++i) {
        const EnemyRecord& e = pool[i];
        h << e.state << e.kind << e.frame << e.x << e.y << e.hp << e.angle << e.vx << e.vy;
    }
}

uint64_t frame_hash() {
    Fnv h;
    h << player_x << player_y << player_vx << player_vy << player_aim << player_tilt << player_crouch
      << player_slide << player_airborne << player_turn_frame << player_lean << knockback_speed << current_weapon
      << score << rank << time_left << stage_frame << player_hit << player_invulnerable;
    // The view is placed by the first frame of play; before it, it holds
    // whatever the previous run left.
    if (stage_frame > PLAY_START_FRAME) h << camera_x << camera_y;
    for (int w = 0; w < WEAPON_COUNT; ++w) h << weapon_life[w] << weapon_power[w] << weapon_enabled[w];
    for (const PlayerShot& s : player_shots) h << s.state << s.kind << s.x << s.y << s.angle << s.age << s.anim;
    for (const EffectRecord& e : effects) h << e.state << e.kind << e.x << e.y << e.rotation << e.frame;
    for (const BulletRecord& b : enemy_bullets) h << b.state << b.kind << b.x << b.y << b.angle << b.frame;
    for (const ItemRecord& it : items) h << it.state << it.kind << it.x << it.y;
    for (const ItemBox& b : item_boxes) h << b.state << b.x << b.y << b.hp;
    for (const PopupRecord& p : popups) h << p.state << p.kind << p.x << p.y;
    hash_enemies(h, placed_enemies, PLACED_ENEMY_COUNT);
    hash_enemies(h, wave_enemies, WAVE_ENEMY_COUNT);
    hash_enemies(h, enemy_projectiles, ENEMY_PROJECTILE_COUNT);
    hash_enemies(h, scenery_objects, SCENERY_OBJECT_COUNT);
    return h.value();
}

class RecordedRun : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path run = fs::path(VELKARIS_BINARY_DIR) / "run";
        ASSERT_TRUE(fs::exists(run / "dat"));
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("velkaris_rec_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "Option");
        fs::create_directory_symlink(run / "dat", dir_ / "dat");
        fs::current_path(dir_);
        // SHOT, JUMP, WEAPON CHANGE and SCREEN SHOT on pad bits 4 to 7.
        for (int i = 0; i < 4; ++i)
            shell_test::write_file("Option/conf" + std::to_string(i) + ".dat", std::to_string(4 + i) + "\r\n");
        shell_test::reset_shell_globals();
        // No waiting for a display that is not there.
        setenv("SDL_RENDER_VSYNC", "0", 1);
        kit_test_set_message_box_answer(7);
        kit_test_set_clock(2, 0);
        kit_test_set_keys(keys_);
        kit_test_set_joypad(1, 0);
        ASSERT_EQ(game_startup(), 0);
        up_ = true;
    }
    void TearDown() override {
        if (up_) game_shutdown();
        kit_test_set_keys(nullptr);
        kit_test_set_joypad(0, 0);
        kit_test_set_clock(0, 0);
        kit_test_set_message_box_answer(-1);
        shell_test::reset_shell_globals();
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // One main-loop iteration with the pad mask held. A pit is dug into the
    // stage in its first frame, the same in every run: the generated stage 1
    // has floor all along.
    bool frame(uint32_t pad) {
        kit_test_set_joypad(1, pad);
        const bool go = game_run_frame();
        if (!go) up_ = false;
        if (game_state == STATE_PLAY && stage_frame == 1) dig_pit();
        return go;
    }
    // A fresh press: a frame with the bit down after one with it up.
    void tap(int b) {
        ASSERT_TRUE(frame(0));
        ASSERT_TRUE(frame(bit(b)));
    }
    bool run_until(int state, int max_frames, uint32_t pad = 0) {
        for (int i = 0; i < max_frames && game_state != state; ++i)
            if (!frame(pad)) return false;
        return game_state == state;
    }
    // Through the opening and the title intro to the main page.
    void to_title_menu() {
        for (int i = 0; i < 3000 && game_state != STATE_TITLE_MENU; ++i) {
            const bool press = (game_state == STATE_OPENING || game_state == STATE_TITLE_INTRO) && i % 20 == 10;
            ASSERT_TRUE(frame(press ? bit(PAD_SHOT) : 0));
        }
        ASSERT_EQ(game_state, STATE_TITLE_MENU);
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(frame(0));
        ASSERT_EQ(menu_page, MENU_PAGE_MAIN);
    }
    static void dig_pit() {
        const int c0 = static_cast<int>(player_x) / TILE_SIZE + 14;
        for (int r = 0; r < map_rows && r < MAP_MAX_ROWS; ++r)
            for (int c = c0; c < c0 + 3 && c < MAP_MAX_COLUMNS; ++c) terrain_layer[r][c] = -1;
    }
    // Plays the stage from its start (the state already STATE_STAGE_START)
    // with the pad given per stage frame (playback: nothing live), hashing
    // every play frame, until the run leaves play.
    std::map<int, uint64_t> play_stage(const std::function<uint32_t(int)>& pad) {
        std::map<int, uint64_t> hashes;
        for (int i = 0; i < 6000; ++i) {
            const int next = game_state == STATE_PLAY ? stage_frame : 0;
            if (!frame(pad(next))) break;
            if (game_state != STATE_PLAY && game_state != STATE_STAGE_START) break;
            if (game_state == STATE_PLAY) hashes[stage_frame] = frame_hash();
        }
        return hashes;
    }

    unsigned char keys_[256] = {};
    fs::path old_, dir_;
    bool up_ = false;
};

TEST_F(RecordedRun, ARecordedRunSavedListedAndPlayedBackMatchesFrameByFrame) {
    to_title_menu();
    // START, NORMAL, the first two picks, then every weapon in the run.
    tap(PAD_SHOT);
    ASSERT_EQ(menu_page, MENU_PAGE_DIFFICULTY);
    menu_cursor[MENU_PAGE_DIFFICULTY] = 1;
    tap(PAD_SHOT);
    ASSERT_EQ(menu_page, MENU_PAGE_WEAPON_FIRST);
    tap(PAD_RIGHT);
    tap(PAD_SHOT);
    tap(PAD_RIGHT);
    tap(PAD_SHOT);
    ASSERT_EQ(menu_page, MENU_PAGE_WEAPON_CONFIRM);
    for (int w = 0; w < WEAPON_COUNT; ++w) weapon_enabled[w] = 1;
    ASSERT_TRUE(run_until(STATE_STAGE_START, 40));
    ASSERT_EQ(run_mode, RUN_GAME);

    bool fell = false;
    const std::map<int, uint64_t> recorded = play_stage([&](int f) {
        if (camera_y + player_y > 449 && f > PLAY_START_FRAME) fell = true;
        return scripted_pad(f);
    });
    ASSERT_EQ(game_state, STATE_GAME_OVER) << "the run should end in the pit";
    EXPECT_TRUE(fell);
    ASSERT_GT(recorded.size(), 600u);
    EXPECT_EQ(replay_input[0], 0x0F);  // every weapon in the run

    // SAVE REPLAY?: YES.
    for (int i = 0; i < 125; ++i) ASSERT_TRUE(frame(0));
    tap(PAD_UP);
    ASSERT_EQ(yes_no_cursor, 0);
    tap(PAD_SHOT);
    ASSERT_TRUE(fs::exists("replay/normal/normal_" + std::string(9 - std::to_string(score).size(), '0') +
                           std::to_string(score) + ".rpy"));

    // REPLAY, NORMAL, the first file of the list.
    to_title_menu();
    tap(PAD_DOWN);
    ASSERT_EQ(menu_cursor[MENU_PAGE_MAIN], RUN_REPLAY);
    tap(PAD_SHOT);
    menu_cursor[MENU_PAGE_DIFFICULTY] = 1;
    tap(PAD_SHOT);
    ASSERT_EQ(menu_page, MENU_PAGE_REPLAY_LIST);
    ASSERT_EQ(replay_count, 1);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(frame(0));
    tap(PAD_SHOT);
    ASSERT_EQ(game_state, STATE_STAGE_START);
    ASSERT_EQ(run_mode, RUN_REPLAY);

    const std::map<int, uint64_t> played = play_stage([](int) { return 0u; });
    EXPECT_EQ(game_state, STATE_GAME_OVER);
    ASSERT_EQ(played.size(), recorded.size());
    int first_difference = -1;
    for (const auto& [f, h] : recorded) {
        const auto it = played.find(f);
        if (it == played.end() || it->second != h) {
            first_difference = f;
            break;
        }
    }
    EXPECT_EQ(first_difference, -1);

    // The same file with one bit flipped: the run is the same up to that
    // frame and differs from it on. Frame 200 walks right (the flipped bit
    // makes it hold LEFT too, which wins).
    const fs::path saved = *fs::directory_iterator("replay/normal");
    std::string bytes = shell_test::read_file(saved.string());
    ASSERT_EQ(bytes.size(), static_cast<size_t>(REPLAY_INPUT_SIZE));
    constexpr int kFlipped = 200;
    bytes[kFlipped] = static_cast<char>(bytes[kFlipped] ^ (1 << BUTTON_LEFT));
    shell_test::write_file(saved.string(), bytes);
    to_title_menu();
    ASSERT_TRUE(read_replay_file(saved.string().c_str()));
    run_mode = RUN_REPLAY;
    difficulty = 1;
    start_run();
    const std::map<int, uint64_t> flipped = play_stage([](int) { return 0u; });
    first_difference = -1;
    for (const auto& [f, h] : recorded) {
        const auto it = flipped.find(f);
        if (it == flipped.end() || it->second != h) {
            first_difference = f;
            break;
        }
    }
    EXPECT_EQ(first_difference, kFlipped);
}

}  // namespace
