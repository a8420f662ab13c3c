/*
 * Reads records out of the decoded header block by offset and walks in-archive paths over them.
 * Every accessor checks its record with fits before touching the block. The path functions build
 * on one another: dxa_find_file_entry uses dxa_change_dir, which enters each component through
 * dxa_enter_subdir and dxa_find_in_dir, and those read children with dxa_dir_child and names with
 * dxa_name. A path walk moves a->current_dir as it goes, and dxa_find_file_entry puts it back on
 * every return. dxa_file_key_string builds each file's key text from the same records.
 */
#include "archive/dxa_tables.h"

#include <cstring>

namespace {

// offset + size lies inside a region of `limit` bytes (no overflow).
bool fits(uint64_t offset, uint64_t size, uint64_t limit) { return size <= limit && offset <= limit - size; }

bool has_nul(const uint8_t* p, size_t n) { return std::memchr(p, 0, n) != nullptr; }

}  // namespace

int dxa_file_entry(const DxaArchive* a, uint64_t offset, DxaFileInfo* out) {
    // Offsets are counted from the file table's start. The entry's 72 bytes are nine little-endian
    // u64 fields, read in order.
    uint64_t table_size = a->block_size - a->file_table;
    if (!fits(offset, DXA_FILE_ENTRY_SIZE, table_size)) return -1;
    const uint8_t* p = a->block + a->file_table + offset;
    out->offset = offset;
    out->name_offset = dxa_load64(p);
    out->attributes = dxa_load64(p + 8);
    out->creation_time = dxa_load64(p + 16);
    out->access_time = dxa_load64(p + 24);
    out->write_time = dxa_load64(p + 32);
    out->data_offset = dxa_load64(p + 40);
    out->size = dxa_load64(p + 48);
    out->lz_size = dxa_load64(p + 56);
    out->huff_size = dxa_load64(p + 64);
    return 0;
}

int dxa_dir_entry(const DxaArchive* a, uint64_t offset, DxaDirInfo* out) {
    uint64_t table_size = a->block_size - a->dir_table;
    if (!fits(offset, DXA_DIR_ENTRY_SIZE, table_size)) return -1;
    const uint8_t* p = a->block + a->dir_table + offset;
    out->offset = offset;
    out->self_file = dxa_load64(p);
    out->parent = dxa_load64(p + 8);
    out->count = dxa_load64(p + 16);
    out->first = dxa_load64(p + 24);
    uint64_t files = a->block_size - a->file_table;
    // Capping count at the table's entry count first keeps count * 72 from overflowing in the next
    // check: a 720-byte file table allows at most 10 entries.
    if (out->count > files / DXA_FILE_ENTRY_SIZE) return -1;
    if (out->count > 0 && !fits(out->first, out->count * DXA_FILE_ENTRY_SIZE, files)) return -1;
    return 0;
}

int dxa_name(const DxaArchive* a, uint64_t offset, DxaNameView* out) {
    // Name offsets count from the start of the block, not from a table. The 4-byte head is checked
    // first, so offset + 4 below cannot overflow.
    if (!fits(offset, 4, a->block_size)) return -1;
    const uint8_t* p = a->block + offset;
    uint16_t units = dxa_load16(p);
    uint64_t bytes = uint64_t(units) * 4;
    // Two copies of units x 4 bytes follow the head, the upper-case one first and then the
    // original: units 3 gives a 28-byte record.
    if (!fits(offset + 4, bytes * 2, a->block_size)) return -1;
    out->units = units;
    out->checksum = dxa_load16(p + 2);
    out->upper = p + 4;
    out->original = p + 4 + bytes;
    // With a NUL inside each copy, callers can run strlen and byte loops on it without other
    // bounds.
    if (!has_nul(out->upper, bytes) || !has_nul(out->original, bytes)) return -1;
    return 0;
}

