// Sound-effect requests. Game logic never plays an effect itself: it asks
// for it with request_se, and the main loop plays every request of the frame
// once the game state has run. Each effect has one voice, so a new request
// restarts it; the per-effect cooldown keeps a requester from restarting it
// every frame.
#pragma once

#include <cstdint>

#include "shell/resources.h"

extern uint8_t se_request[SE_COUNT];
extern short se_cooldown[SE_COUNT];

// Requests effect index unless its cooldown is still running; the request
// then blocks the effect for cooldown frames (4 as a rule, 6 or 8 for some).
void request_se(int index, int cooldown);
// Clears every request (start of the frame).
void clear_se_requests();
// Plays the requested effects and counts every cooldown down (end of the frame).
void service_se_requests();
