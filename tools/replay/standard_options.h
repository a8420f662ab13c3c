// The standard key and pad assignment (the configuration pages' DEFAULT) as
// option files, for the tools that play the game in a folder of their own.
#pragma once

#include <filesystem>

// Writes the assignment files into the folder (made when missing); false
// when one cannot be written.
bool write_standard_options(const std::filesystem::path& option_folder);
