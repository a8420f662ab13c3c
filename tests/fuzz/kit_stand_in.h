// The fuzz build's stand-in for the kit: plain files read this buffer.
#pragma once

#include <cstddef>
#include <cstdint>

void stand_in_set_file(const uint8_t* data, size_t size);
