// Pad and key assignment pages, the key scan and the key names.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "common/game_state.h"
#include "kit/kit_test.h"
#include "shell/input.h"
#include "shell/key_config.h"
#include "shell/key_names.h"
#include "shell_menu_test_util.h"

using namespace menu_test;

namespace {

constexpr int KEY_A = 30, KEY_D = 32, KEY_W = 17, KEY_S = 31, KEY_Z = 44, KEY_X = 45, KEY_C = 46,
              KEY_V = 47, KEY_R = 19, KEY_I = 23, KEY_TAB = 15;

// ---- the scan and the names -------------------------------------------------

class KeyScanTest : public ::testing::Test {
protected:
    void TearDown() override { kit_test_set_keys(nullptr); }
    int scan_with(std::initializer_list<int> held) {
        unsigned char keys[256] = {};
        for (int k : held) keys[k] = 1;
        kit_test_set_keys(keys);
        return scan_pressed_key();
    }
};

TEST_F(KeyScanTest, FirstHeldKeyInScanOrderWins) {
    EXPECT_EQ(scan_with({}), 0);
    EXPECT_EQ(scan_with({KEY_I}), KEY_I);
    EXPECT_EQ(scan_with({KEY_A, KEY_TAB}), KEY_TAB);  // editing keys before letters
    EXPECT_EQ(scan_with({11, 2}), 11);                // 0 before 1
    EXPECT_EQ(scan_with({KEY_Z, 59}), 59);            // F1 before the letters
    // ESC and the arrows are never scanned.
    EXPECT_EQ(scan_with({1, 200, 203, 205, 208}), 0);
    EXPECT_EQ(scan_with({1, 200, KEY_X}), KEY_X);
}

TEST_F(KeyScanTest, EveryScannedKeyHasANameAndNoneRepeats) {
    const auto order = key_scan_order();
    EXPECT_EQ(order.size(), 96u);
    std::set<int> seen(order.begin(), order.end());
    EXPECT_EQ(seen.size(), 96u);
    for (int code : order) {
        EXPECT_NE(key_name(code), nullptr) << code;
        EXPECT_EQ(scan_with({code}), code);
    }
    EXPECT_FALSE(seen.count(1));
}

// Codes are looked up as they are: a value with bits above the low 8 (which
// still works as a key) and codes without a name have no name.
TEST_F(KeyScanTest, KeyNamesByRawCode) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {{KEY_I, "I"},         {1, "ESCAPE"},   {11, "0"},          {2, "1"},
                 {156, "NUMPADENTER"}, {211, "DELETE"}, {200, "UP"},        {125, "YEN"},
                 {13, nullptr},        {0, nullptr},    {256 + KEY_Z, nullptr}, {-1, nullptr},
                 {255, nullptr},       {84, nullptr}};
    for (const Case& c : cases) {
        const char* got = key_name(c.code);
        if (c.name) {
            ASSERT_NE(got, nullptr) << c.code;
            EXPECT_STREQ(got, c.name);
        } else {
            EXPECT_EQ(got, nullptr) << c.code;
        }
    }
    int named = 0;
    for (int code = -300; code < 600; ++code)
        if (key_name(code)) ++named;
    EXPECT_EQ(named, 101);
}

TEST(PadScanTest, FirstButtonBitFromFourToEleven) {
    EXPECT_EQ(scan_pad_button(0), 0);
    EXPECT_EQ(scan_pad_button(0xF), 0);  // directions are not buttons here
    EXPECT_EQ(scan_pad_button((1u << 5) | (1u << 7)), 5);
    EXPECT_EQ(scan_pad_button(1u << 11), 11);
    EXPECT_EQ(scan_pad_button(1u << 12), 0);
    EXPECT_EQ(scan_pad_button(0xFFFFFFF0u), 4);
}

// ---- the pages through the main loop ------------------------------------------

class KeyConfigTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        set_default_keys();
        set_default_pad_buttons();
    }
    void on_page(short page, short row) {
        settle();
        menu_page = page;
        menu_cursor[page] = row;
        last_key = 0;
    }
    // One frame with the key down, then it is released (without a frame).
    void press_key(int code) {
        in.key(code, true);
        ASSERT_TRUE(frame());
        in.key(code, false);
    }
};

TEST_F(KeyConfigTest, DefaultsOfBothPages) {
    EXPECT_EQ(button_assign[BUTTON_SHOT], 4);
    EXPECT_EQ(button_assign[BUTTON_JUMP], 5);
    EXPECT_EQ(button_assign[BUTTON_WEAPON_CHANGE], 6);
    EXPECT_EQ(button_assign[BUTTON_SCREEN_SHOT], 8);
    const int keys[KEY_ASSIGN_COUNT] = {KEY_A, KEY_W, KEY_D, KEY_S, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_R};
    for (int b = 0; b < KEY_ASSIGN_COUNT; ++b) EXPECT_EQ(key_assign[b], keys[b]) << b;
}

