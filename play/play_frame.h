// One frame of play (STATE_PLAY): the playback keys, the simulation steps in
// their fixed order from stage frame 160 on, the drawing, the music switch,
// the stage counters, the time limit and the end of the stage.
#pragma once

constexpr int PLAY_START_FRAME = 160;  // the first simulated stage frame
constexpr int STAGE_END_DELAY = 160;   // frames after the end before the hand-over

// Frames since the machine's life ran out or the boss fell.
extern int stage_end_counter;

// Screen shake. A requester sets shake_active = 1, shake_elapsed = 0 and
// shake_duration; the play frame runs it. shake_dx, shake_dy are the current
// offsets read by the drawing.
extern int shake_active;
extern int shake_elapsed;
extern int shake_duration;
extern int shake_amplitude;
extern int shake_dx;
extern int shake_dy;

void play_frame();

// The steps of the frame that the tests reach one by one.
void read_playback_keys();   // only while a playback runs
void update_screen_shake();  // one frame of the shake (kit randomness only)
void destruction_bursts();   // the bursts at the machine's position
void switch_requested_music();
