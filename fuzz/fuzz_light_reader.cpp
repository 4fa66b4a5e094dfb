// The light-file reader on arbitrary bytes: it never fails for what a file holds, reads only the
// first three lines, and each value is the C library's reading of its line.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "io/formats/file_error.h"
#include "io/formats/light_file.h"

namespace {

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra;
    using namespace tevra::fuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteScratchFile("fuzz.0.light.tev", bytes);
    Vec3 light;
    try {
        light = ReadLightValues(path);
    } catch (const FileError&) {
        Require(false, "a regular file of any content reads");
    }
    // The expected values, line by line; the fuzzer runs in the "C" locale.
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        double expected = 0.0;
        if (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            expected = std::strtod(line.c_str(), nullptr);
            start = end + 1;
        }
        Require(Same(light[k], expected), "each element is its line read as a number");
    }
    // The single-line reading alone, on text that need not end.
    const double direct = ParseLightNumber(bytes);
    Require(Same(direct, std::strtod(bytes.c_str(), nullptr)), "one line reads as strtod");
    return 0;
}
