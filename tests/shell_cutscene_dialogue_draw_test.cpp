// The dialogue scene: portrait and face layout, the balloon and its tail,
// the outlined lines, portraits leaving, and slot 3's departure in the
// final dialogue. Codes that name nothing draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "shell_cutscene_fixture.h"

using namespace cutscene_test;

namespace {

struct Draw {
    KitDrawOp op;
    int x, y;
    KitHandle handle;
};

class DialogueDrawTest : public CutsceneTest {
protected:
    // A page that is up: faces and portraits set straight, no script needed.
    void show(int stage, std::vector<short> portraits, std::vector<short> faces, short speaker = 0) {
        current_stage = static_cast<short>(stage);
        game_state = STATE_DIALOGUE;
        state_frame = 10;
        for (int i = 0; i < DIALOGUE_SLOTS; ++i) dialogue_portraits[i] = i < int(portraits.size()) ? portraits[i] : 0;
        for (int i = 0; i <= DIALOGUE_SLOTS; ++i) {
            dialogue_faces[i] = i < int(faces.size()) ? faces[i] : 0;
            dialogue_alpha[i] = 255;
        }
        dialogue_speaker = speaker;
    }
    // The picture draws of one frame, without the text.
    static std::vector<KitDrawCall> pictures() {
        std::vector<KitDrawCall> out;
        for (const KitDrawCall& c : record(draw_dialogue_scene))
            if (c.op != KitDrawOp::Text) out.push_back(c);
        return out;
    }
};

void expect_draws(const std::vector<KitDrawCall>& calls, const std::vector<Draw>& want) {
    ASSERT_EQ(calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(calls[i].op, want[i].op) << i;
        EXPECT_EQ(calls[i].x, want[i].x) << i;
        EXPECT_EQ(calls[i].y, want[i].y) << i;
        EXPECT_EQ(calls[i].handle, want[i].handle) << i;
        EXPECT_EQ(calls[i].transparent, 1) << i;
    }
}

const KitDrawCall* at(const std::vector<KitDrawCall>& calls, KitHandle h) { return find_handle(calls, h); }

TEST_F(DialogueDrawTest, NormalDialogueLayoutBalloonAndOutlinedLines) {
    show(3, {0, 2, 5}, {6, 1, 3}, 100);
    std::snprintf(dialogue_lines[0], DIALOGUE_LINE_SIZE, "a");
    const auto calls = record(draw_dialogue_scene);
    std::vector<KitDrawCall> pics, texts;
    for (const KitDrawCall& c : calls) (c.op == KitDrawOp::Text ? texts : pics).push_back(c);
    const KitDrawOp G = KitDrawOp::Graphic;
    expect_draws(pics, {
                           {G, 0, 0, BG_HANDLE},
                           {G, 168, 53, PORTRAIT_BASE + 2},              // slot 1: character 2
                           {G, 168 + 87, 53 + 36, SCENE_BASE + 16 + 0},  // face 1 of sheet 2
                           {G, 366, 53, PORTRAIT_BASE + 5},              // slot 2: character 5
                           {G, 366 + 68, 53 + 61, SCENE_BASE + 40 + 2},  // face 3 of sheet 5
                           {G, -20, 53, PORTRAIT_BASE + 0},              // slot 0: character 0
                           {G, -20 + 79, 53 + 35, SCENE_BASE + 5},       // face 6 of sheet 0
                           {G, 0, 0, FRAME_HANDLE},
                           {G, 75, 8, BALLOON_HANDLE},
                           {G, 170, 105, BUBBLE_BASE + 0},               // speaker 100
                       });
    for (const KitDrawCall& c : pics) EXPECT_EQ(c.blend_mode, KIT_BLEND_NONE);
    // Each line: eight outline copies around (148, y), then the line itself.
    ASSERT_EQ(texts.size(), 27u);
    for (int k = 0; k < 3; ++k) {
        const int y = 36 + 31 * k;
        for (int i = 0; i < 8; ++i) {
            const KitDrawCall& c = texts[9 * k + i];
            EXPECT_EQ(c.color, 0xD5BFACu);
            EXPECT_TRUE(c.x >= 147 && c.x <= 149 && c.y >= y - 1 && c.y <= y + 1 && !(c.x == 148 && c.y == y));
        }
        EXPECT_EQ(texts[9 * k + 8].color, 0x6A3905u);
        EXPECT_EQ(texts[9 * k + 8].x, 148);
        EXPECT_EQ(texts[9 * k + 8].y, y);
    }
}

struct TailCase {
    short speaker;
    bool final_dialogue;
    int cell, x;  // cell -1: no tail
};

TEST_F(DialogueDrawTest, TheSpeakerCodePicksTheBalloonTail) {
    const TailCase cases[] = {
        {100, false, 0, 170}, {10, false, 1, 300}, {1, false, 2, 430}, {1000, false, 0, 111},
        {100, true, 0, 230},  {10, true, 1, 330},  {1, true, 2, 445},  {1000, true, 0, 111},
        {0, false, -1, 0},    {11, true, -1, 0},   {-100, false, -1, 0},
    };
    for (const TailCase& c : cases) {
        show(c.final_dialogue ? 7 : 3, {0, 0, 0, 0}, {}, c.speaker);
        int tails = 0;
        for (const KitDrawCall& d : pictures()) {
            if (d.handle < BUBBLE_BASE || d.handle > BUBBLE_BASE + 3) continue;
            ++tails;
            EXPECT_EQ(d.handle, BUBBLE_BASE + c.cell) << c.speaker;
            EXPECT_EQ(d.x, c.x) << c.speaker;
            EXPECT_EQ(d.y, 105);
        }
        EXPECT_EQ(tails, c.cell < 0 ? 0 : 1) << c.speaker;
    }
}

TEST_F(DialogueDrawTest, BetweenPagesOnlyTheSceneIsDrawn) {
    show(3, {0, 1, 2}, {1, 1, 1}, 100);
    for (int frame : {600, 605, 609}) {
        state_frame = frame;
        const auto calls = record(draw_dialogue_scene);
        EXPECT_EQ(at(calls, BALLOON_HANDLE), nullptr) << frame;
        EXPECT_EQ(calls.back().handle, FRAME_HANDLE) << frame;
    }
}

// A face digit equal to the character's leave digit fades the portrait out
// over 11 frames and hides its face; character 1 never leaves; the portrait
// comes back when a later page no longer sends it away.
TEST_F(DialogueDrawTest, ALeavingPortraitFadesOutAndBackIn) {
    show(3, {1, 0, 5}, {9, 1, 7});
    for (int f = 1; f <= 12; ++f) {
        const auto calls = pictures();
        const KitDrawCall* leaving = at(calls, PORTRAIT_BASE + 5);
        ASSERT_NE(leaving, nullptr);
        const int alpha = f <= 11 ? std::max(255 - 25 * f, 0) : 0;
        EXPECT_EQ(leaving->blend_mode, KIT_BLEND_ALPHA) << f;
        EXPECT_EQ(leaving->blend_param, alpha) << f;
        EXPECT_EQ(at(calls, SCENE_BASE + 40 + 6), nullptr);  // no face while leaving
        // Character 1 stays, opaque; its face 9 names no cell of its sheet.
        const KitDrawCall* stays = at(calls, PORTRAIT_BASE + 1);
        ASSERT_NE(stays, nullptr);
        EXPECT_EQ(stays->blend_mode, KIT_BLEND_NONE);
        EXPECT_EQ(calls.size(), 7u);  // bg, 3 portraits, face of slot 1, frame, balloon
    }
    EXPECT_EQ(dialogue_alpha[2], 0);
    dialogue_faces[2] = 2;
    for (int f = 1; f <= 11; ++f) {
        const auto calls = pictures();
        const KitDrawCall* back = at(calls, PORTRAIT_BASE + 5);
        ASSERT_NE(back, nullptr);
        if (f < 11) {
            EXPECT_EQ(back->blend_mode, KIT_BLEND_ALPHA);
            EXPECT_EQ(back->blend_param, 25 * f);
        } else {
            EXPECT_EQ(back->blend_mode, KIT_BLEND_NONE);  // 255 and above draws opaque
        }
        EXPECT_NE(at(calls, SCENE_BASE + 40 + 1), nullptr);
    }
}

TEST_F(DialogueDrawTest, FinalDialogueLayoutMirrorsSlot2AndGivesSlot3ItsOwnFaces) {
    show(7, {0, 2, 3, 4}, {1, 2, 3, 4, 0});
    state_frame = 28;  // jet cell (28 / 3) % 4 = 1
    const KitDrawOp G = KitDrawOp::Graphic, M = KitDrawOp::Mirrored;
    expect_draws(pictures(), {
                                 {G, 0, 0, BG_HANDLE},
                                 {M, 190, 53, PORTRAIT_BASE + 3},                  // slot 2 mirrored
                                 {M, 190 + 61 + 4, 53 + 21, SCENE_BASE + 24 + 2},  // its face, mirrored
                                 {G, 50, 53, PORTRAIT_BASE + 2},
                                 {G, 50 + 87, 53 + 36, SCENE_BASE + 16 + 1},
                                 {G, -80, 53, PORTRAIT_BASE + 0},
                                 {G, -80 + 79, 53 + 35, SCENE_BASE + 0},
                                 {G, 392, 598, STRIP_BASE + (28 / 3) % 4},         // the jet, below the screen
                                 {G, 392, 53, PORTRAIT_BASE + 4},
                                 {G, 392 + 77, 53 + 44, SCENE_BASE + 48 + 3},      // sheet digit 0: "ce00"
                                 {G, 0, 0, FRAME_HANDLE},
                                 {G, 75, 8, BALLOON_HANDLE},
                             });
    dialogue_faces[4] = 1;  // any other sheet digit: the character's own sheet
    EXPECT_NE(at(pictures(), SCENE_BASE + 32 + 3), nullptr);
}

// Slot 3 leaves upward with the jet: the jet sound once, ever faster, gone
// once it has risen 600 pixels; the long last page cannot overflow it.
TEST_F(DialogueDrawTest, Slot3DepartsOnceWithTheJetAndLeavesTheScreen) {
    show(7, {0, 2, 3, 4}, {1, 1, 1, 9, 1});  // character 4 leaves at 9
    int drawn = 0, sounds = 0, last_y = 0;
    std::vector<int> ys;
    for (int f = 1; f <= 10000; ++f) {
        clear_se_requests();
        const auto calls = pictures();
        if (se_request[44]) ++sounds;
        service_se_requests();
        if (f == 50) dialogue_faces[3] = 0;  // the next page: slot 3 keeps going
        const KitDrawCall* p = at(calls, PORTRAIT_BASE + 4);
        if (!p) continue;
        ++drawn;
        EXPECT_EQ(at(calls, SCENE_BASE + 32), nullptr);  // no face while leaving
        const KitDrawCall* jet = nullptr;
        for (const KitDrawCall& c : calls)
            if (c.handle >= STRIP_BASE && c.handle < STRIP_BASE + 4) jet = &c;
        ASSERT_NE(jet, nullptr);
        EXPECT_EQ(jet->y - p->y, 598 - 53);
        if (ys.size() < 25) ys.push_back(p->y);
        last_y = p->y;
    }
    EXPECT_EQ(sounds, 1);
    // 1 pixel a frame up to 20, then 2, 3, 4 and 5 a frame.
    const std::vector<int> start = {53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
                                    40, 39, 38, 37, 36, 35, 34, 33, 31, 29, 27, 25};
    EXPECT_EQ(ys, start);
    EXPECT_EQ(drawn, 141);
    EXPECT_EQ(last_y, 53 - 595);
    EXPECT_GE(dialogue_alpha[3], 1600);
    EXPECT_LT(dialogue_alpha[3], 1610);
}

// Portrait digits the cast does not have, and face digits past a sheet,
// draw nothing (and read nothing outside the picture tables).
TEST_F(DialogueDrawTest, UnknownCharactersAndFacesDrawNothing) {
    show(7, {6, 9, 5, 5}, {1, 1, 9, 9, 0});
    auto calls = pictures();
    EXPECT_EQ(at(calls, PORTRAIT_BASE + 6), nullptr);
    EXPECT_NE(at(calls, PORTRAIT_BASE + 5), nullptr);
    for (const KitDrawCall& c : calls) {
        EXPECT_FALSE(c.handle >= SCENE_BASE && c.handle < SCENE_BASE + 100) << "face " << c.handle;
        EXPECT_FALSE(c.handle >= PORTRAIT_BASE + 6 && c.handle < PORTRAIT_BASE + 10);
    }
    EXPECT_EQ(calls.size(), 6u);  // bg, slot 2, the jet and slot 3, frame, balloon
    show(3, {-1, 0, 0}, {-3, 0, 0});
    calls = pictures();
    EXPECT_EQ(calls.size(), 5u);  // bg, slots 1 and 2, frame, balloon
}

TEST_F(DialogueDrawTest, NothingIsDrawnOutsideTheDialogue) {
    show(3, {0, 1, 2}, {1, 1, 1});
    game_state = STATE_STAGE_START;
    EXPECT_TRUE(record(draw_dialogue_scene).empty());
}

}  // namespace
