// The 49 sound effects dat/se/<name>.wav, in the game's index order, each
// synthesized to suit its name.
#include <functional>
#include <string>

#include "tools/datagen/audio.h"
#include "tools/datagen/registry.h"

namespace datagen {

namespace {

using W = Wave;

Tone tone(W w, double f0, double f1, double start, double dur, double amp) {
    Tone t;
    t.wave = w;
    t.f0 = f0;
    t.f1 = f1;
    t.start = start;
    t.dur = dur;
    t.amp = amp;
    // Release defaults to 60% of the duration; several effects below set it again after calling
    // tone.
    t.release = dur * 0.6;
    return t;
}

Tone noise(double start, double dur, double amp, double lowpass, double pitch = 8000) {
    // The pitch goes into both f0 and f1, so noise never sweeps. Defaults are 8000 for noise() and
    // 6000 for explosion's body.
    Tone t = tone(W::Noise, pitch, pitch, start, dur, amp);
    t.lowpass = lowpass;
    return t;
}

// Three layers, all starting at time 0: decaying low-passed noise, a sine sweeping from 110 to 35
// Hz over 80% of the length, and a 0.08 s bright crack. The two noise layers are added with seed
// and seed + 7.
void explosion(Mix& m, double dur, double amp, double low, uint32_t seed) {
    Tone n = noise(0, dur, amp, low, 6000);
    // Decay is scaled by 1/dur so long and short blasts fade over the same share of their length.
    // For example, dur 0.5 gives decay 6 and dur 2.4 gives 1.25.
    n.decay = 3.0 / dur;
    n.release = dur * 0.3;
    m.add(n, seed);
    Tone b = tone(W::Sine, 110, 35, 0, dur * 0.8, amp * 0.8);
    b.decay = 2.5 / dur;
    m.add(b);
    Tone c = noise(0, 0.08, amp * 0.7, 3000, 9000);
    m.add(c, seed + 7);
}

// name builds the output path dat/se/<name>.wav, seconds sizes the Mix, and make adds the layers.
struct Effect {
    const char* name;
    double seconds;
    std::function<void(Mix&)> make;
};

const std::vector<Effect>& effects() {
    // A function-local static, so the list is built once on the first call; each later call
    // returns the same vector.
    static const std::vector<Effect> kEffects = {
        {"enemy_shot1", 0.14, [](Mix& m) { m.add(tone(W::Square, 900, 300, 0, 0.14, 0.5)); }},
        {"jikishot1", 0.09, [](Mix& m) { Tone t = tone(W::Square, 1500, 700, 0, 0.09, 0.5); t.duty = 0.25; m.add(t); }},
        {"jikishot2", 0.12, [](Mix& m) {
             // Three saw chirps 0.02 s apart, each starting 200 Hz higher (1100, 1300, 1500 Hz).
             // The last ends at 0.11 s, inside the 0.12 s length.
             for (int i = 0; i < 3; ++i) m.add(tone(W::Saw, 1100 + 200 * i, 600 + 100 * i, 0.02 * i, 0.07, 0.35));
         }},
        {"jikishot3", 0.2, [](Mix& m) { m.add(tone(W::Sine, 220, 70, 0, 0.2, 0.8)); m.add(noise(0, 0.08, 0.4, 2500), 3); }},
        {"jikishot4", 0.28, [](Mix& m) { Tone n = noise(0, 0.28, 0.5, 1800); n.attack = 0.05; m.add(n, 4); m.add(tone(W::Triangle, 500, 950, 0, 0.28, 0.3)); }},
        {"jikishot5", 0.22, [](Mix& m) { Tone t = tone(W::Square, 320, 260, 0, 0.22, 0.45); t.tremolo_hz = 40; m.add(t); }},
        {"item_p", 0.4, [](Mix& m) {
             const double f[4] = {523, 659, 784, 1047};
             // Four notes 0.08 s apart, each lasting 0.12 s, so they overlap. The last runs from
             // 0.24 s to 0.36 s, within the 0.4 s length.
             for (int i = 0; i < 4; ++i) m.add(tone(W::Square, f[i], f[i], i * 0.08, 0.12, 0.35));
         }},
        {"char_death", 1.4, [](Mix& m) { explosion(m, 1.4, 0.9, 900, 7); m.add(tone(W::Saw, 400, 50, 0, 1.0, 0.3)); }},
        {"hit", 0.06, [](Mix& m) { m.add(noise(0, 0.05, 0.6, 5000, 11000), 8); m.add(tone(W::Square, 2000, 1500, 0, 0.03, 0.25)); }},
        {"change", 0.16, [](Mix& m) { m.add(tone(W::Square, 600, 600, 0, 0.07, 0.35)); m.add(tone(W::Square, 900, 900, 0.07, 0.08, 0.35)); }},
        {"damage", 0.3, [](Mix& m) { Tone t = tone(W::Square, 160, 90, 0, 0.3, 0.5); t.tremolo_hz = 25; m.add(t); m.add(noise(0, 0.2, 0.4, 2000), 10); }},
        {"boss_death", 2.4, [](Mix& m) {
             // One long blast, then four short 0.5 s blasts on seeds 20-23. All of them start at
             // time 0, because explosion always starts there.
             explosion(m, 2.4, 0.9, 700, 11);
             for (int i = 0; i < 4; ++i) explosion(m, 0.5, 0.5, 1500, 20 + i), (void)i;
             // Three extra bursts at 0.35, 0.7 and 1.05 s. The last ends at 1.65 s, inside the 2.4
             // s length.
             for (int i = 1; i < 4; ++i) { Tone b = noise(0.35 * i, 0.6, 0.6, 1200, 5000); b.decay = 5; m.add(b, 30 + i); }
         }},
        {"enemy_death0", 1.0, [](Mix& m) { explosion(m, 1.0, 0.9, 1100, 12); }},
        {"enemy_death1", 0.6, [](Mix& m) { explosion(m, 0.6, 0.8, 1800, 13); }},
        {"enemy_death2", 0.3, [](Mix& m) { explosion(m, 0.3, 0.7, 3000, 14); }},
        {"hougeki", 0.9, [](Mix& m) { Tone b = tone(W::Sine, 140, 40, 0, 0.9, 0.9); b.decay = 3; m.add(b); Tone n = noise(0, 0.5, 0.7, 1500); n.decay = 6; m.add(n, 15); }},
        {"enemy_shot2", 0.17, [](Mix& m) { m.add(tone(W::Square, 600, 200, 0, 0.17, 0.5)); }},
        {"enemy_shot3", 0.14, [](Mix& m) { m.add(tone(W::Triangle, 320, 140, 0, 0.14, 0.7)); m.add(noise(0, 0.05, 0.3, 3000), 17); }},
        {"enemy_shot4", 0.4, [](Mix& m) { Tone n = noise(0, 0.4, 0.6, 2500); n.attack = 0.03; m.add(n, 18); m.add(tone(W::Saw, 200, 400, 0, 0.3, 0.2)); }},
        {"enemy_shot5", 0.45, [](Mix& m) { Tone t = tone(W::Saw, 220, 240, 0, 0.45, 0.45); t.vibrato_hz = 30; t.vibrato_depth = 0.05; m.add(t); }},
        {"rakka", 0.75, [](Mix& m) { m.add(tone(W::Sine, 1500, 380, 0, 0.75, 0.5)); }},
        {"mech", 0.45, [](Mix& m) { Tone t = tone(W::Saw, 150, 260, 0, 0.45, 0.35); t.lowpass = 900; m.add(t); m.add(noise(0, 0.45, 0.15, 1500), 21); }},
        {"quake", 0.9, [](Mix& m) { Tone n = noise(0, 0.9, 0.9, 250, 3000); n.decay = 2; m.add(n, 22); m.add(tone(W::Sine, 50, 40, 0, 0.9, 0.5)); }},
        {"item_t", 0.35, [](Mix& m) { m.add(tone(W::Sine, 1200, 1200, 0, 0.15, 0.45)); m.add(tone(W::Sine, 1600, 1600, 0.12, 0.22, 0.45)); }},
        {"item_l", 0.38, [](Mix& m) { Tone t = tone(W::Triangle, 400, 1200, 0, 0.38, 0.5); t.vibrato_hz = 12; t.vibrato_depth = 0.02; m.add(t); }},
        {"cursor", 0.045, [](Mix& m) { Tone t = tone(W::Square, 1000, 1000, 0, 0.045, 0.35); t.release = 0.02; m.add(t); }},
        {"ok", 0.16, [](Mix& m) { m.add(tone(W::Square, 800, 800, 0, 0.07, 0.35)); m.add(tone(W::Square, 1200, 1200, 0.07, 0.09, 0.35)); }},
        {"cancel", 0.16, [](Mix& m) { m.add(tone(W::Square, 700, 700, 0, 0.07, 0.35)); m.add(tone(W::Square, 420, 420, 0.07, 0.09, 0.35)); }},
        {"enemy_shot6", 0.12, [](Mix& m) { Tone t = tone(W::Square, 2200, 800, 0, 0.12, 0.4); t.duty = 0.15; m.add(t); }},
        {"cater", 0.14, [](Mix& m) { m.add(noise(0, 0.05, 0.6, 2500, 2000), 29); m.add(noise(0.07, 0.05, 0.5, 2000, 1800), 30); }},
        {"robo_down", 0.9, [](Mix& m) { m.add(tone(W::Saw, 420, 60, 0, 0.75, 0.4)); Tone n = noise(0.7, 0.2, 0.7, 600, 3000); m.add(n, 31); }},
        {"jump1", 0.13, [](Mix& m) { m.add(tone(W::Sine, 300, 720, 0, 0.13, 0.5)); }},
        {"jump2", 0.13, [](Mix& m) { m.add(tone(W::Sine, 130, 60, 0, 0.13, 0.7)); m.add(noise(0, 0.06, 0.3, 1200), 32); }},
        {"mech2", 0.55, [](Mix& m) { Tone t = tone(W::Saw, 100, 190, 0, 0.55, 0.45); t.lowpass = 700; m.add(t); }},
        {"quake2", 0.65, [](Mix& m) { Tone b = tone(W::Sine, 75, 45, 0, 0.65, 0.9); b.decay = 4; m.add(b); Tone n = noise(0, 0.4, 0.7, 400, 3000); n.decay = 6; m.add(n, 34); }},
        {"charge", 1.0, [](Mix& m) { Tone t = tone(W::Saw, 200, 1300, 0, 1.0, 0.35); t.attack = 0.5; t.release = 0.1; t.vibrato_hz = 18; t.vibrato_depth = 0.02; m.add(t); }},
        {"enemy_shot7", 0.85, [](Mix& m) { Tone t = tone(W::Saw, 150, 130, 0, 0.85, 0.45); t.release = 0.4; m.add(t); m.add(noise(0, 0.85, 0.35, 2500), 36); }},
        {"drill1", 0.5, [](Mix& m) { Tone t = tone(W::Square, 180, 200, 0, 0.5, 0.4); t.tremolo_hz = 35; m.add(t); }},
        {"drill2", 0.6, [](Mix& m) { m.add(noise(0, 0.6, 0.6, 1500, 4000), 38); Tone t = tone(W::Square, 90, 90, 0, 0.6, 0.35); t.tremolo_hz = 20; m.add(t); }},
        {"saw", 0.6, [](Mix& m) { Tone t = tone(W::Saw, 700, 760, 0, 0.6, 0.35); t.vibrato_hz = 45; t.vibrato_depth = 0.08; m.add(t); }},
        {"drill3", 0.5, [](Mix& m) { Tone n = noise(0, 0.5, 0.7, 600, 2500); n.tremolo_hz = 16; m.add(n, 40); }},
        {"drill4", 0.7, [](Mix& m) { Tone n = noise(0, 0.7, 0.8, 220, 1500); m.add(n, 41); m.add(tone(W::Sine, 60, 55, 0, 0.7, 0.4)); }},
        {"enemy_shot8", 0.75, [](Mix& m) { Tone t = tone(W::Square, 100, 95, 0, 0.75, 0.4); t.lowpass = 1200; m.add(t); m.add(tone(W::Sine, 800, 600, 0, 0.75, 0.2)); }},
        {"castle2", 1.3, [](Mix& m) { Tone t = tone(W::Saw, 60, 220, 0, 1.3, 0.4); t.attack = 0.3; t.lowpass = 800; m.add(t); m.add(noise(0, 1.3, 0.4, 300, 2000), 43); }},
        {"jet", 1.1, [](Mix& m) { Tone n = noise(0, 1.1, 0.7, 3500); n.attack = 0.3; m.add(n, 44); m.add(tone(W::Saw, 200, 500, 0, 1.1, 0.15)); }},
        {"fall00", 1.1, [](Mix& m) { m.add(tone(W::Sine, 1200, 200, 0, 0.8, 0.45)); explosion(m, 1.1, 0.0, 800, 45); Tone n = noise(0.75, 0.35, 0.9, 900); m.add(n, 46); }},
        {"train", 1.0, [](Mix& m) {
             // Four clacks a quarter second apart on seeds 47-50. The last runs from 0.75 s to
             // 0.85 s.
             for (int i = 0; i < 4; ++i) m.add(noise(i * 0.25, 0.1, 0.6, 1200, 3000), 47 + i);
             // A steady 620 Hz square tone over the first 0.3 s only.
             Tone w = tone(W::Square, 620, 620, 0, 0.3, 0.15);
             m.add(w);
         }},
        {"ufo", 1.0, [](Mix& m) { Tone t = tone(W::Sine, 600, 600, 0, 1.0, 0.5); t.vibrato_hz = 6; t.vibrato_depth = 0.3; m.add(t); }},
        {"ufoout", 1.3, [](Mix& m) { Tone t = tone(W::Sine, 900, 180, 0, 0.8, 0.45); t.vibrato_hz = 8; t.vibrato_depth = 0.2; m.add(t); explosion(m, 1.3, 0.6, 1000, 48); }},
    };
    return kEffects;
}

}  // namespace

void add_sound_effects(Registry& r) {
    for (const Effect& e : effects()) {
        // [e] copies the Effect, so each registered callback owns its name, length and make
        // function after the loop moves on.
        r.file(std::string("dat/se/") + e.name + ".wav", FileKind::Wav, [e]() {
            Mix m(e.seconds);
            e.make(m);
            // Tone amp values only set the balance between an effect's own layers; normalize then
            // brings every effect to the same 0.85 target before the 10 ms fade-out.
            m.normalize(0.85);
            m.fade_out(0.01);
            return encode_wav(m.samples(), m.rate());
        });
    }
}

}  // namespace datagen
