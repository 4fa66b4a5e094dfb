#include "batch/created_folders.h"

namespace tevra::batch {

namespace fs = std::filesystem;

bool CreatedFolders::Create(const std::string& folder, std::error_code& error) {
    std::vector<fs::path> missing;
    fs::path at = fs::path(folder).lexically_normal();
    if (at.has_relative_path() && at.filename().empty()) at = at.parent_path();  // "a/b/"
    for (std::error_code ignored; !at.empty() && !fs::exists(at, ignored); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    fs::create_directories(folder, error);
    // Also after a failure: some of them may have been made.
    m_made.insert(m_made.end(), missing.begin(), missing.end());
    return !error;
}

void CreatedFolders::RemoveEmpty() const {
    // A folder of one call may hold one of a later call: repeat until nothing more goes.
    for (bool removed = true; removed;) {
        removed = false;
        for (const fs::path& folder : m_made) {
            std::error_code ignored;
            if (fs::is_directory(folder, ignored) && fs::is_empty(folder, ignored))
                removed = fs::remove(folder, ignored) || removed;
        }
    }
}

}  // namespace tevra::batch
