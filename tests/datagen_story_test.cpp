// The opening and the ending tell their story in captions shown over
// pictures: every caption comes with a picture (and, in the opening, an
// overlay set) that shows what the caption names. The dialogues put each
// speaker where the balloon points, and the final scene's mirrored slot
// holds a face that lands on its head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// A dialogue script: the characters of its slots and its pages.
struct DialoguePage {
    std::string code;
    std::vector<std::string> text;
    int speaker;
};
struct Dialogue {
    std::vector<int> slots;
    std::vector<DialoguePage> pages;
};

Dialogue dialogue(int stage, int pair) {
    const auto lines = script_lines("dat/img/demo/demo" + std::to_string(stage) + "_" + std::to_string(pair) + ".txt");
    Dialogue d;
    if (lines.empty()) return d;
    for (char c : lines[0]) d.slots.push_back(c - '0');
    for (size_t i = 2; i + 6 < lines.size() && lines[i] != "9999"; i += 7)
        d.pages.push_back({lines[i], {lines[i + 2], lines[i + 3], lines[i + 4]}, std::atoi(lines[i + 5].c_str())});
    return d;
}

// The face digit of slot a on a final-dialogue page (ten-thousands slot 0
// ... hundreds slot 2, ones slot 3; the tens are slot 3's face sheet).
int final_face(const std::string& code, int a) { return code[a < 3 ? a : 4] - '0'; }

const char* const kName[6] = {"ARDEN", "BOLT", "MIRA", "JUNO", "KESS", "TOBIN"};
// The face digit on which each character leaves (Bolt never does).
const int kLeaveDigit[6] = {9, -1, 7, 7, 9, 7};

// Final-dialogue slot 2 is drawn mirrored in a 300-px portrait cell, its face
// mirrored at (x + face x offset + 4): the face sits on the mirrored head
// only when 2 x offset + face width + 4 = 300.
TEST(FinalDialogue, SlotTwoHoldsACharacterWhoseMirroredFaceLandsOnItsHead) {
    const int face_x[6] = {79, 65, 87, 61, 77, 68};
    const int face_w[6] = {180, 182, 160, 160, 160, 160};  // ce01, ce02, ce03..ce06
    for (int pair = 0; pair < 6; ++pair) {
        SCOPED_TRACE(::testing::Message() << "weapon pair " << pair);
        const Dialogue d = dialogue(7, pair);
        ASSERT_EQ(d.slots.size(), 4u);
        const int c = d.slots[2];
        ASSERT_TRUE(c >= 0 && c < 6);
        EXPECT_LE(std::abs(2 * face_x[c] + face_w[c] + 4 - 300), 2) << kName[c] << "'s face misses the mirrored head";
    }
}

// The final scene shows the two who flew (the two who spoke before stages 3
// and 6) with Arden; every named page's balloon points at the slot of the one
// named, who shows a face; Arden speaks the rest. Slot 3 leaves on one page,
// after its own words, and shows no face after; no one else leaves.
TEST(FinalDialogue, EachPairsSceneReadsRight) {
    const int tail_slot[4][2] = {{1000, 0}, {100, 1}, {10, 2}, {1, 3}};
    for (int pair = 0; pair < 6; ++pair) {
        SCOPED_TRACE(::testing::Message() << "weapon pair " << pair);
        const Dialogue d = dialogue(7, pair), before = dialogue(6, pair);
        ASSERT_EQ(d.slots.size(), 4u);
        ASSERT_EQ(before.slots.size(), 3u);
        EXPECT_EQ(d.slots[0], 0) << "Arden stands in slot 0";
        for (int pilot : {before.slots[1], before.slots[2]})
            EXPECT_NE(std::find(d.slots.begin() + 1, d.slots.end(), pilot), d.slots.end()) << kName[pilot] << " flew but is not there";
        int left_on = -1, last_words = -1;
        for (size_t p = 0; p < d.pages.size(); ++p) {
            const DialoguePage& page = d.pages[p];
            SCOPED_TRACE(::testing::Message() << "page " << page.code << " " << page.text[0]);
            ASSERT_EQ(page.code.size(), 5u);
            int slot = -1;
            for (const auto& t : tail_slot)
                if (page.speaker == t[0]) slot = t[1];
            ASSERT_GE(slot, 0) << "the balloon points at no one";
            const size_t colon = page.text[0].find(':');
            const std::string named = colon == std::string::npos ? "ARDEN" : page.text[0].substr(0, colon);
            EXPECT_EQ(named, kName[d.slots[slot]]) << "the balloon points at slot " << slot;
            if (slot == 3) last_words = int(p);
            EXPECT_GE(final_face(page.code, slot), 1) << "the speaker shows no face";
            for (int a = 0; a < 4; ++a) {
                const int e = final_face(page.code, a);
                if (a == 3 && left_on >= 0) {
                    EXPECT_EQ(e, 0) << "slot 3 shows a face after leaving";
                } else if (e == kLeaveDigit[d.slots[a]]) {
                    EXPECT_EQ(a, 3) << kName[d.slots[a]] << " leaves from slot " << a;
                    left_on = int(p);
                }
            }
        }
        EXPECT_GE(left_on, 0) << "slot 3 never leaves";
        EXPECT_GT(left_on, last_words) << "slot 3 leaves before its last words";
    }
}

// Before stages 3 and 6 the pilots speak of what lies ahead: none names a
// land already behind the machine as if it were still to come.
TEST(StageDialogues, PilotsNameNoLandAlreadyBehind) {
    const std::vector<std::string> behind3 = {"green front", "foundry"};
    std::vector<std::string> behind6 = behind3;
    for (const char* l : {"dust rail", "deep vault", "the vault", "stone keep", "the keep"}) behind6.push_back(l);
    for (int stage : {3, 6})
        for (int pair = 0; pair < 6; ++pair)
            for (const DialoguePage& page : dialogue(stage, pair).pages) {
                if (page.text[0].find(':') == std::string::npos) continue;  // Arden's pages
                for (std::string line : page.text) {
                    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                    for (const std::string& land : stage == 3 ? behind3 : behind6)
                        EXPECT_EQ(line.find(land), std::string::npos) << "before stage " << stage << ", pair " << pair << ": " << page.text[0] << " " << line;
                }
            }
}

}  // namespace
