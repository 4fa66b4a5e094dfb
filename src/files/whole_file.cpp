#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_error.h"
#include "workspace/translation.h"

namespace tevra::imageio {

namespace {

std::string OpenFailure(int error) {
    return Tr("開けません（") + SystemErrorText(error) + Tr("）");
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(path, OpenFailure(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw FileError(path, OpenFailure(errno));
    if (S_ISDIR(info.st_mode)) throw FileError(path, Tr("フォルダーです"));
    if (!S_ISREG(info.st_mode)) throw FileError(path, Tr("通常のファイルではありません"));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, Tr("読み込めません（") + SystemErrorText(errno) + Tr("）"));
        }
        if (got == 0) break;  // the file shrank while it was read
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace tevra::imageio
