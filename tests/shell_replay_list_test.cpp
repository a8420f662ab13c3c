// Building the replay list: what a listing keeps, its order and cap, the
// node links, and freeing it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shell_results_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace results_test;

// Builds replay lists from files made in the test folder and checks the names, links and counts it
// leaves.
class ReplayList : public RunTest {
protected:
    // Follows the next links from the head and collects each node's name in list order.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const ReplayListEntry* e = replay_list_head; e; e = e->next) out.push_back(e->name);
        return out;
    }
    // Every node's index is its position, and the links run both ways.
    static void expect_links() {
        const ReplayListEntry* prev = nullptr;
        int i = 0;
        // The index must count up from 0, and each prev must point back to the node before.
        for (const ReplayListEntry* e = replay_list_head; e; e = e->next, ++i) {
            EXPECT_EQ(e->index, i);
            EXPECT_EQ(e->prev, prev);
            prev = e;
        }
        // After the walk, the tail must be the last node, and the count must equal the nodes
        // walked.
        EXPECT_EQ(replay_list_tail, prev);
        EXPECT_EQ(replay_count, i);
    }
};

// Of these entries, only names of 4 to 28 characters ending in lower-case ".rpy" that are regular
// files stay. That keeps ".rpy" (4), "c.rpy" and name28 (24 + 4 = 28), but not name29 (29),
// "X.RPY", the other extensions or the folder "sub.rpy".
TEST_F(ReplayList, KeepsFilesOf4To28CharactersWithTheExtension) {
    const std::string name28 = std::string(24, 'a') + ".rpy";
    const std::string name29 = std::string(25, 'b') + ".rpy";
    for (const std::string& n : {std::string(".rpy"), std::string("c.rpy"), name28, name29, std::string("X.RPY"),
                                 std::string("note.txt"), std::string("d.rpy.bak")})
        shell_test::write_file("replay/hard/" + n, "x");
    fs::create_directories("replay/hard/sub.rpy");
    difficulty = 2;
    menu_page = MENU_PAGE_DIFFICULTY;
    // The cursor and window top are set away from 0 first, so their reset by the build can be
    // seen.
    menu_cursor[MENU_PAGE_REPLAY_LIST] = 7;
    replay_list_top = 5;
    build_replay_list();
    // Name order; the upper-case extension matches the folder pattern but is
    // not ".rpy".
    EXPECT_EQ(names(), (std::vector<std::string>{".rpy", name28, "c.rpy"}));
    expect_links();
    EXPECT_EQ(menu_page, MENU_PAGE_REPLAY_LIST);
    EXPECT_EQ(menu_cursor[MENU_PAGE_REPLAY_LIST], 0);
    EXPECT_EQ(replay_list_top, 0);
    // The list starts its slide-in 1260 pixels out.
    EXPECT_EQ(replay_list_slide, 1260);
}

// Folder d holds d + 1 files, so each build's count shows which folder it listed.
TEST_F(ReplayList, ListsTheFolderOfTheChosenDifficulty) {
    const char* folders[] = {"easy", "normal", "hard", "super"};
    for (int d = 0; d < 4; ++d)
        for (int i = 0; i <= d; ++i) shell_test::write_file(std::string("replay/") + folders[d] + "/" + folders[d] + "_" +
                                                                std::to_string(i) + ".rpy", "x");
    for (short d = 0; d < 4; ++d) {
        difficulty = d;
        build_replay_list();
        EXPECT_EQ(replay_count, d + 1) << folders[d];
        EXPECT_EQ(names().front(), std::string(folders[d]) + "_0.rpy");
        expect_links();
    }
}

// The 1500 empty files are named so that name order is number order.
TEST_F(ReplayList, StopsAtTheFirst1000Files) {
    fs::create_directories("replay/normal");
    for (int i = 0; i < 1500; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "replay/normal/r%04d.rpy", i);
        std::fclose(std::fopen(name, "wb"));
    }
    build_replay_list();
    // The list stops at 1000 entries and keeps the first thousand in name order, r0000 to r0999.
    ASSERT_EQ(replay_count, 1000);
    expect_links();
    EXPECT_STREQ(replay_list_head->name, "r0000.rpy");
    EXPECT_STREQ(replay_list_tail->name, "r0999.rpy");
}

// With no folder, the list is empty and the head and tail are null, yet the page still moves to
// the replay list.
TEST_F(ReplayList, MissingOrEmptyFolderGivesAnEmptyList) {
    build_replay_list();
    EXPECT_EQ(replay_count, 0);
    EXPECT_EQ(replay_list_head, nullptr);
    EXPECT_EQ(replay_list_tail, nullptr);
    EXPECT_EQ(menu_page, MENU_PAGE_REPLAY_LIST);
    fs::create_directories("replay/normal");
    build_replay_list();
    EXPECT_EQ(replay_count, 0);
    // A difficulty outside the four has no folder.
    shell_test::write_file("replay/normal/a.rpy", "x");
    // A difficulty of 9 lists nothing, even with a replay in the normal folder.
    difficulty = 9;
    build_replay_list();
    EXPECT_EQ(replay_count, 0);
    EXPECT_EQ(menu_page, MENU_PAGE_REPLAY_LIST);
}

// A rebuild replaces the old nodes, so a file removed since the last build is gone from the new
// list.
TEST_F(ReplayList, RebuildingAndFreeingLeaveNoStaleNodes) {
    shell_test::write_file("replay/normal/a.rpy", "x");
    shell_test::write_file("replay/normal/b.rpy", "x");
    build_replay_list();
    ASSERT_EQ(replay_count, 2);
    fs::remove("replay/normal/a.rpy");
    build_replay_list();
    EXPECT_EQ(names(), (std::vector<std::string>{"b.rpy"}));
    expect_links();
    free_replay_file_list();
    EXPECT_EQ(replay_list_head, nullptr);
    EXPECT_EQ(replay_list_tail, nullptr);
    EXPECT_EQ(replay_count, 0);
    free_replay_file_list();  // freeing an empty list is harmless
}

}  // namespace
