// The window's life: start-up and shutdown, the message pump (close, pause
// while inactive), presentation, screenshots, the clock, the kit's random
// source and the question box.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "kit/gfx_internal.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"
#include "tests/support/image_fixtures.h"
#include "tests/support/pipe_fixtures.h"

namespace {

class KitWindow : public KitTest {};

// Sets the kit window's own ID on the event, so the pump treats it as an event for that window;
// the event is queued at once.
void push_window_event(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    ev.window.windowID = SDL_GetWindowID(kit_video().window);
    SDL_PushEvent(&ev);
}

// Pushes an event from another thread after a short while, so a pump that
// waits is woken; joined on destruction.
class LaterEvent {
public:
    // The event is captured by value, so it stays valid after the caller returns. The lambda is
    // mutable because SDL_PushEvent takes a non-const pointer.
    explicit LaterEvent(SDL_Event ev) : thread_([ev]() mutable {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          SDL_PushEvent(&ev);
      }) {}
    // Joining here means a block that holds a LaterEvent ends only after its event has been
    // pushed, so the thread never outlives its test.
    ~LaterEvent() { thread_.join(); }

private:
    std::thread thread_;
};

SDL_Event window_event(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    ev.window.windowID = SDL_GetWindowID(kit_video().window);
    return ev;
}

uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    // Reads a little-endian 32-bit field. The top byte is cast to uint32_t so that shifting it by
    // 24 cannot reach an int's sign bit; for example, the bytes 36 00 00 00 give 54.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

std::vector<unsigned char> read_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    // Reads the whole file; a path that cannot be opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST_F(KitWindow, InitAndShutdownCanBeRepeated) {
    // Each round checks what a down kit returns: the pump 0, present and draw -1, clear 0. Then
    // init succeeds twice, because a second init on a running kit also returns 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kit_shutdown(), 0);
        EXPECT_EQ(kit_process_messages(), 0);  // down: nothing to pump
        EXPECT_EQ(kit_present_frame(), -1);
        EXPECT_EQ(kit_draw_box(0, 0, 1, 1, 0, 1), -1);
        EXPECT_EQ(kit_clear_screen(), 0);
        ASSERT_EQ(kit_init(), 0);
        EXPECT_EQ(kit_init(), 0);  // already up
        EXPECT_EQ(kit_process_messages(), 0);
        EXPECT_EQ(kit_present_frame(), 0);
    }
    EXPECT_EQ(kit_shutdown(), 0);
    // Shutting down twice in a row also returns 0.
    EXPECT_EQ(kit_shutdown(), 0);
}

TEST_F(KitWindow, TitleIsSetFromCodePage932) {
    kit_shutdown();
    // A title set while the kit is down is used when the window is made, converted from code page
    // 932 into UTF-8. The second call shows that a title set on a live window is applied at once.
    kit_set_window_title("Velkaris \x83\x65\x83\x58\x83\x67");
    ASSERT_EQ(kit_init(), 0);
    EXPECT_STREQ(SDL_GetWindowTitle(kit_video().window), "Velkaris \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");
    kit_set_window_title("Velkaris");
    EXPECT_STREQ(SDL_GetWindowTitle(kit_video().window), "Velkaris");
}

