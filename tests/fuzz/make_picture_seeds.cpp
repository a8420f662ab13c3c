// Writes seeds for the picture fuzz target that the data folder does not
// hold: PNG bombs of at most 16384 bytes (the target's largest input). One
// picture's image data runs on past its rows into zeros inflating to 10 MiB;
// another carries compressed text chunks of 1 MiB each before its data.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void put_be32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Compresses `in` into the stream with the given flush; the bytes it gives.
Bytes squeeze(z_stream& z, const Bytes& in, int flush) {
    Bytes out(in.size() + 1024);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
}

// A 64 x 64 RGBA picture (a gradient) up to its image data.
Bytes head(Bytes* rows) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put_be32(ihdr, 64);
    put_be32(ihdr, 64);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    for (int y = 0; y < 64; ++y) {
        rows->push_back(0);
        for (int x = 0; x < 64; ++x) rows->insert(rows->end(), {static_cast<unsigned char>(4 * x), static_cast<unsigned char>(4 * y), 128, 255});
    }
    return out;
}

bool write(const std::string& path, const Bytes& bytes) {
    if (bytes.size() > 16384) {
        std::fprintf(stderr, "make_picture_seeds: %s takes %zu bytes, more than a fuzz input may\n", path.c_str(), bytes.size());
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    {
        Bytes rows;
        Bytes png = head(&rows);
        z_stream z{};
        deflateInit(&z, 9);
        Bytes data = squeeze(z, rows, Z_FULL_FLUSH);
        // 1 MiB of zeros coded on its own; each copy inflates to 1 MiB more.
        const Bytes mebibyte = squeeze(z, Bytes(1u << 20, 0), Z_SYNC_FLUSH);
        for (int i = 0; i < 10; ++i) data.insert(data.end(), mebibyte.begin(), mebibyte.end());
        deflateEnd(&z);
        chunk(png, "IDAT", data);
        chunk(png, "IEND", {});
        ok = write(dir + "/idat_bomb.png", png) && ok;
    }
    {
        Bytes rows;
        Bytes png = head(&rows);
        Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
        uLongf size = compressBound(1u << 20);
        Bytes z(size);
        compress2(z.data(), &size, Bytes(1u << 20, 'a').data(), 1u << 20, 9);
        text.insert(text.end(), z.begin(), z.begin() + static_cast<long>(size));
        for (int i = 0; i < 8; ++i) chunk(png, "zTXt", text);
        size = compressBound(static_cast<uLong>(rows.size()));
        z.assign(size, 0);
        compress2(z.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
        z.resize(size);
        chunk(png, "IDAT", z);
        chunk(png, "IEND", {});
        ok = write(dir + "/text_bomb.png", png) && ok;
    }
    return ok ? 0 : 1;
}
