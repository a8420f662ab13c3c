/*
 * Builds DXA archive images from an in-memory tree, and reads that tree from a folder on disk.
 * dxa_read_tree walks the folder recursively into DxaPackNode values. Packer then lays the tree
 * out breadth first into name, file and directory records. It runs each file's bytes through the
 * chosen LZ and Huffman stages and the key scramble, and appends them to a data area. The header
 * block (names, then the file table, then the directory table) is built only after every file is
 * stored, because the file records carry data offsets and stage sizes; it is then compressed and
 * scrambled on its own.
 */
#include "tools/dxa/dxa_writer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>

#include "archive/dxa_key.h"
#include "archive/dxa_records.h"
#include "tools/dxa/dxa_encode.h"

namespace fs = std::filesystem;

// Matches the whole text case-sensitively against the names the command line accepts; on no match
// *out is left untouched.
bool dxa_parse_stages(const std::string& text, DxaStages* out) {
    static const struct { const char* name; DxaStages stages; } names[] = {
        {"auto", DxaStages::Auto},       {"none", DxaStages::None},       {"lz", DxaStages::Lz},
        {"huff", DxaStages::Huff},       {"lz+huff", DxaStages::LzHuff},  {"partial", DxaStages::Partial},
        {"lz+partial", DxaStages::LzPartial},
    };
    for (const auto& n : names) {
        if (text == n.name) {
            *out = n.stages;
            return true;
        }
    }
    return false;
}

namespace {

// Shifts Unix seconds by a fixed offset and counts in ten-millionths of a second, so 0 becomes
// 11644473600 × 10,000,000.
uint64_t to_filetime(uint64_t unix_seconds) { return (unix_seconds + 11644473600ull) * 10000000ull; }

// Upper-cases ASCII letters only; every other byte, including each byte of a multibyte UTF-8
// character, passes through unchanged.
std::string upper(const std::string& s) {
    std::string u = s;
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    }
    return u;
}

// One entry of the file table, for a file or a directory, in breadth-first order; index 0 is the
// root.
struct FileRecord {
    uint64_t name_offset = 0;
    const DxaPackNode* node = nullptr;
    int holder = -1;           // directory record holding it
    uint64_t data_offset = 0;  // a directory's DxaDirEntry offset, a file's data offset
    // lz_size and huff_size stay DXA_NONE when that stage was not applied, which is how the
    // listing tool tells which stages a file went through.
    uint64_t size = 0, lz_size = DXA_NONE, huff_size = DXA_NONE;
};

// One entry of the directory table; self_file and first are byte offsets into the file table, and
// parent is an index into dirs_ (-1 for the root).
struct DirRecord {
    uint64_t self_file = 0;
    int parent = -1;
    uint64_t count = 0, first = 0;
    std::string upper_name;
};

class Packer {
public:
    // An empty key selects the built-in key string, and a longer one is cut to DXA_KEY_STRING_MAX.
    // Only the partial stages use partial_kb (clamped to 0–254); every other stage setting records
    // DXA_HUFFMAN_WHOLE.
    Packer(const DxaPackNode& root, const DxaPackOptions& o) : root_(root), options_(o) {
        key_string_ = o.key.empty() ? std::string(DXA_DEFAULT_KEY_STRING) : o.key.substr(0, DXA_KEY_STRING_MAX);
        partial_ = o.stages == DxaStages::Partial || o.stages == DxaStages::LzPartial;
        huffman_kb_ = partial_ ? uint8_t(std::clamp(o.partial_kb, 0, 254)) : DXA_HUFFMAN_WHOLE;
    }

