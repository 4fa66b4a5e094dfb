#include "files/image_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "files/file_error.h"
#include "workspace/translation.h"

namespace tevra {

namespace {

// An open file descriptor, closed on every way out.
class InputFile {
public:
    explicit InputFile(const std::string& path) : m_path(path) {
        // Non-blocking, so that opening a FIFO does not wait for a writer.
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) throw FileError(path, Tr("開けません（") + SystemErrorText(errno) + Tr("）"));
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) {
            const int error = errno;
            ::close(m_fd);
            throw FileError(path, Tr("開けません（") + SystemErrorText(error) + Tr("）"));
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(m_fd);
            throw FileError(path, S_ISDIR(info.st_mode) ? Tr("フォルダーです")
                                                        : Tr("通常のファイルではありません"));
        }
    }
    ~InputFile() { ::close(m_fd); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes; returns how many were read (fewer only at the end of the file).
    std::size_t Read(void* buffer, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(m_fd, static_cast<char*>(buffer) + done, size - done);
            if (got < 0) {
                if (errno == EINTR) continue;
                throw FileError(m_path, Tr("読み込めません（") + SystemErrorText(errno) + Tr("）"));
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

constexpr std::size_t kLightReadLimit = 1 << 20;

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::string GroupThousands(std::size_t value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
    return digits;
}

}  // namespace

void ReadImageInto(const std::string& path, int width, int height, PixelMap8& image) {
    InputFile file(path);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const std::size_t total = rowBytes * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> row(rowBytes);
    std::size_t readSoFar = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t got = file.Read(row.data(), rowBytes);
        const int whole = static_cast<int>(got / 3);
        for (int x = 0; x < whole; ++x)
            for (int c = 0; c < 3; ++c) image[x][y][c] = row[static_cast<std::size_t>(x) * 3 + c];
        // A pixel cut by the end of the file keeps the channels that were there.
        for (std::size_t c = 0; c < got % 3; ++c)
            image[whole][y][static_cast<int>(c)] = row[static_cast<std::size_t>(whole) * 3 + c];
        readSoFar += got;
        if (got < rowBytes)
            throw FileError(path, Tr("画像ファイルが短すぎます（") + GroupThousands(total) +
                                      Tr(" バイトが必要ですが、") + GroupThousands(readSoFar) +
                                      Tr(" バイトしかありません）"));
    }
}

double ParseLightNumber(const std::string& line) {
    return strtod_l(line.c_str(), nullptr, CLocale());
}

Vec3 ReadLightValues(const std::string& path) {
    InputFile file(path);
    // Only the first three lines matter; read no further than needed.
    std::string text;
    char chunk[4096];
    int lineEnds = 0;
    for (;;) {
        const std::size_t got = file.Read(chunk, sizeof chunk);
        for (std::size_t i = 0; i < got; ++i) lineEnds += chunk[i] == '\n';
        text.append(chunk, got);
        // A line longer than any number is cut, so a huge file without line ends is not read whole.
        if (got < sizeof chunk || lineEnds >= 3 || text.size() >= kLightReadLimit) break;
    }
    Vec3 light;
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        if (start >= text.size()) break;  // the file ended: this and later lines read as 0
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        light[k] = ParseLightNumber(text.substr(start, end - start));
        start = end + 1;
    }
    return light;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t size) {
    InputFile file(path);
    std::vector<std::uint8_t> bytes(size);
    const std::size_t got = file.Read(bytes.data(), size);
    if (got < size)
        throw FileError(path, Tr("ファイルが短すぎます（") + GroupThousands(size) +
                                  Tr(" バイトが必要ですが、") + GroupThousands(got) +
                                  Tr(" バイトしかありません）"));
    return bytes;
}

}  // namespace tevra
