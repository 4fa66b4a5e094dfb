// Compute and Iterate on tiny random input sets with random lights (zero, equal, NaN, infinite,
// huge and tiny vectors among them) and random settings. Every run must end in a result or one
// of the program's messages; results are finite and in range, the same for any thread count and
// for a second run, and every picture built from them can be shown.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "workspace/tevra_view.h"

namespace tevra::fuzz {
namespace {

struct Setup {
    int width = 1, height = 1, pairs = 3;
    std::vector<std::uint8_t> pixels;  // pairs × width × height × 3
    std::vector<Vec3> lights;
    int albedoMedianWeight = 1, normalMedianWeight = 1, iterations = 3;
    double albedoMeanWeight = 1.0, normalMeanWeight = 1.0;
    bool compute = true;
    // Without Compute: start maps of the kind Compute leaves (unit normals, albedo 0 or 1..255).
    std::vector<Vec3> startNormal, startAlbedo;
};

double Component(ByteReader& in) {
    const double inf = std::numeric_limits<double>::infinity();
    const double special[] = {0.0,   1.0,    -1.0,  0.5,    std::nan(""), inf,  -inf,
                              1e308, -1e308, 1e200, 1e-300, 5e-324,       1e-8, -0.0};
    const int pick = in.Pick(24);
    if (pick < 14) return special[pick];
    return (in.Byte() - 128) / 64.0;  // an ordinary direction component
}

Vec3 Light(ByteReader& in, const std::vector<Vec3>& earlier) {
    const int kind = in.Pick(8);
    if (kind == 0) return Vec3{};  // zero
    if (kind == 1 && !earlier.empty()) return earlier[in.Pick(static_cast<int>(earlier.size()))];
    if (kind == 2 && !earlier.empty()) {  // a multiple of an earlier light
        Vec3 v = earlier[in.Pick(static_cast<int>(earlier.size()))];
        for (double& c : v.v) c *= 2.0;
        return v;
    }
    Vec3 v;
    for (double& c : v.v) c = Component(in);
    return v;
}

double MeanWeight(ByteReader& in) {
    const double values[] = {0.0,    1.0,   0.5,   3.0,
                             1e-300, 1e300, 1e308, std::numeric_limits<double>::infinity()};
    return values[in.Pick(8)];
}

int MedianWeight(ByteReader& in) {
    const int values[] = {0, 1, 1, 2, 3, 50};
    return values[in.Pick(6)];
}

Setup ReadSetup(ByteReader& in) {
    Setup s;
    s.width = 1 + in.Pick(5);
    s.height = 1 + in.Pick(4);
    s.pairs = in.Pick(12) % 11;  // 0 to 10; Open accepts sets with fewer than 3 complete pairs
    s.compute = in.Pick(3) != 0;
    s.iterations = in.Pick(6);
    s.albedoMedianWeight = MedianWeight(in);
    s.normalMedianWeight = MedianWeight(in);
    s.albedoMeanWeight = MeanWeight(in);
    s.normalMeanWeight = MeanWeight(in);
    for (int i = 0; i < s.pairs; ++i) s.lights.push_back(Light(in, s.lights));
    const std::size_t bytes = static_cast<std::size_t>(s.pairs) * s.width * s.height * 3;
    const int style = in.Pick(3);  // free bytes, few levels, or one flat picture
    for (std::size_t i = 0; i < bytes; ++i) {
        std::uint8_t b = in.Byte();
        if (style == 1) b = static_cast<std::uint8_t>((b % 3) * 127);
        if (style == 2) b = 200;
        s.pixels.push_back(b);
    }
    if (!s.compute) {
        for (int p = 0; p < s.width * s.height; ++p) {
            Vec3 n{{(in.Byte() - 128) / 64.0, (in.Byte() - 128) / 64.0, (in.Byte() - 128) / 64.0}};
            const double length = Norm(n);
            if (length > 1e-3) {
                for (double& c : n.v) c /= length;
            } else {
                n = Vec3{{0.0, 0.0, 1.0}};
            }
            s.startNormal.push_back(n);
            Vec3 a;
            for (double& c : a.v) c = in.Pick(4) == 0 ? 0.0 : 1.0 + in.Pick(255);
            s.startAlbedo.push_back(a);
        }
    }
    return s;
}

struct Run {
    std::vector<std::string> errors;  // error messages in order
    int reports = 0;
    std::vector<Vec3> normal, albedo, normalNew, albedoNew;
    std::vector<std::uint8_t> ready;
    std::vector<std::vector<std::uint8_t>> pictures;  // every display mode, colour and grey

