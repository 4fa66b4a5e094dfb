#include "surface/file_bytes.h"

#include <cerrno>
#include <cstdio>

#include "workspace/file_error.h"

namespace tevra::surface {

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw FileError(path, "作成できません（" + SystemErrorText(errno) + "）");
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) throw FileError(path, "書き込めません（" + SystemErrorText(writeError) + "）");
    if (!closed) throw FileError(path, "書き込めません（" + SystemErrorText(errno) + "）");
}

}  // namespace tevra::surface
