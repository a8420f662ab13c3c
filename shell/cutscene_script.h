// The cut-scene script players: the opening, the dialogues between stages
// and the ending. Each state's loader opens its script into script_file; the
// player of the state reads it line by line, one call per frame.
//
// The opening and the ending are timed events (a picture, a caption strip
// and, in the opening, fading overlays), drawn by their game states from the
// script variables below. A dialogue is a sequence of pages (three lines in a
// balloon over up to four portraits) that draw_dialogue_scene draws.
#pragma once

// Event players (opening and ending); reset by the player's first call.
extern short script_picture;        // picture code of the current event
extern short script_effect;         // effect code of the current event
extern short script_duration;       // frames of the current event
extern short script_event_start;    // state_frame at which the event began
extern short script_fade;           // 0..255
extern short script_overlay_level;  // -128..255
extern short script_fade_step;      // +8, -8 or 0 per frame
extern short script_strip;          // caption strip of the event, -1 none
extern short script_event_count;    // events begun minus one

// Dialogue pages.
constexpr int DIALOGUE_SLOTS = 4;        // portrait slots (slot 3 in the final dialogue only)
constexpr int DIALOGUE_LINE_COUNT = 3;
constexpr int DIALOGUE_LINE_SIZE = 64;   // the line reader's buffer
extern short dialogue_portraits[DIALOGUE_SLOTS];  // character of each slot
// Per slot 0..3 the face digit of the page (0 none, else face cell + 1);
// entry 4 the face-sheet digit of slot 3 in the final dialogue.
extern short dialogue_faces[DIALOGUE_SLOTS + 1];
// Per slot the portrait's opacity 0..255, or from 1000 on the progress of
// slot 3's departure.
extern short dialogue_alpha[DIALOGUE_SLOTS + 1];
extern char dialogue_lines[DIALOGUE_LINE_COUNT][DIALOGUE_LINE_SIZE];
extern short dialogue_speaker;  // picks the balloon's tail

// One call per frame in STATE_OPENING, STATE_ENDING, STATE_DIALOGUE.
void update_opening_script();
void update_ending_script();
void update_dialogue_script();
// Draws the dialogue scene; nothing once the dialogue has ended.
void draw_dialogue_scene();
