// Directory listings with Windows wildcards: '*' and '?' in the last component
// of the pattern, matched ignoring the case of ASCII letters, the folder part
// found whatever its case. Entries come in name order (ASCII letters compared
// without case, ties by bytes); "." and ".." are left out.
#include <algorithm>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kit/files_internal.h"
#include "kit/kit_files.h"

// The search handle. find_first collects every matching entry up front, and next indexes the one
// to hand out next, so later changes to the folder are not seen.
struct KitPlainFind {
    std::vector<KitFindData> entries;
    size_t next = 0;
};

namespace {

// Only ASCII letters are folded; every other unit must match exactly.
char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Greedy matching that backtracks to the last '*': star records its position and resume the name
// index it took over. For "a*c" against "abxc", the star grows one character at a time until the
// 'c' lines up.
bool wildcard_match(std::u16string_view pattern, std::u16string_view name) {
    size_t p = 0, n = 0;
    size_t star = std::u16string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            // Lets the star swallow one more character of the name and retries the rest of the
            // pattern.
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // Any trailing stars were skipped above, since they match the empty rest.
    return p == pattern.size();
}

// As on Windows, a pattern ending in ".*" also takes names without that dot:
// "*.*" lists everything.
bool name_matches(std::u16string_view pattern, std::u16string_view name) {
    if (wildcard_match(pattern, name)) return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
           wildcard_match(pattern.substr(0, pattern.size() - 2), name);
}

bool fill_entry(const std::string& path, const std::u16string& name, KitFindData* d) {
    struct stat st;
    // A name that stat cannot read is dropped from the listing.
    if (::stat(path.c_str(), &st) != 0) return false;
    *d = KitFindData{};
    d->attributes = S_ISDIR(st.st_mode) ? KIT_FILE_ATTR_DIRECTORY : KIT_FILE_ATTR_NORMAL;
    // Linux keeps no creation time everywhere; the last change stands for it.
    d->creation_time = d->last_write_time = static_cast<uint64_t>(st.st_mtim.tv_sec < 0 ? 0 : st.st_mtim.tv_sec);
    d->size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    // The caller has already checked the name against KIT_FIND_NAME_CHARS, so the terminator fits.
    std::copy(name.begin(), name.end(), d->name);
    d->name[name.size()] = 0;
    return true;
}

}  // namespace

KitPlainFind* kit_plain_find_first(const char16_t* pattern, KitFindData* d) {
    if (!pattern || !d) return nullptr;
    std::u16string_view wide(pattern);
    size_t cut = wide.find_last_of(u"\\/");
    std::u16string_view name_pattern = cut == std::u16string_view::npos ? wide : wide.substr(cut + 1);
    // A pattern ending in a separator has no name part and finds nothing.
    if (name_pattern.empty()) return nullptr;

    std::string folder;
    if (cut != std::u16string_view::npos) {
        // A cut at 0 keeps the lone root separator: "\\*.txt" lists the root.
        std::u16string folder_wide(wide.substr(0, cut == 0 ? 1 : cut));
        std::string native;
        if (!kit_native_path(folder_wide.c_str(), &native) || !kit_resolve_path(native, &folder)) return nullptr;
    }
    std::vector<std::string> names;
    if (!kit_list_directory(folder, &names)) return nullptr;
    // The sort is stable, so names that differ only in case keep the listing's byte order, as in
    // "B" before "b".
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return kit_ascii_casecmp(a, b) < 0;
    });

    KitPlainFind* f = new (std::nothrow) KitPlainFind;
    if (!f) return nullptr;
    std::u16string name;
    for (const std::string& entry : names) {
        // Names that are not valid UTF-8 are left out.
        if (!kit_utf8_to_utf16(entry.data(), entry.size(), &name)) continue;  // not representable
        if (name.size() >= static_cast<size_t>(KIT_FIND_NAME_CHARS)) continue;
        if (!name_matches(name_pattern, name)) continue;
        KitFindData data;
        std::string path = folder.empty() ? entry : (folder.back() == '/' ? folder + entry : folder + "/" + entry);
        if (fill_entry(path, name, &data)) f->entries.push_back(data);
    }
    // When nothing matched, no handle is returned.
    if (f->entries.empty()) {
        delete f;
        return nullptr;
    }
    *d = f->entries[0];
    f->next = 1;
    return f;
}

int kit_plain_find_next(KitPlainFind* f, KitFindData* d) {
    // Returns -1 once every entry has been handed out.
    if (!f || !d || f->next >= f->entries.size()) return -1;
    *d = f->entries[f->next++];
    return 0;
}

int kit_plain_find_close(KitPlainFind* f) {
    if (!f) return -1;
    delete f;
    return 0;
}
