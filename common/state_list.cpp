#include "common/state_list.h"

#include <cstring>
#include <type_traits>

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
#include "common/replay_buffer.h"
#include "common/state_hash.h"
#include "play/play_frame.h"
#include "play/play_screen.h"
#include "play/stage_start.h"
#include "play/world_update.h"
#include "shell/cutscene_script.h"
#include "shell/input.h"
#include "shell/key_config.h"
#include "shell/music.h"
#include "shell/replay_files.h"
#include "shell/se_service.h"
#include "shell/states.h"

namespace {

template <typename T>
void hash_block(StateHasher& h, const void* data) {
    hash_fields(h, *static_cast<const T*>(data));
}

// The map layers within the loaded map's extent only: play never reads the
// cells beyond it, and what they hold depends on what was loaded before
// (0 from the start of the program, -1 once a stage was unloaded).
int clamp_extent(int v, int max) { return v < 0 ? 0 : (v > max ? max : v); }

void hash_map_layer(StateHasher& h, const void* data) {
    const auto& layer = *static_cast<const int(*)[MAP_MAX_ROWS][MAP_MAX_COLUMNS]>(data);
    const int rows = clamp_extent(map_rows, MAP_MAX_ROWS);
    const int columns = clamp_extent(map_columns, MAP_MAX_COLUMNS);
    for (int r = 0; r < rows; ++r) h.bytes(layer[r], sizeof(int) * static_cast<size_t>(columns));
}

void hash_background_map(StateHasher& h, const void* data) {
    const auto& sets = *static_cast<const int(*)[BG_MAP_SETS][BG_MAP_ROWS][BG_MAP_COLUMNS]>(data);
    for (int set = 0; set < BG_MAP_SETS; ++set) {
        const int rows = clamp_extent(bg_map_height[set], BG_MAP_ROWS);
        const int columns = clamp_extent(bg_map_width[set], BG_MAP_COLUMNS);
        for (int r = 0; r < rows; ++r) h.bytes(sets[set][r], sizeof(int) * static_cast<size_t>(columns));
    }
}

// The counter is preset and read on stages 5 and 6 only; elsewhere it still
// holds what the last such stage left, which play never reads.
void hash_stage_object_counter(StateHasher& h, const void* data) {
    if (current_stage == 5 || current_stage == 6) h.value(*static_cast<const short*>(data));
}

}  // namespace

