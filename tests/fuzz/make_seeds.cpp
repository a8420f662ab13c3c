// Writes the fuzz target's seed corpus: small archives packed with every
// choice of stages, keys and header storage, and an archive bomb: 4 KB that
// decode to 22 MiB.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/dxa/dxa_writer.h"

// Writes 21 seeds, seed0.dxa to seed20.dxa, into the folder given as the only argument, and then
// bomb.dxa. It returns 2 on a wrong argument count and 1 when the bomb is too large.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    DxaPackNode root;
    root.directory = true;
    auto file = [](const std::string& name, const std::string& text) {
        DxaPackNode n;
        n.name = name;
        n.data.assign(text.begin(), text.end());
        return n;
    };
    std::string words;
    // Forty lines built from seven repeating words give the LZ stage matches to find.
    for (int i = 0; i < 40; ++i) words += "stage boss walker " + std::to_string(i % 7) + "\n";
    root.children.push_back(file("TITLE.BMP", words));
    DxaPackNode img;
    img.name = "IMG";
    img.directory = true;
    img.children.push_back(file("A.TXT", "a small file"));
    // A zero-length file covers the empty-entry case in every archive.
    img.children.push_back(file("EMPTY", ""));
    DxaPackNode sub;
    sub.name = "sub";
    sub.directory = true;
    // A run of 300 identical bytes, then text, in a folder two levels deep.
    sub.children.push_back(file("deep.bin", std::string(300, 'z') + words.substr(0, 100)));
    img.children.push_back(sub);
    root.children.push_back(img);

    const char* stages[] = {"none", "lz", "huff", "lz+huff", "partial", "lz+partial", "auto"};
    int n = 0;
    for (const char* s : stages) {
        // Variant 0 keeps the default options, variant 1 packs with no key, and variant 2 packs
        // with a raw header.
        for (int variant = 0; variant < 3; ++variant) {
            DxaPackOptions o;
            dxa_parse_stages(s, &o.stages);
            o.partial_kb = 0;
            o.no_key = variant == 1;
            o.raw_header = variant == 2;
            std::vector<uint8_t> image = dxa_pack(root, o);
            // n runs across both loops, so each seed's number is its stage index times 3 plus its
            // variant.
            std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++) + ".dxa", std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        }
    }
    // The bomb: a picture of 20 MiB and a script of 2 MiB, both of one byte
    // repeated, packed in under 4096 bytes (the targets' largest input).
    DxaPackNode bomb;
    bomb.directory = true;
    DxaPackNode picture;
    picture.name = "TITLE.BMP";
    // 20u << 20 bytes is 20 MiB of zeros.
    picture.data.assign(20u << 20, 0);
    bomb.children.push_back(picture);
    DxaPackNode bomb_img;
    bomb_img.name = "IMG";
    bomb_img.directory = true;
    bomb_img.children.push_back(file("A.TXT", std::string(2u << 20, 'a')));
    bomb.children.push_back(bomb_img);
    // Only the stages are set here. The key and header storage keep their defaults.
    DxaPackOptions o;
    dxa_parse_stages("lz+huff", &o.stages);
    std::vector<uint8_t> image = dxa_pack(bomb, o);
    // An oversized bomb ends the run before bomb.dxa is written, while the 21 seeds already
    // written stay in place.
    if (image.size() > 4096) {
        std::fprintf(stderr, "make_seeds: the bomb takes %zu bytes, more than a fuzz input may\n", image.size());
        return 1;
    }
    std::ofstream out(std::string(argv[1]) + "/bomb.dxa", std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return 0;
}
