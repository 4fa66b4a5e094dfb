#include "scene/scene_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "io/codecs/image_write.h"
#include "io/formats/light_file.h"
#include "io/formats/normal_file.h"

namespace tevra::scene {

namespace {

constexpr double kPi = 3.141592653589793;

Vec3 Normalised(double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    return Vec3{{x / length, y / length, z / length}};
}

// Uniform in [0, 1) from the exactly specified 64-bit Mersenne Twister, so scenes are the same
// with every standard library.
double Uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

double Gaussian(std::mt19937_64& rng) {
    const double u1 = 1.0 - Uniform(rng);  // in (0, 1]
    const double u2 = Uniform(rng);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

// Lights on two rings around the viewing axis, alternating between the full spread and 60 % of
// it, evenly spaced in azimuth with a little jitter: any three of them are well conditioned.
std::vector<Vec3> MakeLights(const SceneOptions& o, std::mt19937_64& rng) {
    std::vector<Vec3> lights;
    const double spread = o.lightSpreadDegrees * kPi / 180.0;
    for (int i = 0; i < o.lightCount; ++i) {
        const double polar = (i % 2 == 0) ? spread : 0.6 * spread;
        const double azimuth = 2.0 * kPi * (i + 0.15 * (Uniform(rng) - 0.5)) / o.lightCount;
        lights.push_back(Normalised(std::sin(polar) * std::cos(azimuth),
                                    std::sin(polar) * std::sin(azimuth), std::cos(polar)));
    }
    return lights;
}

// Each light turned by o.lightErrorDegrees about an axis across it, at a random angle around it;
// from a generator of its own, so that the pictures and their noise stay as without the error.
std::vector<Vec3> TurnLights(const std::vector<Vec3>& lights, const SceneOptions& o) {
    if (!(o.lightErrorDegrees > 0.0)) return lights;
    std::mt19937_64 rng(o.seed ^ 0x5DEECE66DULL);
    const double turn = o.lightErrorDegrees * kPi / 180.0;
    std::vector<Vec3> turned;
    for (const Vec3& l : lights) {
        // Two unit vectors across l.
        const Vec3 helper = std::fabs(l[2]) < 0.9 ? Vec3{{0, 0, 1}} : Vec3{{1, 0, 0}};
        Vec3 u = Cross(l, helper);
        u = Normalised(u[0], u[1], u[2]);
        const Vec3 v = Cross(l, u);
        const double around = 2.0 * kPi * Uniform(rng);
        Vec3 t;
        for (int k = 0; k < 3; ++k)
            t[k] = std::cos(turn) * l[k] +
                   std::sin(turn) * (std::cos(around) * u[k] + std::sin(around) * v[k]);
        turned.push_back(Normalised(t[0], t[1], t[2]));
    }
    return turned;
}

struct Sphere {
    double cx, cy, r;  // in pixels
    Vec3 colourA, colourB;
};

struct Surface {
    bool inside = false;
    Vec3 normal;
    Vec3 albedo;
};

// What the camera sees at pixel (x, y): the nearest sphere, else the tilted plane, else black.
Surface SurfaceAt(int x, int y, const std::vector<Sphere>& spheres, int width, int height) {
    const double px = x + 0.5, py = y + 0.5;
    Surface best;
    double bestDepth = -1e300;
    for (const Sphere& s : spheres) {
        const double dx = (px - s.cx) / s.r, dy = (py - s.cy) / s.r;
        const double rr = dx * dx + dy * dy;
        if (rr >= 1.0) continue;
        const double dz = std::sqrt(1.0 - rr);
        const double depth = dz * s.r;
        if (depth <= bestDepth) continue;
        bestDepth = depth;
        best.inside = true;
        best.normal = Vec3{{dx, dy, dz}};
        // Bands of latitude in two colours.
        const bool band = static_cast<int>(std::floor((dy + 1.0) * 4.0)) % 2 == 0;
        best.albedo = band ? s.colourA : s.colourB;
    }
    if (best.inside) return best;
    const bool inPlane =
        px > 0.05 * width && px < 0.95 * width && py > 0.62 * height && py < 0.95 * height;
    if (inPlane) {
        best.inside = true;
        best.normal = Normalised(0.25, -0.35, 1.0);
        const int cell =
            static_cast<int>(px / (width / 16.0)) + static_cast<int>(py / (height / 12.0));
        best.albedo = cell % 2 == 0 ? Vec3{{90, 170, 210}} : Vec3{{210, 190, 80}};
    }
    return best;
}

std::uint8_t Quantise(double value) {
    const double limited = std::clamp(value, 0.0, 255.0);  // NaN never reaches here
    return static_cast<std::uint8_t>(std::floor(limited + 0.5));
}

// The geometry and albedo of the scene, with its lights; no pictures yet.
Scene SceneGeometry(const SceneOptions& o, std::mt19937_64& rng) {
    if (o.width <= 0 || o.height <= 0) throw std::invalid_argument("scene size must be positive");
    if (o.lightCount < 1 || o.lightCount > 1000)
        throw std::invalid_argument("light count must be 1 to 1000");
    Scene scene;
    scene.width = o.width;
    scene.height = o.height;
    scene.trueLights = MakeLights(o, rng);
    scene.lights = TurnLights(scene.trueLights, o);

    const double w = o.width, h = o.height;
    const std::vector<Sphere> spheres = {
        {0.25 * w, 0.36 * h, 0.22 * h, Vec3{{220, 90, 70}}, Vec3{{240, 200, 120}}},
        {0.60 * w, 0.34 * h, 0.26 * h, Vec3{{80, 200, 110}}, Vec3{{60, 120, 230}}},
        {0.82 * w, 0.72 * h, 0.16 * h, Vec3{{200, 200, 200}}, Vec3{{150, 80, 200}}},
    };

    const std::size_t pixels = static_cast<std::size_t>(o.width) * o.height;
    scene.normals.assign(pixels, Vec3{});
    scene.albedo.assign(pixels, Vec3{});
    scene.mask.assign(pixels, 0);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const Surface s = SurfaceAt(x, y, spheres, o.width, o.height);
            if (!s.inside) continue;
            const std::size_t i = static_cast<std::size_t>(y) * o.width + x;
            scene.normals[i] = s.normal;
            scene.albedo[i] = s.albedo;
            scene.mask[i] = 1;
        }
    return scene;
}

// The rendering of pixel i under light (half the half-way vector) before noise, in grey levels.
double Rendered(const Scene& scene, const SceneOptions& o, std::size_t i, const Vec3& light,
                const Vec3& half, int c) {
    if (!scene.mask[i]) return 0.0;
    double shading = std::max(0.0, Dot(scene.normals[i], light));
    double specular = 0.0;
    if (o.highlights && shading > 0.0)
        specular =
            o.specularStrength * 255.0 * std::pow(std::max(0.0, Dot(scene.normals[i], half)), 60.0);
    if (o.falloff != 1.0) shading = std::pow(shading, o.falloff);
    const double albedo = scene.albedo[i][static_cast<std::size_t>(c)];
    double value = albedo * shading + specular;
    if (o.ambient > 0.0) value += o.ambient * albedo * (1.0 + scene.normals[i][2]) / 2.0;
    return value;
}

// Each light's brightness against the written ones (1 without brightnessError), from a draw of
// its own so that the noise stays that of the same scene without the error.
std::vector<double> Brightness(const SceneOptions& o, std::size_t lights) {
    std::vector<double> factors(lights, 1.0);
    if (!(o.brightnessError > 0.0)) return factors;
    std::mt19937_64 rng(o.seed ^ 0x9e3779b97f4a7c15ULL);
    std::uniform_real_distribution<double> share(-o.brightnessError, o.brightnessError);
    for (double& f : factors) f += share(rng);
    return factors;
}

}  // namespace

Scene GenerateScene(const SceneOptions& o) {
    if (o.lightCount < 1 || o.lightCount > 96)
        throw std::invalid_argument("light count must be 1 to 96");
    std::mt19937_64 rng(o.seed);
    Scene scene = SceneGeometry(o, rng);
    const std::size_t pixels = static_cast<std::size_t>(o.width) * o.height;
    const std::vector<double> brightness = Brightness(o, scene.trueLights.size());
    for (std::size_t k = 0; k < scene.trueLights.size(); ++k) {
        const Vec3& light = scene.trueLights[k];
        std::vector<std::uint8_t> image(pixels * 3, 0);
        const Vec3 half = Normalised(light[0], light[1], light[2] + 1.0);
        for (std::size_t i = 0; i < pixels; ++i) {
            for (int c = 0; c < 3; ++c) {
                double value = Rendered(scene, o, i, light, half, c);
                if (o.brightnessError > 0.0) value *= brightness[k];
                if (o.noiseSigma > 0.0) value += o.noiseSigma * Gaussian(rng);
                image[i * 3 + static_cast<std::size_t>(c)] = Quantise(value);
            }
        }
        scene.images.push_back(std::move(image));
    }
    return scene;
}

std::vector<std::string> SceneFiles::Selection() const {
    std::vector<std::string> all = images;
    all.insert(all.end(), lights.begin(), lights.end());
    return all;
}

namespace {

void WriteBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

SceneFiles WriteScene(const Scene& scene, const std::string& folder, const std::string& prefix) {
    SceneFiles files;
    const std::string base = folder + "/" + prefix;
    const std::string size = std::to_string(scene.width) + "." + std::to_string(scene.height);
    for (std::size_t i = 0; i < scene.images.size(); ++i) {
        const std::string index = std::to_string(i);
        files.images.push_back(base + "." + index + "." + size + ".uchar.img.tev");
        WriteBytes(files.images.back(), scene.images[i].data(), scene.images[i].size());
        const std::string text = FormatLightFile(scene.lights[i]);
        files.lights.push_back(base + "." + index + ".light.tev");
        WriteBytes(files.lights.back(), text.data(), text.size());
    }
    const std::vector<std::uint8_t> normals = EncodeNormalPixels(scene.normals);
    files.normals = base + "." + size + ".gtnormal.tev";
    WriteBytes(files.normals, normals.data(), normals.size());
    files.mask = base + ".mask." + size + ".uchar";
    WriteBytes(files.mask, scene.mask.data(), scene.mask.size());
    return files;
}

void WriteDiligentLayout(const SceneOptions& o, const std::string& folder) {
    std::mt19937_64 rng(o.seed);
    const Scene scene = SceneGeometry(o, rng);
    const std::size_t pixels = static_cast<std::size_t>(o.width) * o.height;
    const std::string base = folder + "/";
    std::ostringstream names, directions, intensities;
    directions.precision(17);
    intensities.precision(17);
    std::vector<std::uint16_t> samples(pixels * 3);
    const std::vector<double> brightness = Brightness(o, scene.trueLights.size());
    for (std::size_t k = 0; k < scene.trueLights.size(); ++k) {
        const Vec3& light = scene.trueLights[k];
        const Vec3& written = scene.lights[k];
        const Vec3 half = Normalised(light[0], light[1], light[2] + 1.0);
        // Lamps of unequal colour, as real domes have them, for the import to divide out.
        const double intensity[3] = {1.0 - 0.2 * static_cast<double>(k % 3) / 2.0,
                                     0.8 + 0.1 * static_cast<double>(k % 4) / 3.0,
                                     0.9 + 0.3 * static_cast<double>(k % 5) / 4.0};
        for (std::size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < 3; ++c) {
                double value = Rendered(scene, o, i, light, half, c);
                if (o.brightnessError > 0.0) value *= brightness[k];
                if (o.noiseSigma > 0.0) value += o.noiseSigma * Gaussian(rng);
                const double level = std::clamp(value * 128.0 * intensity[c], 0.0, 65535.0);
                samples[i * 3 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint16_t>(std::floor(level + 0.5));
            }
        char name[32];
        std::snprintf(name, sizeof name, "%03zu.png", k + 1);
        imageio::WritePng16(base + name, o.width, o.height, 3, samples);
        names << name << "\n";
        directions << written[0] << " " << -written[1] << " " << written[2] << "\n";
        intensities << intensity[0] << " " << intensity[1] << " " << intensity[2] << "\n";
    }
    const auto text = [&](const std::string& name, const std::string& content) {
        WriteBytes(base + name, content.data(), content.size());
    };
    text("filenames.txt", names.str());
    text("light_directions.txt", directions.str());
    text("light_intensities.txt", intensities.str());
    std::vector<std::uint8_t> mask(pixels);
    for (std::size_t i = 0; i < pixels; ++i) mask[i] = scene.mask[i] ? 255 : 0;
    imageio::WritePng8(base + "mask.png", o.width, o.height, 1, mask);
    // NumPy's format 1.0: magic, version, header length, a dictionary padded to 64 bytes.
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (" +
                         std::to_string(o.height) + ", " + std::to_string(o.width) + ", 3), }";
    while ((10 + header.size() + 1) % 64 != 0) header += ' ';
    header += '\n';
    std::string npy = "\x93NUMPY";
    npy += static_cast<char>(1);
    npy += static_cast<char>(0);
    npy += static_cast<char>(header.size() & 0xFF);
    npy += static_cast<char>(header.size() >> 8);
    npy += header;
    for (std::size_t i = 0; i < pixels; ++i) {
        const double upward[3] = {scene.normals[i][0], -scene.normals[i][1], scene.normals[i][2]};
        char bytes[sizeof upward];
        std::memcpy(bytes, upward, sizeof upward);  // little-endian machine
        npy.append(bytes, sizeof bytes);
    }
    text("Normal_gt.npy", npy);
}

}  // namespace tevra::scene
