// Sound requests watched frame by frame the way the main loop makes them: the
// requests are cleared before the frame's work and served after it, and the
// service counts every cooldown down by one.
#pragma once

#include <vector>

#include "shell/se_service.h"

// The frames, of 0 to frames - 1, in which work(frame) requested effect index.
template <class Work>
std::vector<int> frames_requesting(int index, int frames, Work&& work) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
        clear_se_requests();
        work(f);
        if (se_request[index] == 1) out.push_back(f);
        service_se_requests();
    }
    return out;
}