TEST_F(KitWindow, WindowedResizableOrFullScreen) {
    EXPECT_TRUE(SDL_GetWindowFlags(kit_video().window) & SDL_WINDOW_RESIZABLE);
    kit_shutdown();
    // Windowed mode is read at init time, so the kit is restarted; it is set back to 1 so the
    // tests that follow get a resizable window again.
    kit_set_windowed(0);
    ASSERT_EQ(kit_init(), 0);
    EXPECT_EQ(SDL_GetWindowFlags(kit_video().window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    kit_set_windowed(1);
}

TEST_F(KitWindow, ScreenModeIsAlways640By480) {
    // Only 640x480 is accepted; any other size returns -1.
    EXPECT_EQ(kit_set_screen_mode(640, 480, 32, 60), 0);
    EXPECT_EQ(kit_set_screen_mode(800, 600, 32, 60), -1);
}

TEST_F(KitWindow, ClosedWindowGivesMinusOneOnEveryLaterCall) {
    EXPECT_EQ(kit_process_messages(), 0);
    kit_test_request_close();
    // A close stays in force: every later pump returns -1 until shutdown and a fresh init.
    EXPECT_EQ(kit_process_messages(), -1);
    EXPECT_EQ(kit_process_messages(), -1);
    EXPECT_EQ(kit_process_messages(), -1);
    // Drawing and presenting still behave after the close.
    EXPECT_EQ(kit_present_frame(), 0);
    // A new start begins open again.
    kit_shutdown();
    ASSERT_EQ(kit_init(), 0);
    EXPECT_EQ(kit_process_messages(), 0);
}

TEST_F(KitWindow, QuitAndCloseEventsCloseTheWindow) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // An SDL_QUIT event and a window close event each close the kit.
    SDL_PushEvent(&quit);
    EXPECT_EQ(kit_process_messages(), -1);
    EXPECT_EQ(kit_process_messages(), -1);
    kit_shutdown();
    ASSERT_EQ(kit_init(), 0);
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(kit_process_messages(), -1);
}

TEST_F(KitWindow, HiddenOrShownDoesNotPause) {
    push_window_event(SDL_WINDOWEVENT_HIDDEN);
    push_window_event(SDL_WINDOWEVENT_SHOWN);
    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    // Hidden, shown and exposed events do not pause the pump, unlike losing focus or being
    // minimised.
    EXPECT_EQ(kit_process_messages(), 0);  // returns at once (a hang would time the test out)
}

TEST_F(KitWindow, InactiveWindowWaitsUntilActiveAgain) {
    // Losing focus and being minimised each pause the pump until the matching regain event
    // arrives. LaterEvent sends it after about 50 ms, and the 40 ms lower bound leaves room for
    // timer coarseness.
    for (auto [lose, regain] : std::vector<std::pair<Uint8, Uint8>>{
             {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
             {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        push_window_event(lose);
        auto t0 = std::chrono::steady_clock::now();
        {
            LaterEvent later(window_event(regain));
            EXPECT_EQ(kit_process_messages(), 0);
        }
        // It waited for the event rather than returning at once.
        EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(40));
        // Once the window is active again, the next pump returns at once.
        EXPECT_EQ(kit_process_messages(), 0);
    }
}

TEST_F(KitWindow, InactiveWindowReturnsWhenClosed) {
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    {
        LaterEvent later(quit);
        // A quit that arrives during the pause ends the wait with -1, and the closed state remains
        // afterwards.
        EXPECT_EQ(kit_process_messages(), -1);
    }
    EXPECT_EQ(kit_process_messages(), -1);
}

TEST_F(KitWindow, BackBufferKeepsItsPictureThroughPresent) {
    kit_draw_box(0, 0, 10, 10, 0x112233, 1);
    EXPECT_EQ(kit_present_frame(), 0);
    // Presenting does not clear the back buffer: the box is still there afterwards, and only
    // kit_clear_screen sets the pixels back to 0.
    EXPECT_EQ(kit_test_pixel(5, 5), 0x112233u);
    EXPECT_EQ(kit_draw_box(10, 0, 20, 10, 0x445566, 1), 0);  // drawing goes on into the back buffer
    EXPECT_EQ(kit_test_pixel(15, 5), 0x445566u);
    EXPECT_EQ(kit_clear_screen(), 0);
    EXPECT_EQ(kit_test_pixel(5, 5), 0u);
}

TEST_F(KitWindow, ScreenshotIsA24BitBmpOfTheBackBuffer) {
    kit_draw_box(0, 0, 640, 480, 0x102030, 1);
    kit_draw_box(0, 0, 1, 1, 0xFF0000, 1);       // top-left
    kit_draw_box(639, 479, 640, 480, 0x00FF00, 1);  // bottom-right
    auto path = dir_ / "SS0000.bmp";
    ASSERT_EQ(kit_save_screen_area(0, 0, 640, 480, path.string().c_str(), KIT_SAVE_BMP, 80, 1, -1), 0);
    std::vector<unsigned char> b = read_file(path);
    // The header is 54 bytes (14 for the file header, 40 for the info header). A 640-pixel row
    // takes 1920 bytes, which is already a multiple of 4, so there is no padding: 54 + 921600
    // bytes in all.
    ASSERT_EQ(b.size(), 54u + 640u * 480u * 3u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), b.size());
    // The pixel data starts at offset 54, the info header size is 40, then come the width, the
    // height, one plane, 24 bits per pixel and compression 0.
    EXPECT_EQ(le32(b, 10), 54u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 640u);
    EXPECT_EQ(le32(b, 22), 480u);  // positive: bottom-up rows
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 24);
    EXPECT_EQ(le32(b, 30), 0u);
    // Bottom-up, B G R: the first pixel in the file is the bottom-left one.
    auto pixel_at = [&](int x, int y) {
        // Row y is stored at position 479 - y, so screen row 479 comes first. For example, pixel
        // (639, 479) begins at byte 54 + 639 * 3.
        size_t at = 54 + static_cast<size_t>(479 - y) * 640 * 3 + static_cast<size_t>(x) * 3;
        // Each pixel is stored blue, green, red, so the red byte is at +2.
        return (static_cast<uint32_t>(b[at + 2]) << 16) | (b[at + 1] << 8) | b[at];
    };
    EXPECT_EQ(pixel_at(0, 0), 0xFF0000u);
    EXPECT_EQ(pixel_at(639, 479), 0x00FF00u);
    EXPECT_EQ(pixel_at(320, 240), 0x102030u);
}

TEST_F(KitWindow, ScreenshotOfAnOddAreaPadsItsRows) {
    kit_draw_box(0, 0, 640, 480, 0xABCDEF, 1);
    auto path = dir_ / "odd.bmp";
    // The area runs from (1, 2) up to but not including (6, 5), giving 5 x 3 pixels; each row of
    // 15 bytes is padded to 16.
    ASSERT_EQ(kit_save_screen_area(1, 2, 6, 5, path.string().c_str(), KIT_SAVE_BMP, 80, 1, -1), 0);
    std::vector<unsigned char> b = read_file(path);
    ASSERT_EQ(b.size(), 54u + 16u * 3u);  // 5 pixels = 15 bytes, padded to 16
    EXPECT_EQ(le32(b, 18), 5u);
    EXPECT_EQ(le32(b, 22), 3u);
    // 0xABCDEF is stored as EF CD AB, so the first row starts with blue at byte 54 and red at byte
    // 56.
    EXPECT_EQ(b[54], 0xEF);
    EXPECT_EQ(b[56], 0xAB);
}

TEST_F(KitWindow, ScreenshotFailsWithoutItsFolder) {
    auto folder = dir_ / "ScreenShots";
    auto path = folder / "SS0001.bmp";
    // The save does not create a missing folder.
    EXPECT_EQ(kit_save_screen_area(0, 0, 640, 480, path.string().c_str(), KIT_SAVE_BMP, 80, 1, -1), -1);
    EXPECT_FALSE(std::filesystem::exists(folder));
    // A format other than KIT_SAVE_BMP fails, and so does an area with no width (x from 10 to 10).
    EXPECT_EQ(kit_save_screen_area(0, 0, 640, 480, (dir_ / "a.bmp").string().c_str(), 1, 80, 1, -1), -1);
    EXPECT_EQ(kit_save_screen_area(10, 10, 10, 20, (dir_ / "b.bmp").string().c_str(), KIT_SAVE_BMP, 80, 1, -1), -1);
}

// Whatever stands at the name is left as it was and reported as taken, at
// once (a pipe is never opened); a free name in the same folder is written.
TEST_F(KitWindow, ScreenshotNeverReplacesWhatStandsAtItsName) {
    namespace fs = std::filesystem;
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(victim) << "untouched";
    std::ofstream(dir_ / "file.bmp") << "an earlier picture";
    // link.bmp points at victim.txt; a save that followed the link would overwrite "untouched".
    fs::create_symlink(victim, dir_ / "link.bmp");
    // The target of the dangling link does not exist; a save that followed it would create
    // nowhere.bmp, which is checked below.
    fs::create_symlink(dir_ / "nowhere.bmp", dir_ / "dangling.bmp");
    fs::create_directories(dir_ / "folder.bmp");
    // A writer that opens a FIFO blocks until something reads it, so each save runs inside
    // returns_within, and blocking fails the assertion instead of hanging the run.
    ASSERT_TRUE(fixtures::make_fifo((dir_ / "pipe.bmp").string()));
    for (const char* name : {"file.bmp", "link.bmp", "dangling.bmp", "folder.bmp", "pipe.bmp"}) {
        const std::string path = (dir_ / name).string();
        int result = 0;
        ASSERT_TRUE(fixtures::returns_within(
            [&] { result = kit_save_screen_area(0, 0, 640, 480, path.c_str(), KIT_SAVE_BMP, 80, 1, -1); }, {path}))
            << name << ": the save waited on a pipe";
        EXPECT_EQ(result, KIT_SAVE_NAME_TAKEN) << name;
    }
    // Comparing sizes shows that neither the earlier file nor the link's target was rewritten.
    EXPECT_EQ(read_file(dir_ / "file.bmp").size(), std::string("an earlier picture").size());
    EXPECT_EQ(read_file(victim).size(), std::string("untouched").size());
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.bmp"));
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.bmp"));
    EXPECT_EQ(kit_save_screen_area(0, 0, 640, 480, (dir_ / "free.bmp").string().c_str(), KIT_SAVE_BMP, 80, 1, -1), 0);
    EXPECT_EQ(read_file(dir_ / "free.bmp").size(), 54u + 640u * 480u * 3u);
}

TEST_F(KitWindow, ClockStartsWellAboveOneSecondAndKeeps31Bits) {
    // Mode 0 is the real clock, which starts above 1000 ms, and two readings in a row differ by
    // less than a second.
    kit_test_set_clock(0, 0);
    int first = kit_now_ms(0);
    EXPECT_GT(first, 1000);
    int later = kit_now_ms(0);
    EXPECT_GE(later, first);
    EXPECT_LT(later - first, 1000);

    kit_test_set_clock(1, -1);
    // With mode 1 and -1 the reading is pinned: it gives 0x7FFFFFFF every time.
    EXPECT_EQ(kit_now_ms(0), 0x7FFFFFFF);
    EXPECT_EQ(kit_now_ms(0), 0x7FFFFFFF);
    // With mode 2 the reading starts at the given value and goes up by one per call. It is kept to
    // 31 bits, so 0x7FFFFFFE, 0x7FFFFFFF, then 0.
    kit_test_set_clock(2, 0x7FFFFFFE);
    EXPECT_EQ(kit_now_ms(0), 0x7FFFFFFE);
    EXPECT_EQ(kit_now_ms(0), 0x7FFFFFFF);
    EXPECT_EQ(kit_now_ms(0), 0);  // wraps within 31 bits
    kit_test_set_clock(0, 0);
    // Going back to mode 0 resumes the real clock, which is not behind the first reading.
    EXPECT_GE(kit_now_ms(0), first);
}

TEST_F(KitWindow, SleepLetsTheRealClockMoveOn) {
    kit_test_set_clock(0, 0);
    const int before = kit_now_ms(0);
    kit_sleep_ms(20);
    EXPECT_GE(kit_now_ms(0) - before, 20);
}

// A start on a windowless driver that the user did not ask for stops with a
// message instead of running unseen. SDL is steered to the dummy driver by
// its hint alone, as a fallback would leave it, with SDL_VIDEODRIVER unset.
TEST_F(KitWindow, UnaskedWindowlessDriverStopsTheStartWithAMessage) {
    // When a display is present, a real message box could open and wait for a user, so the test is
    // skipped.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display could show the message box";
    // The old SDL_VIDEODRIVER value is kept so it can be restored; if it was unset, "dummy" is set
    // instead, so the later tests still start without a display.
    const std::string asked = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    kit_shutdown();
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    testing::internal::CaptureStderr();
    const int result = kit_init();
    const std::string said = testing::internal::GetCapturedStderr();
    // The hint and the environment are restored before any check, so a failed expectation cannot
    // leave the dummy hint in place for the tests that follow.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    setenv("SDL_VIDEODRIVER", asked.empty() ? "dummy" : asked.c_str(), 1);
    EXPECT_EQ(result, -1);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("dummy"), std::string::npos) << said;
    // The refused start leaves nothing up, so present fails as it does on a down kit.
    EXPECT_EQ(kit_present_frame(), -1);  // nothing came up
    ASSERT_EQ(kit_init(), 0);            // asked for by name, it starts
}