int dxa_dir_child(const DxaArchive* a, const DxaDirInfo* dir, uint64_t index, DxaFileInfo* out) {
    if (index >= dir->count) return -1;
    // Because dxa_dir_entry capped count, index * 72 stays below the file table's size.
    return dxa_file_entry(a, dir->first + index * DXA_FILE_ENTRY_SIZE, out);
}

int dxa_make_search_name(const uint8_t* component, size_t length, DxaSearchName* out) {
    if (length >= DXA_PATTERN_BYTES) return -1;
    // At least one NUL of padding is always kept: length 7 gives 2 units (8 bytes, one NUL), and
    // length 8 gives 3 units (12 bytes). The length cap keeps units x 4 within upper.
    uint16_t units = uint16_t(length / 4 + 1);
    std::memset(out->upper, 0, size_t(units) * 4);
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        out->upper[i] = dxa_upper(component[i]);
        // The checksum is the byte sum of the folded name, cut to 16 bits: "ab" gives 65 + 66 =
        // 131.
        sum += out->upper[i];
    }
    out->units = units;
    out->checksum = uint16_t(sum);
    return 0;
}

int dxa_find_in_dir(const DxaArchive* a, const DxaDirInfo* dir, const DxaSearchName* name,
                    int want_directory, DxaFileInfo* out) {
    for (uint64_t i = 0; i < dir->count; ++i) {
        DxaFileInfo f;
        DxaNameView n;
        // An entry outside the file table ends the search with -1, while an unreadable name only
        // skips its entry. The first match wins.
        if (dxa_dir_child(a, dir, i, &f) != 0) return -1;
        if (int(dxa_is_directory(&f)) != (want_directory ? 1 : 0)) continue;
        if (dxa_name(a, f.name_offset, &n) != 0) continue;
        if (n.units != name->units || n.checksum != name->checksum) continue;
        // The compare covers the padding too, so a stored name matches only when its upper copy is
        // NUL from the name's end to the unit boundary.
        if (std::memcmp(n.upper, name->upper, size_t(n.units) * 4) != 0) continue;
        *out = f;
        return 0;
    }
    return -1;
}

int dxa_enter_subdir(DxaArchive* a, const DxaSearchName* name) {
    DxaDirInfo here, there;
    DxaFileInfo sub;
    if (dxa_dir_entry(a, a->current_dir, &here) != 0) return -1;
    if (dxa_find_in_dir(a, &here, name, 1, &sub) != 0) return -1;
    // The sub-directory's data_offset is taken as its DxaDirEntry offset. current_dir changes only
    // after all three lookups succeed.
    if (dxa_dir_entry(a, sub.data_offset, &there) != 0) return -1;
    a->current_dir = there.offset;
    return 0;
}

int dxa_change_dir(DxaArchive* a, const char* path, int restore, size_t* stopped_at) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(path);
    if (std::strcmp(path, ".") == 0) return 0;
    if (std::strcmp(path, "\\") == 0 || std::strcmp(path, "/") == 0) {
        a->current_dir = 0;
        return 0;
    }
    // ".." is recognised only as the whole path. Inside a longer path it is looked up as an
    // ordinary name.
    if (std::strcmp(path, "..") == 0) {
        DxaDirInfo here, up;
        if (dxa_dir_entry(a, a->current_dir, &here) != 0) return -1;
        if (a->current_dir == 0 || here.parent == DXA_NONE) return -1;
        if (dxa_dir_entry(a, here.parent, &up) != 0) return -1;
        a->current_dir = up.offset;
        return 0;
    }
    const uint64_t start = a->current_dir;
    size_t i = 0;
    while (p[i]) {
        if (dxa_is_separator(p[i])) {  // a leading or doubled separator
            a->current_dir = 0;
            ++i;
            continue;
        }
        size_t end = i;
        while (p[end] && !dxa_is_separator(p[end])) ++end;
        DxaSearchName name;
        // stopped_at still receives the failing component's offset even when restore moves
        // current_dir back.
        if (dxa_make_search_name(p + i, end - i, &name) != 0 || dxa_enter_subdir(a, &name) != 0) {
            if (stopped_at) *stopped_at = i;
            if (restore) a->current_dir = start;
            return -1;
        }
        i = end;
        // Stepping over the separator here makes a trailing one end the walk instead of going to
        // the root: "a/b/" enters a, then b.
        if (p[i]) ++i;
    }
    return 0;
}