    std::vector<uint8_t> run() {
        // The order is fixed. The layout gives files the holders that key derivation walks.
        // Storing files fills in their data offsets and stage sizes. build_block sets the two
        // table offsets that the header records.
        lay_out_tables();
        std::vector<uint8_t> data_area;
        for (FileRecord& f : files_) {
            if (!f.node->directory) store_file(f, &data_area);
        }
        std::vector<uint8_t> block = build_block();
        std::vector<uint8_t> stored = store_block(block);

        std::vector<uint8_t> out(DXA_HEADER_SIZE, 0);
        uint8_t* h = out.data();
        dxa_store16(h, DXA_MAGIC);
        dxa_store16(h + 2, DXA_VERSION);
        // The block's length before compression and scrambling, not the stored length.
        dxa_store32(h + 4, uint32_t(block.size()));
        dxa_store64(h + 8, DXA_HEADER_SIZE);
        // The data area starts right after the header and the stored block follows it. The table
        // offsets at 24 and 32 are relative to the start of the unstored block.
        dxa_store64(h + 16, DXA_HEADER_SIZE + data_area.size());
        dxa_store64(h + 24, file_table_offset_);
        dxa_store64(h + 32, dir_table_offset_);
        dxa_store32(h + 40, options_.codepage);
        dxa_store32(h + 44, (options_.no_key ? DXA_FLAG_NO_KEY : 0) | (options_.raw_header ? DXA_FLAG_HEADER_RAW : 0));
        h[48] = huffman_kb_;
        out.insert(out.end(), data_area.begin(), data_area.end());
        out.insert(out.end(), stored.begin(), stored.end());
        return out;
    }

private:
    // A name record is a 16-bit unit count, a 16-bit sum of the upper-case bytes, then the
    // upper-case copy and the original, each zero-padded to units × 4 bytes. Because units is size
    // / 4 + 1, at least one zero byte follows each copy: "data.bin" (8 bytes) gives 3 units,
    // 12-byte slots and a 28-byte record. The returned offset is also the record's offset in the
    // header block, since names come first there.
    uint64_t add_name(const std::string& name) {
        uint64_t at = names_.size();
        std::string u = upper(name);
        uint16_t units = uint16_t(name.size() / 4 + 1);
        uint32_t sum = 0;
        for (unsigned char c : u) sum += c;
        names_.resize(at + 4 + size_t(units) * 8, 0);
        dxa_store16(&names_[at], units);
        dxa_store16(&names_[at + 2], uint16_t(sum));
        std::copy(u.begin(), u.end(), names_.begin() + long(at + 4));
        std::copy(name.begin(), name.end(), names_.begin() + long(at + 4 + size_t(units) * 4));
        return at;
    }

    // Breadth first: each directory's entries are consecutive records.
    void lay_out_tables() {
        // The root gets the empty name (units 1, a 12-byte record at offset 0) and directory
        // record 0; its holder stays -1.
        files_.push_back(FileRecord{add_name(""), &root_, -1, 0});
        dirs_.push_back(DirRecord{0, -1, 0, 0, ""});
        std::deque<std::pair<const DxaPackNode*, int>> queue{{&root_, 0}};
        while (!queue.empty()) {
            auto [node, d] = queue.front();
            queue.pop_front();
            // first is set when the directory is dequeued, just before its children are appended.
            // So it is the byte offset of the first child's file record, and all count children
            // follow it consecutively.
            dirs_[size_t(d)].first = files_.size() * DXA_FILE_ENTRY_SIZE;
            dirs_[size_t(d)].count = node->children.size();
            for (const DxaPackNode& child : node->children) {
                size_t fi = files_.size();
                files_.push_back(FileRecord{add_name(child.name), &child, d, 0});
                if (child.directory) {
                    int nd = int(dirs_.size());
                    dirs_.push_back(DirRecord{fi * DXA_FILE_ENTRY_SIZE, d, 0, 0, upper(child.name)});
                    // A directory's data_offset is the byte offset of its own record in the
                    // directory table, not an offset into the data area.
                    files_[fi].data_offset = uint64_t(nd) * DXA_DIR_ENTRY_SIZE;
                    queue.emplace_back(&child, nd);
                }
            }
        }
    }

    // The key string is the base key string, then the file's upper-case name, then the upper-case
    // names of its directories from the innermost outwards, stopping before the root (index 0).
    // For a.bin in root/x/y with base K this gives K + "A.BIN" + "Y" + "X", which is then cut to
    // DXA_FILE_KEY_STRING_MAX.
    void file_key(const FileRecord& f, uint8_t key[DXA_KEY_SIZE]) const {
        std::string s = key_string_ + upper(f.node->name);
        for (int d = f.holder; d > 0; d = dirs_[size_t(d)].parent) s += dirs_[size_t(d)].upper_name;
        if (s.size() > DXA_FILE_KEY_STRING_MAX) s.resize(DXA_FILE_KEY_STRING_MAX);
        dxa_derive_key(s.data(), s.size(), key);
    }

