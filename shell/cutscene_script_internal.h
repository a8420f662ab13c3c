// What the cut-scene players share: the script reader and the dialogue's
// cast table and layout.
#pragma once

constexpr int SCRIPT_END_CODE = 9999;    // picture or page code that ends a script
constexpr int SCRIPT_LINE_SIZE = 64;     // the line reader's buffer, 63 characters

// The next line of script_file into buffer (SCRIPT_LINE_SIZE bytes). False,
// with an empty buffer, at the end of the script: no script open, or the file
// has no more lines. A longer line comes in pieces, one per call.
bool read_script_line(char* buffer);
// The next line as a number by atoi's rules (leading blanks, a sign, digits
// up to the first other character, 0 without digits); values beyond int are
// held at its ends. False, with 0, at the end of the script.
bool read_script_number(int* value);
// Skips one line of the script.
void skip_script_line();
// A script number narrowed to the short variables, held at the short's ends.
short script_short(int value);

// The dialogue's cast: per character its leave digit (the face digit that
// sends the portrait away) and where its face sits on the portrait.
constexpr int DIALOGUE_CHARACTERS = 6;
constexpr int NO_LEAVE_DIGIT = 100;  // no face digit matches
struct DialogueCharacter {
    int leave_digit;
    int face_dx, face_dy;
};
inline constexpr DialogueCharacter dialogue_cast[DIALOGUE_CHARACTERS] = {
    {9, 79, 35},               // 0
    {NO_LEAVE_DIGIT, 65, 162},  // 1 never leaves
    {7, 87, 36},               // 2
    {7, 61, 21},               // 3
    {9, 77, 44},               // 4
    {7, 68, 61},               // 5
};

// Pages turn every 600 frames; a page is read and shown from frame 10 of its
// period on.
constexpr int DIALOGUE_PAGE_FRAMES = 600;
constexpr int DIALOGUE_PAGE_READ_FRAME = 10;

constexpr int FINAL_DIALOGUE_STAGE = 7;
// The dialogue after the last stage: four portraits, its own layout.
bool is_final_dialogue();
