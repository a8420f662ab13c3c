// What the fuzz targets of the game's readers share: a private scratch folder
// that becomes the working directory once, and writing a fuzz input into a
// file there (the readers take paths, as the game gives them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// True in the process that only runs the others (-jobs or -workers on its
// command line; libFuzzer gives its children neither): it must stay in the
// folder it was started in, where the children's logs go, and needs no set-up.
bool runs_jobs_only(int* argc, char*** argv);
// Makes a fresh folder under the system's temporary folder (or $FUZZ_SCRATCH,
// a tmpfs ideally) and changes into it. Once per process.
void enter_scratch_folder();
// The scratch folder, then the kit started headless (SDL's dummy drivers,
// windowed, message boxes answered "no", no log); aborts when the kit cannot
// start. For the targets that read through the kit.
void start_headless_kit();
// The bytes as the whole file at path (folders made as needed); false when
// the file cannot be written.
bool write_file(const std::string& path, const uint8_t* data, size_t size);
// Splits the input at each 0xFF byte, at most `max` pieces; the last piece
// takes the rest.
struct Piece {
    const uint8_t* data;
    size_t size;
};
size_t split_input(const uint8_t* data, size_t size, Piece* pieces, size_t max);

}  // namespace fuzz