int dxa_find_file_entry(DxaArchive* a, const char* path, DxaFileInfo* file, DxaDirInfo* dir) {
    const uint64_t start = a->current_dir;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(path);
    size_t len = std::strlen(path);
    size_t name_at = 0;
    bool has_separator = false;
    for (size_t i = 0; i < len; ++i) has_separator |= dxa_is_separator(p[i]);
    if (has_separator) {
        size_t stop = 0;
        if (dxa_change_dir(a, path, 0, &stop) == 0) {  // every component a directory
            a->current_dir = start;
            return -1;
        }
        // For "data\img\a.png" the walk enters data and img and stops at a.png with stop 9, and
        // the file is then sought in img.
        for (size_t i = stop; i < len; ++i) {
            if (dxa_is_separator(p[i])) {  // a missing directory in the middle
                a->current_dir = start;
                return -1;
            }
        }
        name_at = stop;
    }
    DxaSearchName name;
    int result = -1;
    if (dxa_make_search_name(p + name_at, len - name_at, &name) == 0 &&
        dxa_dir_entry(a, a->current_dir, dir) == 0 && dxa_find_in_dir(a, dir, &name, 0, file) == 0) {
        result = 0;
    }
    // The search ran in the directory where the walk stopped; the caller's directory is restored
    // here.
    a->current_dir = start;
    return result;
}

namespace {

void append_upper_name(char* buffer, size_t* len, const DxaNameView* n) {
    // The loop stops at the upper copy's NUL, which dxa_name guarantees, or once the text reaches
    // 2040 bytes.
    for (size_t i = 0; n->upper[i] && *len < DXA_FILE_KEY_STRING_MAX; ++i) buffer[(*len)++] = char(n->upper[i]);
}

}  // namespace

int dxa_file_key_string(const DxaArchive* a, const DxaDirInfo* dir, const DxaFileInfo* file, char* buffer) {
    size_t len = 0;
    // The order shapes the derived key: key string, file name, then directory names from the
    // innermost outward. Key "K" with file "A.BIN" in "SUB" under the root gives "KA.BINSUB".
    for (int i = 0; i < a->key_string_len && len < DXA_FILE_KEY_STRING_MAX; ++i) buffer[len++] = a->key_string[i];
    DxaNameView n;
    if (dxa_name(a, file->name_offset, &n) != 0) return -1;
    append_upper_name(buffer, &len, &n);
    // A parent chain cannot be longer than the directory table has entries:
    // a longer walk has met a loop.
    uint64_t steps_left = (a->block_size - a->dir_table) / DXA_DIR_ENTRY_SIZE;
    DxaDirInfo d = *dir;
    // The root's own name is never appended. The loop ends at offset 0 or at an entry with no
    // parent.
    while (d.offset != 0 && d.parent != DXA_NONE) {
        // Checking before the decrement allows one step per directory entry, so a table of 3
        // entries permits 3 parents.
        if (steps_left-- == 0) return -1;
        DxaFileInfo self;
        if (dxa_file_entry(a, d.self_file, &self) != 0 || dxa_name(a, self.name_offset, &n) != 0) return -1;
        append_upper_name(buffer, &len, &n);
        if (dxa_dir_entry(a, d.parent, &d) != 0) return -1;
    }
    // len is at most 2040, so the NUL fits in the 2048-byte buffer.
    buffer[len] = 0;
    return int(len);
}
