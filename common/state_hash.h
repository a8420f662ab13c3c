// A 64-bit hash of the run's state, field by field: integers by their bytes,
// doubles by their bit patterns (so -0.0 and +0.0 differ, and so does any
// last-bit difference), never the padding between fields. Pointers into the
// record pools are hashed as the pool and the byte offset they point at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

struct EnemyPart;
struct EnemyRecord;
struct PlayerShot;
struct BulletRecord;
struct EffectRecord;
struct ItemBox;
struct ItemRecord;
struct PopupRecord;
struct PlayerBlock;

class StateHasher {
public:
    StateHasher();
    ~StateHasher();
    StateHasher(const StateHasher&) = delete;
    StateHasher& operator=(const StateHasher&) = delete;

    void bytes(const void* data, size_t size) {
        if (size > sizeof buffer_ - used_) {
            flush();
            if (size > sizeof buffer_) {
                feed(data, size);
                return;
            }
        }
        std::memcpy(buffer_ + used_, data, size);
        used_ += size;
    }
    template <typename T>
    void value(T v) {
        static_assert(std::is_arithmetic_v<T>);
        bytes(&v, sizeof v);
    }
    // The hash of everything fed so far.
    uint64_t digest();

private:
    void flush();
    void feed(const void* data, size_t size);

    void* state_;
    size_t used_ = 0;
    unsigned char buffer_[8192];
};

// The fields of the records that have padding or pointers.
void hash_fields(StateHasher& h, const EnemyPart& p);
void hash_fields(StateHasher& h, const EnemyRecord& r);
void hash_fields(StateHasher& h, const PlayerShot& s);
void hash_fields(StateHasher& h, const BulletRecord& b);
void hash_fields(StateHasher& h, const EffectRecord& e);
void hash_fields(StateHasher& h, const ItemBox& b);
void hash_fields(StateHasher& h, const ItemRecord& i);
void hash_fields(StateHasher& h, const PopupRecord& p);
void hash_fields(StateHasher& h, const PlayerBlock& p);

// Plain numbers, and arrays of anything hashable.
template <typename T>
    requires std::is_arithmetic_v<T>
void hash_fields(StateHasher& h, const T& v) {
    h.value(v);
}

template <typename T, size_t N>
void hash_fields(StateHasher& h, const T (&a)[N]) {
    if constexpr (std::is_arithmetic_v<T>) {
        h.bytes(a, sizeof a);  // no padding between numbers of one type
    } else {
        for (const T& e : a) hash_fields(h, e);
    }
}
