// The mask file: one byte per pixel, rows from the top, no header; non-zero inside the object.
// Pixel (x, y) is at y × width + x in both readings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra {

// The bytes as stored (the evaluation counts any non-zero byte as inside). Throws FileError when
// the file is unreadable or not of exactly width × height bytes.
std::vector<std::uint8_t> ReadMaskBytes(const std::string& path, int width, int height);

// The mask as an integration domain: 1 inside, 0 outside. Throws FileError like ReadMaskBytes.
std::vector<std::uint8_t> ReadMaskDomain(const std::string& path, int width, int height);

}  // namespace tevra
