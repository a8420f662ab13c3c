// Keyboard by DirectInput scan code and the pad bit mask: the key table, the
// injected states of the test seams, and a virtual pad read through SDL.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/gfx_keys.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "tests/support/image_fixtures.h"

namespace {

// Both test seams are reset after each test so injected keys or pad bits never reach the next
// test.
class KitInput : public KitTest {
protected:
    void TearDown() override {
        kit_test_set_keys(nullptr);
        kit_test_set_joypad(0, 0);
        KitTest::TearDown();
    }
};

// Gives SDL's name for the scancode a DirectInput code maps to; which 1 asks for the second key
// that reports the same code, as 43 and 183 do below.
std::string key_name(int dik, int which = 0) {
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(kit_dik_scancode(dik, which)));
}

// A plain TEST without the KitTest fixture: the key table is checked without setting the kit up.
TEST(KitKeyTable, EveryNamedCodeHasItsKey) {
    struct Row {
        int dik;
        const char* key;  // SDL's name of the scancode
    } rows[] = {
        {1, "Escape"},       {2, "1"},           {10, "9"},          {11, "0"},           {12, "-"},
        {14, "Backspace"},   {15, "Tab"},        {16, "Q"},          {17, "W"},           {19, "R"},
        {25, "P"},           {26, "["},          {27, "]"},          {28, "Return"},      {29, "Left Ctrl"},
        {30, "A"},           {31, "S"},          {32, "D"},          {38, "L"},           {39, ";"},
        {42, "Left Shift"},  {43, "\\"},         {44, "Z"},          {45, "X"},           {46, "C"},
        {47, "V"},           {50, "M"},          {51, ","},          {52, "."},           {53, "/"},
        {54, "Right Shift"}, {55, "Keypad *"},   {56, "Left Alt"},   {57, "Space"},       {58, "CapsLock"},
        {59, "F1"},          {68, "F10"},        {70, "ScrollLock"}, {71, "Keypad 7"},    {72, "Keypad 8"},
        {73, "Keypad 9"},    {74, "Keypad -"},   {75, "Keypad 4"},   {76, "Keypad 5"},    {77, "Keypad 6"},
        {78, "Keypad +"},    {79, "Keypad 1"},   {80, "Keypad 2"},   {81, "Keypad 3"},    {82, "Keypad 0"},
        {83, "Keypad ."},    {87, "F11"},        {88, "F12"},        {156, "Keypad Enter"}, {157, "Right Ctrl"},
        {181, "Keypad /"},   {183, "PrintScreen"}, {184, "Right Alt"}, {197, "Pause"},    {199, "Home"},
        {200, "Up"},         {201, "PageUp"},    {203, "Left"},      {205, "Right"},      {207, "End"},
        {208, "Down"},       {209, "PageDown"},  {210, "Insert"},    {211, "Delete"},
    };
    // Names are compared, so each row holds SDL's exact spelling of the key.
    for (const Row& r : rows) EXPECT_EQ(key_name(r.dik), r.key) << "code " << r.dik;
    // Keys reporting the same code as another.
    EXPECT_EQ(kit_dik_scancode(43, 1), SDL_SCANCODE_NONUSHASH);
    EXPECT_EQ(kit_dik_scancode(183, 1), SDL_SCANCODE_SYSREQ);
    EXPECT_EQ(kit_dik_scancode(125, 0), SDL_SCANCODE_INTERNATIONAL3);  // YEN
    // No Linux key: PREVTRACK, AT, COLON; and codes nothing uses.
    for (int dik : {0, 84, 144, 145, 146, 255, -1, 256}) EXPECT_EQ(kit_dik_scancode(dik, 0), SDL_SCANCODE_UNKNOWN) << dik;
    // Every scancode names one code only.
    std::vector<int> owner(SDL_NUM_SCANCODES, -1);
    // Every code is tried with both which values; a scancode reached twice would make two codes
    // share one physical key, so the first owner is recorded and any second one reported.
    for (int dik = 0; dik < 256; ++dik)
        for (int which : {0, 1}) {
            int sc = kit_dik_scancode(dik, which);
            if (sc == SDL_SCANCODE_UNKNOWN) continue;
            EXPECT_EQ(owner[static_cast<size_t>(sc)], -1) << "scancode " << sc << " codes " << owner[sc] << ", " << dik;
            owner[static_cast<size_t>(sc)] = dik;
        }
}

TEST_F(KitInput, InjectedKeysReachBothReaders) {
    unsigned char keys[256] = {};
    keys[1] = 1;
    keys[44] = 1;
    keys[208] = 7;  // any nonzero is down
    kit_test_set_keys(keys);
    unsigned char got[256];
    // Preset to 9 so an entry the reader leaves unwritten shows.
    std::memset(got, 9, sizeof got);
    ASSERT_EQ(kit_read_all_keys(got), 0);
    // The reader gives exactly 1 for any nonzero state: keys[208] held 7 but reads 1, and every
    // other entry reads 0.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(got[c], (c == 1 || c == 44 || c == 208) ? 1 : 0) << c;
    EXPECT_EQ(kit_key_down(44), 1);
    EXPECT_EQ(kit_key_down(45), 0);
    // Codes outside 0 to 255 read as up rather than failing.
    EXPECT_EQ(kit_key_down(-1), 0);
    EXPECT_EQ(kit_key_down(256), 0);
    kit_test_set_keys(nullptr);
    ASSERT_EQ(kit_read_all_keys(got), 0);  // no key is down on a headless run
    for (int c = 0; c < 256; ++c) EXPECT_EQ(got[c], 0) << c;
    EXPECT_EQ(kit_key_down(44), 0);
    // A null buffer is refused with -1.
    EXPECT_EQ(kit_read_all_keys(nullptr), -1);
}

