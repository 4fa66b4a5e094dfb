// Writing a finished byte buffer to a file.
#pragma once

#include <string>
#include <vector>

namespace tevra::surface {

// Writes the bytes as the whole content of the file at path. Throws FileError naming the
// file and the cause when it cannot be created or written whole.
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace tevra::surface
