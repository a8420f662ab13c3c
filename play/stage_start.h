// The start condition of every piece of play state when a stage begins.
#pragma once

// Puts the play state into its start condition: the stage's time limit and
// presets, every record pool emptied, the machine's movement state, shake,
// boss and playback values. Called once by the stage-start state, before the
// stage map places the machine and the camera. The run's weapons, score,
// rank and difficulty carry over untouched.
void reset_stage();

// Per-stage counters that the enemy code shares, preset by reset_stage.
// Stage 5: 9999 removes the drill traps; stage 6: slot allocator of the
// walking fortresses (7 at the start of stage 6).
extern short stage_object_counter;
// Counts hatches and fortress collapses; wave codes 90 and 91 wait for it.
extern short stage_event_count;
// Frames during which the wave codes 80 and 81 release at their longer
// interval; the stage-3 event lowers it by 1 a frame.
extern short wave_slow_timer;
