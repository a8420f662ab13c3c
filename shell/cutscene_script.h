// The cut-scene script players: the opening, the dialogues between stages
// and the ending. The opening and ending scenes are drawn by their game
// states from the script variables below.
#pragma once

extern short script_picture;        // picture code of the current event
extern short script_effect;         // effect code of the current event
extern short script_duration;       // frames of the current event
extern short script_event_start;    // state_frame at which the event began
extern short script_fade;           // 0..255
extern short script_overlay_level;  // -128..255
extern short script_fade_step;      // +8, -8 or 0 per frame
extern short script_strip;          // caption strip of the event, -1 none
extern short script_event_count;

void update_opening_script();
void update_ending_script();
void update_dialogue_script();
void draw_dialogue_scene();
