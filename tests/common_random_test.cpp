#include <gtest/gtest.h>

#include "common/random.h"

// The sequence from seed 1 is what every recorded replay depends on.
TEST(GameRandom, SequenceFromSeedOneIsPinned) {
    game_srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int v : expected) EXPECT_EQ(game_rand(), v);
}

TEST(GameRandom, ReseedRestartsTheSequenceAndValuesStayInRange) {
    game_srand(1);
    int first[100];
    for (int& v : first) v = game_rand();
    // Values carry 15 bits; the state itself wraps modulo 2^32.
    for (int i = 0; i < 100000; ++i) {
        int v = game_rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 0x7FFF);
    }
    game_srand(1);
    for (int v : first) EXPECT_EQ(game_rand(), v);
    game_srand(0);
    EXPECT_EQ(game_rand(), (2531011u >> 16) & 0x7FFF);
}
