// Named pipes where the game expects its files, and a guard that turns a call
// hanging on one into a failure instead of a hung test.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fixtures {

// A named pipe at path (its folder made first); true when made.
bool make_fifo(const std::string& path);

// Runs call on a thread of its own and waits up to `seconds` for it to
// return. True when it did. When it did not, each pipe in `pipes` is opened
// and closed from this side until the call comes back (an open blocked on a
// pipe then ends), and false is returned.
bool returns_within(const std::function<void()>& call, const std::vector<std::string>& pipes, int seconds = 10);

}  // namespace fixtures
