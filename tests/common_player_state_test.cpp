#include <gtest/gtest.h>

#include "common/game_state.h"
#include "common/player_state.h"

// The named globals are views of one block, and clearing the block clears
// every one of them at once.
TEST(PlayerBlock, NamesAliasTheBlockAndClearingZeroesAll) {
    weapon_pick[2] = 4;
    player_x = 12.5;
    player_body_extent[1] = 29.0;
    jump_held = 1;
    player_leg_phase[1] = 128;
    player_move_code = 21;
    EXPECT_EQ(player_block.weapon_pick[2], 4);
    EXPECT_EQ(player_block.player_x, 12.5);
    EXPECT_EQ(player_block.player_move_code, 21);

    current_weapon = 3;  // outside the block
    clear_player_block();
    EXPECT_EQ(weapon_pick[2], 0);
    EXPECT_EQ(player_x, 0.0);
    EXPECT_EQ(player_body_extent[1], 0.0);
    EXPECT_EQ(jump_held, 0);
    EXPECT_EQ(player_leg_phase[1], 0);
    EXPECT_EQ(player_move_code, 0);
    EXPECT_EQ(current_weapon, 3);
}

TEST(GameState, RunModeIsTheMainPageCursor) {
    menu_cursor[0] = RUN_PRACTICE;
    EXPECT_EQ(run_mode, RUN_PRACTICE);
    run_mode = RUN_REPLAY;
    EXPECT_EQ(menu_cursor[0], RUN_REPLAY);
    run_mode = RUN_GAME;
}
