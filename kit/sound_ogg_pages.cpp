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
// candidate's own checksum follows from the running values at its start and
// at its end, the checksum being linear over GF(2):
//   crc(data[a, e)) = crc(data[0, e)) ^ crc(data[0, a)) * x^(8(e - a))  (mod P)
// and its four checksum bytes, which count as zeros, are taken out the same
// way. A candidate thus costs a few table look-ups at its start and one
// comparison at its end.
#include <cstring>
#include <vector>

#include "kit/sound_internal.h"

namespace {

constexpr uint32_t kPoly = 0x04C11DB7;  // x^32 implied; no reflection, start 0, no final xor
constexpr size_t kHeaderBytes = 27;     // before the segment table
constexpr size_t kChecksumAt = 22;      // its four bytes count as zeros
constexpr size_t kMaxPageBytes = kHeaderBytes + 255 + 255 * 255;
constexpr size_t kRing = 65536;  // more than the longest page: one end per slot

// Polynomials mod P as 32-bit values; "times x^(8k)" is written X^k.
struct Tables {
    uint32_t slice[8][256];         // slice[n][b] = b * X^(4 + n)
    uint32_t times_x26[4][256];     // times_x26[j][b] = b * X^j * X^26
    std::vector<uint32_t> x8;       // x8[k] = X^k
    Tables() : x8(kMaxPageBytes + 1) {
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t r = b << 24;
            for (int i = 0; i < 8; ++i) r = (r << 1) ^ ((r & 0x80000000u) ? kPoly : 0);
            slice[0][b] = r;
        }
        for (int n = 1; n < 8; ++n)
            for (int b = 0; b < 256; ++b) slice[n][b] = times_x8(slice[n - 1][b]);
        x8[0] = 1;
        for (size_t k = 1; k < x8.size(); ++k) x8[k] = times_x8(x8[k - 1]);
        for (int j = 0; j < 4; ++j)
            for (uint32_t b = 0; b < 256; ++b) times_x26[j][b] = mul(b << (8 * j), x8[26]);
    }
    uint32_t times_x8(uint32_t v) const { return (v << 8) ^ slice[0][v >> 24]; }
    uint32_t feed(uint32_t crc, unsigned char byte) const { return (crc << 8) ^ slice[0][(crc >> 24) ^ byte]; }
    uint32_t feed(uint32_t crc, const unsigned char* p, size_t n) const {
        for (; n >= 8; p += 8, n -= 8) {
            crc ^= uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            crc = slice[7][crc >> 24] ^ slice[6][(crc >> 16) & 0xFF] ^ slice[5][(crc >> 8) & 0xFF] ^
                  slice[4][crc & 0xFF] ^ slice[3][p[4]] ^ slice[2][p[5]] ^ slice[1][p[6]] ^ slice[0][p[7]];
        }
        for (; n > 0; ++p, --n) crc = feed(crc, *p);
        return crc;
    }
    // a * b: the product's 64 bits from a nibble table of b, then its upper
    // half (times x^32) folded in byte by byte.
    uint32_t mul(uint32_t a, uint32_t b) const {
        uint64_t nib[16];
        nib[0] = 0;
        nib[1] = b;
        for (int i = 2; i < 16; i += 2) {
            nib[i] = nib[i / 2] << 1;
            nib[i + 1] = nib[i] ^ b;
        }
        uint64_t p = 0;
        for (int s = 28; s >= 0; s -= 4) p ^= nib[(a >> s) & 15] << s;
        uint32_t high = static_cast<uint32_t>(p >> 32);
        for (int i = 0; i < 4; ++i) high = times_x8(high);
        return high ^ static_cast<uint32_t>(p);
    }
    uint32_t times_x26_of(uint32_t v) const {
        return times_x26[3][v >> 24] ^ times_x26[2][(v >> 16) & 0xFF] ^ times_x26[1][(v >> 8) & 0xFF] ^
               times_x26[0][v & 0xFF];
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

uint32_t read_le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The next "OggS" at or after `from` with room for a header, or `size`.
size_t next_capture(const unsigned char* data, size_t size, size_t from) {
    while (from + kHeaderBytes <= size) {
        const void* o = std::memchr(data + from, 'O', size - kHeaderBytes + 1 - from);
        if (!o) break;
        from = static_cast<size_t>(static_cast<const unsigned char*>(o) - data);
        if (std::memcmp(data + from, "OggS", 4) == 0) return from;
        ++from;
    }
    return size;
}

}  // namespace

size_t sound_ogg_pages_end(const unsigned char* data, size_t size) {
    const Tables& t = tables();
    size_t at = 0;      // crc is the checksum of data[0, at)
    uint32_t crc = 0;
    auto crc_at = [&](size_t to) {
        crc = t.feed(crc, data + at, to - at);
        at = to;
        return crc;
    };
    // Candidates waiting for the scan to reach their end, filed in the slot of
    // their end (pending ends lie within kRing of each other), each with the
    // running checksum its end must show for it to be a page.
    struct Waiting {
        uint32_t expected;
        int next;
    };
    std::vector<int> slot;  // first Waiting of each slot, -1 none
    std::vector<Waiting> waiting;
    int free_list = -1, pending = 0;
    // Segment tables are summed from running byte sums (wrapping; only their
    // differences count), carried up to the last table read.
    uint32_t sums[512];
    size_t summed = 0;
    sums[0] = 0;

    size_t last_end = 0;
    size_t scan = 0;  // every pending end is at or after it
    for (size_t capture = next_capture(data, size, 0);;) {
        // The ends up to the next capture (or the image's end), in order.
        for (; pending > 0 && scan <= capture; ++scan) {
            int& head = slot[scan % kRing];
            if (head < 0) continue;
            crc_at(scan);
            while (head >= 0) {
                Waiting& w = waiting[static_cast<size_t>(head)];
                if (w.expected == crc) last_end = scan;
                int next = w.next;
                w.next = free_list;
                free_list = head;
                head = next;
                --pending;
            }
        }
        if (scan < capture) scan = capture;
        if (capture == size) break;

        const size_t table_at = capture + kHeaderBytes;
        const size_t table_end = table_at + data[table_at - 1];
        if (table_end <= size) {
            for (; summed < table_end; ++summed) sums[(summed + 1) % 512] = sums[summed % 512] + data[summed];
            const size_t end = table_end + (sums[table_end % 512] - sums[table_at % 512]);
            if (end <= size) {
                // The page's checksum with its checksum field as zeros, folded
                // forward to its end: (crc * X^26 ^ crc(field)) * X^(end - a - 26).
                const unsigned char* field = data + capture + kChecksumAt;
                uint32_t field_crc = 0;
                for (int k = 0; k < 4; ++k) field_crc = t.feed(field_crc, field[k]);
                const uint32_t folded = t.times_x26_of(crc_at(capture)) ^ field_crc;
                const uint32_t expected = read_le32(field) ^ t.mul(folded, t.x8[end - capture - kChecksumAt - 4]);
                if (slot.empty()) slot.assign(kRing, -1);
                int n = free_list;
                if (n >= 0) free_list = waiting[static_cast<size_t>(n)].next;
                else {
                    n = static_cast<int>(waiting.size());
                    waiting.push_back({});
                }
                waiting[static_cast<size_t>(n)] = {expected, slot[end % kRing]};
                slot[end % kRing] = n;
                ++pending;
            }
        }
        capture = next_capture(data, size, capture + 1);
    }
    return last_end;
}