TEST(KitHeadlessDriver, OnlyAnUnaskedWindowlessDriverCounts) {
    // A start is refused only when the chosen driver is windowless (dummy or offscreen) and the
    // request does not name it. The request is a comma list compared without case, only whole
    // names count ("dumm" and "dummyx" do not), and a null chosen driver is never refused.
    struct Case {
        const char* chosen;
        const char* requested;
        bool refused;
    } cases[] = {
        {"x11", nullptr, false},         {"wayland", "dummy", false},     {"dummy", nullptr, true},
        {"offscreen", "", true},         {"offscreen", "x11", true},      {"dummy", "offscreen", true},
        {"dummy", "dummy", false},       {"dummy", "DUMMY", false},       {"offscreen", "x11,offscreen", false},
        {"dummy", "x11,dumm", true},     {"dummy", "dummyx", true},       {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit_headless_driver_unasked(c.chosen, c.requested), c.refused)
            << (c.chosen ? c.chosen : "(none)") << " / " << (c.requested ? c.requested : "(unset)");
}

TEST_F(KitWindow, RandomCoversItsRangeAndRepeatsFromASeed) {
    // kit_random(n) returns values from 0 up to and including n; over 20000 draws both ends of the
    // range must be nearly reached.
    kit_test_seed_random(1234);
    std::vector<int> a;
    int lo = 1 << 30, hi = -1;
    for (int i = 0; i < 20000; ++i) {
        int r = kit_random(10000);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 10000);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        if (i < 10) a.push_back(r);
    }
    EXPECT_LT(lo, 50);
    EXPECT_GT(hi, 9950);
    // The same seed repeats the same first ten draws, while a neighbouring seed must change more
    // than five of them.
    kit_test_seed_random(1234);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(kit_random(10000), a[static_cast<size_t>(i)]);
    kit_test_seed_random(1235);
    int differ = 0;
    for (int i = 0; i < 10; ++i) differ += kit_random(10000) != a[static_cast<size_t>(i)];
    EXPECT_GT(differ, 5);
    // A limit of zero or below returns 0.
    EXPECT_EQ(kit_random(0), 0);
    EXPECT_EQ(kit_random(-5), 0);
    int ones = 0;
    // kit_random(1) gives 0 or 1, and the number of ones must stay within 100 of 500 in 1000
    // draws.
    for (int i = 0; i < 1000; ++i) ones += kit_random(1);
    EXPECT_NEAR(ones, 500, 100);
}

