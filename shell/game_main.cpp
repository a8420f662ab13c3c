#include "shell/game_main.h"

#include <cstdlib>
#include <thread>

#include "archive/archive_layer.h"
#include "common/game_state.h"
#include "common/replay_buffer.h"
#include "kit/kit.h"
#include "kit/win_calls.h"
#include "play/stage_map.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/replay_files.h"
#include "shell/resources.h"
#include "shell/save_files.h"
#include "shell/screenshot.h"
#include "shell/se_service.h"
#include "shell/states.h"

int fps_frames;
int fps_time;
short fps_value;
int frame_time;

namespace {

// The question box's caption in the program's code page (932):
// "フルスクリーンで起動しますか？" (start in full screen?).
constexpr const char* FULL_SCREEN_CAPTION =
    "\x83\x74\x83\x8B\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93\x82\xC5"
    "\x8B\x4E\x93\xAE\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";

bool is_title_or_opening(int state) {
    return state <= STATE_TITLE_MENU || (state >= STATE_OPENING_LOAD && state <= STATE_TITLE_INTRO);
}

enum class QuitStep { Continue, EndIteration, Shutdown };

// ESC, STATE_QUIT, the back-to-title key and the end of a playback.
QuitStep handle_quit_and_back_to_title() {
    const bool esc_fresh = key_hold[KEY_ESCAPE] == 1;
    const bool back_fresh = assigned_key_count(BUTTON_BACK_TO_TITLE) == 1;
    if (!(game_state == STATE_QUIT || esc_fresh || back_fresh || quit_playback == 1))
        return QuitStep::Continue;
    // The title screens and the opening ignore the back-to-title key, and
    // the frame ends there even when ESC came with it.
    if ((back_fresh || quit_playback == 1) && is_title_or_opening(game_state))
        return QuitStep::EndIteration;
    unload_screen_resources();
    if (game_state == STATE_QUIT || esc_fresh) return QuitStep::Shutdown;
    quit_playback = 0;
    game_state = STATE_TITLE_RESET;
    return QuitStep::Continue;
}

void count_frame_rate() {
    ++fps_frames;
    const int now = kit_now_ms(0);
    if (std::abs(now - fps_time) > 1000) {
        fps_time = now;
        fps_value = static_cast<short>(fps_frames);
        fps_frames = 0;
    }
}

// The last milliseconds of the frame wait are spun out on the clock rather
// than slept, so that oversleeping never makes a frame late.
constexpr int FRAME_SPIN_MS = 2;

// At least FRAME_MS since the previous frame's stamp. The clock has 31 bits:
// the difference is taken modulo 2^31 so that its wrap cannot stall the wait.
// Most of the wait sleeps, so that an idle screen does not keep a core busy.
void wait_for_frame_time() {
    for (;;) {
        const int elapsed = (kit_now_ms(0) - frame_time) & 0x7FFFFFFF;
        if (elapsed >= FRAME_MS) break;
        if (FRAME_MS - elapsed > FRAME_SPIN_MS) kit_sleep_ms(FRAME_MS - elapsed - FRAME_SPIN_MS);
        else std::this_thread::yield();
    }
    frame_time = kit_now_ms(0);
}

void stop_and_delete_sound(KitHandle h) {
    if (kit_sound_playing(h)) kit_stop_sound(h, 0);
    kit_delete_handle(h, 0);
}

}  // namespace

void unload_screen_resources() {
    unload_title_resources();
    unload_opening_resources();
    unload_ending_resources();
    unload_dialogue_resources();
    unload_weapon_select_resources();
    unload_stage();
    if (result_picture_loaded) {
        kit_delete_handle(screen_picture, 0);
        screen_picture = 0;
        result_picture_loaded = 0;
    }
    unload_result_picture();
}

int game_startup() {
    game_state = STATE_BOOT;
    kit_set_window_title("Velkaris");
    const int answer = MessageBoxA(nullptr, "FULL SCREEN GO", FULL_SCREEN_CAPTION,
                                   WIN_MB_YESNO | WIN_MB_ICONQUESTION);
    if (answer != WIN_IDYES) {
        kit_set_windowed(1);
        kit_set_window_resizable(1, 1);
    }
    kit_set_log_enabled(0);
    // Every file the kit opens is sought in archives first, then as a plain file.
    kit_set_file_table(archive_file_table());
    install_loop_point_readers();
    if (kit_init() == -1) return -1;
    kit_set_screen_mode(KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, 32, 60);
    kit_set_transparent_color(255, 0, 255);

    // Whatever is left of the replay list is released when the process exits.
    static bool exit_hook = false;
    if (!exit_hook) {
        std::atexit(free_replay_file_list);
        exit_hook = true;
    }
    return 0;
}

bool game_run_frame() {
    if (kit_clear_screen_rect(nullptr) != 0) return false;

    update_key_hold();
    update_input_buttons();
    if (game_state == STATE_PLAY) ++replay_frame;
    clear_se_requests();
    if (game_state != STATE_PLAY) {
        fast_forward = 0;
        frame_skip = 0;
        quit_playback = 0;
    }

    run_game_state();
    service_se_requests();

    switch (handle_quit_and_back_to_title()) {
        case QuitStep::Shutdown: return false;
        case QuitStep::EndIteration: return true;
        case QuitStep::Continue: break;
    }

    take_screenshot_if_requested();

    // While a replay is fast-forwarded, seven frames in eight end here.
    if (frame_skip != 0) return true;

    count_frame_rate();
    if (kit_process_messages() == -1) {
        unload_screen_resources();
        return false;
    }
    kit_present_frame();
    kit_set_draw_target(KIT_SCREEN_BACK);
    kit_clear_screen();
    wait_for_frame_time();
    return true;
}

void game_shutdown() {
    save_screenshot_counter();
    unload_global_resources();
    for (KitHandle h : se_handles) stop_and_delete_sound(h);
    for (KitHandle h : bgm_handles) stop_and_delete_sound(h);
    kit_delete_all_sounds(0);
    kit_shutdown();
}

int game_main(void*, void*, char*, int) {
    if (game_startup() != 0) return -1;
    while (game_run_frame()) {
    }
    game_shutdown();
    return 0;
}
