// Meshes of height maps and the PLY file, read back by an independent reader.
#include "surface/mesh.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "io/formats/file_error.h"
#include "support/temp_dir.h"
#include "surface/surface_error.h"

namespace tevra::surface {
namespace {

// A 4 × 3 frame whose domain is the 3 × 2 block at x 1..3, y 1..2, height 10·x + y there.
HeightMap BlockMap() {
    HeightMap map;
    map.width = 4;
    map.height = 3;
    map.heights.assign(12, 0.0);
    map.domain.assign(12, 0);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x) {
            map.domain[map.Index(x, y)] = 1;
            map.heights[map.Index(x, y)] = 10.0 * x + y;
        }
    return map;
}

std::vector<Vec3> BlockAlbedo() {
    std::vector<Vec3> albedo(12);
    for (int i = 0; i < 12; ++i) albedo[i] = Vec3{{10.0 * i + 0.9, 255.7, -3.0}};
    return albedo;
}

std::array<float, 3> Normal(const Mesh& mesh, const std::array<std::int32_t, 3>& t) {
    const auto& a = mesh.positions[t[0]];
    const auto& b = mesh.positions[t[1]];
    const auto& c = mesh.positions[t[2]];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

TEST(MeshTest, BlockOfThreeByTwoGivesSixVerticesAndFourTriangles) {
    const Mesh mesh = BuildMesh(BlockMap(), BlockAlbedo(), 0.5);
    ASSERT_EQ(mesh.positions.size(), 6u);
    ASSERT_EQ(mesh.colours.size(), 6u);
    ASSERT_EQ(mesh.triangles.size(), 4u);
    // Row-major vertices; x scaled, y flipped to point up, height scaled.
    const auto& first = mesh.positions[0];  // pixel (1, 1)
    EXPECT_FLOAT_EQ(first[0], 0.5f);
    EXPECT_FLOAT_EQ(first[1], -0.5f);
    EXPECT_FLOAT_EQ(first[2], 5.5f);
    const auto& last = mesh.positions[5];  // pixel (3, 2)
    EXPECT_FLOAT_EQ(last[0], 1.5f);
    EXPECT_FLOAT_EQ(last[1], -1.0f);
    EXPECT_FLOAT_EQ(last[2], 16.0f);
    // Albedo of pixel (1, 1) is index 5: rounded down, limited to 0..255.
    EXPECT_EQ(mesh.colours[0], (std::array<std::uint8_t, 3>{50, 255, 0}));
    for (const auto& t : mesh.triangles) {
        for (std::int32_t v : t) EXPECT_LT(v, 6);
        // On this surface, rising in +x, the normals face the viewer (+z) and lean left.
        const auto n = Normal(mesh, t);
        EXPECT_GT(n[2], 0.0f);
        EXPECT_LT(n[0], 0.0f);
    }
}

TEST(MeshTest, QuadsLeavingTheDomainGetNoTriangles) {
    HeightMap map = BlockMap();
    map.domain[map.Index(2, 1)] = 0;  // the top middle pixel: both quads lose a corner
    const Mesh mesh = BuildMesh(map, {}, 1.0);
    EXPECT_EQ(mesh.positions.size(), 5u);
    EXPECT_EQ(mesh.triangles.size(), 0u);
    EXPECT_EQ(mesh.colours[0], (std::array<std::uint8_t, 3>{200, 200, 200}));
}

TEST(MeshTest, BadScaleOrAlbedoIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double scale : {0.0, -1.0, nan, 1e300, std::numeric_limits<double>::infinity()})
        EXPECT_THROW(BuildMesh(BlockMap(), {}, scale), SurfaceError) << scale;
    EXPECT_THROW(BuildMesh(BlockMap(), std::vector<Vec3>(3), 1.0), SurfaceError);
}

// Runs the independent reader on a file and returns what it printed, or "" when it failed.
std::string ReadWithPython(const std::string& path) {
    const std::string command = std::string("python3 '") + TEVRA_PLY_READER + "' '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return "";
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return ::pclose(pipe.release()) == 0 ? out : "";
}

TEST(MeshTest, PlyFileReadsBackWithAnIndependentReader) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    tevra::testing::TempDir dir;
    const Mesh mesh = BuildMesh(BlockMap(), BlockAlbedo(), 0.5);
    const std::string path = dir.File("block.ply");
    WritePlyMesh(path, mesh);
    std::istringstream lines(ReadWithPython(path));
    std::string word;
    int count = 0;
    lines >> word >> count;
    ASSERT_EQ(word, "vertices");
    ASSERT_EQ(count, 6);
    for (int v = 0; v < 6; ++v) {
        double x, y, z;
        int r, g, b;
        lines >> word >> x >> y >> z >> r >> g >> b;
        ASSERT_EQ(word, "v");
        EXPECT_EQ(x, mesh.positions[v][0]);
        EXPECT_EQ(y, mesh.positions[v][1]);
        EXPECT_EQ(z, mesh.positions[v][2]);
        EXPECT_EQ(r, mesh.colours[v][0]);
        EXPECT_EQ(g, mesh.colours[v][1]);
        EXPECT_EQ(b, mesh.colours[v][2]);
    }
    lines >> word >> count;
    ASSERT_EQ(word, "faces");
    ASSERT_EQ(count, 4);
    for (int f = 0; f < 4; ++f) {
        int i, j, k;
        lines >> word >> i >> j >> k;
        ASSERT_EQ(word, "f");
        EXPECT_EQ(i, mesh.triangles[f][0]);
        EXPECT_EQ(j, mesh.triangles[f][1]);
        EXPECT_EQ(k, mesh.triangles[f][2]);
    }
    EXPECT_FALSE(lines >> word) << "more than the mesh: " << word;
}

TEST(MeshTest, UnwritableOutputIsAFileErrorNamingTheFile) {
    tevra::testing::TempDir dir;
    const Mesh mesh = BuildMesh(BlockMap(), {}, 1.0);
    const std::string missingFolder = dir.File("no-such-folder/mesh.ply");
    const std::string aFolder = dir.Path().string();
    for (const std::string& path : {missingFolder, aFolder}) {
        try {
            WritePlyMesh(path, mesh);
            ADD_FAILURE() << "no error for " << path;
        } catch (const FileError& error) {
            EXPECT_EQ(error.Path(), path);
            EXPECT_FALSE(error.Cause().empty());
        }
    }
}

}  // namespace
}  // namespace tevra::surface
