// Reading back what a test or the program wrote.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tevra::testing {

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The file as doubles in this machine's byte order (little-endian here, as the program writes
// them); a cut last value is left out.
std::vector<double> ReadDoubles(const std::filesystem::path& path);

// The names of the entries of a folder; empty when it cannot be read.
std::set<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace tevra::testing
