// The batch tool run as a child process, on the files of a generated set.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/run_process.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra::testing {

// Runs the tool with the arguments and then the files, in folder (the current one when empty);
// its output streams pass through scratch.
inline ProcessResult RunBatch(std::vector<std::string> arguments,
                              const std::vector<std::string>& files, const std::string& scratch,
                              const std::string& folder = "") {
    arguments.insert(arguments.end(), files.begin(), files.end());
    return RunProcess(TEVRA_BATCH_PATH, arguments, scratch, folder);
}

// A test of runs on one generated set, written as "ball", each with a folder for its results.
class BatchOnSetTest : public ::testing::Test {
  protected:
    explicit BatchOnSetTest(const scene::SceneOptions& options) : set(options, "ball") {}

    // Runs the tool with the arguments and then the set's files.
    ProcessResult Run(std::vector<std::string> arguments) {
        return RunBatch(std::move(arguments), set.files.Selection(), scratch.Path().string());
    }

    WrittenScene set;
    TempDir scratch, out;
};

}  // namespace tevra::testing