    bool SameResults(const Run& o) const {
        auto same = [](const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 24) == 0;
        };
        return errors == o.errors && reports == o.reports && same(normal, o.normal) &&
               same(albedo, o.albedo) && same(normalNew, o.normalNew) &&
               same(albedoNew, o.albedoNew) && ready == o.ready && pictures == o.pictures;
    }
};

std::vector<Vec3> Copy(const Vec3Map& map) { return {map.Data(), map.Data() + map.Size()}; }

bool KnownError(const std::string& text) {
    return text == Tr(kMessageBadLights) || text == Tr(kMessageBug) || text == Tr(kMessageNoMemory);
}

void CheckNormals(const std::vector<Vec3>& normals, const char* what) {
    for (const Vec3& n : normals) {
        const double length = Norm(n);
        Require(std::isfinite(length) && std::fabs(length - 1.0) < 1e-9, what);
    }
}

void CheckAlbedo(const std::vector<Vec3>& albedo, bool zeroAllowed, const char* what) {
    for (const Vec3& a : albedo)
        for (double v : a.v) {
            const bool good = (v >= 1.0 && v <= 255.0) || (zeroAllowed && v == 0.0);
            if (!good) std::fprintf(stderr, "albedo value %.17g\n", v);
            Require(good, what);
        }
}

Run RunOnce(const Setup& s, int threads, bool twice) {
    if (std::getenv("TEVRA_FUZZ_VERBOSE"))
        std::fprintf(stderr, "%dx%d pairs %d compute %d iterations %d weights %d %g %d %g\n",
                     s.width, s.height, s.pairs, s.compute, s.iterations, s.albedoMedianWeight,
                     s.albedoMeanWeight, s.normalMedianWeight, s.normalMeanWeight);
    SilentWindow window;
    CTevraView view(window, s.width, s.height);
    Require(view.IsUsable(), "a small workspace can be built");
    view.m_threadCount = threads;
    view.m_pairCount = s.pairs;
    for (int i = 0; i < s.pairs; ++i) {
        view.m_lights[static_cast<std::size_t>(i)] = s.lights[static_cast<std::size_t>(i)];
        PixelMap8& image = view.m_images[static_cast<std::size_t>(i)];
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                for (int c = 0; c < 3; ++c)
                    image[x][y][c] =
                        s.pixels[((static_cast<std::size_t>(i) * s.height + y) * s.width + x) * 3 +
                                 c];
    }
    view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
    view.m_iterations = s.iterations;
    view.m_albedoMedianWeight = s.albedoMedianWeight;
    view.m_normalMedianWeight = s.normalMedianWeight;
    view.m_albedoMeanWeight = s.albedoMeanWeight;
    view.m_normalMeanWeight = s.normalMeanWeight;

    if (s.compute) {
        view.OnCompute();
    } else {
        std::copy(s.startNormal.begin(), s.startNormal.end(), view.m_normal.Data());
        std::copy(s.startAlbedo.begin(), s.startAlbedo.end(), view.m_albedo.Data());
        view.m_modeReady[static_cast<std::size_t>(view.MODE_ALBEDO)] = 1;
        view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL)] = 1;
    }
    const std::size_t afterCompute = window.messages.size();
    const bool computed = afterCompute == 1 && window.kinds[0] == MessageKind::Report;
    if (computed) {
        CheckNormals(Copy(view.m_normal), "Compute gives unit normals");
        CheckAlbedo(Copy(view.m_albedo), true, "Compute gives albedo 0 or in 1..255");
    }
    const std::vector<Vec3> albedoBefore = Copy(view.m_albedo);
    view.OnComputeIterate();
    Require(window.waitDepth == 0, "the wait cursor is ended");
    if (twice) {
        // Each run starts again from the Compute results.
        const std::vector<Vec3> normalNew = Copy(view.m_normalNew),
                                albedoNew = Copy(view.m_albedoNew);
        const std::size_t messages = window.messages.size();
        view.OnComputeIterate();
        Require(
            std::memcmp(normalNew.data(), view.m_normalNew.Data(), normalNew.size() * 24) == 0 &&
                std::memcmp(albedoNew.data(), view.m_albedoNew.Data(), albedoNew.size() * 24) == 0,
            "a second Iterate gives the same maps");
        window.messages.resize(messages);
        window.kinds.resize(messages);
    }

    Run run;
    for (std::size_t i = 0; i < window.messages.size(); ++i) {
        if (window.kinds[i] == MessageKind::Report) {
            ++run.reports;
            continue;
        }
        Require(KnownError(window.messages[i]), "only the program's own error texts");
        run.errors.push_back(window.messages[i]);
    }
    const bool iterated = window.messages.size() > afterCompute &&
                          window.kinds.back() == MessageKind::Report && (computed || !s.compute);
    if (iterated) {
        CheckNormals(Copy(view.m_normalNew), "Iterate gives unit normals");
        CheckAlbedo(Copy(view.m_albedoNew), s.iterations == 0, "Iterate gives albedo in 1..255");
    }
    Require(std::memcmp(albedoBefore.data(), view.m_albedo.Data(), albedoBefore.size() * 24) == 0,
            "Iterate leaves the estimated albedo alone");
    run.normal = Copy(view.m_normal);
    run.albedo = Copy(view.m_albedo);
    run.normalNew = Copy(view.m_normalNew);
    run.albedoNew = Copy(view.m_albedoNew);
    run.ready = view.m_modeReady;
    for (int colour = 0; colour < 2; ++colour) {
        for (int mode = 0; mode <= 9; ++mode) {
            view.ShowMode(mode);
            run.pictures.push_back(view.m_displayBits);
        }
        view.OnViewColor();
    }
    Require(window.waitDepth == 0, "the wait cursor is ended");
    return run;
}

}  // namespace
}  // namespace tevra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra::fuzz;
    ByteReader in(data, size);
    const Setup setup = ReadSetup(in);
    const Run one = RunOnce(setup, 1, false);
    const Run many = RunOnce(setup, 3, true);
    Require(one.SameResults(many), "the same results for one and three threads");
    return 0;
}
