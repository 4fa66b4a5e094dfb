// Synthetic input sets with known normals: spheres and a tilted plane on black, coloured albedo
// patterns, Lambertian shading with attached shadows, optional noise and highlights.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra::scene {

struct SceneOptions {
    int width = 640;
    int height = 480;
    int lightCount = 4;              // 1 to 96 (WriteDiligentLayout: 3 to 1000)
    std::uint64_t seed = 1;          // decides the light jitter and the noise
    double noiseSigma = 0.0;         // standard deviation of Gaussian noise in grey levels
    bool highlights = false;         // add a Blinn-Phong specular term
    double specularStrength = 0.5;   // peak highlight as a fraction of 255
    double lightSpreadDegrees = 40;  // largest angle between a light and the viewing axis
    // The written lights are each turned this far, in a direction of their own, from the lights
    // that shaded the pictures: a calibration that is off by a known amount.
    double lightErrorDegrees = 0.0;
    // What real sets hold beyond the model: each lamp brighter or darker than the others by up
    // to this share (drawn per light, the written lights unchanged), a shading that falls off as
    // cos^falloff instead of cos, and light from the surroundings of this share of the albedo,
    // more where the surface faces the viewer ((1 + n_z) / 2), the same in every picture.
    double brightnessError = 0.0;
    double falloff = 1.0;
    double ambient = 0.0;
};

// All per-pixel arrays are row-major: element (x, y) at y × width + x.
struct Scene {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint8_t>> images;  // per light: width × height × 3, R, G, B
    std::vector<Vec3> lights;        // unit vectors, x right, y down, z to viewer, as written
    std::vector<Vec3> trueLights;    // those that shaded the pictures
    std::vector<Vec3> normals;       // unit inside the mask, (0, 0, 0) outside
    std::vector<Vec3> albedo;        // 0..255 per channel, 0 outside
    std::vector<std::uint8_t> mask;  // 1 inside an object, 0 on the background
};

Scene GenerateScene(const SceneOptions& options);

// Files written for a scene, by kind.
struct SceneFiles {
    std::vector<std::string> images;  // PREFIX.INDEX.W.H.uchar.img.tev
    std::vector<std::string> lights;  // PREFIX.INDEX.light.tev
    std::string normals;              // PREFIX.W.H.gtnormal.tev: little-endian doubles
    std::string mask;                 // PREFIX.mask.W.H.uchar: one byte per pixel
    // Images and lights together, as one would select them in the open dialog.
    std::vector<std::string> Selection() const;
};

// Writes the scene into an existing folder; throws std::runtime_error when a file fails.
SceneFiles WriteScene(const Scene& scene, const std::string& folder, const std::string& prefix);

// Writes the scene's set as a DiLiGenT-style data set into an existing folder: filenames.txt,
// 001.png … (16-bit RGB, linear: level = 128 × the grey level of the rendering, so that a
// highlight keeps its headroom, times each light's intensity per channel), light_directions.txt
// ("x y z", y up, the lights as written), light_intensities.txt ("r g b", unequal by light and
// channel), mask.png and Normal_gt.npy (float64, height × width × 3, y up). The values are
// rendered as GenerateScene's, at full precision, with noise of noiseSigma grey levels. Any
// number of lights from 3 to 1000. Throws std::runtime_error when a file fails.
void WriteDiligentLayout(const SceneOptions& options, const std::string& folder);

}  // namespace tevra::scene
