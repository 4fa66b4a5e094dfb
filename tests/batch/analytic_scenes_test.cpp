// Analytic scenes beside the kept checksums of tools/compare-outputs.sh: a sphere, a tilted
// plane and a cylinder with exact normals, rendered here as ρ (n · l) rounded to 8 bits with no
// noise, run through the batch tool, and every result held to the analytic truth: Compute,
// Iterate (and the mean errors the tool prints for them), the robust method, the exported
// normal maps (PNG decoded by stb_image) and the height of the surface. The checksums say that an
// output changed; these say that it is right.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basics/pixel_map.h"
#include "batch_run.h"
#include "io/codecs/image_read.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ReadDoubles;

constexpr int kW = 160, kH = 120;
constexpr double kPi = 3.141592653589793;

// Four lights 20° to 30° from the viewing axis, all around it.
std::vector<Vec3> Lights() {
    const double polar[] = {25, 30, 20, 28}, azimuth[] = {0, 100, 200, 290};
    std::vector<Vec3> lights;
    for (int i = 0; i < 4; ++i) {
        const double t = polar[i] * kPi / 180, a = azimuth[i] * kPi / 180;
        lights.push_back(Vec3{{std::sin(t) * std::cos(a), std::sin(t) * std::sin(a), std::cos(t)}});
    }
    return lights;
}

enum class Shape { Sphere, Plane, Cylinder };

struct Truth {
    std::vector<Vec3> normals;      // row-major, (0, 0, 0) off the object
    std::vector<double> height;     // analytic height up to a constant, pixels
    std::vector<std::uint8_t> lit;  // on the object, and every light at least 0.3 on it
};

// The shapes, pixel centres at x + 0.5: a sphere of radius 50 at the middle, a plane over the
// whole frame, a cylinder of radius 55 standing upright through the frame.
Truth MakeTruth(Shape shape) {
    Truth t;
    const std::size_t count = static_cast<std::size_t>(kW) * kH;
    t.normals.assign(count, Vec3{{0, 0, 0}});
    t.height.assign(count, 0.0);
    t.lit.assign(count, 0);
    const double cx = kW / 2.0, cy = kH / 2.0;
    const std::vector<Vec3> lights = Lights();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kW + x;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            Vec3 n{{0, 0, 0}};
            if (shape == Shape::Sphere) {
                const double r = 50.0, rr = (dx * dx + dy * dy) / (r * r);
                if (rr >= 1.0) continue;
                n = Vec3{{dx / r, dy / r, std::sqrt(1.0 - rr)}};
                t.height[i] = r * std::sqrt(1.0 - rr);
            } else if (shape == Shape::Plane) {
                // Slopes p = ∂h/∂x = 0.3, q = ∂h/∂y = −0.2: n ∝ (−p, −q, 1).
                const double p = 0.3, q = -0.2, length = std::sqrt(p * p + q * q + 1.0);
                n = Vec3{{-p / length, -q / length, 1.0 / length}};
                t.height[i] = p * dx + q * dy;
            } else {
                const double r = 55.0;
                if (std::fabs(dx) >= r) continue;
                n = Vec3{{dx / r, 0.0, std::sqrt(1.0 - dx * dx / (r * r))}};
                t.height[i] = r * n[2];
            }
            t.normals[i] = n;
            double least = 1.0;
            for (const Vec3& l : lights)
                least = std::min(least, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]);
            t.lit[i] = least >= 0.3;
        }
    return t;
}

// Writes the set: PREFIX.INDEX.W.H.uchar.img.tev with ρ (n · l) in 8 bits, and the lights.
std::vector<std::string> WriteSet(const Truth& t, const fs::path& folder) {
    const double albedo[3] = {200, 180, 160};
    std::vector<std::string> files;
    const std::vector<Vec3> lights = Lights();
    for (std::size_t k = 0; k < lights.size(); ++k) {
        const Vec3& l = lights[k];
        std::string bytes(static_cast<std::size_t>(kW) * kH * 3, '\0');
        for (std::size_t i = 0; i < t.normals.size(); ++i) {
            const Vec3& n = t.normals[i];
            const double shade = std::max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]);
            for (int c = 0; c < 3; ++c)
                bytes[i * 3 + c] =
                    static_cast<char>(std::lround(std::min(255.0, albedo[c] * shade)));
        }
        const std::string base = (folder / ("a." + std::to_string(k))).string();
        std::ofstream(base + ".160.120.uchar.img.tev", std::ios::binary) << bytes;
        char text[128];
        std::snprintf(text, sizeof text, "%.17g\n%.17g\n%.17g\n", l[0], l[1], l[2]);
        std::ofstream(base + ".light.tev") << text;
        files.push_back(base + ".160.120.uchar.img.tev");
        files.push_back(base + ".light.tev");
    }
    return files;
}

