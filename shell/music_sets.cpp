// The music track sets and the switching between their slots.
#include "kit/kit.h"
#include "shell/music.h"

// -1 marks an empty slot; select_bgm_set puts every slot back to -1 before it loads a set.
KitHandle bgm_handles[BGM_SLOTS] = {-1, -1, -1, -1};
int bgm_play_type[BGM_SLOTS] = {KIT_PLAY_BACKGROUND, KIT_PLAY_BACKGROUND, KIT_PLAY_BACKGROUND,
                                KIT_PLAY_BACKGROUND};
short bgm_set = -1;
short bgm_current = -1;
short bgm_request = -1;

namespace {

constexpr int LOOP = KIT_PLAY_LOOP;
constexpr int ONCE = KIT_PLAY_BACKGROUND;
// A null path leaves the slot empty when a set is loaded.
constexpr BgmTrack NONE = {nullptr, ONCE};

// Each set fills at most three slots, so slot 3 is never loaded.
constexpr BgmTrack kSets[BGM_SET_COUNT][3] = {
    /* 0 opening */ {{"dat/music/opening.ogg", ONCE}, NONE, NONE},
    /* 1 stage 1 */ {{"dat/music/stage1.ogg", LOOP}, {"dat/music/boss.ogg", LOOP}, {"dat/music/clear.ogg", ONCE}},
    /* 2 stage 2 */ {{"dat/music/stage2.ogg", LOOP}, {"dat/music/boss.ogg", LOOP}, {"dat/music/clear.ogg", ONCE}},
    /* 3 stage 3 */ {{"dat/music/stage3.ogg", LOOP}, {"dat/music/boss.ogg", LOOP}, {"dat/music/clear.ogg", ONCE}},
    /* 4 stage 4 */ {{"dat/music/stage4.ogg", LOOP}, {"dat/music/boss.ogg", LOOP}, {"dat/music/clear.ogg", ONCE}},
    /* 5 stage 5 */ {{"dat/music/stage5.ogg", LOOP}, {"dat/music/boss.ogg", LOOP}, {"dat/music/clear.ogg", ONCE}},
    /* 6 stage 6 */ {{"dat/music/stage6.ogg", LOOP}, {"dat/music/boss2.ogg", LOOP}, {"dat/music/clear.ogg", ONCE}},
    /* 7 dialogue */ {{"dat/music/demo.ogg", LOOP}, NONE, NONE},
    /* 8 game over, game clear */ {{"dat/music/gameover.ogg", ONCE}, {"dat/music/endgame.ogg", ONCE}, NONE},
    /* 9 final dialogue */ {{"dat/music/demo2.ogg", LOOP}, NONE, NONE},
    /* 10 ending */ {{"dat/music/ending.ogg", ONCE}, NONE, NONE},
};

}  // namespace

const BgmTrack& bgm_track(int set, int slot) {
    // An index out of range gives NONE, whose null path makes select_bgm_set skip the slot;
    // bgm_track(1, 3) is how the fourth slot always stays empty.
    if (set < 0 || set >= BGM_SET_COUNT || slot < 0 || slot >= 3) return NONE;
    return kSets[set][slot];
}

void select_bgm_set(short set) {
    // Reselecting the loaded set keeps its handles and bgm_current.
    if (bgm_set == set) return;  // the playing tune goes on
    for (int slot = 0; slot < BGM_SLOTS; ++slot) {
        if (kit_sound_playing(bgm_handles[slot])) kit_stop_sound(bgm_handles[slot], 0);
        kit_delete_handle(bgm_handles[slot], 0);
        bgm_handles[slot] = -1;
        bgm_play_type[slot] = ONCE;
    }
    // bgm_set reads -1 until every slot of the new set is loaded.
    bgm_set = -1;
    for (int slot = 0; slot < BGM_SLOTS; ++slot) {
        const BgmTrack& track = bgm_track(set, slot);
        if (track.path == nullptr) continue;
        bgm_handles[slot] = kit_load_sound(track.path, 3, -1);
        bgm_play_type[slot] = track.play_type;
    }
    // After a swap no slot is current, so stop_current_bgm does nothing until start_bgm_slot runs.
    bgm_current = -1;
    bgm_set = set;
}

void stop_current_bgm() {
    if (bgm_current < 0 || bgm_current >= BGM_SLOTS) return;
    const KitHandle h = bgm_handles[bgm_current];
    if (kit_sound_playing(h)) kit_stop_sound(h, 0);
}

void start_bgm_slot(int slot) {
    stop_current_bgm();
    // An out-of-range slot still stops the current tune, but it leaves bgm_current unchanged.
    if (slot < 0 || slot >= BGM_SLOTS) return;
    // The slot's own play type is used: LOOP for stage and boss tunes, BACKGROUND for the ones
    // that play once.
    kit_play_sound(bgm_handles[slot], bgm_play_type[slot], 1);
    bgm_current = static_cast<short>(slot);
}