// Pad button 2 (bit 5) to SHOT while JUMP holds it: the two swap.
TEST_F(KeyConfigTest, PadButtonSwapsWithTheRowThatHeldIt) {
    on_page(MENU_PAGE_PAD_CONFIG, 0);
    in.pad(5, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(button_assign[BUTTON_SHOT], 5);
    EXPECT_EQ(button_assign[BUTTON_JUMP], 4);
    // Held on: reassigned every frame, nothing further changes.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(button_assign[BUTTON_SHOT], 5);
    EXPECT_EQ(button_assign[BUTTON_JUMP], 4);
    in.release_all();

    // A button no row holds: only the row changes.
    on_page(MENU_PAGE_PAD_CONFIG, 3);
    in.pad(11, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(button_assign[BUTTON_SCREEN_SHOT], 11);
    EXPECT_EQ(button_assign[BUTTON_SHOT], 5);
    EXPECT_EQ(button_assign[BUTTON_WEAPON_CHANGE], 6);
    // The directions are never touched.
    EXPECT_EQ(button_assign[BUTTON_LEFT], PAD_LEFT);
    EXPECT_EQ(button_assign[BUTTON_DOWN], PAD_DOWN);
}

// A pad value from an option file that names no pad bit is kept as a value
// to swap, never used as a counter.
TEST_F(KeyConfigTest, OutOfRangePadValueSwapsAsAValue) {
    button_assign[BUTTON_SHOT] = 99;
    on_page(MENU_PAGE_PAD_CONFIG, 2);  // WEAPON CHANGE
    in.pad(5, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(button_assign[BUTTON_WEAPON_CHANGE], 5);
    EXPECT_EQ(button_assign[BUTTON_JUMP], 6);
    EXPECT_EQ(button_assign[BUTTON_SHOT], 99);
}

TEST_F(KeyConfigTest, PadPageDefaultAndReturnRows) {
    button_assign[BUTTON_SHOT] = 9;
    button_assign[BUTTON_SCREEN_SHOT] = 10;
    on_page(MENU_PAGE_PAD_CONFIG, 4);
    press_key(KEY_Z);  // any key on DEFAULT
    EXPECT_EQ(button_assign[BUTTON_SHOT], 4);
    EXPECT_EQ(button_assign[BUTTON_SCREEN_SHOT], 8);

    // RETURN: any pad button or key goes back, and the cursor stays.
    on_page(MENU_PAGE_PAD_CONFIG, 5);
    in.pad(PAD_DOWN, true);  // a direction is not a button
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_page, MENU_PAGE_PAD_CONFIG);
    EXPECT_EQ(menu_cursor[MENU_PAGE_PAD_CONFIG], 0);  // wrapped
    on_page(MENU_PAGE_PAD_CONFIG, 5);
    in.pad(PAD_DOWN, true);
    in.pad(7, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_page, MENU_PAGE_CONFIG);
    EXPECT_EQ(menu_cursor[MENU_PAGE_PAD_CONFIG], 5);
    EXPECT_EQ(button_assign[BUTTON_SHOT], 4);
}

// Key X to LEFT while JUMP holds X: LEFT gets X, JUMP gets LEFT's old key.
TEST_F(KeyConfigTest, KeySwapsWithTheRowThatHeldIt) {
    on_page(MENU_PAGE_KEY_CONFIG, 0);
    press_key(KEY_X);
    EXPECT_EQ(key_assign[BUTTON_LEFT], KEY_X);
    EXPECT_EQ(key_assign[BUTTON_JUMP], KEY_A);

    // Rows run LEFT, RIGHT, UP, DOWN while key_assign holds UP before RIGHT.
    on_page(MENU_PAGE_KEY_CONFIG, 1);
    press_key(KEY_I);
    EXPECT_EQ(key_assign[BUTTON_RIGHT], KEY_I);
    EXPECT_EQ(key_assign[BUTTON_UP], KEY_W);
    on_page(MENU_PAGE_KEY_CONFIG, 8);
    press_key(KEY_TAB);
    EXPECT_EQ(key_assign[BUTTON_BACK_TO_TITLE], KEY_TAB);
}

// A key value with bits above the low 8 holds the key of its low 8 bits, so
// it swaps like that key; the swapped-in value is kept as it was.
TEST_F(KeyConfigTest, KeyValueAboveEightBitsSwapsAsItsKey) {
    key_assign[BUTTON_SHOT] = 256 + KEY_Z;
    on_page(MENU_PAGE_KEY_CONFIG, 3);  // DOWN, key S
    press_key(KEY_Z);
    EXPECT_EQ(key_assign[BUTTON_DOWN], KEY_Z);
    EXPECT_EQ(key_assign[BUTTON_SHOT], KEY_S);

    key_assign[BUTTON_JUMP] = 256 + KEY_X;
    on_page(MENU_PAGE_KEY_CONFIG, 4);  // SHOT takes C; WEAPON CHANGE held it
    press_key(KEY_C);
    EXPECT_EQ(key_assign[BUTTON_WEAPON_CHANGE], KEY_S);
    on_page(MENU_PAGE_KEY_CONFIG, 0);
    press_key(KEY_X);  // LEFT takes X from JUMP, which gets A
    EXPECT_EQ(key_assign[BUTTON_JUMP], KEY_A);
}

// Holding Z while the arrows move from row 0 to row 1 does not assign Z to
// RIGHT; releasing and pressing it again does.
TEST_F(KeyConfigTest, AHeldKeyIsAssignedOncePerPress) {
    on_page(MENU_PAGE_KEY_CONFIG, 0);
    in.key(KEY_Z, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(key_assign[BUTTON_LEFT], KEY_Z);
    in.key(KEY_ARROW_DOWN, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_cursor[MENU_PAGE_KEY_CONFIG], 1);
    in.key(KEY_ARROW_DOWN, false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(key_assign[BUTTON_RIGHT], KEY_D);
    in.key(KEY_Z, false);
    ASSERT_TRUE(frame());
    in.key(KEY_Z, true);
    ASSERT_TRUE(frame());
    EXPECT_EQ(key_assign[BUTTON_RIGHT], KEY_Z);
    EXPECT_EQ(key_assign[BUTTON_LEFT], KEY_D);
}

// Entering the key page with the SHOT key does not assign it to LEFT.
TEST_F(KeyConfigTest, TheKeyThatEnteredThePageIsNotAssigned) {
    on_page(MENU_PAGE_CONFIG, 1);
    in.key(KEY_Z, true);
    ASSERT_TRUE(frame());
    ASSERT_EQ(menu_page, MENU_PAGE_KEY_CONFIG);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(key_assign[BUTTON_LEFT], KEY_A);
    EXPECT_EQ(key_assign[BUTTON_SHOT], KEY_Z);
}

// On the key page only the arrows and the pad move the cursor: the keys
// assigned to the directions are taken as assignments instead.
TEST_F(KeyConfigTest, OnlyArrowsAndPadMoveTheKeyPageCursor) {
    on_page(MENU_PAGE_KEY_CONFIG, 4);
    press_key(KEY_S);  // assigned to DOWN: SHOT takes it
    EXPECT_EQ(menu_cursor[MENU_PAGE_KEY_CONFIG], 4);
    EXPECT_EQ(key_assign[BUTTON_SHOT], KEY_S);
    EXPECT_EQ(key_assign[BUTTON_DOWN], KEY_Z);
    settle();
    tap_key(KEY_ARROW_UP);
    EXPECT_EQ(menu_cursor[MENU_PAGE_KEY_CONFIG], 3);
    EXPECT_TRUE(requested(SE_CURSOR));
    tap(PAD_DOWN);
    EXPECT_EQ(menu_cursor[MENU_PAGE_KEY_CONFIG], 4);
    menu_cursor[MENU_PAGE_KEY_CONFIG] = 10;
    tap_key(KEY_ARROW_DOWN);
    EXPECT_EQ(menu_cursor[MENU_PAGE_KEY_CONFIG], 0);

    // On the pad page the assigned direction keys move the cursor as usual.
    on_page(MENU_PAGE_PAD_CONFIG, 0);
    tap_key(KEY_Z);  // DOWN's key now
    EXPECT_EQ(menu_cursor[MENU_PAGE_PAD_CONFIG], 1);
}

// Any letter on DEFAULT restores the nine keys; on RETURN it goes back to the
// configuration page without being assigned.
TEST_F(KeyConfigTest, KeyPageDefaultAndReturnRows) {
    key_assign[BUTTON_LEFT] = KEY_I;
    key_assign[BUTTON_BACK_TO_TITLE] = 300;
    on_page(MENU_PAGE_KEY_CONFIG, 9);
    press_key(KEY_Z);
    EXPECT_EQ(key_assign[BUTTON_LEFT], KEY_A);
    EXPECT_EQ(key_assign[BUTTON_BACK_TO_TITLE], KEY_R);

    key_assign[BUTTON_LEFT] = KEY_I;
    on_page(MENU_PAGE_KEY_CONFIG, 10);
    last_key = KEY_V;
    press_key(KEY_V);  // even the key held before
    EXPECT_EQ(menu_page, MENU_PAGE_CONFIG);
    EXPECT_EQ(menu_cursor[MENU_PAGE_KEY_CONFIG], 10);
    EXPECT_EQ(key_assign[BUTTON_LEFT], KEY_I);
    EXPECT_EQ(key_assign[BUTTON_SCREEN_SHOT], KEY_V);

    on_page(MENU_PAGE_KEY_CONFIG, 10);
    in.pad(4, true);  // a pad button too
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu_page, MENU_PAGE_CONFIG);
}

// RETURN on the configuration page writes what the pages assigned.
TEST_F(KeyConfigTest, AssignmentsReachTheOptionFilesThroughReturn) {
    shell_test::fs::create_directory("Option");
    on_page(MENU_PAGE_KEY_CONFIG, 2);  // UP
    press_key(KEY_I);
    on_page(MENU_PAGE_PAD_CONFIG, 1);  // JUMP
    in.pad(9, true);
    ASSERT_TRUE(frame());
    in.release_all();
    on_page(MENU_PAGE_CONFIG, 2);
    tap(PAD_SHOT);
    ASSERT_EQ(menu_page, MENU_PAGE_MAIN);
    EXPECT_EQ(shell_test::read_file("Option/confKey2.dat"), "23\r\n");  // UP's file
    EXPECT_EQ(shell_test::read_file("Option/confKey1.dat"), "32\r\n");  // RIGHT unchanged
    EXPECT_EQ(shell_test::read_file("Option/conf1.dat"), "9\r\n");
    EXPECT_EQ(shell_test::read_file("Option/conf0.dat"), "4\r\n");
}

TEST_F(KeyConfigTest, PadPageDraw) {
    button_assign[BUTTON_JUMP] = 11;
    button_assign[BUTTON_WEAPON_CHANGE] = 40;  // names no pad bit: 37 in one cell shows its last digit
    button_assign[BUTTON_SCREEN_SHOT] = 0;     // -3: the glyph three below "0"
    on_page(MENU_PAGE_PAD_CONFIG, 2);
    const auto texts = frame_texts();
    const std::vector<DrawnText> want = {
        {280, 195, "CONFIG"}, {280, 240, "SHOT"},   {480, 240, "1"},           {280, 265, "JUMP"},
        {480, 265, "8"},      {280, 290, "WEAPON CHANGE"}, {480, 290, "7"}, {280, 315, "SCREEN SHOT"}, {480, 315, "-"},
        {280, 340, "DEFAULT"}, {280, 365, "RETURN"}, {260, 290, ">"}};
    ASSERT_EQ(texts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(texts[i].text, want[i].text) << i;
        EXPECT_EQ(texts[i].x, want[i].x) << want[i].text;
        EXPECT_EQ(texts[i].y, want[i].y) << want[i].text;
    }
}

// The number drawn is the bit less 3 for any int an option file can hold,
// down to the lowest: in its one cell its last digit, or for a negative
// number the glyph as far below "0" as that digit.
TEST_F(KeyConfigTest, PadPageDrawsTheBitLessThreeForEveryInt) {
    const struct Case {
        int bit;
        const char* shown;
    } cases[] = {
        {INT_MIN, "/"},       // -2147483651: one below "0"
        {INT_MIN + 1, "0"},   // -2147483650
        {INT_MIN + 2, "'"},   // -2147483649: nine below "0"
        {INT_MAX, "4"},       // 2147483644
        {-1, ","},            // -4: four below "0"
        {13, "0"},            // 10
    };
    for (const Case& c : cases) {
        button_assign[BUTTON_SHOT] = c.bit;
        on_page(MENU_PAGE_PAD_CONFIG, 5);
        std::string shown;
        for (const DrawnText& t : frame_texts())
            if (t.x == 480 && t.y == 240) shown = t.text;
        EXPECT_EQ(shown, c.shown) << c.bit;
    }
}

TEST_F(KeyConfigTest, KeyPageDraw) {
    key_assign[BUTTON_RIGHT] = 156;                 // a long name
    key_assign[BUTTON_SHOT] = 256 + KEY_Z;          // no name for the raw value
    key_assign[BUTTON_WEAPON_CHANGE] = 13;          // a code without a name
    on_page(MENU_PAGE_KEY_CONFIG, 10);
    const auto texts = frame_texts();
    const std::vector<DrawnText> want = {
        {180, 160, "KEY CONFIG"},
        {180, 200, "LEFT"},          {380, 200, "A"},           {380, 200, "        AND LEFT"},
        {180, 220, "RIGHT"},         {380, 220, "NUMPADENTER"}, {380, 220, "        AND RIGHT"},
        {180, 240, "UP"},            {380, 240, "W"},           {380, 240, "        AND UP"},
        {180, 260, "DOWN"},          {380, 260, "S"},           {380, 260, "        AND DOWN"},
        {180, 280, "SHOT"},
        {180, 300, "JUMP"},          {380, 300, "X"},
        {180, 320, "WEAPON CHANGE"},
        {180, 340, "SCREEN SHOT"},   {380, 340, "V"},
        {180, 360, "BACK TO TITLE"}, {380, 360, "R"},
        {180, 380, "DEFAULT"},
        {180, 400, "RETURN"},
        {160, 400, ">"}};
    ASSERT_EQ(texts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(texts[i].text, want[i].text) << i;
        EXPECT_EQ(texts[i].x, want[i].x) << want[i].text;
        EXPECT_EQ(texts[i].y, want[i].y) << want[i].text;
    }
}


// The whole scan order and every key name, against the lists as the game
// defines them: a transposed pair or a missing code fails here.
TEST(KeyTables, TheFullScanOrderAndEveryName) {
    const int order[96] = {
        14, 15, 28, 42, 54, 29, 157, 57, 201, 209, 207, 199, 210, 211, 12, 125,
        144, 52, 53, 56, 184, 70, 39, 146, 26, 27, 145, 43, 51, 58, 183, 197,
        82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 55, 78, 74, 83, 181, 156,
        59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 30, 48, 46, 32,
        18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20,
        22, 47, 17, 45, 21, 44, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    };
    const std::span<const int> scanned = key_scan_order();
    ASSERT_EQ(scanned.size(), 96u);
    for (size_t i = 0; i < 96; ++i) EXPECT_EQ(scanned[i], order[i]) << i;

    struct Name {
        int code;
        const char* name;
    };
    const Name names[101] = {
        {1, "ESCAPE"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"},
        {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"}, {11, "0"}, {12, "MINUS"},
        {14, "BACK"}, {15, "TAB"}, {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"},
        {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"},
        {26, "LBRACKET"}, {27, "RBRACKET"}, {28, "RETURN"}, {29, "LCONTROL"}, {30, "A"}, {31, "S"},
        {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"},
        {38, "L"}, {39, "SEMICOLON"}, {42, "LSHIFT"}, {43, "BACKSLASH"}, {44, "Z"}, {45, "X"},
        {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"}, {51, "COMMA"},
        {52, "PERIOD"}, {53, "SLASH"}, {54, "RSHIFT"}, {55, "MULTIPLY"}, {56, "LALT"}, {57, "SPACE"},
        {58, "CAPSLOCK"}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"},
        {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {70, "SCROLL"},
        {71, "NUMPAD7"}, {72, "NUMPAD8"}, {73, "NUMPAD9"}, {74, "SUBTRACT"}, {75, "NUMPAD4"}, {76, "NUMPAD5"},
        {77, "NUMPAD6"}, {78, "ADD"}, {79, "NUMPAD1"}, {80, "NUMPAD2"}, {81, "NUMPAD3"}, {82, "NUMPAD0"},
        {83, "DECIMAL"}, {87, "F11"}, {88, "F12"}, {125, "YEN"}, {144, "PREVTRACK"}, {145, "AT"},
        {146, "COLON"}, {156, "NUMPADENTER"}, {157, "RCONTROL"}, {181, "DIVIDE"}, {183, "SYSRQ"}, {184, "RALT"},
        {197, "PAUSE"}, {199, "HOME"}, {200, "UP"}, {201, "PGUP"}, {203, "LEFT"}, {205, "RIGHT"},
        {207, "END"}, {208, "DOWN"}, {209, "PGDN"}, {210, "INSERT"}, {211, "DELETE"},
    };
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const Name* expected = nullptr;
        for (const Name& n : names)
            if (n.code == code) expected = &n;
        const char* got = key_name(code);
        if (expected) {
            ASSERT_NE(got, nullptr) << code;
            EXPECT_STREQ(got, expected->name) << code;
            ++named;
        } else {
            EXPECT_EQ(got, nullptr) << code;
        }
    }
    EXPECT_EQ(named, 101);
    for (int code : order) EXPECT_NE(key_name(code), nullptr) << code;  // every scanned key has a name
}

}  // namespace
