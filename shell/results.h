// The stage result, game over, game clear and "GAME END" screens.
#pragma once

// Frames the stage result is shown; the call after the last one moves on.
constexpr int STAGE_RESULT_FRAMES = 240;
// Frames before an end screen takes input (or, outside a normal run, ends).
constexpr int END_SCREEN_WAIT = 120;
// Frames the SAVE REPLAY? choice waits before the opening follows anyway.
constexpr int END_SCREEN_TIMEOUT = 6000;

// STATE_STAGE_CLEAR, each frame, before draw_stage_result.
void update_stage_result();
// Draws the result while state_frame is 1 to 240; in its first frame it also
// raises rank by how well the stage was cleared.
void draw_stage_result();
// STATE_GAME_END, STATE_GAME_OVER and STATE_GAME_CLEAR, each frame.
void update_game_over();
// The end screen of the state left in place by update_game_over.
void draw_end_screen();

// The figures the result logic and its drawing share.
int result_time_seconds();          // time_left in whole seconds
short result_life_percent();        // life left as a percentage of the run's maximum
int clear_bonus_base();             // the clear-bonus base of the difficulty
int clear_bonus();                  // life % x (base x seconds) / 100
// A normal run: not the attract demo, not a replay, not practice.
bool normal_run();
