// The sample runs as readable text: the weapons picked, then one line per
// stretch of play frames that hold the same buttons. The search player
// writes these files; the data generator turns them into the 360,000-byte
// sample replays.
//
//   # comment lines start with '#'
//   weapons 1 3
//   200 -        200 play frames with no button
//   48 RS        48 frames of RIGHT and SHOT
//   12 RSJ       12 frames of RIGHT, SHOT and JUMP
//
// Buttons: L left, U up, R right, D down, S shot, J jump, C weapon change;
// '-' for none. Frames after the last line hold no button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct RunText {
    uint8_t weapons = 0;          // byte 0 of the replay: bit w-1 set for weapon w
    std::vector<uint8_t> frames;  // the button byte of play frames 1, 2, ...
};

// The letters of one button byte ("RS"), or "-" when no button is held.
std::string run_buttons_text(uint8_t buttons);

// The whole file for a run; `comments` go at its top, one '#' line each.
std::string format_run_text(const RunText& run, const std::vector<std::string>& comments);

// Reads a run file's text. False with the line and the reason in *error when
// it is malformed (unknown button, bad count, weapons missing or not two
// distinct weapons 1 to 4, more frames than a replay holds).
bool parse_run_text(const std::string& text, RunText* run, std::string* error);

// The replay file of a run: exactly 360,000 bytes.
std::vector<uint8_t> run_replay_bytes(const RunText& run);

}  // namespace datagen