double Degrees(const Vec3& a, const double* b) {
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / kPi;
}

// The largest angle in degrees between the truth and three components a pixel over `where`.
template <class Get>
double WorstDegrees(const Truth& t, const std::vector<std::uint8_t>& where, Get get) {
    double worst = 0.0;
    for (std::size_t i = 0; i < t.normals.size(); ++i)
        if (where[i]) {
            double n[3];
            get(i, n);
            worst = std::max(worst, Degrees(t.normals[i], n));
        }
    return worst;
}

// Root mean square of (a − b) over `where` after the mean difference is taken off (heights
// are known up to a constant).
double RmsAboutTheMean(const std::vector<double>& a, const std::vector<double>& b,
                       const std::vector<std::uint8_t>& where) {
    double mean = 0.0, count = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (where[i]) {
            mean += a[i] - b[i];
            count += 1.0;
        }
    mean /= count;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (where[i]) sum += (a[i] - b[i] - mean) * (a[i] - b[i] - mean);
    return std::sqrt(sum / count);
}

// Tolerances: the largest angle in degrees where every light shines at least 0.3, and the RMS
// height error in pixels there. Rounding to 8 bits moves such a pixel's normal by well under 1°
// with these lights and albedos (the bound of tests/estimation/accuracy_test.cpp; measured:
// Compute 0.29–0.55°, the robust method 0.12–0.38°); Iterate's neighbour means bend the curved
// shapes a little more (measured 0.85° on the sphere). The 16-bit PNG code adds at most 0.003°.
// A surface from normals that are all off by the same 0.3° (the plane's pixels all have the
// same values) tilts by 0.2 pixels RMS over this frame; the sphere's surface is within 0.05
// pixels, the cylinder's within 0.35.
struct Tolerances {
    double compute, iterate, robust;
    double heightRms;  // pixels: the refined normals' surface where every light shines
};

