// The layout of a MATLAB v5 file checked before libmatio reads it, which takes a file that ends
// early, or an array whose data is shorter than its dimensions, as whole (the rest zeros).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::import {

// Checks that every top-level element of a v5 file lies within the file (a partial download
// ends inside one). Files of another version or not in the v5 layout are left to libmatio.
// Throws FileError naming the file. Reads nothing compressed.
void CheckMatElements(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Checks that the numeric array named variable stores at least values values, inflating a
// compressed one to no more than it then needs. Call after its dimensions were found to be the
// expected ones. Throws FileError naming the file.
void CheckMatArrayData(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       const std::string& variable, std::uint64_t values);

}  // namespace tevra::import
