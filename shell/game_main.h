// The program's entry point: start-up, the main loop and the shutdown.
#pragma once

// Frame counting and pacing.
extern int fps_frames;   // iterations counted since fps_time
extern int fps_time;     // clock (ms) at which the current one-second count began
extern short fps_value;  // frames counted in the last full second
extern int frame_time;   // clock (ms) taken when the previous frame's wait ended

// Milliseconds a frame lasts at least.
constexpr int FRAME_MS = 17;

int game_main(void* instance, void* previous_instance, char* command_line, int show_mode);

// The parts game_main is made of, for tests and tools that drive the loop.
// Window, question box, kit and screen mode: 0, or -1 when the kit fails.
int game_startup();
// One iteration of the main loop; false when the loop has ended and the
// shutdown is due (the screen's resources are already released).
bool game_run_frame();
// Saves the screenshot counter, releases everything and ends the kit.
void game_shutdown();

// Releases whatever screen is loaded before leaving it abruptly.
void unload_screen_resources();
