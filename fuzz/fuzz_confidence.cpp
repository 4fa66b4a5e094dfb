// The confidence and the light-set check on tiny random workspaces: random lights (zero, equal,
// NaN, infinite, huge and tiny vectors among them), measurements and normal maps (not numbers,
// infinities and zeros among them). The expected error is a number in 0..180 for every pixel,
// the same bits for any thread count; the check names exactly the triples whose inverse Compute
// refuses, and its texts can always be formed.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "commands/workspace_evidence.h"
#include "confidence/confidence_model.h"
#include "confidence/light_check.h"
#include "estimation/triple_solve.h"
#include "fuzz_support.h"
#include "workspace/tevra_view.h"

namespace tevra::fuzz {
namespace {

double Component(ByteReader& in) {
    const double inf = std::numeric_limits<double>::infinity();
    const double special[] = {0.0,   1.0,    -1.0,  0.5,    std::nan(""), inf,  -inf,
                              1e308, -1e308, 1e200, 1e-300, 5e-324,       1e-8, -0.0};
    const int pick = in.Pick(24);
    if (pick < 14) return special[pick];
    return (in.Byte() - 128) / 64.0;
}

Vec3 Light(ByteReader& in, const std::vector<Vec3>& earlier) {
    const int kind = in.Pick(6);
    if (kind == 0) return Vec3{};
    if (kind == 1 && !earlier.empty()) return earlier[in.Pick(static_cast<int>(earlier.size()))];
    Vec3 v;
    for (double& c : v.v) c = Component(in);
    return v;
}

void Run(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const int width = 1 + in.Pick(5);
    const int height = 1 + in.Pick(4);
    const int pairs = in.Pick(11);
    SilentWindow window;
    CTevraView view(window, width, height);
    Require(view.IsUsable(), "a tiny workspace is usable");
    view.m_pairCount = pairs;
    std::vector<Vec3> lights;
    for (int i = 0; i < pairs; ++i) lights.push_back(Light(in, lights));
    for (int i = 0; i < pairs; ++i) {
        view.m_lights[static_cast<std::size_t>(i)] = lights[static_cast<std::size_t>(i)];
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                for (int c = 0; c < 3; ++c)
                    view.m_images[static_cast<std::size_t>(i)][x][y][c] = in.Byte();
    }
    for (Vec3Map* map : {&view.m_normal, &view.m_normalNew})
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                for (int c = 0; c < 3; ++c) (*map)[x][y][c] = Component(in);

    for (const NormalSet which : {NormalSet::Estimated, NormalSet::Updated}) {
        const std::vector<double> one = ExpectedErrorMap(view, which, 1);
        const std::vector<double> three = ExpectedErrorMap(view, which, 3);
        Require(one.size() == static_cast<std::size_t>(width) * height, "one figure per pixel");
        Require(std::memcmp(one.data(), three.data(), one.size() * sizeof(double)) == 0,
                "the same bits for any thread count");
        for (const double e : one) Require(e >= 0.0 && e <= 180.0, "an angle in 0..180");
    }

    const LightSetCheck check = CheckLightSet(lights.data(), pairs, view.m_epsilon);
    std::size_t refused = 0;
    for (int a = 0; a < pairs; ++a)
        for (int b = a + 1; b < pairs; ++b)
            for (int c = b + 1; c < pairs; ++c) {
                LightInverse inverse;
                refused += !InvertLightTriple(
                    lights[static_cast<std::size_t>(a)], lights[static_cast<std::size_t>(b)],
                    lights[static_cast<std::size_t>(c)], view.m_epsilon, inverse);
            }
    Require(check.degenerateTriples.size() == refused, "the refused triples, and only those");
    Require(!FormatLightSetCheck(check).empty() && !LightSetSummaryLine(check).empty(),
            "the check's texts");
}

}  // namespace
}  // namespace tevra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tevra::fuzz::Run(data, size);
    return 0;
}
