// Archives built byte by byte for the archive tests, independently of the
// game's writer: keys through zlib's CRC-32, LZ streams of literals and
// hand-placed matches, Huffman streams with all weights 0 (every byte then
// has the 8-bit code of its own value, bits reversed), tables laid out depth
// first with the directory table before the file table.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/dxa_key.h"
#include "archive/dxa_records.h"

namespace fixture {

using Bytes = std::vector<uint8_t>;
using Key = std::array<uint8_t, 7>;

inline Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void put16(Bytes& b, size_t at, uint16_t v) {
    for (int i = 0; i < 2; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline void put64(Bytes& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The key of a key string: CRC-32 of its even and of its odd bytes, a string
// under 4 bytes first extended by the built-in key string.
inline Key key_of(std::string s) {
    if (s.size() < 4) s += DXA_DEFAULT_KEY_STRING;
    std::string even, odd;
    for (size_t i = 0; i < s.size(); ++i) (i % 2 ? odd : even) += s[i];
    uLong c1 = crc32(0, reinterpret_cast<const Bytef*>(even.data()), uInt(even.size()));
    uLong c2 = crc32(0, reinterpret_cast<const Bytef*>(odd.data()), uInt(odd.size()));
    Key k;
    for (int i = 0; i < 4; ++i) k[size_t(i)] = uint8_t(c1 >> (8 * i));
    for (int i = 0; i < 3; ++i) k[size_t(4 + i)] = uint8_t(c2 >> (8 * i));
    return k;
}

inline void scramble(Bytes& b, size_t at, size_t n, uint64_t position, const Key& k) {
    for (size_t i = 0; i < n; ++i) b[at + i] ^= k[size_t((position + i) % 7)];
}

// An LZ stream: every byte a literal (the escape byte doubled), then, when
// asked, one match of `length` at `distance` appended to the output.
inline Bytes lz_stream(const Bytes& literals, uint8_t escape, uint32_t match_len = 0, uint32_t match_dist = 0) {
    Bytes out(9, 0);
    out[8] = escape;
    for (uint8_t c : literals) {
        out.push_back(c);
        if (c == escape) out.push_back(c);
    }
    uint32_t decoded = uint32_t(literals.size());
    if (match_len) {
        uint32_t code = ((match_len - 4) & 31) << 3;
        if (match_len - 4 > 31) code |= 4;
        code |= 2;  // three distance bytes
        out.push_back(escape);
        out.push_back(uint8_t(code >= escape ? code + 1 : code));
        if (match_len - 4 > 31) out.push_back(uint8_t((match_len - 4) >> 5));
        for (int i = 0; i < 3; ++i) out.push_back(uint8_t((match_dist - 1) >> (8 * i)));
        decoded += match_len;
    }
    put32(out, 0, decoded);
    put32(out, 4, uint32_t(out.size()));
    return out;
}

// Writes bits most significant first.
struct MsbBits {
    Bytes bytes;
    uint64_t bit = 0;
    void put(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (bit % 8 == 0) bytes.push_back(0);
            if ((v >> i) & 1) bytes.back() |= uint8_t(0x80 >> (bit % 8));
            ++bit;
        }
    }
};

inline uint8_t reverse8(uint8_t v) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r |= uint8_t(((v >> i) & 1) << (7 - i));
    return r;
}

// A Huffman stream with all 256 weights 0 (3 bits k = 0, sign 0, 2 bits 0).
inline Bytes huffman_flat(const Bytes& data, uint64_t claimed_size = ~uint64_t{0}) {
    uint64_t size = claimed_size == ~uint64_t{0} ? data.size() : claimed_size;
    MsbBits h;
    h.put(63, 6);
    h.put(size, 64);
    h.put(63, 6);
    h.put(data.size(), 64);
    for (int i = 0; i < 256; ++i) h.put(0, 6);
    Bytes out = h.bytes;
    for (uint8_t c : data) out.push_back(reverse8(c));
    return out;
}

// An LZ stream of `size` bytes: the literals of `head`, then matches at
// distance 1 (the previous-distance form, which starts at distance 1) that
// repeat its last byte, 8194 bytes for every 3 coded bytes. Escape byte 0xFF.
inline Bytes lz_bomb(const Bytes& head, uint32_t size) {
    Bytes out(9, 0);
    out[8] = 0xFF;
    for (uint8_t c : head) {
        out.push_back(c);
        if (c == 0xFF) out.push_back(c);
    }
    auto match = [&out](uint32_t length) {
        uint32_t code = length - 4;
        uint32_t byte = ((code & 31) << 3) | (code > 31 ? 4u : 0u) | 3u;
        out.push_back(0xFF);
        out.push_back(uint8_t(byte));
        if (code > 31) out.push_back(uint8_t(code >> 5));
    };
    uint64_t left = size - head.size();
    while (left >= 8194) {
        match(8194);  // code byte 0xF7, length byte 0xFF
        left -= 8194;
    }
    // A code byte of 0xFF cannot be written below the escape byte: split it.
    if (left >= 36 && ((left - 4) & 31) == 31) {
        match(4);
        left -= 4;
    }
    if (left >= 4) match(uint32_t(left));
    else out.insert(out.end(), size_t(left), head.back());
    put32(out, 0, size);
    put32(out, 4, uint32_t(out.size()));
    return out;
}

enum Stages { NONE = 0, LZ = 1, HUFF = 2, BOTH = 3 };

struct Entry {
    std::string name;
    bool dir = false;
    Bytes data;
    int stages = NONE;
    std::vector<Entry> children;
    Bytes lz;  // when set, the file's LZ stream as it is (its header gives the size)
};

inline Entry file(const std::string& name, const Bytes& data, int stages = NONE) {
    return Entry{name, false, data, stages, {}, {}};
}
inline Entry dir(const std::string& name, std::vector<Entry> children) {
    return Entry{name, true, {}, NONE, std::move(children), {}};
}
// A file whose LZ stage is the stream given (Huffman over it too with BOTH).
inline Entry packed_file(const std::string& name, const Bytes& lz, int stages = LZ) {
    return Entry{name, false, {}, stages | LZ, {}, lz};
}

struct Options {
    bool no_key = false;
    bool raw_header = true;
    uint8_t huffman_kb = 255;
    uint32_t codepage = 932;
    uint16_t version = 8;
    std::string key = DXA_DEFAULT_KEY_STRING;
};

struct Built {
    Bytes image;
    uint64_t block_at = 0;   // the stored block in the image (raw header blocks)
    uint64_t block_size = 0;
    uint64_t file_table = 0, dir_table = 0;
    std::map<std::string, uint64_t> file_entry;  // path -> entry offset in the file table
    std::map<std::string, uint64_t> dir_entry;   // path ("" = root) -> offset in the directory table
    std::map<std::string, uint64_t> name_at;     // path -> name record offset
    std::map<std::string, uint64_t> data_at;     // path -> stored bytes in the image
};

namespace detail {

struct FileRow {
    uint64_t name = 0, attributes = 0, data = 0, size = 0, lz = ~uint64_t{0}, huff = ~uint64_t{0};
    const Entry* entry = nullptr;
    std::string key_tail;  // upper-case names of the directories from the holder up
};
struct DirRow {
    uint64_t self = 0, parent = ~uint64_t{0}, count = 0, first = 0;
};

inline std::string upper(std::string s) {
    for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

struct Layout {
    Bytes names;
    std::vector<FileRow> files;
    std::vector<DirRow> dirs;
    Built* built;

    uint64_t name(const std::string& n) {
        uint64_t at = names.size();
        uint16_t units = uint16_t(n.size() / 4 + 1);
        std::string u = upper(n);
        uint32_t sum = 0;
        for (unsigned char c : u) sum += c;
        names.resize(at + 4 + units * 8u, 0);
        put16(names, at, units);
        put16(names, at + 2, uint16_t(sum));
        for (size_t i = 0; i < n.size(); ++i) {
            names[at + 4 + i] = uint8_t(u[i]);
            names[at + 4 + units * 4u + i] = uint8_t(n[i]);
        }
        return at;
    }

    // Depth first: a directory's entries are laid out, then each sub-directory.
    void lay_out(const Entry& d, size_t dir_index, const std::string& path, const std::string& tail) {
        dirs[dir_index].first = files.size() * 72;
        dirs[dir_index].count = d.children.size();
        size_t first = files.size();
        for (const Entry& c : d.children) {
            std::string p = path.empty() ? c.name : path + "\\" + c.name;
            FileRow row;
            row.name = name(c.name);
            row.attributes = c.dir ? 0x10 : 0x20;
            row.entry = &c;
            row.key_tail = tail;
            built->file_entry[p] = files.size() * 72;
            built->name_at[p] = row.name;
            files.push_back(row);
        }
        for (size_t i = 0; i < d.children.size(); ++i) {
            const Entry& c = d.children[i];
            if (!c.dir) continue;
            std::string p = path.empty() ? c.name : path + "\\" + c.name;
            size_t sub = dirs.size();
            dirs.push_back(DirRow{(first + i) * 72, dir_index * 32, 0, 0});
            files[first + i].data = sub * 32;
            built->dir_entry[p] = sub * 32;
            lay_out(c, sub, p, upper(c.name) + tail);
        }
    }
};

}  // namespace detail

// Builds an archive image of the root's children.
inline Built build(const Entry& root, const Options& o = Options{}) {
    Built b;
    detail::Layout lay;
    lay.built = &b;
    lay.name("");  // the root's own entry name
    detail::FileRow root_row;
    root_row.attributes = 0x10;
    lay.files.push_back(root_row);
    lay.dirs.push_back(detail::DirRow{0, ~uint64_t{0}, 0, 0});
    b.dir_entry[""] = 0;
    lay.lay_out(root, 0, "", "");

    // File data: each stored run scrambled with its own key from position D.
    Bytes area;
    std::map<const Entry*, std::string> paths;
    for (auto& [p, off] : b.file_entry) paths[lay.files[off / 72].entry] = p;
    for (detail::FileRow& f : lay.files) {
        if (!f.entry || f.entry->dir) continue;
        const Bytes& d = f.entry->data;
        f.size = d.size();
        Bytes stage = d;
        if (f.entry->stages & LZ) {
            stage = f.entry->lz.empty() ? lz_stream(d, 0xFE) : f.entry->lz;
            if (!f.entry->lz.empty()) f.size = dxa_load32(stage.data());
            f.lz = stage.size();
        }
        if (f.entry->stages & HUFF) {
            uint64_t edge = uint64_t(o.huffman_kb) * 1024;
            if (o.huffman_kb != 255 && stage.size() > 2 * edge) {
                Bytes ends(stage.begin(), stage.begin() + long(edge));
                ends.insert(ends.end(), stage.end() - long(edge), stage.end());
                Bytes h = huffman_flat(ends);
                f.huff = h.size();
                h.insert(h.end(), stage.begin() + long(edge), stage.end() - long(edge));
                stage = h;
            } else {
                stage = huffman_flat(stage);
                f.huff = stage.size();
            }
        }
        if (!o.no_key) {
            Key k = key_of(o.key + detail::upper(f.entry->name) + f.key_tail);
            scramble(stage, 0, stage.size(), f.size, k);
        }
        f.data = area.size();
        b.data_at[paths[f.entry]] = area.size();
        area.insert(area.end(), stage.begin(), stage.end());
    }

    // The block: names, then the directory table, then the file table.
    Bytes block = lay.names;
    b.dir_table = block.size();
    block.resize(block.size() + lay.dirs.size() * 32, 0);
    for (size_t i = 0; i < lay.dirs.size(); ++i) {
        size_t at = size_t(b.dir_table) + i * 32;
        put64(block, at, lay.dirs[i].self);
        put64(block, at + 8, lay.dirs[i].parent);
        put64(block, at + 16, lay.dirs[i].count);
        put64(block, at + 24, lay.dirs[i].first);
    }
    b.file_table = block.size();
    block.resize(block.size() + lay.files.size() * 72, 0);
    for (size_t i = 0; i < lay.files.size(); ++i) {
        const detail::FileRow& f = lay.files[i];
        size_t at = size_t(b.file_table) + i * 72;
        put64(block, at, f.name);
        put64(block, at + 8, f.attributes);
        for (int t = 0; t < 3; ++t) put64(block, at + 16 + 8 * size_t(t), 133000000000000000ull);
        put64(block, at + 40, f.data);
        put64(block, at + 48, f.size);
        put64(block, at + 56, f.lz);
        put64(block, at + 64, f.huff);
    }
    b.block_size = block.size();

    Bytes stored = o.raw_header ? block : huffman_flat(lz_stream(block, 0xFD));
    if (!o.no_key) scramble(stored, 0, stored.size(), 0, key_of(o.key));

    // Raw blocks go first with 16 spare bytes before the data area; a
    // compressed block has to run to the end of the file.
    Bytes& img = b.image;
    img.assign(64, 0);
    uint64_t data_area;
    if (o.raw_header) {
        b.block_at = 64;
        img.insert(img.end(), stored.begin(), stored.end());
        img.resize(img.size() + 16, 0xEE);
        data_area = img.size();
        img.insert(img.end(), area.begin(), area.end());
    } else {
        img.resize(img.size() + 16, 0xEE);
        data_area = img.size();
        img.insert(img.end(), area.begin(), area.end());
        b.block_at = img.size();
        img.insert(img.end(), stored.begin(), stored.end());
    }
    for (auto& [p, at] : b.data_at) at += data_area;
    put16(img, 0, 0x5844);
    put16(img, 2, o.version);
    put32(img, 4, uint32_t(b.block_size));
    put64(img, 8, data_area);
    put64(img, 16, b.block_at);
    put64(img, 24, b.file_table | 0xABCD000000000000ull);  // only the low 32 bits count
    put64(img, 32, b.dir_table);
    put32(img, 40, o.codepage);
    put32(img, 44, (o.no_key ? 1u : 0u) | (o.raw_header ? 2u : 0u));
    img[48] = o.huffman_kb;
    return b;
}

// Patches bytes of the decoded block of a raw-header archive, through the
// archive key unless the archive has none.
inline void patch_block(Built& b, const Options& o, uint64_t block_offset, const Bytes& bytes) {
    Key k = key_of(o.key);
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t mask = o.no_key ? 0 : k[size_t((block_offset + i) % 7)];
        b.image[size_t(b.block_at + block_offset + i)] = uint8_t(bytes[i] ^ mask);
    }
}
inline void patch_block64(Built& b, const Options& o, uint64_t block_offset, uint64_t value) {
    Bytes v(8);
    put64(v, 0, value);
    patch_block(b, o, block_offset, v);
}

inline void write_file(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

inline Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Deterministic test data: compressible text or noise.
inline Bytes text_data(size_t n, uint32_t seed) {
    Bytes b(n);
    const char* words[] = {"stage ", "boss ", "walker ", "turret ", "\n", "0123 "};
    size_t i = 0;
    uint32_t x = seed;
    while (i < n) {
        x = x * 1103515245u + 12345u;
        const char* w = words[(x >> 16) % 6];
        for (size_t k = 0; w[k] && i < n; ++k) b[i++] = uint8_t(w[k]);
    }
    return b;
}
inline Bytes noise_data(size_t n, uint32_t seed) {
    Bytes b(n);
    uint32_t x = seed;
    for (auto& c : b) {
        x = x * 1664525u + 1013904223u;
        c = uint8_t(x >> 24);
    }
    return b;
}

}  // namespace fixture