TEST_F(KitInput, NoPadReadsZero) {
    // With no pad attached, pad numbers 0, 1 and 5 all read 0.
    EXPECT_EQ(kit_read_joypad(1), 0);
    EXPECT_EQ(kit_read_joypad(0), 0);
    EXPECT_EQ(kit_read_joypad(5), 0);
}

TEST_F(KitInput, InjectedPadMask) {
    kit_test_set_joypad(1, (1u << 1) | (1u << 4) | (1u << 27));
    // The injected mask comes back unchanged, high bits included.
    EXPECT_EQ(kit_read_joypad(1), (1 << 1) | (1 << 4) | (1 << 27));
    kit_test_set_joypad(1, 0);
    EXPECT_EQ(kit_read_joypad(1), 0);
    kit_test_set_joypad(0, 0xFF);
    // A mask injected with the first argument 0 leaves pad 1 reading 0.
    EXPECT_EQ(kit_read_joypad(1), 0);
}

// A virtual pad with the standard controller layout: buttons a, b, x, y,
// back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder,
// dpad up, down, left, right; axes left x, left y, right x, right y, triggers.
class VirtualPad {
public:
    VirtualPad() {
        // A virtual game controller with 6 axes, 15 buttons and no hats; it is opened only if
        // attaching gave an index, so ok() is false where virtual pads are unavailable.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        if (index_ >= 0) js_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { detach(); }
    bool ok() const { return js_ != nullptr; }
    void button(int b, bool down) { SDL_JoystickSetVirtualButton(js_, b, down ? 1 : 0); }
    void axis(int a, int v) { SDL_JoystickSetVirtualAxis(js_, a, static_cast<Sint16>(v)); }
    // js_ is cleared, so the destructor's call after an explicit detach does nothing.
    void detach() {
        if (!js_) return;
        SDL_JoystickClose(js_);
        js_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

private:
    int index_ = -1;
    SDL_Joystick* js_ = nullptr;
};

TEST_F(KitInput, VirtualControllerGivesDirectionAndButtonBits) {
    VirtualPad pad;
    if (!pad.ok()) GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
    // With the pad attached and nothing pressed the mask is still 0.
    EXPECT_EQ(kit_read_joypad(1), 0);
    struct Case {
        const char* what;
        int button;        // -1: none
        int axis, value;   // axis -1: none
        int bits;
    } cases[] = {
        {"A is button 1", 0, -1, 0, 1 << 4},
        {"B is button 2", 1, -1, 0, 1 << 5},
        {"X is button 3", 2, -1, 0, 1 << 6},
        {"Y is button 4", 3, -1, 0, 1 << 7},
        {"LB is button 5", 9, -1, 0, 1 << 8},
        {"RB is button 6", 10, -1, 0, 1 << 9},
        {"BACK is button 7", 4, -1, 0, 1 << 10},
        {"START is button 8", 6, -1, 0, 1 << 11},
        {"dpad up", 11, -1, 0, 1 << 3},
        {"dpad down", 12, -1, 0, 1 << 0},
        {"dpad left", 13, -1, 0, 1 << 1},
        {"dpad right", 14, -1, 0, 1 << 2},
        {"stick left", -1, 0, -20000, 1 << 1},
        {"stick right", -1, 0, 8001, 1 << 2},
        {"stick inside the dead zone", -1, 0, 8000, 0},
        {"stick up", -1, 1, -32768, 1 << 3},
        {"stick down", -1, 1, 9000, 1 << 0},
        {"left trigger is button 11", -1, 4, 30000, 1 << 14},
        {"right trigger is button 12", -1, 5, 30000, 1 << 15},
    };
    for (const Case& c : cases) {
        if (c.button >= 0) pad.button(c.button, true);
        if (c.axis >= 0) pad.axis(c.axis, c.value);
        EXPECT_EQ(kit_read_joypad(1), c.bits) << c.what;
        if (c.button >= 0) pad.button(c.button, false);
        // Release sets the triggers, axes 4 and 5, to -32768 and the sticks to 0, and each case
        // must then read 0 so no bit carries into the next.
        if (c.axis >= 0) pad.axis(c.axis, c.axis >= 4 ? -32768 : 0);
        EXPECT_EQ(kit_read_joypad(1), 0) << c.what << " released";
    }
    // Pulled out: the mask falls back to 0.
    pad.button(0, true);
    EXPECT_EQ(kit_read_joypad(1), 1 << 4);
    // Detaching while A is held drops the mask to 0 without a release.
    pad.detach();
    EXPECT_EQ(kit_read_joypad(1), 0);
}

TEST_F(KitInput, PadPluggedInLaterIsFound) {
    // The first read finds no pad; once one is attached and kit_process_messages runs, its B
    // button shows as bit 5.
    EXPECT_EQ(kit_read_joypad(1), 0);
    VirtualPad pad;
    if (!pad.ok()) GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
    pad.button(1, true);
    kit_process_messages();
    EXPECT_EQ(kit_read_joypad(1), 1 << 5);
}

}  // namespace
