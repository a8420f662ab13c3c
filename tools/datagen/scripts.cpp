// Cut-scene scripts: the opening and ending event scripts and the 18 dialogue
// page scripts. CR LF line ends, plain ASCII (the dialogue's full stops are
// plain periods: the kit's font draws them as large as the full-width stop),
// every line under 64 bytes, each script closed by 9999.
#include <string>
#include <vector>

#include "tools/datagen/registry.h"
#include "tools/datagen/story.h"
#include "tools/datagen/story_text.h"

namespace datagen {

namespace {

class Script {
public:
    void line(const std::string& s) { text_ += s + "\r\n"; }
    void line(int v) { line(std::to_string(v)); }
    Bytes bytes() const { return Bytes(text_.begin(), text_.end()); }

private:
    std::string text_;
};

Bytes event_script(const char* title, const std::vector<CaptionEvent>& events) {
    Script s;
    s.line(title);
    for (const CaptionEvent& e : events) {
        s.line(e.picture);
        s.line(e.effect);
        s.line(e.duration);
        s.line("-");
    }
    s.line(9999);
    return s.bytes();
}

struct Page {
    std::string code;   // face digits
    std::string lines[3];
    int speaker;        // balloon tail code
};

// Per pilot (characters 2-5), a page of their own for each dialogue.
struct PilotLines {
    std::string before3[3], before6[3], final_[3], farewell[3];
};
const PilotLines kPilot[6] = {
    {}, {},
    {{"Trains, you say? My spread will strip", "their armour plate by plate.", ""},
     {"I have painted five stars on the hull.", "One more and I run out of paint.", ""},
     {"Every pellet I had, I spent.", "Worth it.", ""},
     {"I am taking the long way home, Arden.", "Someone has to check the north is clear.", ""}},
    {{"Grenades love rails. Everything", "that rolls can be made to stop.", ""},
     {"I welded the left leg again.", "Please do not kick anything with it.", ""},
     {"Nothing left of the Choir but scrap.", "Good scrap, though.", ""},
     {"I will fly ahead and fix the bridges.", "Do not wait up for me!", ""},
     },
    {{"My missiles found every drone so far.", "They will find the trains too.", ""},
     {"The Choir's guns track heat.", "Keep the engine cool and we live.", ""},
     {"All targets lost. I mean, destroyed.", "Sorry. Habit.", ""},
     {"Scouts go first, even going home.", "See you in the valley.", ""}},
    {{"The rails run west, then north.", "My crawlers can follow them underground.", ""},
     {"The last road leads into the Choir.", "After that, no map I own goes further.", ""},
     {"We walked all six lands.", "I can finally put the map away.", ""},
     {"I will chart a road home for us.", "The straight one, this time.", ""}},
};

// Tobin, the navigator: the one who stands in the final scene's slot 2.
constexpr int kNavigator = 5;
// The face digit on which a portrait walks off (or, in slot 3, flies off).
constexpr int kLeaveDigit[6] = {9, 0, 7, 7, 9, 7};

// The first of the crew (Mira, Juno, Kess) who flew neither weapon.
int first_grounded(int a, int b) {
    int x = 2;
    while (x == a || x == b) ++x;
    return x;
}

Bytes dialogue(int stage, int pair) {
    static const int kPair[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    const int a = kWeaponPilot[kPair[pair][0]], b = kWeaponPilot[kPair[pair][1]];
    const std::string A = kCastName[a], B = kCastName[b];
    const PilotLines& pa = kPilot[a];
    const PilotLines& pb = kPilot[b];
    std::vector<Page> pages;
    Script s;
    if (stage != 7) {
        s.line("0" + std::to_string(a) + std::to_string(b));
        s.line("-");
        if (stage == 3) {
            pages.push_back({"611", {"Two lands behind us, and the Foundry", "is cold at last. Next: the Dust Rail.", "The Choir moves its guns by train."}, 100});
            pages.push_back({"121", {A + ":", pa.before3[0], pa.before3[1]}, 10});
            pages.push_back({"112", {B + ":", pb.before3[0], pb.before3[1]}, 1});
            pages.push_back({"222", {"Good. Keep the machine moving and", "the trains will never catch us.", "VELKARIS, forward!"}, 100});
        } else {
            pages.push_back({"411", {"Five lands free. One left.", "Past the Stone Keep, the Iron Choir", "itself is waiting."}, 100});
            pages.push_back({"161", {A + ":", pa.before6[0], pa.before6[1]}, 10});
            pages.push_back({"116", {B + ":", pb.before6[0], pb.before6[1]}, 1});
            pages.push_back({"666", {"Whatever it sings, we answer", "with everything we carry.", "Let's finish this."}, 100});
        }
    } else {
        // Slot 2 is drawn mirrored, its face shifted 4 px further right: of
        // our portraits only Tobin's head sits where that face lands, so
        // the navigator stands there in every pair. Slot 3 leaves first,
        // with the jet: the crew member who did not fly when Tobin did,
        // else the second pilot.
        const int third = (b == kNavigator) ? first_grounded(a, b) : b;
        s.line("0" + std::to_string(a) + std::to_string(kNavigator) + std::to_string(third));
        s.line("-");
        const PilotLines& pn = kPilot[kNavigator];
        const PilotLines& pt = kPilot[third];
        const std::string N = std::string(kCastName[kNavigator]) + ":", T = std::string(kCastName[third]) + ":";
        pages.push_back({"21111", {"The Choir is silent.", "Six lands, one machine, and all of us", "still standing. Well done."}, 1000});
        pages.push_back({"12111", {A + ":", pa.final_[0], pa.final_[1]}, 100});
        pages.push_back({"11211", {N, pn.final_[0], pn.final_[1]}, 10});
        if (third == b) pages.push_back({"11112", {T, pt.final_[0], pt.final_[1]}, 1});
        pages.push_back({"11116", {T, pt.farewell[0], pt.farewell[1]}, 1});
        pages.push_back({"2221" + std::to_string(kLeaveDigit[third]), {"Go on, then. Fly safe!", "We will walk. It is a long way,", "but the road is ours again."}, 1000});
        pages.push_back({"22200", {"VELKARIS, take us home.", "", ""}, 1000});
    }
    for (const Page& p : pages) {
        s.line(p.code);
        s.line("-");
        for (const std::string& l : p.lines) s.line(l);
        s.line(p.speaker);
        s.line("-");
    }
    s.line(9999);
    return s.bytes();
}

}  // namespace

void add_scripts(Registry& r) {
    r.file("dat/img/op/op.txt", FileKind::Text, []() { return event_script("OPENING", opening_events()); });
    r.file("dat/img/ed/ed.txt", FileKind::Text, []() { return event_script("ENDING", ending_events()); });
    for (int stage : {3, 6, 7})
        for (int pair = 0; pair < 6; ++pair)
            r.file("dat/img/demo/demo" + std::to_string(stage) + "_" + std::to_string(pair) + ".txt", FileKind::Text,
                   [stage, pair]() { return dialogue(stage, pair); });
}

}  // namespace datagen
