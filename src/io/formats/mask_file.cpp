/*
 * Reads a mask of exactly width × height bytes, either unchanged or normalised to 0 and 1.
 */
#include "io/formats/mask_file.h"

#include "io/formats/whole_file.h"

namespace tevra {

std::vector<std::uint8_t> ReadMaskBytes(const std::string& path, int width, int height) {
    return ReadExactFile(path, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

std::vector<std::uint8_t> ReadMaskDomain(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> mask = ReadMaskBytes(path, width, height);
    // 1 and 255 alike become 1, so callers can rely on exactly two values.
    for (std::uint8_t& byte : mask) byte = byte != 0 ? 1 : 0;
    return mask;
}

}  // namespace tevra
