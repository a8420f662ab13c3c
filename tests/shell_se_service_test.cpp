#include <gtest/gtest.h>

#include "shell/se_service.h"

namespace {

// One frame as the main loop sees it: requests cleared, the state asks for
// the effect, the service plays it and counts the cooldowns down.
bool frame_requesting(int index, int cooldown) {
    clear_se_requests();
    request_se(index, cooldown);
    const bool requested = se_request[index] == 1;
    service_se_requests();
    return requested;
}

// An effect asked for in every frame with cooldown 4 plays in frames 1, 5,
// 9 ...: the second request, one frame later, finds the cooldown still at 3.
TEST(SoundEffectService, CooldownRefusesRequestsUntilItRunsOut) {
    for (short& c : se_cooldown) c = 0;
    EXPECT_TRUE(frame_requesting(3, 4));
    EXPECT_EQ(se_cooldown[3], 3);
    EXPECT_FALSE(frame_requesting(3, 4));
    EXPECT_FALSE(frame_requesting(3, 4));
    EXPECT_FALSE(frame_requesting(3, 4));
    EXPECT_EQ(se_cooldown[3], 0);
    EXPECT_TRUE(frame_requesting(3, 4));
    // Other effects have cooldowns of their own.
    EXPECT_TRUE(frame_requesting(8, 6));
    EXPECT_EQ(se_cooldown[8], 5);
    EXPECT_EQ(se_cooldown[3], 2);
    // Without requests the cooldown still runs down, never below 0.
    for (int i = 0; i < 10; ++i) {
        clear_se_requests();
        service_se_requests();
    }
    EXPECT_EQ(se_cooldown[3], 0);
    EXPECT_EQ(se_cooldown[8], 0);
    EXPECT_EQ(se_request[8], 0);
}

}  // namespace
