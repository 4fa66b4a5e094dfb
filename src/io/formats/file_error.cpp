/*
 * Builds the texts that describe file failures. FileError joins path and cause into the message
 * that what() returns and also keeps the two apart for callers that need only one. SystemErrorText
 * turns an errno value into such a cause.
 */
#include "io/formats/file_error.h"

#include <cerrno>
#include <cstring>

#include "basics/translation.h"

namespace tevra {

namespace {

std::string Describe(const std::string& path, const std::string& cause) {
    return Tr("ファイル「") + path + Tr("」: ") + cause;
}

}  // namespace

// The base class is initialised first, so Describe reads path and cause while they are still
// whole; only then are they moved into the members.
FileError::FileError(std::string path, std::string cause)
    : std::runtime_error(Describe(path, cause)),
      m_path(std::move(path)),
      m_cause(std::move(cause)) {}

std::string SystemErrorText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return Tr("ファイルが見つかりません");
        case EACCES:
        case EPERM:
            return Tr("アクセスが拒否されました");
        case EISDIR:
            return Tr("フォルダーです");
        case ENOSPC:
            return Tr("ディスクの空き容量が足りません");
        case EDQUOT:
            return Tr("ディスク使用量の上限を超えました");
        case EROFS:
            return Tr("読み取り専用のファイルシステムです");
        case ELOOP:
            return Tr("シンボリックリンクが循環しています");
        case ENAMETOOLONG:
            return Tr("ファイル名が長すぎます");
        case ENOTDIR:
            return Tr("パスの途中がフォルダーではありません");
        case EIO:
            return Tr("入出力エラーが発生しました");
        // A pipe that nobody reads, or a device that is not there.
        case ENXIO:
            return Tr("そのようなデバイスまたはアドレスはありません");
        case EFBIG:
            return Tr("ファイルが大きすぎます");
        default:
            break;
    }
    char buffer[256];
    // GNU strerror_r returns the text, which may not be in the buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    // Copies the text into the returned string, because it may lie in buffer, which ends with this
    // call.
    return std::string(Tr("システムエラー: ")) + text;
}

}  // namespace tevra