struct ShapeCase {
    const char* name;
    Shape shape;
    Tolerances tolerances;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class AnalyticSceneTest : public ::testing::TestWithParam<ShapeCase> {
  protected:
    testing::ProcessResult Run(std::vector<std::string> options) {
        return testing::RunBatch(std::move(options), m_files, m_dir.Path().string());
    }
    const testing::TempDir m_dir;
    Truth m_truth = MakeTruth(GetParam().shape);
    std::vector<std::string> m_files = WriteSet(m_truth, m_dir.Path());
};

TEST_P(AnalyticSceneTest, EveryResultIsTheShapeWithinItsTolerance) {
    const ShapeCase& c = GetParam();
    const Tolerances& tol = c.tolerances;
    const fs::path out = m_dir.Path() / "out", robust = m_dir.Path() / "robust";
    const fs::path exported = m_dir.Path() / "export";
    // The true normals and the lit part as the batch tool's files, for its printed figures.
    std::string truthBytes(m_truth.normals.size() * 24, '\0');
    std::memcpy(truthBytes.data(), m_truth.normals.data(), truthBytes.size());
    const std::string truthFile = m_dir.Write("truth.gtnormal", truthBytes);
    const std::string maskFile =
        m_dir.Write("lit.mask", std::string(m_truth.lit.begin(), m_truth.lit.end()));
    const auto run = Run({"--out", out.string(), "--export", exported.string(), "--surface", "-q",
                          "--ground-truth", truthFile, "--mask", maskFile});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto robustRun = Run({"--out", robust.string(), "--method", "robust", "-q"});
    ASSERT_EQ(robustRun.status, 0) << robustRun.err;

    const std::size_t count = static_cast<std::size_t>(kW) * kH;
    const struct {
        const char* what;
        fs::path file;
        double tolerance;
        const char* printed;  // what precedes its printed mean error, when printed
    } maps[] = {{"Compute", out / "a.160.120.normal.tev", tol.compute, "推定された法線: 平均 "},
                {"Iterate", out / "a-new.160.120.normal.tev", tol.iterate, "更新された法線: 平均 "},
                {"robust estimate", robust / "a.160.120.normal.tev", tol.robust, nullptr},
                {"robust refined", robust / "a-new.160.120.normal.tev", tol.robust, nullptr}};
    std::vector<double> computed;
    for (const auto& m : maps) {
        const std::vector<double> normals = ReadDoubles(m.file);
        ASSERT_EQ(normals.size(), 3 * count) << m.file;
        if (m.printed != nullptr) {
            // The batch tool's printed mean over the mask is this test's own, to its 3 places.
            double sum = 0.0, pixels = 0.0;
            for (std::size_t i = 0; i < count; ++i)
                if (m_truth.lit[i]) {
                    sum += Degrees(m_truth.normals[i], &normals[3 * i]);
                    pixels += 1.0;
                }
            const std::size_t at = run.out.find(m.printed);
            ASSERT_NE(at, std::string::npos) << run.out;
            EXPECT_NEAR(std::stod(run.out.substr(at + std::strlen(m.printed))), sum / pixels, 6e-4)
                << m.printed;
        }
        const double worst = WorstDegrees(m_truth, m_truth.lit, [&](std::size_t i, double* n) {
            std::copy_n(&normals[3 * i], 3, n);
        });
        std::printf("%s, %s: largest error %.3f° where every light shines\n", c.name, m.what,
                    worst);
        EXPECT_LT(worst, m.tolerance) << m.what;
        if (computed.empty()) computed = normals;
    }

    // The exports of the estimate: the 16-bit PNG holds (n + 1) / 2 with y down, the float
    // TIFF the components.
    int w = 0, h = 0, channels = 0;
    stbi_us* png = stbi_load_16((exported / "a-normal.png").c_str(), &w, &h, &channels, 0);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    ASSERT_EQ(channels, 4);
    const double pngWorst = WorstDegrees(m_truth, m_truth.lit, [&](std::size_t i, double* n) {
        for (int k = 0; k < 3; ++k) n[k] = png[i * 4 + k] / 65535.0 * 2.0 - 1.0;
    });
    stbi_image_free(png);
    const imageio::FloatImage tiff = imageio::ReadFloatTiff((exported / "a-normal.tif").string());
    ASSERT_EQ(tiff.width, kW);
    ASSERT_EQ(tiff.channels, 3);
    const double tiffWorst = WorstDegrees(m_truth, m_truth.lit, [&](std::size_t i, double* n) {
        for (int k = 0; k < 3; ++k) n[k] = tiff.samples[i * 3 + k];
    });
    std::printf("%s, exported normals: largest error %.3f° (PNG), %.3f° (TIFF)\n", c.name, pngWorst,
                tiffWorst);
    EXPECT_LT(pngWorst, tol.compute + 0.01);
    EXPECT_LT(tiffWorst, tol.compute);
    for (std::size_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(tiff.samples[i * 3 + k], computed[3 * i + k], 1e-6) << i;

    // The surface of the refined normals: the analytic height up to a constant.
    const imageio::FloatImage height = imageio::ReadFloatTiff((out / "a-new-height.tif").string());
    ASSERT_EQ(height.width, kW);
    ASSERT_EQ(height.height, kH);
    std::vector<double> heights(height.samples.begin(), height.samples.end());
    for (std::size_t i = 0; i < count; ++i) {
        if (m_truth.lit[i]) {
            ASSERT_FALSE(std::isnan(heights[i])) << "object pixel " << i % kW << ", " << i / kW;
        }
        if (m_truth.normals[i][2] == 0.0) {
            ASSERT_TRUE(std::isnan(heights[i])) << "background " << i % kW << ", " << i / kW;
        }
    }
    const double rms = RmsAboutTheMean(heights, m_truth.height, m_truth.lit);
    std::printf("%s, surface: RMS height error %.3f pixels where every light shines\n", c.name,
                rms);
    EXPECT_LT(rms, tol.heightRms);
}

const ShapeCase kShapes[] = {
    {"sphere", Shape::Sphere, {1.0, 1.5, 1.0, 0.25}},
    {"plane", Shape::Plane, {1.0, 1.0, 1.0, 0.5}},
    {"cylinder", Shape::Cylinder, {1.0, 1.5, 1.0, 0.75}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, AnalyticSceneTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tevra