TEST_F(KitWindow, QuestionBoxAnswerFromTheSeam) {
    // While an answer is set through the test seam, MessageBoxA returns it without showing
    // anything; -1 clears the seam for the tests that follow.
    kit_test_set_message_box_answer(WIN_IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "FULL SCREEN GO", "\x83\x74\x83\x8B", WIN_MB_YESNO | WIN_MB_ICONQUESTION),
              WIN_IDYES);
    kit_test_set_message_box_answer(WIN_IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "FULL SCREEN GO", "", WIN_MB_YESNO), WIN_IDNO);
    kit_test_set_message_box_answer(-1);
}

TEST_F(KitWindow, QuestionBoxWithoutADisplayIsNotYes) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display could show the box";
    kit_test_set_message_box_answer(-1);
    // With no display and no answer set, the box must not come back as a yes.
    EXPECT_NE(MessageBoxA(nullptr, "FULL SCREEN GO", "caption", WIN_MB_YESNO | WIN_MB_ICONQUESTION), WIN_IDYES);
}

TEST_F(KitWindow, LogSwitch) {
    // kit_set_log_enabled returns 0, and kit_log_is_enabled follows each change.
    EXPECT_EQ(kit_set_log_enabled(0), 0);
    EXPECT_FALSE(kit_log_is_enabled());
    kit_set_log_enabled(1);
    EXPECT_TRUE(kit_log_is_enabled());
}

}  // namespace

