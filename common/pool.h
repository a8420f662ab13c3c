// Pools of fixed records: a slot is in use while its record's state is not 0,
// and creating takes the first free slot in slot order.
#pragma once

#include <cstddef>
#include <cstring>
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

// Every byte of every record zero (padding included): the stage start's reset.
template <typename Record>
void clear_pool(std::span<Record> pool) {
    std::memset(static_cast<void*>(pool.data()), 0, pool.size_bytes());
}

template <typename Record, size_t N>
void clear_pool(Record (&pool)[N]) {
    clear_pool(std::span<Record>(pool));
}
