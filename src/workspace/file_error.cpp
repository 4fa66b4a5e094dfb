#include "workspace/file_error.h"

#include <cerrno>
#include <cstring>

namespace tevra {

namespace {

std::string Describe(const std::string& path, const std::string& cause) {
    return "ファイル「" + path + "」: " + cause;
}

}  // namespace

FileError::FileError(std::string path, std::string cause)
    : std::runtime_error(Describe(path, cause)), m_path(std::move(path)), m_cause(std::move(cause)) {}

std::string SystemErrorText(int errorNumber) {
    switch (errorNumber) {
        case ENOENT: return "ファイルが見つかりません";
        case EACCES:
        case EPERM: return "アクセスが拒否されました";
        case EISDIR: return "フォルダーです";
        case ENOSPC: return "ディスクの空き容量が足りません";
        case EDQUOT: return "ディスク使用量の上限を超えました";
        case EROFS: return "読み取り専用のファイルシステムです";
        case ELOOP: return "シンボリックリンクが循環しています";
        case ENAMETOOLONG: return "ファイル名が長すぎます";
        case ENOTDIR: return "パスの途中がフォルダーではありません";
        case EIO: return "入出力エラーが発生しました";
        // A pipe that nobody reads, or a device that is not there.
        case ENXIO: return "そのようなデバイスまたはアドレスはありません";
        case EFBIG: return "ファイルが大きすぎます";
        default: break;
    }
    char buffer[256];
    // GNU strerror_r returns the text, which may not be in the buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    return std::string("システムエラー: ") + text;
}

}  // namespace tevra
