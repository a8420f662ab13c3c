// Handle tables of the kit. A handle is a positive int: kind tag in bits 28-29,
// generation in bits 16-27, slot in bits 0-15. 0 and -1 are never valid, and a
// slot whose generation would wrap is retired, so a released handle never
// names a later resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/kit.h"

enum class KitHandleKind : int { None = 0, Graphic = 1, Sound = 2, File = 3 };

inline KitHandleKind kit_handle_kind(KitHandle h) {
    if (h <= 0) return KitHandleKind::None;
    return static_cast<KitHandleKind>((static_cast<uint32_t>(h) >> 28) & 3u);
}

template <typename T>
class KitHandleTable {
public:
    explicit KitHandleTable(KitHandleKind kind) : kind_(kind) {}

    // Stores value and returns its handle, or -1 when every slot is in use.
    KitHandle add(T value) {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (entries_.size() >= kMaxSlots) return -1;
            slot = static_cast<uint32_t>(entries_.size());
            entries_.emplace_back();
        }
        Entry& e = entries_[slot];
        e.value = std::move(value);
        e.used = true;
        ++live_;
        return make(slot, e.generation);
    }

    T* get(KitHandle h) {
        Entry* e = find(h);
        return e ? &e->value : nullptr;
    }

    // Releases the value; false when h is not a live handle of this table.
    bool remove(KitHandle h) {
        Entry* e = find(h);
        if (!e) return false;
        e->value = T();
        e->used = false;
        --live_;
        uint32_t slot = static_cast<uint32_t>(e - entries_.data());
        if (++e->generation <= kMaxGeneration) free_.push_back(slot);  // else retired
        return true;
    }

    template <typename F>
    void for_each(F&& f) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].used) f(make(static_cast<uint32_t>(i), entries_[i].generation), entries_[i].value);
    }

    int live() const { return live_; }

private:
    static constexpr uint32_t kMaxSlots = 0x10000;
    static constexpr uint32_t kMaxGeneration = 0xFFF;

    struct Entry {
        T value{};
        uint32_t generation = 0;
        bool used = false;
    };

    KitHandle make(uint32_t slot, uint32_t generation) const {
        return static_cast<KitHandle>((static_cast<uint32_t>(kind_) << 28) | (generation << 16) | slot);
    }

    Entry* find(KitHandle h) {
        if (kit_handle_kind(h) != kind_) return nullptr;
        uint32_t v = static_cast<uint32_t>(h);
        uint32_t slot = v & 0xFFFFu;
        uint32_t generation = (v >> 16) & 0xFFFu;
        if (slot >= entries_.size()) return nullptr;
        Entry& e = entries_[slot];
        if (!e.used || e.generation != generation) return nullptr;
        return &e;
    }

    KitHandleKind kind_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    int live_ = 0;
};
