// The words of our story: opening and ending captions, dialogue pages.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct CaptionEvent {
    int picture;
    int effect;
    int duration;
    std::vector<std::string> caption;  // the strip shown with this event; empty for the first
};

const std::vector<CaptionEvent>& opening_events();
const std::vector<CaptionEvent>& ending_events();

// Titles of the cut-scene pictures (op0-op4, ed1..ed3 in load order). Each
// caption's event shows the picture of what it tells: the ending's hull
// picture holds Mira painting, Juno welding and Bolt counting the dents, the
// camp Kess with a map and Tobin asleep.
inline const char* const kOpeningPictureTitle[5] = {"THE VALLEY", "THE IRON CHOIR", "FALLEN TOWNS", "THE CREW", "WALK OUT"};
inline const char* const kEndingPictureTitle[6] = {"THE LAST FORTRESS", "LIGHTS RETURN", "THE HULL", "CAMP", "LOOKING NORTH", "REST"};

}  // namespace datagen
