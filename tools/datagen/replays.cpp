// Sample replays dat/mihon0..3.rpy (one per difficulty) for the attract demo:
// exactly 360,000 bytes; byte 0 the weapon picks, then one button byte per
// play frame (bit 0 LEFT, 1 UP, 2 RIGHT, 3 DOWN, 4 SHOT, 5 JUMP, 6 CHANGE).
#include <string>

#include "tools/datagen/registry.h"

namespace datagen {

namespace {

constexpr long kReplayBytes = 360000;
constexpr uint8_t LEFT = 1, UP = 2, RIGHT = 4, SHOT = 16, JUMP = 32, CHANGE = 64;

Bytes sample_replay(int difficulty) {
    static const uint8_t kWeapons[4] = {0x03, 0x05, 0x0A, 0x0C};
    Bytes b(kReplayBytes, 0);
    b[0] = kWeapons[difficulty];
    const int jump_period = 90 + 10 * difficulty;
    for (long n = 1; n < kReplayBytes; ++n) {
        long f = n % 10800;  // a little script that repeats every three minutes
        uint8_t v = 0;
        if (f < 160) { b[size_t(n)] = 0; continue; }  // the subtitle of a stage start
        v |= SHOT;
        v |= (f % 700 < 640) ? RIGHT : LEFT;
        if (f % jump_period < 18) v |= JUMP;
        if (f % 400 >= 300 && f % 400 < 340) v |= UP;
        if (f % 600 == 0) v |= CHANGE;
        // Release SHOT now and then so that it is pressed afresh.
        if (f % 240 == 0) v &= uint8_t(~SHOT);
        b[size_t(n)] = v;
    }
    return b;
}

}  // namespace

void add_replays(Registry& r) {
    for (int d = 0; d < 4; ++d)
        r.file("dat/mihon" + std::to_string(d) + ".rpy", FileKind::Replay, [d]() { return sample_replay(d); }, kReplayBytes);
}

}  // namespace datagen
