// The kit's millisecond clock and its own random source (screen shake only;
// the game's rand is separate).
#include <chrono>
#include <cstdint>
#include <thread>

#include "kit/kit.h"
#include "kit/kit_test.h"

namespace {

// The clock reads 10 s at its first call, so the game's first one-second
// frame count ends at once, and wraps only after about 24.8 days.
constexpr int64_t kClockStartMs = 10000;

int g_clock_mode = 0;  // 0 real, 1 fixed, 2 counting up by 1 per read, 3 by a frame per read
constexpr uint32_t kFrameStepMs = 17;
uint32_t g_clock_fake = 0;

int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// xorshift64*, seeded from the clock on first use.
bool g_seeded = false;
uint64_t g_random_state = 0;

uint32_t next_random() {
    if (!g_seeded) {
        using namespace std::chrono;
        uint64_t ns = static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
        g_random_state = ns ^ 0x9E3779B97F4A7C15ull;
        if (g_random_state == 0) g_random_state = 1;
        g_seeded = true;
    }
    g_random_state ^= g_random_state >> 12;
    g_random_state ^= g_random_state << 25;
    g_random_state ^= g_random_state >> 27;
    return static_cast<uint32_t>((g_random_state * 0x2545F4914F6CDD1Dull) >> 32);
}

}  // namespace

int kit_now_ms(int) {
    if (g_clock_mode == 1) return static_cast<int>(g_clock_fake & 0x7FFFFFFFu);
    if (g_clock_mode == 2 || g_clock_mode == 3) {
        uint32_t v = g_clock_fake & 0x7FFFFFFFu;
        g_clock_fake = (g_clock_fake + (g_clock_mode == 3 ? kFrameStepMs : 1u)) & 0x7FFFFFFFu;
        return static_cast<int>(v);
    }
    static const int64_t start = steady_ms();
    return static_cast<int>((steady_ms() - start + kClockStartMs) & 0x7FFFFFFF);
}

void kit_sleep_ms(int ms) {
    // A test clock does not move with real time: sleeping would only slow the test.
    if (g_clock_mode != 0 || ms <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int kit_random(int max) {
    uint32_t r = next_random();
    if (max <= 0) return 0;
    // Uniform over 0..max inclusive without a modulo bias worth noticing.
    return static_cast<int>((static_cast<uint64_t>(r) * (static_cast<uint64_t>(max) + 1)) >> 32);
}

void kit_test_set_clock(int use, int ms) {
    g_clock_mode = (use >= 1 && use <= 3) ? use : 0;
    g_clock_fake = static_cast<uint32_t>(ms) & 0x7FFFFFFFu;
}

void kit_test_seed_random(uint32_t seed) {
    g_random_state = (static_cast<uint64_t>(seed) << 32) ^ 0x9E3779B97F4A7C15ull ^ seed;
    if (g_random_state == 0) g_random_state = 1;
    g_seeded = true;
}
