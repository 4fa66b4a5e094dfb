// Whole-file reads and writes for the codecs, which work on memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::imageio {

// Reads a whole regular file. Throws FileError for a file that cannot be opened or read, or
// that is a folder, a FIFO or a device (never waits on one).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Writes bytes to path through a temporary file in the same folder that is renamed over path
// only when it was written and flushed whole. Throws FileError; the temporary file is removed.
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tevra::imageio
