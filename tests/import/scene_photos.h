// A generated scene's pictures written as a camera's photographs, for the import to read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/codecs/image_write.h"
#include "scene/scene_generator.h"

namespace tevra::testing {

// Writes each picture as a 16-bit PNG, STEM + INDEX + ".png", its levels at full scale
// (level × 257), and returns their paths.
inline std::vector<std::string> WriteWidePngs(const scene::Scene& s, const std::string& stem) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < s.images.size(); ++i) {
        std::vector<std::uint16_t> samples(s.images[i].begin(), s.images[i].end());
        for (auto& sample : samples) sample = static_cast<std::uint16_t>(sample * 257);
        paths.push_back(stem + std::to_string(i) + ".png");
        imageio::WritePng16(paths.back(), s.width, s.height, 3, samples);
    }
    return paths;
}

}  // namespace tevra::testing
