// Making DXA archives: the game only reads them; this writer is for people who
// ship data and for the tests, the benchmark and the fuzz corpus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum class DxaStages { Auto, None, Lz, Huff, LzHuff, Partial, LzPartial };

// "auto", "none", "lz", "huff", "lz+huff", "partial", "lz+partial"; false for
// anything else.
bool dxa_parse_stages(const std::string& text, DxaStages* out);

struct DxaPackOptions {
    DxaStages stages = DxaStages::Auto;  // auto: a stage only where it makes the file smaller
    int partial_kb = 1;                  // K of a partial Huffman stage (0 to 254)
    bool no_key = false;                 // nothing scrambled
    std::string key;                     // empty: the game's built-in key string
    bool raw_header = false;             // header block stored without compression
    uint32_t codepage = 65001;           // names as the file system gives them (UTF-8)
};

// A tree to pack: a directory with its entries, or a file with its bytes.
struct DxaPackNode {
    std::string name;
    bool directory = false;
    std::vector<uint8_t> data;
    uint64_t write_time = 0;  // seconds since 1970
    std::vector<DxaPackNode> children;
};

// Reads a folder (entries sorted by name); false with a message on failure.
bool dxa_read_tree(const std::filesystem::path& dir, DxaPackNode* root, std::string* error);

// The archive image of a tree.
std::vector<uint8_t> dxa_pack(const DxaPackNode& root, const DxaPackOptions& options);

// Packs a folder into an archive file; false with a message on failure.
bool dxa_pack_directory(const std::filesystem::path& dir, const std::filesystem::path& archive,
                        const DxaPackOptions& options, std::string* error);
