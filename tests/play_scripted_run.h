// The scripted player of the recorded-run tests: which pad bits it holds in
// each stage frame (walking, a held jump, crouching, a slide, a turn, every
// weapon fired level and upward, then right into whatever lies ahead).
#pragma once

#include <cstdint>

#include "play/play_frame.h"

namespace scripted_run {

// Pad bits: the directions as the boot sets them, the buttons as the tests'
// option files assign them (SHOT 4, JUMP 5, WEAPON CHANGE 6).
constexpr int PAD_DOWN = 0, PAD_LEFT = 1, PAD_RIGHT = 2, PAD_UP = 3;
constexpr int PAD_SHOT = 4, PAD_JUMP = 5, PAD_CHANGE = 6;
constexpr uint32_t bit(int b) { return 1u << b; }

// What the scripted player holds in a stage frame (from the first frame of
// play on), and the weapons it goes through.
inline uint32_t scripted_pad(int frame) {
    const int t = frame - PLAY_START_FRAME;
    if (t < 0) return 0;
    if (t < 60) return bit(PAD_RIGHT);                                         // walk
    if (t < 85) return bit(PAD_RIGHT) | bit(PAD_JUMP);                         // a held jump
    if (t < 100) return 0;
    if (t < 130) return bit(PAD_DOWN);                                         // crouch
    if (t < 132) return bit(PAD_DOWN) | bit(PAD_JUMP);                         // slide
    if (t < 150) return bit(PAD_DOWN);
    if (t < 170) return bit(PAD_LEFT);                                         // turn back
    if (t < 190) return bit(PAD_RIGHT);
    if (t < 390) {                                                             // every weapon
        const int u = (t - 190) % 40;
        if (u == 0 && t > 190) return bit(PAD_CHANGE);
        if (u >= 5 && u < 35) return bit(PAD_SHOT) | (((t - 190) / 40) % 2 ? bit(PAD_UP) : 0);
        return 0;
    }
    // Then right, hopping now and then, into the pit.
    return bit(PAD_RIGHT) | ((t % 30) < 3 ? bit(PAD_JUMP) : 0) | ((t % 50) < 20 ? bit(PAD_SHOT) : 0);
}


// The replay byte of a pad mask: the logical buttons LEFT, UP, RIGHT, DOWN,
// SHOT, JUMP and WEAPON CHANGE from bit 0.
inline uint8_t replay_byte(uint32_t pad) {
    constexpr int kLogical[7] = {PAD_LEFT, PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_SHOT, PAD_JUMP, PAD_CHANGE};
    uint8_t b = 0;
    for (int i = 0; i < 7; ++i)
        if (pad & bit(kLogical[i])) b = static_cast<uint8_t>(b | (1u << i));
    return b;
}

}  // namespace scripted_run
