// Pools of fixed records: a slot is in use while its record's state is not 0,
// and creating takes the first free slot in slot order.
#pragma once

#include <cstddef>
#include <span>

// Index of the first free record, or -1 when every slot is in use.
template <typename Record>
int first_free_slot(std::span<Record> pool) {
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i].state == 0) return static_cast<int>(i);
    return -1;
}

template <typename Record, size_t N>
int first_free_slot(Record (&pool)[N]) {
    return first_free_slot(std::span<Record>(pool));
}
