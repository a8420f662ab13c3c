// Shared by the cut-scene tests: scripts written as CR LF files into a temp
// folder and opened as the state loaders open them, fresh-press buttons, and
// screen handles with recognisable fake values (the kit is not started, so
// draws are only recorded).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "shell/cutscene_script.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/resources.h"
#include "shell/se_service.h"
#include "shell_test_util.h"

namespace cutscene_test {

constexpr int PAD_SHOT = 4;
constexpr int PAD_JUMP = 5;

// Fake handle values: array base + index.
constexpr KitHandle SCENE_BASE = 1000;
constexpr KitHandle STRIP_BASE = 2000;
constexpr KitHandle PORTRAIT_BASE = 3000;
constexpr KitHandle BUBBLE_BASE = 4000;
constexpr KitHandle BG_HANDLE = 5001;
constexpr KitHandle BALLOON_HANDLE = 5002;
constexpr KitHandle FRAME_HANDLE = 5003;

inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

class CutsceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::reset_shell_globals();
        button_assign[BUTTON_SHOT] = PAD_SHOT;
        button_assign[BUTTON_JUMP] = PAD_JUMP;
        bgm_current = -1;
        current_stage = 3;
        script_file = 0;
        fill_fake_handles();
    }
    void TearDown() override {
        kit_test_record_draws(0);
        if (script_file != 0) kit_close_file(script_file);
        script_file = 0;
        opening_loaded = ending_loaded = dialogue_loaded = 0;
        bgm_current = -1;
        current_stage = 0;
        shell_test::reset_shell_globals();
    }

    // Writes the raw file and opens it as a state loader would.
    void open_raw_script(const std::string& text) {
        shell_test::write_file("script.txt", text);
        script_file = kit_open_file("script.txt", 0);
        ASSERT_NE(script_file, 0);
    }
    void open_script(std::initializer_list<std::string> lines) { open_raw_script(crlf(lines)); }

    static void fill_fake_handles() {
        for (int i = 0; i < 56; ++i) scene_images[i] = SCENE_BASE + i;
        for (int i = 0; i < 13; ++i) text_strips[i] = STRIP_BASE + i;
        for (int i = 0; i < 7; ++i) portrait_images[i] = PORTRAIT_BASE + i;
        for (int i = 0; i < 4; ++i) bubble_sprites[i] = BUBBLE_BASE + i;
        dialogue_bg_image = BG_HANDLE;
        bubble_tail_image = BALLOON_HANDLE;
        screen_picture = FRAME_HANDLE;
    }

    // A fresh press of a pad bit in this frame only (the players read the
    // hold counters; the main loop's input step is not run here).
    static void press(int pad_bit) { button_hold[pad_bit] = 1; }
    static void release_buttons() { std::fill(std::begin(button_hold), std::end(button_hold), 0); }

    shell_test::TempFolder folder;
};

inline std::vector<KitDrawCall> record(void (*frame)()) {
    kit_test_record_draws(1);
    frame();
    std::vector<KitDrawCall> calls = kit_test_draw_calls();
    kit_test_record_draws(0);
    return calls;
}

inline const KitDrawCall* find_handle(const std::vector<KitDrawCall>& calls, KitHandle h) {
    for (const KitDrawCall& c : calls)
        if (c.handle == h && c.op != KitDrawOp::Text) return &c;
    return nullptr;
}

}  // namespace cutscene_test
