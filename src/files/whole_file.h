// Whole-file reads for the codecs, which work on memory (writes go through
// files/atomic_file.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::imageio {

// Reads a whole regular file. Throws FileError for a file that cannot be opened or read, or
// that is a folder, a FIFO or a device (never waits on one).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

}  // namespace tevra::imageio
