// Iterate when its storage cannot be obtained, and the refinement settings at their extremes:
// each ends in a result or a clear message within a deadline, never in a crash or an endless
// run. Every case runs in a child process with a deadline and a cap on its address space.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include "child_process.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "workspace/tevra_view.h"

#if defined(__SANITIZE_ADDRESS__)
#define TEVRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEVRA_ADDRESS_SANITIZER 1
#endif
#endif

namespace tevra {
namespace {

// The address space this process has mapped, in bytes (VmSize of /proc/self/status).
std::size_t MappedBytes() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmSize:") {
            std::size_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

// Sets the soft limit only, so that it can be raised again without privileges.
bool LimitAddressSpace(rlim_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY || bytes < limit.rlim_max ? bytes : limit.rlim_max;
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// Loads a generated scene straight into the workspace and runs Compute.
void LoadAndCompute(CTevraView& view, const scene::SceneOptions& options) {
    testing::LoadScene(view, scene::GenerateScene(options));
    view.OnCompute();
}

// What Iterate may change.
struct Refined {
    std::vector<Vec3> albedoNew, normalNew;
    std::vector<std::uint8_t> ready, display;
    int mode;
    explicit Refined(const CTevraView& v)
        : albedoNew(v.m_albedoNew.Data(), v.m_albedoNew.Data() + v.m_albedoNew.Size()),
          normalNew(v.m_normalNew.Data(), v.m_normalNew.Data() + v.m_normalNew.Size()),
          ready(v.m_modeReady),
          display(v.m_displayBits),
          mode(v.m_displayMode) {}
    bool operator==(const Refined& o) const {
        return std::memcmp(albedoNew.data(), o.albedoNew.data(), albedoNew.size() * 24) == 0 &&
               std::memcmp(normalNew.data(), o.normalNew.data(), normalNew.size() * 24) == 0 &&
               ready == o.ready && display == o.display && mode == o.mode;
    }
};

struct MemoryCase {
    const char* name;
    std::size_t headroom;  // address space left above what is mapped
    bool expectsMessage;   // otherwise the same result as without the limit
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

// Ten lights on 160 × 120: 120 candidates a pixel, a table of about 55 MB, beside about 2 MB of
// other scratch.
const MemoryCase kMemoryCases[] = {
    {"NoRoomForAnyScratch", 64u << 10, true},
    // Without room for the table the candidates are solved again in every iteration.
    {"NoRoomForTheCandidateTable", 24u << 20, false},
};

class IterateMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(IterateMemoryTest, GivesTheMemoryMessageAndChangesNothingOrTheSameResult) {
    const MemoryCase& memory = GetParam();
#ifdef TEVRA_ADDRESS_SANITIZER
    // The sanitizer's own bookkeeping needs fresh address space and dies without it, so an
    // address-space limit tests the sanitizer instead of Iterate; the plain build runs this.
    GTEST_SKIP() << "an address-space limit stops AddressSanitizer itself";
#endif
    const auto outcome = testing::RunInChild(
        [&](std::string& report) {
            testing::RecordingWindow window;
            CTevraView view(window, 160, 120);
            view.m_threadCount = 1;
            const scene::SceneOptions options{
                .width = 160, .height = 120, .lightCount = 10, .noiseSigma = 1.0};
            LoadAndCompute(view, options);
            view.m_iterations = 2;
            view.OnComputeIterate();  // the result that a failed run must leave alone
            if (window.messages.size() != 2) return report = "Compute or Iterate failed", 1;
            const Refined before(view);
            window.messages.clear();
            if (!LimitAddressSpace(MappedBytes() + memory.headroom))
                return report = "skip: cannot lower the address-space limit", 2;
            view.OnComputeIterate();
            LimitAddressSpace(RLIM_INFINITY);
            if (window.waitDepth != 0) return report = "the wait cursor stayed", 1;
            if (window.messages.size() != 1) {
                report = std::to_string(window.messages.size()) + " messages:";
                for (const auto& m : window.messages) report += " " + m.text;
                return 1;
            }
            report = window.messages[0].text;
            if (memory.expectsMessage && report != Tr(kMessageNoMemory)) return 1;
            if (!memory.expectsMessage && window.messages[0].kind != MessageKind::Report) return 1;
            if (!(Refined(view) == before)) return report += " (the results differ)", 1;
            return 0;
        },
        120);
    if (outcome.exited && outcome.exitCode == 2) GTEST_SKIP() << outcome.report;
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << outcome.Describe();
}

INSTANTIATE_TEST_SUITE_P(Cases, IterateMemoryTest, ::testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Extreme {
    const char* name;
    std::function<void(CTevraView&)> set;
    bool flatScene = false;  // a scene whose changes vanish at once
};

void PrintTo(const Extreme& e, std::ostream* out) { *out << e.name; }

const Extreme kExtremes[] = {
    {"MostIterationsOnAStallingScene", [](CTevraView& v) { v.m_iterations = INT_MAX; }},
    {"MostIterationsOnAFlatScene", [](CTevraView& v) { v.m_iterations = INT_MAX; }, true},
    {"AlbedoMedianWeightOfAHundredMillion",
     [](CTevraView& v) { v.m_albedoMedianWeight = 100000000; }},
    {"NormalMedianWeightOfAHundredMillion",
     [](CTevraView& v) { v.m_normalMedianWeight = 100000000; }},
    {"BothMedianWeightsAtTheLargestInt",
     [](CTevraView& v) { v.m_albedoMedianWeight = v.m_normalMedianWeight = INT_MAX; }},
    {"MeanWeightsOfAHundredMillion",
     [](CTevraView& v) { v.m_albedoMeanWeight = v.m_normalMeanWeight = 1e8; }},
    {"MeanWeightsNearTheLargestDouble",
     [](CTevraView& v) { v.m_albedoMeanWeight = v.m_normalMeanWeight = 1e308; }},
    {"InfiniteMeanWeights",
     [](CTevraView& v) {
         v.m_albedoMeanWeight = v.m_normalMeanWeight = std::numeric_limits<double>::infinity();
     }},
    {"MostIterationsWithMeanWeightsOfAHundredMillion",
     [](CTevraView& v) {
         v.m_iterations = INT_MAX;
         v.m_albedoMeanWeight = v.m_normalMeanWeight = 1e8;
     }},
    {"MostIterationsWithMedianWeightsOfAThousand",
     [](CTevraView& v) {
         v.m_iterations = INT_MAX;
         v.m_albedoMedianWeight = v.m_normalMedianWeight = 1000;
     }},
    {"AllWeightsZero",
     [](CTevraView& v) {
         v.m_albedoMedianWeight = v.m_normalMedianWeight = 0;
         v.m_albedoMeanWeight = v.m_normalMeanWeight = 0.0;
     }},
};

class IterateExtremeTest : public ::testing::TestWithParam<Extreme> {};

TEST_P(IterateExtremeTest, EndsInAResultOrAClearMessage) {
    const Extreme& extreme = GetParam();
    const auto outcome = testing::RunInChild(
        [&](std::string& report) {
            testing::RecordingWindow window;
            CTevraView view(window, 12, 9);
            const scene::SceneOptions options{.width = 12,
                                              .height = 9,
                                              .lightCount = 5,
                                              .noiseSigma = extreme.flatScene ? 0.0 : 2.0};
            LoadAndCompute(view, options);
            if (extreme.flatScene) {
                // One grey level everywhere: no albedo changes after the first iteration.
                for (int i = 0; i < view.m_pairCount; ++i)
                    for (std::size_t p = 0; p < view.m_images[i].Size(); ++p)
                        view.m_images[i].Data()[p] = PixelTriple{{120, 120, 120}};
                window.messages.clear();
                view.OnCompute();
            }
            extreme.set(view);
            window.messages.clear();
            // Far more than the run needs, far less than the machine has.
            LimitAddressSpace(MappedBytes() + (1u << 30));
            view.OnComputeIterate();
            if (window.waitDepth != 0) return report = "the wait cursor stayed", 1;
            if (window.messages.size() != 1) return report = "not one message", 1;
            report = window.messages[0].text;
            if (report == Tr(kMessageNoMemory)) return 0;
            if (window.messages[0].kind != MessageKind::Report) return report += " (?)", 1;
            // A result is a usable one: albedo within 1..255, unit normals.
            for (std::size_t p = 0; p < view.m_albedoNew.Size(); ++p) {
                const Vec3& a = view.m_albedoNew.Data()[p];
                const Vec3& n = view.m_normalNew.Data()[p];
                for (double value : a.v)
                    if (!(value >= 1.0 && value <= 255.0))
                        return report += " (albedo " + std::to_string(value) + ")", 1;
                const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                if (!(std::fabs(length - 1.0) < 1e-9))
                    return report += " (normal length " + std::to_string(length) + ")", 1;
            }
            for (int mode = 0; mode <= 9; ++mode) view.ShowMode(mode);
            view.OnViewColor();
            for (int mode = 0; mode <= 9; ++mode) view.ShowMode(mode);
            return 0;
        },
        120);
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << outcome.Describe();
    const std::size_t at = outcome.report.find("反復回数");
    std::cout << extreme.name << ": "
              << (at == std::string::npos ? outcome.report : outcome.report.substr(at)) << "\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, IterateExtremeTest, ::testing::ValuesIn(kExtremes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tevra
