/*
 * Holds the caption scripts of the opening and ending cut-scenes as function-local static tables.
 * Each table is built on the first call and returned by reference, so every caller shares one
 * copy. Each event gives a picture index, an effect number, a duration and the caption lines shown
 * with it.
 */
#include "tools/datagen/story_text.h"

namespace datagen {

// The opening runs 27 seconds: two seconds per caption keeps it short
// enough to sit through before the title.
const std::vector<CaptionEvent>& opening_events() {
    // The pictures run 0 to 4 in order, and the crew picture 3 takes effects 1 to 5, one for each
    // crew caption. The durations add up to 60 + 13 × 120 = 1620, which matches the 27 seconds
    // above at 60 per second.
    static const std::vector<CaptionEvent> ev = {
        {0, 0, 60, {}},
        {0, 0, 120, {"Year 2291.", "The Velkar valley is quiet."}},
        {1, 0, 120, {"Then the Iron Choir wakes", "in the frozen north."}},
        {1, 0, 120, {"Its walking fortresses", "sing as they march."}},
        {2, 0, 120, {"Town after town", "falls silent."}},
        {3, 1, 120, {"One machine is left:", "the walker VELKARIS."}},
        {3, 2, 120, {"Commander Arden", "takes the controls."}},
        {3, 3, 120, {"Mira and Juno", "load the guns."}},
        {3, 4, 120, {"Kess and Tobin", "chart the road north."}},
        {3, 5, 120, {"Bolt the robot", "checks every last bolt."}},
        {4, 0, 120, {"Six lands stand between", "them and the Choir."}},
        {4, 0, 120, {"No retreat.", "No second machine."}},
        {4, 0, 120, {"VELKARIS,", "walk out!"}},
        {4, 0, 120, {"The march begins."}},
    };
    // The static is initialised once, even under concurrent first calls, so the returned reference
    // stays valid for the whole run.
    return ev;
}

// The ending uses pictures 0 to 5, one for each ending title, and every event has effect 0. The
// durations add up to 120 + 10 × 200 + 220 + 240 = 2580, which is 43 seconds at the opening's
// rate. The last two captions stay up longer.
const std::vector<CaptionEvent>& ending_events() {
    static const std::vector<CaptionEvent> ev = {
        {0, 0, 120, {}},
        {0, 0, 200, {"The last fortress falls.", "The singing stops."}},
        {1, 0, 200, {"Across the valley,", "the lights come back on."}},
        {2, 0, 200, {"Mira adds a star to the hull", "for every land set free."}},
        {2, 0, 200, {"Juno swears she will never", "weld that left leg again."}},
        {2, 0, 200, {"Bolt counts the dents.", "There are 4096."}},
        {3, 0, 200, {"Kess maps a road home", "through the dust."}},
        {3, 0, 200, {"Tobin finally sleeps."}},
        {4, 0, 200, {"Arden looks north,", "where the Choir once sang."}},
        {5, 0, 200, {"The VELKARIS kneels", "in the grass and rests."}},
        {5, 0, 200, {"The valley is quiet again."}},
        {5, 0, 220, {"Thank you for playing."}},
        {5, 0, 240, {"VELKARIS"}},
    };
    return ev;
}

}  // namespace datagen
