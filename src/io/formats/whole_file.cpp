/*
 * Opens regular files through a class that owns the descriptor, and reads them whole, from the
 * start or at an exact length, turning open and read failures into a FileError with the path. The
 * exact reader builds on the start reader, which fills its buffer through InputFile::Read. The
 * descriptor lives as long as its InputFile, so it is closed even when a read throws.
 */
#include "io/formats/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "basics/translation.h"
#include "io/formats/file_error.h"

namespace tevra {

namespace {

std::string OpenFailure(int error) {
    return Tr("開けません（") + SystemErrorText(error) + Tr("）");
}

}  // namespace

InputFile::InputFile(const std::string& path) : m_path(path) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) throw FileError(path, OpenFailure(errno));
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        // Saved first because close may change errno. The descriptor is closed by hand since the
        // destructor does not run when a constructor throws.
        const int error = errno;
        ::close(m_fd);
        throw FileError(path, OpenFailure(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw FileError(path, S_ISDIR(info.st_mode) ? Tr("フォルダーです")
                                                    : Tr("通常のファイルではありません"));
    }
    m_size = static_cast<std::uintmax_t>(info.st_size);
}

InputFile::~InputFile() { ::close(m_fd); }

std::size_t InputFile::Read(void* buffer, std::size_t size) {
    std::size_t done = 0;
    // One read may return less than was asked for, so the loop goes on until the buffer is full or
    // the file ends; a read interrupted by a signal is repeated.
    while (done < size) {
        const ssize_t got = ::read(m_fd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(m_path, Tr("読み込めません（") + SystemErrorText(errno) + Tr("）"));
        }
        if (got == 0) break;  // the end, or the file shrank while it was read
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    InputFile file(path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    // Cuts the buffer to what was really read, in case the file shrank after it was opened.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t size) {
    InputFile file(path);
    std::vector<std::uint8_t> bytes(size);
    const std::size_t got = file.Read(bytes.data(), size);
    if (got < size)
        throw FileError(path, Tr("ファイルが短すぎます（") + GroupThousands(size) +
                                  Tr(" バイトが必要ですが、") + GroupThousands(got) +
                                  Tr(" バイトしかありません）"));
    return bytes;
}

std::vector<std::uint8_t> ReadExactFile(const std::string& path, std::size_t size) {
    // A short file already throws here, so only a longer one is left to detect below.
    std::vector<std::uint8_t> bytes = ReadFileStart(path, size);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > size)
        throw FileError(path, Tr("ファイルの大きさが違います（") + GroupThousands(size) +
                                  Tr(" バイトのはずですが、") +
                                  GroupThousands(static_cast<std::uintmax_t>(info.st_size)) +
                                  Tr(" バイトあります）"));
    return bytes;
}

std::string GroupThousands(std::uintmax_t value) {
    std::string digits = std::to_string(value);
    // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
    return digits;
}

}  // namespace tevra
