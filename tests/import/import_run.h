// Runs tevra-import in process, keeping its status and both output streams.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "apps/tevra-import/import_command.h"

namespace tevra::import {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline Outcome Import(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = RunImportCommand(arguments, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace tevra::import
