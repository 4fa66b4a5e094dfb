// What a test that needs something outside the project (the real sets of ../shared/realdata,
// a locale, a mount) does when it is missing: on CI (the variable CI set) it fails, so that a
// missing set is never read as a pass; elsewhere it is skipped with the reason.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tevra::testing {

// True when the environment variable CI is set (to anything but "" or "0"/"false").
bool OnCi();

// The folder of the real sets (TEVRA_REALDATA, which ctest sets to ../shared/realdata beside
// the project), or an empty path when the variable is not set.
std::filesystem::path RealDataFolder();

// The files of a real set: FOLDER/NAME/NAME + suffix.
std::filesystem::path RealSetFile(const std::string& name, const std::string& suffix);

// The first of the paths that does not exist, as a sentence; empty when all do.
std::string MissingPath(const std::vector<std::filesystem::path>& paths);

}  // namespace tevra::testing

// Ends the test when `missing` (a reason) is not empty: a failure on CI, else a skip.
#define TEVRA_NEED(missing)                                                      \
    do {                                                                         \
        const std::string tevraMissing_ = (missing);                             \
        if (!tevraMissing_.empty()) {                                            \
            if (::tevra::testing::OnCi()) FAIL() << tevraMissing_ << " (on CI)"; \
            GTEST_SKIP() << tevraMissing_;                                       \
        }                                                                        \
    } while (0)
