// A check of a picture's size against its file before the picture is allocated.
#pragma once

#include <cstddef>

namespace tevra::imageio {

// Whether a picture of pictureBytes decoded bytes can come from a file of fileBytes bytes. No
// compression of these formats comes near 100,000 to 1 but for blank pictures, and any picture
// of up to 256 MB passes, so real files always do; a damaged header that claims gigabytes from a
// few bytes fails before its rows are allocated.
inline bool PlausiblePictureSize(double pictureBytes, std::size_t fileBytes) {
    return pictureBytes <= 256.0 * 1024 * 1024 ||
           pictureBytes <= 1e5 * static_cast<double>(fileBytes);
}

}  // namespace tevra::imageio
