// Reading regular files whole, or their first bytes, with one request each (writes go through
// files/atomic_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevra {

// A regular file open for reading, closed on every way out. Opening throws FileError for a file
// that cannot be opened or that is a folder, a FIFO or a device (never waits on one).
class InputFile {
  public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes; returns how many were read (fewer only at the end of the file).
    // Throws FileError when reading fails.
    std::size_t Read(void* buffer, std::size_t size);
    // The size the file had when it was opened.
    std::uintmax_t Size() const { return m_size; }

  private:
    std::string m_path;
    int m_fd = -1;
    std::uintmax_t m_size = 0;
};

// Reads a whole regular file. Throws FileError like InputFile, or when reading fails.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Reads exactly size bytes from the start of a regular file (bytes beyond are not read). Throws
// FileError like ReadWholeFile, or naming both lengths when the file is shorter.
std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t size);

// Reads a file that must hold exactly size bytes: a longer one (a file with a header, a picture
// of another size) would be read from its start as nonsense. Throws FileError like
// ReadFileStart, or naming both lengths when the file is longer.
std::vector<std::uint8_t> ReadExactFile(const std::string& path, std::size_t size);

// 921600 as "921,600", for the messages about lengths.
std::string GroupThousands(std::uintmax_t value);

}  // namespace tevra
