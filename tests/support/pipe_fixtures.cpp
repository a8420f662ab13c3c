#include "tests/support/pipe_fixtures.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixtures {

bool make_fifo(const std::string& path) {
    const std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return ::mkfifo(path.c_str(), 0600) == 0;
}

bool returns_within(const std::function<void()>& call, const std::vector<std::string>& pipes, int seconds) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        call();
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool in_time = done;
    // A writer let through and then left without a reader must fail its
    // write, not end the test program.
    if (!done) std::signal(SIGPIPE, SIG_IGN);
    // Read and write ends at once: whoever waits on the pipe, reader or
    // writer, finds its partner, then the end of the pipe.
    while (!done) {
        for (const std::string& p : pipes) {
            const int fd = ::open(p.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    return in_time;
}

}  // namespace fixtures