// One row per global: STATE(name) is hashed and saved, SAVED_ONLY(name) is
// saved but left out of the hash, STATE_HASHED_BY(name, fn) is hashed by fn.
#define STATE_ROW(var, hashed) \
    StateBlock { #var, static_cast<void*>(&(var)), sizeof(var), &hash_block<std::remove_cvref_t<decltype(var)>>, hashed }
#define STATE(var) STATE_ROW(var, true)
#define SAVED_ONLY(var) STATE_ROW(var, false)
#define STATE_HASHED_BY(var, fn) StateBlock{#var, static_cast<void*>(&(var)), sizeof(var), &(fn), true}

namespace {

const StateBlock kStateBlocks[] = {
    // The game-state machine and the run.
    STATE(game_state),
    STATE(state_frame),
    STATE(current_stage),
    STATE(difficulty),
    STATE(rank),
    STATE(score),
    STATE(time_left),
    STATE(stage_frame),
    STATE(demo_playback),
    STATE(weapon_pair),
    STATE(score_table),
    STATE(flash_level),
    STATE(yes_no_cursor),
    STATE(practice_stage),
    STATE(menu_page),
    STATE(menu_cursor),  // entry 0 is run_mode
    SAVED_ONLY(high_score),      // read from the score files; play never reads it
    SAVED_ONLY(stage_progress),  // read from the progress files; menus only
    SAVED_ONLY(fast_forward),    // the playback controls follow live keys
    SAVED_ONLY(frame_skip),
    SAVED_ONLY(quit_playback),

    // The random source and the replay.
    STATE(game_rand_state),
    STATE(replay_frame),
    SAVED_ONLY(replay_input),  // the input of the run, not its state: each frame's byte shows in button_hold

    // Input and sound requests.
    STATE(key_hold),
    STATE(button_hold),
    STATE(button_assign),
    STATE(key_assign),
    STATE(last_key),
    STATE(se_request),
    STATE(se_cooldown),
    STATE(bgm_play_type),
    STATE(bgm_set),
    STATE(bgm_current),
    STATE(bgm_request),

    // The machine, its weapons and the camera.
    STATE(player_block),
    STATE(player_hit_radius),
    STATE(player_hit_dx),
    STATE(player_hit_dy),
    STATE(weapon_enabled),
    STATE(weapon_life),
    STATE(weapon_life_max),
    STATE(weapon_power),
    STATE(total_life_max),
    STATE(weapon_powerup_timer),
    STATE(current_weapon),
    STATE(last_selected_weapon),
    STATE(camera_x),
    STATE(camera_y),
    STATE(player_hit),
    STATE(player_hit_frames),
    STATE(player_invulnerable),
    STATE(knockback_speed),
    STATE(knockback_angle),
    STATE(camera_floor),
    STATE(camera_bottom),
    STATE(scroll_left_limit),
    STATE(scroll_right_limit),
    STATE(fire_window),
    STATE(fire_cooldown),

    // The record pools.
    STATE(placed_enemies),
    STATE(wave_enemies),
    STATE(enemy_projectiles),
    STATE(scenery_objects),
    STATE(player_shots),
    STATE(enemy_bullets),
    STATE(effects),
    STATE(item_boxes),
    STATE(items),
    STATE(popups),

    // The stage: map layers, background maps and the stage variables.
    STATE(map_columns),
    STATE(map_rows),
    STATE_HASHED_BY(terrain_layer, hash_map_layer),
    STATE_HASHED_BY(spawn_layer, hash_map_layer),
    STATE_HASHED_BY(front_layer, hash_map_layer),
    STATE_HASHED_BY(middle_layer, hash_map_layer),
    STATE_HASHED_BY(far_bg_map, hash_background_map),
    STATE_HASHED_BY(near_bg_map, hash_background_map),
    STATE(bg_map_width),
    STATE(bg_map_height),
    STATE(bg_set),
    STATE(far_bg_scrolls),
    STATE(floor_beyond_y),
    STATE(camera_zone_start_x),
    STATE(camera_zone_bottom_y),
    STATE(camera_zone_end_x),
    STATE(camera_zone_shift),
    STATE(scroll_area_left_x),
    STATE(scroll_area_bottom_y),
    STATE(scroll_area_right_x),
    STATE(scroll_area_right_index),
    STATE(scroll_lock_x),
    STATE(scroll_lock_right_x),
    STATE(destructible_rect_a),
    STATE(destructible_rect_b),
    STATE(warp_from_x),
    STATE(warp_from_y),
    STATE(warp_to_x),
    STATE(warp_to_y),
    STATE(scroll_lock_left),
    STATE(scroll_lock_right),
    STATE(camera_lead_x),
    STATE(camera_lead_y),
    STATE(stage_trigger),
    STATE(tiles_cleared),
    STATE(boss_may_start),
    STATE(warp_active),
    STATE(route_choice),
    STATE(stage_event_count),
    STATE_HASHED_BY(stage_object_counter, hash_stage_object_counter),
    STATE(wave_slow_timer),
    STATE(wave_live_count),
    STATE(wave_cooldown),
    STATE(drop_in_latch),

    // The play frame, the status display and the boss.
    STATE(stage_end_counter),
    STATE(shake_active),
    STATE(shake_elapsed),
    STATE(shake_duration),
    STATE(shake_amplitude),
    SAVED_ONLY(shake_dx),  // from the kit's own random source: cosmetic
    SAVED_ONLY(shake_dy),
    STATE(timeout_flash),
    STATE(timeout_flash_step),
    STATE(weapon_hit_timer),
    STATE(boss_engaged),
    STATE(boss_defeated),
    STATE(boss_gauge_max),
    STATE(boss_gauge_hp),

    // Screens between stages: title intro, cut-scenes and the replay list view.
    STATE(intro_jiki_y),
    STATE(intro_grd_y),
    STATE(intro_bg_y),
    STATE(intro_bak_scale),
    STATE(intro_bul_scale),
    STATE(intro_bul_dy),
    STATE(intro_speed),
    STATE(script_picture),
    STATE(script_effect),
    STATE(script_duration),
    STATE(script_event_start),
    STATE(script_fade),
    STATE(script_overlay_level),
    STATE(script_fade_step),
    STATE(script_strip),
    STATE(script_event_count),
    STATE(dialogue_portraits),
    STATE(dialogue_faces),
    STATE(dialogue_alpha),
    STATE(dialogue_lines),
    STATE(dialogue_speaker),
    STATE(replay_list_top),
    STATE(replay_list_rows),
    STATE(replay_list_slide),
};

// Globals of the core that are not run state: they never change a run, or
// they are resources (handles, loaded flags), files or fixed tables.
const StateExclusion kExclusions[] = {
    // Fixed tables.
    {"*", "(anonymous namespace)::k[A-Z]*", "constant tables"},
    {"*", "*_handlers", "kind-handler tables, fixed at build time"},
    {"*", "*_spawners", "spawn-code tables, fixed at build time"},
    {"stage*_kinds.cpp.o", "stage*_kinds", "each stage's kind-handler rows, fixed at build time"},
    {"stage_dispatch.cpp.o", "current_stage_kinds()::rows", "the stages' kind-handler rows, fixed at build time"},
    {"spawners_waves.cpp.o", "drop_in_spawner", "spawn-code table, fixed at build time"},
    {"handler_tables.cpp.o", "(anonymous namespace)::*", "the handler tables in use, swapped only by tests"},
    {"angles.cpp.o", "*_table", "angle tables, built once at boot by one formula"},
    {"cutscene_dialogue_draw.cpp.o", "dialogue_cast", "constant table of the dialogue characters"},
    {"key_config.cpp.o", "draw_*_page()::*", "constant rows of the configuration pages"},
    {"menu_draw.cpp.o", "draw_main_page()::rows", "constant rows of the main page"},
    {"resource_tables_global.cpp.o", "*global_sheet_table()::all", "table of the global picture sheets"},
    {"save_files.cpp.o", "*_file*", "names of the option files"},
    {"save_files.cpp.o", "(anonymous namespace)::key_files", "names of the key files"},
    {"loop_point_readers.cpp.o", "install_loop_point_readers()::hooks", "the sound loader's hooks"},
    {"*", "DW.ref.__gxx_personality_v0", "exception handling"},
    // Resources: picture and sound handles, loaded flags, open files.
    {"resources_global.cpp.o", "*", "handles of the global pictures and sounds"},
    {"resources_screens.cpp.o", "*", "handles and loaded flags of the screens' pictures, the open script file"},
    {"stage_map_images.cpp.o", "*", "handles of the stage's pictures"},
    {"stage_map.cpp.o", "stage_loaded", "loaded flag of the stage's pictures"},
    {"stage_map.cpp.o", "(anonymous namespace)::g_failure", "what kept the last stage map from loading, for its message"},
    {"music_sets.cpp.o", "bgm_handles", "handles of the loaded music"},
    // Files and the platform.
    {"archive_*.cpp.o", "*", "the archive layer's open files and cache"},
    {"dxa_decoder.cpp.o", "(anonymous namespace)::decoded_total", "count of the bytes archives decoded, for tests"},
    {"replay_list.cpp.o", "replay_list_head", "the replay menu's file list, on the heap, rebuilt on entry"},
    {"replay_list.cpp.o", "replay_list_tail", "the replay menu's file list"},
    {"replay_list.cpp.o", "replay_count", "the replay menu's file list"},
    {"screenshot.cpp.o", "screenshot_counter", "number of the next screenshot file"},
    {"game_main.cpp.o", "fps_*", "frame-rate count on the wall clock"},
    {"game_main.cpp.o", "frame_time", "frame pacing on the wall clock"},
    {"game_main.cpp.o", "game_startup()::exit_hook", "the exit handler is registered once"},
};

#undef STATE
#undef SAVED_ONLY
#undef STATE_HASHED_BY
#undef STATE_ROW

}  // namespace

std::span<const StateBlock> state_blocks() { return kStateBlocks; }

std::span<const StateExclusion> state_exclusions() { return kExclusions; }

uint64_t hash_game_state() {
    StateHasher h;
    for (const StateBlock& b : kStateBlocks)
        if (b.hashed) b.hash(h, b.data);
    return h.digest();
}

SaveState save_game_state() {
    size_t total = 0;
    for (const StateBlock& b : kStateBlocks) total += b.size;
    SaveState s;
    s.bytes.resize(total);
    size_t at = 0;
    for (const StateBlock& b : kStateBlocks) {
        std::memcpy(s.bytes.data() + at, b.data, b.size);
        at += b.size;
    }
    return s;
}

bool load_game_state(const SaveState& state) {
    size_t total = 0;
    for (const StateBlock& b : kStateBlocks) total += b.size;
    if (state.bytes.size() != total) return false;
    size_t at = 0;
    for (const StateBlock& b : kStateBlocks) {
        std::memcpy(b.data, state.bytes.data() + at, b.size);
        at += b.size;
    }
    return true;
}
