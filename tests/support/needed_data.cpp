#include "support/needed_data.h"

#include <cstdlib>
#include <cstring>

namespace tevra::testing {

bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::strcmp(ci, "0") != 0 &&
           std::strcmp(ci, "false") != 0;
}

std::filesystem::path RealDataFolder() {
    const char* root = std::getenv("TEVRA_REALDATA");
    return root != nullptr ? std::filesystem::path(root) : std::filesystem::path();
}

std::filesystem::path RealSetFile(const std::string& name, const std::string& suffix) {
    return RealDataFolder() / name / (name + suffix);
}

std::string MissingPath(const std::vector<std::filesystem::path>& paths) {
    for (const std::filesystem::path& path : paths)
        if (!std::filesystem::exists(path))
            return path.string() + " is missing" +
                   (RealDataFolder().empty() ? " (TEVRA_REALDATA is not set)" : "");
    return "";
}

}  // namespace tevra::testing
