// Game pads as a bit mask: bit 0 down, 1 left, 2 right, 3 up (D-pad, hat or
// left stick past the dead zone), bits 4 to 27 buttons 1 to 24. Pads with a
// controller mapping use it; others are read as raw joysticks. Pads may come
// and go while the game runs; pad 1 is the earliest connected one still there.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "kit/gfx_internal.h"
#include "kit/kit.h"
#include "kit/kit_test.h"

namespace {

// Axis values run to 32767; a stick counts as a direction only beyond 8000 either way, so ly 9000
// sets down while ly -8000 does not set up, the test being strict.
constexpr int kDeadZone = 8000;  // of 32767
constexpr int kMaxButtons = 24;

// Buttons 1, 2, 3 ... of a mapped controller, in this order.
constexpr SDL_GameControllerButton kButtonOrder[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_INVALID,    SDL_CONTROLLER_BUTTON_INVALID,  // the two triggers
    SDL_CONTROLLER_BUTTON_GUIDE,      SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,    SDL_CONTROLLER_BUTTON_PADDLE4,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};
// These indices hold the two INVALID entries of kButtonOrder, so controller_bits reads the trigger
// axes there instead: a trigger past the dead zone is button 11 or 12 (bit 14 or 15).
constexpr int kLeftTriggerButton = 10;  // index in kButtonOrder
constexpr int kRightTriggerButton = 11;

// A pad with id -1 is closed and is dropped by the next erase in refresh_pads.
struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;  // owned only when there is no controller
};

std::vector<Pad> g_pads;
bool g_started = false;
// While set, kit_read_joypad returns g_fake_mask for any pad number without touching SDL.
bool g_fake = false;
uint32_t g_fake_mask = 0;

// Closing the controller also covers its joystick, so the raw joystick is closed only when there
// is no controller; resetting to Pad{} sets id to -1 for the later erase.
void close_pad(Pad& p) {
    if (p.controller) SDL_GameControllerClose(p.controller);
    else if (p.joystick) SDL_JoystickClose(p.joystick);
    p = Pad{};
}

SDL_Joystick* joystick_of(const Pad& p) {
    return p.controller ? SDL_GameControllerGetJoystick(p.controller) : p.joystick;
}

// Drops pads that were pulled out and opens the ones plugged in since.
void refresh_pads() {
    // Pads are closed in place and erased in one pass afterwards, so the survivors keep their
    // order and their pad numbers relative to each other.
    for (Pad& p : g_pads) {
        SDL_Joystick* js = joystick_of(p);
        if (!js || !SDL_JoystickGetAttached(js)) close_pad(p);
    }
    g_pads.erase(std::remove_if(g_pads.begin(), g_pads.end(), [](const Pad& p) { return p.id < 0; }),
                 g_pads.end());
    // Device indices can shift as pads come and go, so pads are matched by instance id; known ones
    // stay open and only new ones are appended at the end.
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0) continue;
        bool known = std::any_of(g_pads.begin(), g_pads.end(), [id](const Pad& p) { return p.id == id; });
        if (known) continue;
        Pad p;
        // A mapped controller is tried first and a raw joystick second; a device that opens as
        // neither is skipped and tried again at the next refresh.
        if (SDL_IsGameController(i)) p.controller = SDL_GameControllerOpen(i);
        if (!p.controller) p.joystick = SDL_JoystickOpen(i);
        if (!p.controller && !p.joystick) continue;
        p.id = id;
        g_pads.push_back(p);
    }
}

uint32_t controller_bits(SDL_GameController* gc) {
    uint32_t bits = 0;
    int lx = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX);
    int ly = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY);
    if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ly > kDeadZone) bits |= 1u << 0;
    if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || lx < -kDeadZone) bits |= 1u << 1;
    if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || lx > kDeadZone) bits |= 1u << 2;
    if (SDL_GameControllerGetButton(gc, SDL_CONTROLLER_BUTTON_DPAD_UP) || ly < -kDeadZone) bits |= 1u << 3;
    // The 19 entries fit within kMaxButtons, so a mapped controller sets at most bits 4 to 22.
    int n = static_cast<int>(sizeof kButtonOrder / sizeof kButtonOrder[0]);
    for (int i = 0; i < n && i < kMaxButtons; ++i) {
        bool down;
        if (i == kLeftTriggerButton) down = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kDeadZone;
        else if (i == kRightTriggerButton)
            down = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kDeadZone;
        else down = SDL_GameControllerGetButton(gc, kButtonOrder[i]) != 0;
        if (down) bits |= 1u << (4 + i);
    }
    return bits;
}

uint32_t joystick_bits(SDL_Joystick* js) {
    uint32_t bits = 0;
    int lx = SDL_JoystickNumAxes(js) > 0 ? SDL_JoystickGetAxis(js, 0) : 0;
    int ly = SDL_JoystickNumAxes(js) > 1 ? SDL_JoystickGetAxis(js, 1) : 0;
    // Only the first hat and axes 0 and 1 are read; a missing one reads as centred.
    Uint8 hat = SDL_JoystickNumHats(js) > 0 ? SDL_JoystickGetHat(js, 0) : SDL_HAT_CENTERED;
    if ((hat & SDL_HAT_DOWN) || ly > kDeadZone) bits |= 1u << 0;
    if ((hat & SDL_HAT_LEFT) || lx < -kDeadZone) bits |= 1u << 1;
    if ((hat & SDL_HAT_RIGHT) || lx > kDeadZone) bits |= 1u << 2;
    if ((hat & SDL_HAT_UP) || ly < -kDeadZone) bits |= 1u << 3;
    int n = std::min(SDL_JoystickNumButtons(js), kMaxButtons);
    for (int i = 0; i < n; ++i)
        if (SDL_JoystickGetButton(js, i)) bits |= 1u << (4 + i);
    return bits;
}

}  // namespace

void kit_pads_start() {
    // Without the game controller subsystem pads are never opened and every read gives 0.
    g_started = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    if (g_started) refresh_pads();
}

void kit_pads_end() {
    for (Pad& p : g_pads) close_pad(p);
    g_pads.clear();
    g_started = false;
}

void kit_pads_device_event() {
    if (g_started) refresh_pads();
}

int kit_read_joypad(int pad) {
    if (g_fake) return static_cast<int>(g_fake_mask);
    if (!g_started || !kit_video().up || pad < 1) return 0;
    SDL_JoystickUpdate();
    // A changed device count prompts a refresh even when no device event came in first.
    if (SDL_NumJoysticks() != static_cast<int>(g_pads.size())) refresh_pads();
    // Pad numbers beyond the connected pads read as 0.
    if (pad > static_cast<int>(g_pads.size())) return 0;
    const Pad& p = g_pads[static_cast<size_t>(pad - 1)];
    return static_cast<int>(p.controller ? controller_bits(p.controller) : joystick_bits(p.joystick));
}

void kit_test_set_joypad(int use, uint32_t mask) {
    g_fake = use != 0;
    g_fake_mask = mask;
}
