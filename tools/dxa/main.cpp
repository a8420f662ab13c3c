// velkaris-dxa: lists, extracts and packs the game's data archives.
//
//   velkaris-dxa list ARCHIVE [--key STRING]
//   velkaris-dxa cat ARCHIVE PATH [--key STRING]
//   velkaris-dxa pack DIR ARCHIVE [--stages auto|none|lz|huff|lz+huff|partial|lz+partial]
//                     [--partial-kb N] [--no-key] [--key STRING] [--raw-header]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/dxa_archive.h"
#include "archive/dxa_stream.h"
#include "archive/dxa_walk.h"
#include "tools/dxa/dxa_writer.h"

namespace {

// Exit status 2 marks a usage error; the commands return 1 on failure and 0 on success.
int usage() {
    std::fprintf(stderr,
                 "usage: velkaris-dxa list ARCHIVE [--key STRING]\n"
                 "       velkaris-dxa cat ARCHIVE PATH [--key STRING]\n"
                 "       velkaris-dxa pack DIR ARCHIVE [--stages auto|none|lz|huff|lz+huff|partial|lz+partial]\n"
                 "                         [--partial-kb N] [--no-key] [--key STRING] [--raw-header]\n");
    return 2;
}

// UTF-8 (as the shell gives it) to UTF-16 for the kit's file calls.
std::u16string widen(const std::string& s) {
    // The lead byte gives the continuation count, and 0x3F >> extra masks its payload bits; each
    // continuation byte adds six bits. "é" (C3 A9) gives 3, then (3 << 6) | 0x29 = 0xE9. A
    // sequence cut short by the end of the string keeps the bits it has.
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) cp = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        i += extra + 1;
        // Code points past 16 bits become surrogate pairs: U+1F600 leaves 0xF600 after the
        // subtraction, giving D83D then DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

// key_given separates an explicit --key, even an empty one, from no --key at all, which
// open_archive passes on as null.
struct Args {
    std::vector<std::string> positional;
    DxaPackOptions pack;
    bool key_given = false;
    bool ok = true;
};

// Parsing starts at argv[2] because argv[1] is the command. Options may sit anywhere among the
// positional arguments, and every option is accepted for every command.
Args parse(int argc, char** argv) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        // Fails and clears ok when the option is the last argument; otherwise it consumes the next
        // argument.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return a.ok = false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (s == "--stages") {
            if (value(&v) && !dxa_parse_stages(v, &a.pack.stages)) a.ok = false;
        } else if (s == "--partial-kb") {
            // atoi gives 0 for non-numeric text, which passes the range check. The check also runs
            // when the value is missing, against the previous value.
            if (value(&v)) a.pack.partial_kb = std::atoi(v.c_str());
            if (a.pack.partial_kb < 0 || a.pack.partial_kb > 254) a.ok = false;
        } else if (s == "--key") {
            if (value(&a.pack.key)) a.key_given = true;
        } else if (s == "--no-key") {
            a.pack.no_key = true;
        } else if (s == "--raw-header") {
            a.pack.raw_header = true;
        } else if (s.size() > 2 && s.compare(0, 2, "--") == 0) {
            a.ok = false;
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

bool open_archive(DxaArchive* archive, const Args& args) {
    // Callers check the positional count first, so positional[0] exists.
    std::u16string path = widen(args.positional[0]);
    if (dxa_open_file(archive, path.c_str(), args.key_given ? args.pack.key.c_str() : nullptr) != 0) {
        std::fprintf(stderr, "velkaris-dxa: %s is not a readable archive\n", args.positional[0].c_str());
        return false;
    }
    return true;
}

// A size of DXA_NONE means the stage was skipped, and dxa_huffman_split tells a partial Huffman
// stage from a whole one. The returned names are the strings dxa_parse_stages accepts, so a
// listing's stages can be passed back to --stages.
const char* stages_of(const DxaArchive* a, const DxaFileInfo* f) {
    bool lz = f->lz_size != DXA_NONE, huff = f->huff_size != DXA_NONE;
    bool partial = huff && dxa_huffman_split(a, f).partial;
    if (lz && huff) return partial ? "lz+partial" : "lz+huff";
    if (huff) return partial ? "partial" : "huff";
    return lz ? "lz" : "none";
}

int list_entry(void* ctx, const DxaDirInfo*, const DxaFileInfo* f, const char* path) {
    // ctx is the archive that do_list passes to dxa_walk.
    const DxaArchive* a = static_cast<const DxaArchive*>(ctx);
    std::string p = path ? path : "(path too long)";
    // Backslash separators are shown as slashes.
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    if (f->attributes & DXA_ATTR_DIRECTORY) {
        std::printf("%12s  %-10s  %s/\n", "", "dir", p.c_str());
    } else {
        uint64_t stored = 0;
        dxa_stored_length(a, f, &stored);
        std::printf("%12llu  %-10s  %s  (%llu stored)\n", static_cast<unsigned long long>(f->size),
                    stages_of(a, f), p.c_str(), static_cast<unsigned long long>(stored));
    }
    return 0;
}

int do_list(const Args& args) {
    if (args.positional.size() != 1) return usage();
    static DxaArchive archive;
    if (!open_archive(&archive, args)) return 1;
    int r = dxa_walk(&archive, list_entry, &archive);
    // The archive is closed whether or not the walk succeeded; a nonzero walk result is reported
    // as damage.
    dxa_close(&archive);
    if (r != 0) {
        std::fprintf(stderr, "velkaris-dxa: the archive's tree is damaged\n");
        return 1;
    }
    return 0;
}

int do_cat(const Args& args) {
    if (args.positional.size() != 2) return usage();
    static DxaArchive archive;
    if (!open_archive(&archive, args)) return 1;
    static DxaStream stream;
    if (dxa_stream_open(&stream, &archive, args.positional[1].c_str()) != 0) {
        std::fprintf(stderr, "velkaris-dxa: %s: no such file in the archive, or it is damaged\n",
                     args.positional[1].c_str());
        dxa_close(&archive);
        return 1;
    }
    std::vector<char> buffer(1 << 16);
    int result = 0;
    uint64_t n;
    // Copies in 64 KiB chunks; a short write to stdout stops the copy with status 1.
    while ((n = dxa_stream_read(&stream, buffer.data(), buffer.size())) > 0) {
        if (std::fwrite(buffer.data(), 1, size_t(n), stdout) != n) {
            result = 1;
            break;
        }
    }
    // A read returning 0 before the position reaches the stream's size means the data stopped
    // early.
    if (dxa_stream_tell(&stream) != dxa_stream_size(&stream)) {
        std::fprintf(stderr, "velkaris-dxa: %s: the archive ends early\n", args.positional[1].c_str());
        result = 1;
    }
    // The stream is closed before the archive it reads from.
    dxa_stream_close(&stream);
    dxa_close(&archive);
    return result;
}

int do_pack(const Args& args) {
    if (args.positional.size() != 2) return usage();
    std::string error;
    if (!dxa_pack_directory(args.positional[0], args.positional[1], args.pack, &error)) {
        std::fprintf(stderr, "velkaris-dxa: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // Options are parsed before the command is checked, so a bad option gives the usage text for
    // any command.
    Args args = parse(argc, argv);
    if (!args.ok) return usage();
    std::string command = argv[1];
    if (command == "list") return do_list(args);
    if (command == "cat") return do_cat(args);
    if (command == "pack") return do_pack(args);
    return usage();
}
