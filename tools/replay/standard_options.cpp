#include "tools/replay/standard_options.h"

#include <fstream>
#include <utility>

namespace {

// Distinct pad bits for every button, so that the replayed buttons each drive
// their own counter.
const std::pair<const char*, int> kDefaultOptions[] = {
    {"conf0.dat", 4},     {"conf1.dat", 5},     {"conf2.dat", 6},     {"conf3.dat", 8},
    {"confKey0.dat", 30}, {"confKey1.dat", 32}, {"confKey2.dat", 17}, {"confKey3.dat", 31},
    {"confKey4.dat", 44}, {"confKey5.dat", 45}, {"confKey6.dat", 46}, {"confKey7.dat", 47},
    {"confKey8.dat", 19},
};

}  // namespace

bool write_standard_options(const std::filesystem::path& option_folder) {
    std::error_code ec;
    std::filesystem::create_directories(option_folder, ec);
    bool ok = true;
    for (const auto& [name, value] : kDefaultOptions) {
        std::ofstream out(option_folder / name, std::ios::binary);
        out << value << "\r\n";
        ok = ok && out.good();
    }
    return ok;
}