    // The Huffman stage over `input`: the whole of it, or its head and tail
    // coded with the middle following raw.
    std::vector<uint8_t> huffman_stage(const std::vector<uint8_t>& input, uint64_t* huff_size) const {
        uint64_t edge = uint64_t(huffman_kb_) * 1024;
        // The whole input is coded when the marker is DXA_HUFFMAN_WHOLE or the input is no longer
        // than both ends together. Otherwise, with K 1 and 5000 bytes, the first and last 1024
        // bytes are coded as one run, huff_size counts only that coded part, and the middle 2952
        // bytes follow raw. With K 0 any non-empty input follows raw behind the coding of zero
        // bytes.
        if (huffman_kb_ == DXA_HUFFMAN_WHOLE || input.size() <= 2 * edge) {
            std::vector<uint8_t> h = dxa_huffman_encode(input.data(), input.size());
            *huff_size = h.size();
            return h;
        }
        std::vector<uint8_t> ends(input.begin(), input.begin() + long(edge));
        ends.insert(ends.end(), input.end() - long(edge), input.end());
        std::vector<uint8_t> h = dxa_huffman_encode(ends.data(), ends.size());
        *huff_size = h.size();
        h.insert(h.end(), input.begin() + long(edge), input.end() - long(edge));
        return h;
    }

    void store_file(FileRecord& f, std::vector<uint8_t>* area) {
        const std::vector<uint8_t>& data = f.node->data;
        f.size = data.size();
        // LZ runs first, then Huffman over whatever LZ left. Under Auto a stage is kept only if it
        // strictly shrinks its input. An explicitly chosen stage is kept even when it grows,
        // except that an empty LZ result is never kept.
        DxaStages s = options_.stages;
        bool use_lz = s == DxaStages::Lz || s == DxaStages::LzHuff || s == DxaStages::LzPartial;
        bool use_huff = s == DxaStages::Huff || s == DxaStages::LzHuff || s == DxaStages::Partial ||
                        s == DxaStages::LzPartial;
        std::vector<uint8_t> stage = data;
        if (use_lz || s == DxaStages::Auto) {
            std::vector<uint8_t> lz = dxa_lz_encode(data.data(), data.size());
            if (!lz.empty() && (use_lz || lz.size() < data.size())) {
                f.lz_size = lz.size();
                stage = std::move(lz);
            }
        }
        if (use_huff || s == DxaStages::Auto) {
            uint64_t huff_size = 0;
            std::vector<uint8_t> h = huffman_stage(stage, &huff_size);
            if (use_huff || h.size() < stage.size()) {
                f.huff_size = huff_size;
                stage = std::move(h);
            }
        }
        // The scramble runs after compression, so it covers exactly the stored bytes; it uses the
        // per-file key and the unpacked size.
        if (!options_.no_key) {
            uint8_t key[DXA_KEY_SIZE];
            file_key(f, key);
            dxa_xor_key(stage.data(), stage.size(), f.size, key);
        }
        // data_offset is relative to the start of the data area, which sits at DXA_HEADER_SIZE in
        // the image.
        f.data_offset = area->size();
        area->insert(area->end(), stage.begin(), stage.end());
    }

    std::vector<uint8_t> build_block() {
        // The block is the name records, then one DXA_FILE_ENTRY_SIZE entry per file record, then
        // one DXA_DIR_ENTRY_SIZE entry per directory; the unwritten gaps stay zero.
        file_table_offset_ = names_.size();
        dir_table_offset_ = file_table_offset_ + files_.size() * DXA_FILE_ENTRY_SIZE;
        std::vector<uint8_t> block = names_;
        block.resize(size_t(dir_table_offset_ + dirs_.size() * DXA_DIR_ENTRY_SIZE), 0);
        for (size_t i = 0; i < files_.size(); ++i) {
            const FileRecord& f = files_[i];
            uint8_t* p = &block[size_t(file_table_offset_) + i * DXA_FILE_ENTRY_SIZE];
            uint64_t t = to_filetime(f.node->write_time);
            dxa_store64(p, f.name_offset);
            // Directories carry DXA_ATTR_DIRECTORY; files carry the fixed value 0x20.
            dxa_store64(p + 8, f.node->directory ? DXA_ATTR_DIRECTORY : 0x20);
            // The same converted write time fills all three time fields.
            dxa_store64(p + 16, t);
            dxa_store64(p + 24, t);
            dxa_store64(p + 32, t);
            dxa_store64(p + 40, f.data_offset);
            // Directories record size 0 and DXA_NONE for both stages, whatever their FileRecord
            // holds.
            dxa_store64(p + 48, f.node->directory ? 0 : f.size);
            dxa_store64(p + 56, f.node->directory ? DXA_NONE : f.lz_size);
            dxa_store64(p + 64, f.node->directory ? DXA_NONE : f.huff_size);
        }
        for (size_t i = 0; i < dirs_.size(); ++i) {
            const DirRecord& d = dirs_[i];
            uint8_t* p = &block[size_t(dir_table_offset_) + i * DXA_DIR_ENTRY_SIZE];
            dxa_store64(p, d.self_file);
            // The root's parent is DXA_NONE; every other parent is a byte offset into the
            // directory table.
            dxa_store64(p + 8, d.parent < 0 ? DXA_NONE : uint64_t(d.parent) * DXA_DIR_ENTRY_SIZE);
            dxa_store64(p + 16, d.count);
            dxa_store64(p + 24, d.first);
        }
        return block;
    }

