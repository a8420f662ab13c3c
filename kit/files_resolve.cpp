// Windows-like path lookup on a case-sensitive file system. The game's data
// paths and the archive lookup (which folds whole absolute paths to upper
// case) expect names to match whatever their case, so a path that does not
// exist as written is resolved component by component, ignoring the case of
// ASCII letters. Directory listings are cached while the directory is
// unchanged, since every archive lookup walks the same folders again.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

#include "kit/files_internal.h"

namespace {

struct CachedDir {
    dev_t dev;
    ino_t ino;
    timespec mtime;
    timespec ctime;
    std::vector<std::string> names;
};

constexpr size_t kMaxCachedDirs = 256;
// A directory changed this recently may change again within the same tick of
// a coarse file-system clock without its time moving, so its listing is not
// reused until it has been quiet for longer than that. Once it is older, any
// change of its entries moves its modification time to now.
constexpr time_t kRacySeconds = 2;

std::mutex g_dirs_mutex;
std::unordered_map<std::string, CachedDir> g_dirs;

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool read_directory(const std::string& dir, std::vector<std::string>* names) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    names->clear();
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names->emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names->begin(), names->end());
    return true;
}

// Runs f over the cached listing of dir (refreshed when it changed).
template <typename F>
bool with_listing(const std::string& dir, F&& f) {
    const std::string path = dir.empty() ? std::string(".") : dir;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::lock_guard<std::mutex> guard(g_dirs_mutex);
    auto it = g_dirs.find(path);
    if (it != g_dirs.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
        same_time(it->second.mtime, st.st_mtim) && same_time(it->second.ctime, st.st_ctim)) {
        f(it->second.names);
        return true;
    }
    CachedDir entry{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, {}};
    if (!read_directory(path, &entry.names)) return false;
    f(entry.names);
    time_t now = time(nullptr);
    bool quiet = now - st.st_mtim.tv_sec > kRacySeconds;
    if (!quiet) {
        if (it != g_dirs.end()) g_dirs.erase(it);
        return true;
    }
    if (it == g_dirs.end() && g_dirs.size() >= kMaxCachedDirs) g_dirs.clear();
    g_dirs[path] = std::move(entry);
    return true;
}

std::string join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out = dir;
    if (out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

int kit_ascii_casecmp(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool kit_list_directory(const std::string& dir, std::vector<std::string>* names) {
    return with_listing(dir, [names](const std::vector<std::string>& listed) { *names = listed; });
}

bool kit_native_path(const char16_t* path, std::string* out) {
    out->clear();
    if (!path) return false;
    size_t n = 0;
    while (path[n]) ++n;
    if (!kit_utf16_to_utf8(path, n, out)) return false;
    std::replace(out->begin(), out->end(), '\\', '/');
    return true;
}

bool kit_resolve_path(const std::string& path, std::string* out) {
    if (path.empty()) return false;
    if (exists(path)) {
        *out = path;
        return true;
    }
    if (errno != ENOENT && errno != ENOTDIR) return false;

    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    std::string current = path[0] == '/' ? "/" : "";
    const bool trailing_separator = path.back() == '/';
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size() && !trailing_separator;
        std::string candidate = join(current, parts[i]);
        if (parts[i] == ".." || (last ? exists(candidate) : is_directory(candidate))) {
            current = std::move(candidate);
            continue;
        }
        std::vector<std::string> matches;
        std::string_view wanted = parts[i];
        with_listing(current, [&](const std::vector<std::string>& names) {
            for (const std::string& name : names)
                if (name != wanted && kit_ascii_casecmp(name, wanted) == 0) matches.push_back(name);
        });
        bool found = false;
        for (const std::string& name : matches) {
            candidate = join(current, name);
            if (last || is_directory(candidate)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        current = std::move(candidate);
    }
    *out = current.empty() ? std::string(".") : current;
    return true;
}
