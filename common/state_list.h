// The one list of the run's state: every global a run depends on, so that
// the state hash, the save states and the check for forgotten globals all
// read the same table. A new global goes into exactly one of the two tables
// of state_list.cpp: the state blocks, or the globals that are not run state
// (with the reason).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class StateHasher;

struct StateBlock {
    const char* symbol;  // the global's name as the linker lists it (nm -C)
    void* data;
    size_t size;
    void (*hash)(StateHasher& h, const void* data);  // its fields into the hash
    bool hashed;  // false: kept by save states, left out of the hash (see the row)
};

// A global of the core that is not run state. object and symbol are shell
// patterns (fnmatch) over the object file and the demangled symbol name.
struct StateExclusion {
    const char* object;
    const char* symbol;
    const char* why;
};

std::span<const StateBlock> state_blocks();
std::span<const StateExclusion> state_exclusions();

// The hash of every hashed block, in list order.
uint64_t hash_game_state();

// The whole list, copied byte for byte.
struct SaveState {
    std::vector<unsigned char> bytes;
};
SaveState save_game_state();
// Puts a save state of this process back; false (and nothing changed) when
// its size does not match the list.
bool load_game_state(const SaveState& state);
