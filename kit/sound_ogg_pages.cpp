// Where the Ogg pages of a sound's image end. A page is what the Ogg layer's
// sync accepts: "OggS", a segment table and a body that lie inside the image,
// and a matching page checksum. Bytes past the last such page hold no stream
// data, so the decoder is shown the image only up to there; otherwise its
// backward search for the last page crawls through all of them at open.
//
// The scan takes one pass whatever the bytes are. Junk can hold a possible
// page start every few bytes, each claiming up to 64 KiB of body, so checking
// each candidate by running the checksum over its page would cost up to 64 KiB
// a byte. Instead the checksum of the whole image is run once, and a
// candidate's own checksum is derived from the running values at its start
// and its end (the checksum is linear over GF(2)); the length of its body
// comes from running sums over the bytes in the same way.
#include <cstring>
#include <queue>
#include <vector>

#include "kit/sound_internal.h"

namespace {

constexpr uint32_t kPoly = 0x04C11DB7;  // x^32 implied; no reflection, start 0, no final xor
constexpr size_t kHeaderBytes = 27;     // before the segment table
constexpr size_t kChecksumAt = 22;      // its four bytes count as zeros
constexpr size_t kMaxPageBytes = kHeaderBytes + 255 + 255 * 255;

struct Tables {
    uint32_t step[256];                 // byte b: b * x^32 mod P
    std::vector<uint32_t> x8;           // x8[k] = x^(8k) mod P
    Tables() : x8(kMaxPageBytes + 1) {
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t r = b << 24;
            for (int i = 0; i < 8; ++i) r = (r << 1) ^ ((r & 0x80000000u) ? kPoly : 0);
            step[b] = r;
        }
        x8[0] = 1;
        for (size_t k = 1; k < x8.size(); ++k) x8[k] = (x8[k - 1] << 8) ^ step[x8[k - 1] >> 24];
    }
    uint32_t feed(uint32_t crc, unsigned char byte) const { return (crc << 8) ^ step[(crc >> 24) ^ byte]; }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// a * b mod P.
uint32_t mul_mod(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int i = 31; i >= 0; --i) {
        r = (r << 1) ^ (kPoly & (0u - (r >> 31)));
        r ^= b & (0u - ((a >> i) & 1u));
    }
    return r;
}

// A possible page waiting for the scan to reach its end.
struct Candidate {
    size_t end;
    size_t after_checksum;  // bytes from the end of its checksum field to its end
    uint32_t partial;       // its checksum so far, see below
    uint32_t stored;
    bool operator>(const Candidate& o) const { return end > o.end; }
};

uint32_t read_le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

size_t sound_ogg_pages_end(const unsigned char* data, size_t size) {
    const Tables& t = tables();
    // crc is the checksum of data[0, i). The checksum of data[a, e) is then
    // crc(e) ^ crc(a) * x^(8(e - a)); with the four checksum bytes taken as
    // zeros their own checksum is added once more (cancelling them), shifted
    // by the bytes after them. Both terms are folded into `partial` at the
    // start, so the end needs one multiplication.
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> pending;
    // sums[j % 512] is the sum of data[0, j) (wrapping) for j up to i + 282:
    // a candidate's segment table lies in data[i + 27, i + 282).
    constexpr size_t kRing = 512, kAhead = kHeaderBytes + 255;
    uint32_t sums[kRing];
    size_t summed = 0;  // sums known for j <= summed
    sums[0] = 0;
    auto sum_upto = [&](size_t j) {
        while (summed < j && summed < size) {
            sums[(summed + 1) % kRing] = sums[summed % kRing] + data[summed];
            ++summed;
        }
    };
    uint32_t crc = 0;
    size_t last_end = 0;
    for (size_t i = 0;; ++i) {
        while (!pending.empty() && pending.top().end == i) {
            const Candidate& c = pending.top();
            if ((crc ^ mul_mod(c.partial, t.x8[c.after_checksum])) == c.stored) last_end = i;
            pending.pop();
        }
        if (i == size) break;
        sum_upto(i + kAhead);
        if (data[i] == 'O' && size - i >= kHeaderBytes && std::memcmp(data + i, "OggS", 4) == 0) {
            size_t segments = data[i + kHeaderBytes - 1];
            size_t table_end = i + kHeaderBytes + segments;
            if (table_end <= size) {
                size_t body = sums[table_end % kRing] - sums[(i + kHeaderBytes) % kRing];
                size_t end = table_end + body;
                if (end <= size) {
                    const unsigned char* field = data + i + kChecksumAt;
                    uint32_t field_crc = 0;
                    for (int k = 0; k < 4; ++k) field_crc = t.feed(field_crc, field[k]);
                    uint32_t partial = mul_mod(crc, t.x8[kChecksumAt + 4]) ^ field_crc;
                    pending.push({end, end - (i + kChecksumAt + 4), partial, read_le32(field)});
                }
            }
        }
        crc = t.feed(crc, data[i]);
    }
    return last_end;
}
