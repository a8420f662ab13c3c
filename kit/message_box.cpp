// The start-up question box: SDL's message box with UTF-8 text. Without a
// display it fails at once, which the caller takes as "not Yes".
#include <SDL.h>

#include <string>

#include "kit/gfx_internal.h"
#include "kit/kit_test.h"
#include "kit/win_calls.h"

namespace {

constexpr int kIdOk = 1;
int g_answer = -1;  // >= 0: the test seam's answer, nothing shown

}  // namespace

int MessageBoxA(WinHandle, const char* text, const char* caption, unsigned type) {
    if (g_answer >= 0) return g_answer;
    std::string utf8_text = kit_cp932_to_utf8(text ? text : "");
    std::string utf8_caption = kit_cp932_to_utf8(caption ? caption : "");
    SDL_MessageBoxButtonData yes_no[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, WIN_IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, WIN_IDNO, "No"},
    };
    SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdOk, "OK"},
    };
    bool ask = (type & 0x0F) == WIN_MB_YESNO;
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = kit_video().window;
    box.title = utf8_caption.c_str();
    box.message = utf8_text.c_str();
    box.numbuttons = ask ? 2 : 1;
    box.buttons = ask ? yes_no : ok;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return 0;  // could not be shown
    if (pressed < 0) return ask ? WIN_IDNO : kIdOk;          // closed without a choice
    return pressed;
}

void kit_test_set_message_box_answer(int answer) { g_answer = answer < 0 ? -1 : answer; }
