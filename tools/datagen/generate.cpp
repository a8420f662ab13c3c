/*
 * Checks the fonts, builds the job registry, rejects a repeated output path and creates every
 * target folder before any job runs. Worker threads then take job indices from one shared atomic
 * counter; each job's bytes are checked against the manifest (fixed byte size, and for BMP or PNG
 * the size in the picture header) and then written. Each job's error and size go into slots at its
 * own index, so no two threads write the same slot. After all threads join, the first error in job
 * order is returned; otherwise the files and byte totals are.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "tools/datagen/registry.h"
#include "tools/datagen/text.h"

namespace datagen {

GenerateResult generate_data(const std::string& out_root, int threads, bool debug_labels) {
    GenerateResult res;
    // On missing fonts the result comes back with ok still false and the error filled in.
    if (!fonts_available(&res.error)) return res;
    Registry reg = build_registry(debug_labels);
    namespace fs = std::filesystem;

    std::set<std::string> seen;
    std::set<fs::path> dirs;
    for (const Job& j : reg.jobs) {
        // insert() reports false in .second when the path was already in the set, so the second
        // job with a given path stops the run.
        if (!seen.insert(j.entry.path).second) {
            res.error = "duplicate path in the manifest: " + j.entry.path;
            return res;
        }
        // A set, so a folder shared by many files is created once.
        dirs.insert((fs::path(out_root) / j.entry.path).parent_path());
    }
    std::error_code ec;
    for (const fs::path& d : dirs) {
        // The error_code overload reports failure through ec instead of throwing.
        fs::create_directories(d, ec);
        if (ec) {
            res.error = "cannot create " + d.string() + ": " + ec.message();
            return res;
        }
    }

    // Jobs are independent; each one's bytes depend only on its own inputs, so
    // the output is the same for any number of threads.
    std::vector<std::string> errors(reg.jobs.size());
    std::vector<uint64_t> sizes(reg.jobs.size(), 0);
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        // next++ is an atomic fetch-and-add, so each index goes to exactly one worker; a worker
        // stops when its index passes the last job.
        for (size_t i = next++; i < reg.jobs.size(); i = next++) {
            const Job& j = reg.jobs[i];
            Bytes data = j.make();
            // A byte_size of -1 means any length is accepted.
            if (j.entry.byte_size >= 0 && long(data.size()) != j.entry.byte_size) {
                errors[i] = j.entry.path + ": wrong size";
                continue;
            }
            if (j.entry.kind == FileKind::Bmp || j.entry.kind == FileKind::Png) {
                int w = 0, h = 0;
                if (!read_image_size(data, &w, &h) || w != j.entry.width || h != j.entry.height) {
                    errors[i] = j.entry.path + ": picture size differs from the manifest";
                    continue;
                }
            }
            std::ofstream f(fs::path(out_root) / j.entry.path, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            if (!f) errors[i] = "cannot write " + j.entry.path;
            // The size is recorded even after a write failure, but the error is checked first when
            // totals are summed.
            sizes[i] = data.size();
        }
    };
    if (threads < 1) threads = 1;
    std::vector<std::thread> pool;
    // Only threads - 1 extra threads are started because the calling thread runs the worker too.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    // Scanning in job order makes the reported error the same whatever the thread timing.
    for (size_t i = 0; i < errors.size(); ++i) {
        if (!errors[i].empty()) {
            res.error = errors[i];
            return res;
        }
        res.bytes += sizes[i];
    }
    res.files = reg.jobs.size();
    res.ok = true;
    return res;
}

}  // namespace datagen