namespace {

// The window's own pixels after a present (software renderer on the dummy
// driver keeps them), read with the window as the target.
uint32_t window_pixel(int x, int y) {
    SDL_Renderer* r = kit_video().renderer;
    // A null render target reads the window itself. The back buffer is made the target again
    // afterwards so that later drawing goes to it, and the mask drops the alpha byte.
    SDL_SetRenderTarget(r, nullptr);
    uint32_t p = 0;
    SDL_Rect at{x, y, 1, 1};
    SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    SDL_SetRenderTarget(r, kit_video().back);
    return p & 0xFFFFFF;
}

TEST_F(KitWindow, PresentShowsTheBackBuffer) {
    kit_draw_box(0, 0, 640, 480, 0x00FF00, 1);
    kit_draw_box(0, 0, 1, 1, 0xFF0000, 1);
    kit_draw_box(639, 479, 640, 480, 0x0000FF, 1);
    // After a present, the window shows the back buffer at the same size and place: both corners
    // and the middle match.
    ASSERT_EQ(kit_present_frame(), 0);
    EXPECT_EQ(window_pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(window_pixel(320, 240), 0x00FF00u);
    EXPECT_EQ(window_pixel(639, 479), 0x0000FFu);
}

// The 640x480 picture is scaled by the smaller of the two ratios and centred. For 1000x500 the
// scale is 500/480, giving a width of 666 and an x of (1000 - 666) / 2 = 167; for 640x1000 the y
// is (1000 - 480) / 2 = 260. A 1x1 window still gets one pixel each way, and 0x0 gets an empty
// rectangle.
TEST(KitLetterbox, PictureKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        int out_w, out_h, x, y, w, h;
    } cases[] = {
        {640, 480, 0, 0, 640, 480},     {1280, 960, 0, 0, 1280, 960},  {1000, 500, 167, 0, 666, 500},
        {1920, 1080, 240, 0, 1440, 1080}, {640, 1000, 0, 260, 640, 480}, {1, 1, 0, 0, 1, 1},
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SDL_Rect r = kit_letterbox(c.out_w, c.out_h);
        EXPECT_EQ(r.x, c.x) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(r.y, c.y) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(r.w, c.w) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(r.h, c.h) << c.out_w << "x" << c.out_h;
    }
}

}  // namespace
