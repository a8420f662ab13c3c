/*
 * Keeps a request flag and a cooldown for each effect. request_se sets both, and
 * service_se_requests restarts each requested effect's single voice, then counts every running
 * cooldown down by one a frame.
 */
#include "shell/se_service.h"

#include "kit/kit.h"

uint8_t se_request[SE_COUNT];
short se_cooldown[SE_COUNT];

void request_se(int index, int cooldown) {
    if (se_cooldown[index] != 0) return;
    se_request[index] = 1;
    se_cooldown[index] = static_cast<short>(cooldown);
}

void clear_se_requests() {
    for (auto& r : se_request) r = 0;
}

void service_se_requests() {
    for (int i = 0; i < SE_COUNT; ++i) {
        if (se_request[i] == 1) {
            KitHandle h = se_handles[i];
            if (kit_sound_playing(h)) kit_stop_sound(h, 0);
            kit_play_sound(h, KIT_PLAY_BACKGROUND, 1);
        }
        if (se_cooldown[i] > 0) --se_cooldown[i];
    }
}
