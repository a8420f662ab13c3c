// The opening and the ending tell their story in captions shown over
// pictures: every caption comes with a picture (and, in the opening, an
// overlay set) that shows what the caption names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tools/datagen/registry.h"
#include "tools/datagen/story_text.h"

namespace {

// What each picture shows, in the words a caption would use.
using Shows = std::set<std::string>;
const Shows kOpeningPicture[5] = {
    {"valley", "Velkar"},                             // op0: the valley, the machine in its hangar
    {"Choir", "north", "fortresses", "march"},        // op1: the Choir's walkers in the snow
    {"Town", "town"},                                 // op2: a burning town
    {},                                               // op3: the empty hangar under the crew overlays
    {"VELKARIS", "machine", "lands", "Choir", "march", "walk"},  // op4: the one machine striding out past six ridges
};
// The overlay sets of effects 1 to 5.
const Shows kOpeningOverlay[5] = {
    {"machine", "VELKARIS"}, {"Arden", "controls"}, {"Mira", "Juno", "guns"}, {"Kess", "Tobin", "road"}, {"Bolt"},
};
const Shows kEndingPicture[6] = {
    {"fortress", "singing"},                                        // the last fortress in flames
    {"lights", "valley"},                                           // the lit town at night
    {"Mira", "star", "hull", "Juno", "weld", "leg", "Bolt", "dents"},  // the hull
    {"Kess", "road", "Tobin", "sleeps"},                            // the camp
    {"Arden", "north", "Choir"},                                    // looking north
    {"VELKARIS", "kneels", "grass", "valley", "quiet", "playing"},  // the machine at rest
};
const char* const kCrew[] = {"Arden", "Bolt", "Mira", "Juno", "Kess", "Tobin"};

std::vector<std::string> script_lines(const std::string& path) {
    for (const datagen::Job& j : datagen::build_registry().jobs) {
        if (j.entry.path != path) continue;
        const auto bytes = j.make();
        const std::string text(bytes.begin(), bytes.end());
        std::vector<std::string> lines;
        size_t at = 0;
        for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(text.substr(at, end - at));
        return lines;
    }
    return {};
}

struct Event {
    int picture, effect;
};

std::vector<Event> events(const std::string& path) {
    const auto lines = script_lines(path);
    std::vector<Event> out;
    for (size_t i = 1; i + 3 < lines.size() && std::atoi(lines[i].c_str()) != 9999; i += 4)
        out.push_back({std::atoi(lines[i].c_str()), std::atoi(lines[i + 1].c_str())});
    return out;
}

// Every crew member a caption names is in what is shown, and the caption
// names at least one thing that is shown.
void expect_shown(const std::vector<std::string>& caption, const Shows& shown) {
    std::string text;
    for (const std::string& l : caption) text += l + " ";
    for (const char* who : kCrew)
        if (text.find(who) != std::string::npos) EXPECT_TRUE(shown.count(who)) << who << " is not in the picture";
    bool any = false;
    for (const std::string& w : shown) any = any || text.find(w) != std::string::npos;
    EXPECT_TRUE(any) << "the picture shows nothing the caption tells";
}

TEST(Story, EveryOpeningCaptionIsShownWithWhatItTells) {
    const auto ev = events("dat/img/op/op.txt");
    const auto& captions = datagen::opening_events();
    ASSERT_EQ(ev.size(), captions.size());
    for (size_t i = 1; i < ev.size(); ++i) {  // the first event has no caption
        SCOPED_TRACE(::testing::Message() << "event " << i << ": " << captions[i].caption[0]);
        ASSERT_TRUE(ev[i].picture >= 0 && ev[i].picture < 5);
        Shows shown = kOpeningPicture[ev[i].picture];
        const int set = ev[i].effect % 10;
        if (set >= 1 && set <= 5) shown.insert(kOpeningOverlay[set - 1].begin(), kOpeningOverlay[set - 1].end());
        expect_shown(captions[i].caption, shown);
    }
}

TEST(Story, EveryEndingCaptionIsShownOverAPictureOfWhatItTells) {
    const auto ev = events("dat/img/ed/ed.txt");
    const auto& captions = datagen::ending_events();
    ASSERT_EQ(ev.size(), captions.size());
    for (size_t i = 1; i < ev.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "event " << i << ": " << captions[i].caption[0]);
        ASSERT_TRUE(ev[i].picture >= 0 && ev[i].picture < 6);
        EXPECT_EQ(ev[i].effect % 10, 0) << "the ending has no overlays";
        expect_shown(captions[i].caption, kEndingPicture[ev[i].picture]);
    }
}

}  // namespace
