// The 15 music tracks dat/music/*.ogg: short procedural tunes. Looping tracks
// carry LOOPSTART/LOOPLENGTH comments (an intro bar, then the looped body);
// stage 1 also gets a companion stage1_loop.txt with the same region.
#include <cmath>
#include <string>

#include "tools/datagen/audio.h"
#include "tools/datagen/draw.h"
#include "tools/datagen/ogg_writer.h"
#include "tools/datagen/registry.h"

namespace datagen {

namespace {

// One tune's settings. The intro bars repeat the first chord, and the body bars cycle through
// `chords`.
struct Track {
    const char* name;
    int bpm;
    int root;          // MIDI note of the key
    bool minor;
    int intro_bars, body_bars;
    bool loop;
    int drums;         // 0 none, 1 light, 2 full, 3 driving
    Wave lead;
    std::vector<int> chords;  // scale degrees (0-6), one per bar of the body
};

const std::vector<Track>& tracks() {
    // A function-local static, so the table is built once, and the language makes its first
    // construction thread-safe.
    static const std::vector<Track> kTracks = {
        {"opening", 100, 50, true, 1, 6, false, 1, Wave::Triangle, {0, 5, 3, 6, 0, 4}},
        {"stage1", 140, 57, false, 1, 8, true, 2, Wave::Square, {0, 4, 5, 3, 0, 4, 3, 4}},
        {"stage2", 132, 52, true, 1, 8, true, 2, Wave::Saw, {0, 5, 6, 4, 0, 5, 3, 4}},
        {"stage3", 146, 55, false, 1, 8, true, 2, Wave::Square, {0, 3, 4, 0, 5, 3, 1, 4}},
        {"stage4", 120, 45, true, 1, 8, true, 2, Wave::Triangle, {0, 6, 5, 6, 0, 3, 4, 4}},
        {"stage5", 150, 50, true, 1, 8, true, 3, Wave::Saw, {0, 5, 2, 6, 0, 5, 4, 4}},
        {"stage6", 156, 48, true, 1, 8, true, 3, Wave::Square, {0, 1, 5, 4, 0, 1, 6, 4}},
        {"boss", 164, 52, true, 1, 8, true, 3, Wave::Saw, {0, 0, 5, 5, 3, 3, 4, 4}},
        {"boss2", 170, 47, true, 1, 8, true, 3, Wave::Square, {0, 1, 0, 6, 5, 4, 3, 4}},
        {"clear", 140, 60, false, 0, 4, false, 2, Wave::Square, {0, 3, 4, 0}},
        {"demo", 100, 55, false, 1, 6, true, 0, Wave::Triangle, {0, 5, 3, 4, 1, 4}},
        {"demo2", 96, 50, true, 1, 6, true, 0, Wave::Triangle, {0, 5, 6, 2, 3, 4}},
        {"gameover", 72, 48, true, 0, 3, false, 0, Wave::Triangle, {0, 3, 4}},
        {"endgame", 132, 60, false, 0, 6, false, 2, Wave::Square, {0, 4, 5, 3, 4, 0}},
        {"ending", 100, 55, false, 1, 7, false, 1, Wave::Triangle, {0, 4, 5, 3, 0, 4, 0}},
    };
    return kTracks;
}

// Note 69 is 440 Hz and every 12 notes double the frequency: note 57 gives 220 Hz.
double midi_hz(double n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

int scale_note(const Track& t, int degree) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    // This is floor division, so negative degrees go down an octave. For degree -1: oct = -1 and d
    // = 6 (the seventh step an octave lower). For degree 9: oct = 1 and d = 2, so stage1 (root 57,
    // major) gives 57 + 12 + 4 = 73.
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return t.root + 12 * oct + (t.minor ? kMinor[d] : kMajor[d]);
}

struct Rendered {
    std::vector<float> samples;
    long loop_start = 0, loop_length = 0;
};

Rendered render(const Track& t) {
    const int rate = kSoundRate;
    // A bar is four beats, 240 / bpm seconds, rounded to whole samples; at 120 bpm it is exactly
    // two seconds of samples.
    const long bar = std::lround(rate * 240.0 / t.bpm);
    const double beat_s = 60.0 / t.bpm;
    const int bars = t.intro_bars + t.body_bars;
    Mix m(double(bar * bars) / rate);
    Rng rng(t.name);
    // Seconds of a point `beats` into bar b. It builds on the rounded bar length so that bar
    // starts fall on the same sample boundaries as the loop points.
    auto at = [&](int b, double beats) { return double(bar * b) / rate + beats * beat_s; };

    // A two-bar motif (scale steps per eighth, 99 = rest), reused with variation.
    int motif[16];
    // Each of the 16 eighths is a rest with probability 0.2; otherwise it is a scale step relative
    // to the chord.
    for (int& s : motif) s = rng.uniform() < 0.2 ? 99 : rng.irange(-2, 4);

    for (int b = 0; b < bars; ++b) {
        const bool intro = b < t.intro_bars;
        // Indexing modulo the chord count wraps the chord list when the body has more bars than
        // chords.
        const int deg = intro ? t.chords[0] : t.chords[size_t(b - t.intro_bars) % t.chords.size()];
        // Pad: the chord's triad, soft and filtered.
        for (int k = 0; k < 3; ++k) {
            Tone p;
            p.wave = Wave::Square;
            // Degrees deg, deg+2 and deg+4 form the triad, an octave above the key's scale.
            p.f0 = p.f1 = midi_hz(scale_note(t, deg + 2 * k) + 12);
            p.start = at(b, 0);
            p.dur = 4 * beat_s;
            p.amp = 0.06;
            p.attack = 0.05;
            p.release = 0.3;
            p.lowpass = 1400;
            m.add(p);
        }
        // Bass on the eighths (sixteenths when driving).
        int steps = t.drums >= 3 ? 16 : 8;
        for (int i = 0; i < steps; ++i) {
            Tone bs;
            bs.wave = t.drums >= 2 ? Wave::Saw : Wave::Triangle;
            // The bass plays two octaves below the chord root, and every fourth step from the
            // third (i % 4 == 2) jumps up an octave.
            bs.f0 = bs.f1 = midi_hz(scale_note(t, deg) - 24 + ((i % 4 == 2) ? 12 : 0));
            // With 8 steps each note starts half a beat after the last; with 16, a quarter beat.
            bs.start = at(b, i * 4.0 / steps);
            bs.dur = 4.0 / steps * beat_s * 0.9;
            // The bass is lowered in the intro only when the track has drums.
            bs.amp = intro && t.drums > 0 ? 0.1 : 0.18;
            bs.release = bs.dur * 0.5;
            bs.lowpass = 900;
            m.add(bs);
        }
        // Lead melody after the intro.
        if (!intro) {
            // half chooses which bar of the two-bar motif plays. vary is true for body bars 2, 3,
            // 6, 7…, where steps 0, 3 and 6 are raised two degrees.
            int half = (b - t.intro_bars) % 2;
            bool vary = ((b - t.intro_bars) / 2) % 2 == 1;
            for (int i = 0; i < 8; ++i) {
                int s = motif[half * 8 + i];
                if (s == 99) continue;
                if (vary && i % 3 == 0) s += 2;
                Tone l;
                l.wave = t.lead;
                l.duty = 0.3;
                l.f0 = l.f1 = midi_hz(scale_note(t, deg + s) + 12);
                l.start = at(b, i * 0.5);
                l.dur = beat_s * 0.48;
                l.amp = 0.13;
                l.release = l.dur * 0.5;
                l.vibrato_hz = 6;
                l.vibrato_depth = 0.004;
                l.lowpass = 3500;
                m.add(l);
            }
        }
        // Drums.
        if (t.drums > 0) {
            for (int q = 0; q < 4; ++q) {
                // The kick falls on beats 1 and 3, or on all four beats when drums is 3.
                if (q % 2 == 0 || t.drums >= 3) {
                    Tone k;
                    k.wave = Wave::Sine;
                    k.f0 = 130;
                    k.f1 = 45;
                    k.start = at(b, q);
                    k.dur = 0.16;
                    k.amp = 0.5;
                    k.release = 0.1;
                    m.add(k);
                }
                // The snare plays on beats 2 and 4, only after the intro and only when drums is 2
                // or more.
                if (q % 2 == 1 && t.drums >= 2 && !intro) {
                    Tone sn;
                    sn.wave = Wave::Noise;
                    sn.f0 = sn.f1 = 7000;
                    sn.start = at(b, q);
                    sn.dur = 0.14;
                    sn.amp = 0.25;
                    sn.release = 0.12;
                    sn.lowpass = 4000;
                    // Each noise hit is passed its own number: snares get b*8+q and hats get
                    // 1000+b*8+e, which stay apart for these bar counts.
                    m.add(sn, uint32_t(b * 8 + q));
                }
            }
            for (int e = 0; e < 8; ++e) {
                Tone h;
                h.wave = Wave::Noise;
                h.f0 = h.f1 = 11000;
                h.start = at(b, e * 0.5);
                h.dur = 0.04;
                h.amp = t.drums >= 2 ? 0.08 : 0.05;
                h.release = 0.03;
                m.add(h, uint32_t(1000 + b * 8 + e));
            }
        }
    }
    // Only non-looping tracks fade out; "clear" takes 0.5 s and the others 1.5 s.
    if (!t.loop) m.fade_out(t.name == std::string("clear") ? 0.5 : 1.5);
    m.normalize(0.8);
    Rendered r;
    r.samples = std::move(m.samples());
    r.samples.resize(size_t(bar * bars));  // exactly whole bars, so the loop end is the stream's end
    // Loop points are in samples: the loop starts after the intro and runs for the body, so it
    // ends exactly at the stream's end.
    r.loop_start = bar * t.intro_bars;
    r.loop_length = bar * t.body_bars;
    return r;
}

}  // namespace

// Loop region of a looping track, for the companion loop file and tests.
bool music_loop_region(const std::string& name, long* start, long* length) {
    // The bar length is worked out the same way as in render, so this region matches the
    // LOOPSTART/LOOPLENGTH comments in the encoded file.
    for (const Track& t : tracks()) {
        // An unknown name or a track without a loop leaves start and length untouched and returns
        // false.
        if (name != t.name || !t.loop) continue;
        const long bar = std::lround(kSoundRate * 240.0 / t.bpm);
        *start = bar * t.intro_bars;
        *length = bar * t.body_bars;
        return true;
    }
    return false;
}

void add_music(Registry& r) {
    // Serials start at a fixed value and go up by one per track, so every stream has its own
    // unchanging serial.
    int serial = 0x564B0000;
    for (const Track& t : tracks()) {
        const int s = serial++;
        // The job captures the Track and its serial by value, so it owns everything it needs
        // whenever a worker runs it.
        r.file(std::string("dat/music/") + t.name + ".ogg", FileKind::Ogg, [t, s]() {
            Rendered rd = render(t);
            std::vector<std::string> comments = {std::string("TITLE=") + t.name, "ARTIST=velkaris-datagen"};
            if (t.loop) {
                comments.push_back("LOOPSTART=" + std::to_string(rd.loop_start));
                comments.push_back("LOOPLENGTH=" + std::to_string(rd.loop_length));
            }
            // The output is mono, at the same rate the tune was mixed at, with VBR quality 0.2.
            return encode_ogg_vorbis(rd.samples, 1, kSoundRate, s, comments, 0.2f);
        });
    }
    // Lines end in CRLF. The values come from music_loop_region, so they match stage1's Ogg
    // comments; stage1 is a looping track, so that lookup succeeds.
    r.file("dat/music/stage1_loop.txt", FileKind::Text, []() {
        long start = 0, length = 0;
        music_loop_region("stage1", &start, &length);
        std::string s = "LOOPSTART=" + std::to_string(start) + "\r\nLOOPLENGTH=" + std::to_string(length) + "\r\n";
        return Bytes(s.begin(), s.end());
    });
}

}  // namespace datagen
