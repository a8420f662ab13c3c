// Watches the requests owners write into their parts. While a spy lives the
// world update dispatches every part through a wrapper that compares the
// part's `fire_requests` with what the part itself left behind on its last
// call; a difference is a write by the owner in this frame and is logged with
// the frame number the test gives. Then the game's own part handler runs.
// A write of the very value the part already holds cannot be told apart and
// is not logged; nor is a write that the part's own set-up clears in the
// frame it is mounted.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "common/enemy_record.h"
#include "enemies/handler_tables.h"

struct PartRequest {
    int tick;          // the test's frame counter when the part saw it
    short owner_slot;
    char list;         // 'a' or 'b'
    short index;
    short value;       // fire_requests as the owner left it
};

// The frame numbers of a run of logged writes, in order.
inline std::vector<int> request_ticks(const std::vector<PartRequest>& log) {
    std::vector<int> out;
    for (const PartRequest& r : log) out.push_back(r.tick);
    return out;
}

class PartRequestSpy {
public:
    PartRequestSpy() {
        active() = this;
        tables_ = enemy_handler_tables();
        tables_.parts = std::span<const PartHandler>(wrappers());
        set_enemy_handler_tables_for_test(&tables_);
    }
    ~PartRequestSpy() {
        set_enemy_handler_tables_for_test(nullptr);
        active() = nullptr;
    }
    PartRequestSpy(const PartRequestSpy&) = delete;
    PartRequestSpy& operator=(const PartRequestSpy&) = delete;

    int tick = 0;
    std::vector<PartRequest> log;

    // Gives the entries logged since the last stamp the frame number `frame`
    // (a test calls it after each step with the owner's frame count).
    void stamp(int frame) {
        for (std::size_t i = stamped_; i < log.size(); ++i) log[i].tick = frame;
        stamped_ = log.size();
    }

    // The logged writes to one part, in order.
    std::vector<PartRequest> to(short owner_slot, char list, short index) const {
        std::vector<PartRequest> out;
        for (const PartRequest& r : log)
            if (r.owner_slot == owner_slot && r.list == list && r.index == index) out.push_back(r);
        return out;
    }

private:
    EnemyHandlerTables tables_{};
    std::size_t stamped_ = 0;
    std::map<const EnemyPart*, short> left_;  // what each part left behind

    static PartRequestSpy*& active() {
        static PartRequestSpy* spy = nullptr;
        return spy;
    }

    void before(EnemyPool pool, short owner_slot, PartList list, short index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
        const EnemyPart* p = &list[index];
        const auto it = left_.find(p);
        const short left = it == left_.end() ? 0 : it->second;
        // A part in state 1 is being mounted: its set-up clears the requests.
        if (p->state != 1 && p->fire_requests != left) {
            const bool in_b = owner_slot >= 0 && static_cast<std::size_t>(owner_slot) < pool.size() &&
                              list.data() == pool[owner_slot].parts_b;
            log.push_back({tick, owner_slot, in_b ? 'b' : 'a', index, p->fire_requests});
        }
    }
    void after(PartList list, short index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
        left_[&list[index]] = list[index].fire_requests;
    }

    template <int K>
    static void wrapper(EnemyPool pool, short owner_slot, PartList list, short index) {
        PartRequestSpy* spy = active();
        if (spy != nullptr) spy->before(pool, owner_slot, list, index);
        part_handlers[K](pool, owner_slot, list, index);
        if (spy != nullptr) spy->after(list, index);
    }

    template <std::size_t... K>
    static std::array<PartHandler, sizeof...(K)> make_wrappers(std::index_sequence<K...>) {
        return {&wrapper<static_cast<int>(K)>...};
    }
    static const std::array<PartHandler, PART_KIND_COUNT>& wrappers() {
        static const auto table = make_wrappers(std::make_index_sequence<PART_KIND_COUNT>{});
        return table;
    }
};