    std::vector<uint8_t> store_block(const std::vector<uint8_t>& block) const {
        std::vector<uint8_t> stored = block;
        // Unless raw_header is set, the block is always LZ-coded and then Huffman-coded, with no
        // size check.
        if (!options_.raw_header) {
            std::vector<uint8_t> lz = dxa_lz_encode(block.data(), block.size());
            stored = dxa_huffman_encode(lz.data(), lz.size());
        }
        if (!options_.no_key) {
            uint8_t key[DXA_KEY_SIZE];
            // Unlike file data, the block's key comes from the base key string alone, and 0 is
            // passed as the size argument.
            dxa_derive_key(key_string_.data(), key_string_.size(), key);
            dxa_xor_key(stored.data(), stored.size(), 0, key);
        }
        return stored;
    }

    // A reference, so the tree must outlive the Packer; dxa_pack's temporary guarantees this.
    const DxaPackNode& root_;
    DxaPackOptions options_;
    std::string key_string_;
    bool partial_;
    uint8_t huffman_kb_;
    std::vector<uint8_t> names_;
    std::vector<FileRecord> files_;
    std::vector<DirRecord> dirs_;
    uint64_t file_table_offset_ = 0, dir_table_offset_ = 0;
};

// `open` holds the folders being read, so that a link back to one of them is
// reported instead of followed for ever.
bool read_node(const fs::path& path, DxaPackNode* node, std::vector<fs::path>* open, std::string* error) {
    std::error_code ec;
    auto when = fs::last_write_time(path, ec);
    if (!ec) {
        auto sys = std::chrono::file_clock::to_sys(when);
        auto secs = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
        // Times before 1970 become 0. When the time cannot be read, the node keeps its existing
        // value.
        node->write_time = secs > 0 ? uint64_t(secs) : 0;
    }
    // A failed is_directory counts as not a directory, so the path is then opened as a file and
    // reported as unreadable.
    if (fs::is_directory(path, ec)) {
        node->directory = true;
        // Comparing canonical paths catches a link that resolves to a folder still being read
        // higher up.
        fs::path real = fs::canonical(path, ec);
        if (std::find(open->begin(), open->end(), real) != open->end()) {
            *error = path.string() + " leads back into a folder being packed";
            return false;
        }
        open->push_back(real);
        std::vector<fs::path> entries;
        for (const auto& e : fs::directory_iterator(path, ec)) entries.push_back(e.path());
        if (ec) {
            *error = "cannot list " + path.string() + ": " + ec.message();
            return false;
        }
        // Sorting makes the child order, and so the archive layout, independent of the order the
        // system lists entries in.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& e : entries) {
            DxaPackNode child;
            child.name = e.filename().string();
            // A failing child aborts the whole read, with error already set by the deeper call.
            if (!read_node(e, &child, open, error)) return false;
            node->children.push_back(std::move(child));
        }
        // Popped only after the children, so a link to a folder that is not an ancestor is
        // followed and its contents are packed again.
        open->pop_back();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return false;
    }
    node->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

std::vector<uint8_t> dxa_pack(const DxaPackNode& root, const DxaPackOptions& options) {
    return Packer(root, options).run();
}

bool dxa_read_tree(const fs::path& dir, DxaPackNode* root, std::string* error) {
    if (!fs::is_directory(dir)) {
        *error = dir.string() + " is not a folder";
        return false;
    }
    *root = DxaPackNode{};
    std::vector<fs::path> open;
    return read_node(dir, root, &open, error);
}

bool dxa_pack_directory(const fs::path& dir, const fs::path& archive, const DxaPackOptions& options,
                        std::string* error) {
    DxaPackNode root;
    if (!dxa_read_tree(dir, &root, error)) return false;
    std::vector<uint8_t> image = dxa_pack(root, options);
    // A failed open also leaves the stream failed, so the single check after the write reports
    // both cases.
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out) {
        *error = "cannot write " + archive.string();
        return false;
    }
    return true;
}
