// The expected error: constructed pixels whose trust is known, the files, the window's view
// through the recording fake, and the same bits for any thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "basics/translation.h"
#include "commands/confidence_view.h"
#include "commands/workspace_evidence.h"
#include "confidence/confidence_files.h"
#include "confidence/confidence_model.h"
#include "evaluation/error_picture.h"
#include "io/codecs/image_read.h"
#include "io/formats/file_error.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::LoadScene;
using testing::ReadFile;
using testing::RecordingWindow;
using testing::TempDir;

// Checks an estimate, pixel by pixel, of how many degrees a computed normal may be off. Most tests
// load pictures and lights into a view, run OnCompute and, where the Updated set is wanted,
// OnComputeIterate after it. GatherEvidence then gives a PixelEvidence for each pixel,
// ExpectedErrorDegrees turns one into degrees, and the map functions give those degrees for a
// whole frame. Other tests fill the evidence by hand, call FitMeasurements directly or write
// made-up maps to files. Maps and evidence are row-major, while the view's images and normals are
// indexed [x][y].
constexpr double kPi = 3.14159265358979323846;

// The slant is measured from the z axis and the azimuth from x towards y, so (0, 0) gives (0, 0,
// 1). The result has unit length, which the shading products and the turned lights below rely on.
Vec3 FromAngles(double slantDegrees, double azimuthDegrees) {
    const double s = slantDegrees * kPi / 180.0;
    const double a = azimuthDegrees * kPi / 180.0;
    return Vec3{{std::sin(s) * std::cos(a), std::sin(s) * std::sin(a), std::cos(s)}};
}

// The fixed seed gives the same scene for the same light count on every call. Noise and highlights
// keep the pixels away from the ideal model, so the bit comparisons run on varied evidence.
scene::Scene NoisyScene(int lights) {
    scene::SceneOptions options{.width = 64,
                                .height = 48,
                                .lightCount = lights,
                                .seed = 7,
                                .noiseSigma = 3.0,
                                .highlights = true};
    return scene::GenerateScene(options);
}

// The noisy scene with `lights` lights, computed and refined (four iterations).
void LoadRefined(CTevraView& view, int lights) {
    // The order matters: the pictures come first, then the iteration count, and Compute before
    // Iterate, since the refinement starts from the computed normals.
    LoadScene(view, NoisyScene(lights));
    view.m_iterations = 4;
    view.OnCompute();
    view.OnComputeIterate();
}

// A flat patch of one normal and albedo under six well-spread lights; `dark` lights see nothing.
class ConstructedPixels : public ::testing::Test {
  protected:
    // The window is declared before the view, so it exists when the view is constructed with it
    // and outlives it.
    ConstructedPixels() : view(window, 5, 5) {
        // One light stands on the axis and five stand 50° from it, 72° apart. The normal leans
        // 15°, so even the light most opposed to it (azimuth 10 against 200) has a cosine of about
        // 0.43, and without dark lights all six light the patch.
        std::vector<Vec3> lights{FromAngles(0, 0)};
        for (int k = 0; k < 5; ++k) lights.push_back(FromAngles(50, 72.0 * k + 10));
        normal = FromAngles(15, 200);
        view.m_pairCount = 6;
        for (int i = 0; i < 6; ++i)
            view.m_lights[static_cast<std::size_t>(i)] = lights[static_cast<std::size_t>(i)];
    }
    // Writes the pictures by the Lambertian rule and runs both stages. The first `darkLights`
    // pictures are zero, whatever the geometry says: Fill(4) leaves only the lights at azimuths
    // 226 and 298. The brightest value is 180 · cos 15° ≈ 174, so nothing saturates and rounding
    // to 8 bits is the only error.
    void Fill(int darkLights) {
        const double albedo[3] = {180.0, 150.0, 120.0};
        for (int i = 0; i < 6; ++i) {
            const Vec3& l = view.m_lights[static_cast<std::size_t>(i)];
            const double shade =
                std::max(0.0, l[0] * normal[0] + l[1] * normal[1] + l[2] * normal[2]);
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 5; ++y)
                    for (int c = 0; c < 3; ++c)
                        view.m_images[static_cast<std::size_t>(i)][x][y][c] =
                            static_cast<std::uint8_t>(
                                i < darkLights ? 0.0 : std::round(albedo[c] * shade));
        }
        // The pictures were written straight into the view, not opened, so the flag that marks
        // them as present has to be set by hand.
        view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
        view.m_iterations = 5;
        view.OnCompute();
        view.OnComputeIterate();
        // A failed ASSERT here returns from Fill alone, not from the calling test. The size check
        // also keeps messages[0] from being read out of an empty list.
        ASSERT_TRUE(window.messages.size() >= 2);
        ASSERT_EQ(window.messages[0].kind, MessageKind::Report);
    }
    double Expected(NormalSet which) {
        // Row-major index of (2, 2) in the 5 × 5 frame, 12. Its eight neighbours all lie inside
        // the frame and hold the same pixel values.
        return ExpectedErrorMap(view, which, 1)[2 * 5 + 2];  // the centre pixel
    }
    RecordingWindow window;
    CTevraView view;
    Vec3 normal;
};

TEST_F(ConstructedPixels, AFullyLitLambertianPixelUnderWellSpreadLightsIsTrusted) {
    Fill(0);
    // The evidence is checked before the degrees, so a failure shows whether the gathering or the
    // model moved.
    const PixelEvidence e = GatherEvidence(view, NormalSet::Estimated, 1)[2 * 5 + 2];
    EXPECT_EQ(e.lit, 6);
    EXPECT_EQ(e.used, 6);
    EXPECT_LT(e.fitAngle, 0.01);
    EXPECT_LT(e.conditioning, 1e-4);
    EXPECT_LT(Expected(NormalSet::Estimated), 2.0);
    EXPECT_LT(Expected(NormalSet::Updated), 2.0);
}

TEST_F(ConstructedPixels, APixelWithTwoLitLightsIsNotTrusted) {
    // Two lit measurements cannot fix a normal and an albedo, which are three unknowns, so both
    // sets must stay at or above the floor for pixels without a fit.
    Fill(4);
    const PixelEvidence e = GatherEvidence(view, NormalSet::Estimated, 1)[2 * 5 + 2];
    EXPECT_EQ(e.lit, 2);
    EXPECT_GE(Expected(NormalSet::Estimated), kNoFitFloorDegrees);
    EXPECT_GE(Expected(NormalSet::Updated), kNoFitFloorDegrees);
}

// Three lights spread wide: many pixels have a light behind them, and the estimate rests on
// that dark measurement. How far into the shadow the surface turns is their error.
TEST(ConfidenceMaps, DeeperShadowsGetLargerExpectedErrors) {
    // The lights spread up to 70° so that enough pixels turn away from exactly one of the three.
    const scene::SceneOptions options{
        .width = 160, .height = 120, .lightCount = 3, .noiseSigma = 1.0, .lightSpreadDegrees = 70};
    const scene::Scene s = scene::GenerateScene(options);
    RecordingWindow window;
    CTevraView view(window, s.width, s.height);
    LoadScene(view, s);
    view.OnCompute();
    const std::vector<PixelEvidence> evidence = GatherEvidence(view, NormalSet::Estimated, 0);
    const std::vector<double> expected = ExpectedErrorMap(view, NormalSet::Estimated, 0);
    // The two-lit pixels of the object, split at the median expected error.
    std::vector<std::pair<double, double>> shadowed;  // expected, true error
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // The scene and the evidence use this row-major index, but the view's normals are read
            // as [x][y]. Mixing the two would compare normals of different pixels.
            const std::size_t p = static_cast<std::size_t>(y) * s.width + x;
            if (!s.mask[p] || evidence[p].lit != 2) continue;
            const Vec3& n = view.m_normal[x][y];
            const Vec3& t = s.normals[p];
            // Rounding can push the product of two unit vectors just past 1, where acos gives NaN,
            // which would spoil the sums.
            const double c = std::clamp(n[0] * t[0] + n[1] * t[1] + n[2] * t[2], -1.0, 1.0);
            shadowed.push_back({expected[p], std::acos(c) * 180.0 / kPi});
        }
    // Besides asking for a fair sample, this keeps both divisors below from being zero.
    ASSERT_GT(shadowed.size(), 200u);
    // Pairs are ordered by their first member, the expected error, so the halves are split by the
    // prediction and then compared by the true error.
    std::sort(shadowed.begin(), shadowed.end());
    // With an odd count the upper half takes the extra pixel: 201 gives 100 and 101, and each sum
    // is divided by its own count.
    const std::size_t half = shadowed.size() / 2;
    double low = 0.0, high = 0.0;
    for (std::size_t i = 0; i < shadowed.size(); ++i) (i < half ? low : high) += shadowed[i].second;
    low /= static_cast<double>(half);
    high /= static_cast<double>(shadowed.size() - half);
    EXPECT_GT(high, 1.5 * low) << low << "° against " << high << "°";
    // The front holds the smallest expected error after the sort, so this one check covers every
    // two-lit pixel collected.
    EXPECT_GE(shadowed.front().first, kNoFitFloorDegrees);
}

// Pixels without a fit by their evidence alone: nothing lit is 90° whatever else is known; with
// one or two lit measurements never below the floor, and less trusted where the normal breaks
// with a neighbour's.
TEST(ShadowedPixels, AreTrustedLessWhereTheirNeighboursDisagree) {
    for (const int lit : {1, 2})
        for (const NormalSet which : {NormalSet::Estimated, NormalSet::Updated}) {
            PixelEvidence smooth;
            smooth.lit = lit;
            // An infinite conditioning stands for a fit that does not exist, as fewer than three
            // lit lights determine no normal.
            smooth.conditioning = HUGE_VAL;
            smooth.neighbourMost = 0.01;
            // Only neighbourMost differs between the two, so any rise in the expected error comes
            // from that disagreement.
            PixelEvidence broken = smooth;
            broken.neighbourMost = 0.8;
            const double atSmooth = ExpectedErrorDegrees(smooth, which);
            EXPECT_GE(atSmooth, kNoFitFloorDegrees) << lit;
            EXPECT_GT(ExpectedErrorDegrees(broken, which), atSmooth) << lit;
            // Taken from the broken pixel to show that the neighbours no longer count once nothing
            // is lit. The result must be exactly 90, not merely close.
            PixelEvidence unlit = broken;
            unlit.lit = 0;
            EXPECT_EQ(ExpectedErrorDegrees(unlit, which), 90.0) << lit;
        }
}

// The refined map is lower than the estimate's only where the refinement had evidence: the same
// pixel with the same normal gets the same figure in both maps unless two or more neighbours
// with a fit agree with it; agreeing closely, they lower it.
TEST(RefinedPixels, AreTrustedMoreOnlyWhereTheirNeighboursAgree) {
    // A well-fitted pixel with all six measurements in use. It is the common starting point, and
    // the cases below change nothing but the neighbour fields and the move.
    PixelEvidence e;
    e.measurements = e.lit = e.used = 6;
    e.conditioning = 2e-5;
    e.residualSquares = 30.0;
    e.fitAngle = 0.01;
    e.estimateTurn = 0.02;
    e.setNoise = 2.0;
    e.setResidual = 2.5;
    struct Case {
        const char* name;
        int neighbours;
        double angle;  // radians, to them
        bool lower;
    };
    for (const Case& c : {Case{"no neighbour", 0, 0.0, false}, Case{"one neighbour", 1, 0.0, false},
                          Case{"four that agree", 4, 0.0005, true}}) {
        PixelEvidence refined = e;
        refined.neighbours = c.neighbours;
        refined.neighbour = refined.neighbourMean = c.angle;
        // A move of zero says that the refinement kept the normal, so a lower figure can come only
        // from the agreeing neighbours.
        refined.move = 0.0;
        const double estimate = ExpectedErrorDegrees(e, NormalSet::Estimated);
        const double update = ExpectedErrorDegrees(refined, NormalSet::Updated);
        // Agreement has to lower the figure by more than a tenth. In the other cases the two
        // doubles must be equal, so the Updated model may not add even a rounding difference.
        if (c.lower)
            EXPECT_LT(update, 0.9 * estimate) << c.name;
        else
            EXPECT_EQ(update, estimate) << c.name;
    }
}

// The scene tool's wrong lights: every written light is turned by the asked angle from the one
// that shaded its picture, and the pictures are those of the scene without the error.
// The conditioning for errors that follow the shading and for lights turned says how far such
// errors turn the fit: over many draws, the mean squared angle between the fit of the disturbed
// measurements and the true normal is the error's variance times it.
TEST(SharedErrors, TheirConditioningsPredictHowFarTheyTurnTheFit) {
    // The normal is 35° from the axis. The light at (50, 300) lies on the opposite side, 85° away,
    // and still gives 400 · cos 85° ≈ 35, so all seven undisturbed measurements are positive.
    const Vec3 normal = FromAngles(35.0, 120.0);
    std::vector<Vec3> lights;
    for (const auto& [slant, azimuth] : std::vector<std::pair<double, double>>{
             {10, 0}, {30, 40}, {45, 160}, {25, 250}, {50, 300}, {40, 90}, {20, 200}})
        lights.push_back(FromAngles(slant, azimuth));
    const double albedo = 400.0;
    const std::size_t n = lights.size();
    std::vector<double> grey(n);
    // Every reading is declared lit, so the disturbed values are not sorted into lit and dark
    // again and the fits stay comparable with the exact one.
    std::vector<Reading> readings(n, Reading::Lit);
    std::vector<std::uint8_t> use(n);
    const auto shade = [&](const Vec3& l) {
        return albedo * (normal[0] * l[0] + normal[1] * l[1] + normal[2] * l[2]);
    };
    for (std::size_t i = 0; i < n; ++i) grey[i] = shade(lights[i]);
    PixelEvidence exact;
    // The undisturbed fit supplies the conditionings for the predictions. They hold for the lights
    // it used, so the next check insists on all seven.
    FitMeasurements(lights, grey, readings, 0.0, use, exact);
    ASSERT_EQ(exact.used, static_cast<int>(n));
    constexpr double kSize = 0.02;  // a share of the shading, and radians of turn
    // A fixed seed repeats the same draws on each run with the same standard library. Both cases
    // draw from this one generator in turn, so reordering them changes the measured values.
    std::mt19937_64 random(5);
    std::normal_distribution<double> gaussian(0.0, kSize);
    const struct {
        const char* name;
        double predicted;
        bool turned;
    } cases[] = {{"shading", kSize * kSize * exact.scaledConditioning, false},
                 {"turned lights", kSize * kSize * exact.turnedConditioning, true}};
    for (const auto& c : cases) {
        double squares = 0.0;
        constexpr int kDraws = 4000;
        for (int draw = 0; draw < kDraws; ++draw) {
            for (std::size_t i = 0; i < n; ++i) {
                if (!c.turned) {
                    // The error is a share of the measurement, so bright values move more than
                    // dark ones: at 2 percent a value of 400 moves by about 8 and one of 35 by
                    // about 0.7.
                    grey[i] = shade(lights[i]) * (1.0 + gaussian(random));
                    continue;
                }
                // The light that shaded the picture, turned from the written one.
                Vec3 l = lights[i];
                // All three components are disturbed first, and the part along the written light
                // is then taken out. For a unit light L and an offset d, `along` equals d · L, so
                // what remains is L + d - (d · L) L: a sideways shift with a deviation of 0.02
                // radians in each of two directions. Its length differs from 1 only to second
                // order, so the light is not scaled back.
                for (int r = 0; r < 3; ++r) l[r] += gaussian(random);
                const double along =
                    l[0] * lights[i][0] + l[1] * lights[i][1] + l[2] * lights[i][2] - 1.0;
                for (int r = 0; r < 3; ++r) l[r] -= along * lights[i][r];
                grey[i] = shade(l);
            }
            PixelEvidence e;
            FitMeasurements(lights, grey, readings, 0.0, use, e);
            // The fitted vector carries the albedo as its length, so it is divided out before the
            // angle is taken.
            const double length = std::sqrt(e.fitted[0] * e.fitted[0] + e.fitted[1] * e.fitted[1] +
                                            e.fitted[2] * e.fitted[2]);
            const double cosine =
                (e.fitted[0] * normal[0] + e.fitted[1] * normal[1] + e.fitted[2] * normal[2]) /
                length;
            const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
            squares += angle * angle;
        }
        const double measured = squares / kDraws;
        // The ratio is tested so that one tolerance serves both cases. Random draws alone scatter
        // it by about 2 percent, since √(2 / 4000) ≈ 0.022 when a single direction dominates.
        // Fewer draws would need a wider tolerance than 6 percent.
        EXPECT_NEAR(measured / c.predicted, 1.0, 0.06)
            << c.name << ": " << measured << " against " << c.predicted;
    }
}

TEST(SceneLights, AreWrittenTurnedByTheAskedAngleFromThoseThatShadedThePictures) {
    // The same options serve both scenes, and only lightErrorDegrees is changed in the loop, so
    // any other difference would come from the light error itself.
    scene::SceneOptions options{.width = 24, .height = 16, .lightCount = 12, .noiseSigma = 2.0};
    const scene::Scene right = scene::GenerateScene(options);
    for (const double degrees : {1.0, 3.0, 10.0}) {
        options.lightErrorDegrees = degrees;
        const scene::Scene wrong = scene::GenerateScene(options);
        ASSERT_EQ(wrong.lights.size(), 12u);
        // The pictures contain noise, so exact equality also shows that turning the written lights
        // does not shift the random numbers used for the noise.
        EXPECT_EQ(wrong.images, right.images) << degrees;
        for (std::size_t i = 0; i < wrong.lights.size(); ++i) {
            const Vec3& a = wrong.lights[i];
            const Vec3& b = wrong.trueLights[i];
            EXPECT_EQ(b[0], right.lights[i][0]);
            const double c = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0);
            EXPECT_NEAR(std::acos(c) * 180.0 / kPi, degrees, 1e-6) << i;
        }
    }
}

TEST(ConfidenceMaps, AreTheSameBitsForAnyThreadCount) {
    RecordingWindow window;
    CTevraView view(window, 64, 48);
    LoadRefined(view, 6);
    for (const NormalSet which : {NormalSet::Estimated, NormalSet::Updated}) {
        const std::vector<double> one = ExpectedErrorMap(view, which, 1);
        for (const int threads : {2, 3, 8}) {
            const std::vector<double> many = ExpectedErrorMap(view, which, threads);
            ASSERT_EQ(many.size(), one.size());
            // Comparing bytes is stricter than comparing values: it tells 0.0 from -0.0 and does
            // not fail on identical NaNs.
            EXPECT_EQ(std::memcmp(many.data(), one.data(), one.size() * sizeof(double)), 0)
                << threads << " threads";
        }
    }
}

// The maps gathered together share the work their measurements decide; each must still be the
// map gathered alone, bit for bit.
TEST(ConfidenceMaps, BothMapsGatheredTogetherAreEachMapGatheredAlone) {
    RecordingWindow window;
    CTevraView view(window, 64, 48);
    LoadRefined(view, 5);
    // The combined gathering runs on three threads and the single one on one, so sharing the work
    // and splitting it are tested at once.
    const EvidenceMaps together = GatherEvidenceMaps(view, true, true, 3);
    const ExpectedErrorMaps expected = ComputeExpectedErrorMaps(view, true, true, {}, 3);
    for (const NormalSet which : {NormalSet::Estimated, NormalSet::Updated}) {
        const bool estimated = which == NormalSet::Estimated;
        const std::vector<PixelEvidence> alone = GatherEvidence(view, which, 1);
        const EvidenceBlock& block = estimated ? together.estimated : together.updated;
        ASSERT_EQ(block.size(), alone.size());
        const PixelEvidence* shared = block.data();
        std::vector<double> model(alone.size());
        for (std::size_t i = 0; i < alone.size(); ++i) {
            ASSERT_EQ(alone[i].lit, shared[i].lit) << i;
            ASSERT_EQ(alone[i].used, shared[i].used) << i;
            ASSERT_EQ(alone[i].neighbours, shared[i].neighbours) << i;
            // The fields are copied into plain arrays because comparing whole structs would
            // include any padding bytes, whose values are unspecified.
            const double a[] = {alone[i].fitAngle,        alone[i].conditioning,
                                alone[i].residualSquares, alone[i].neighbour,
                                alone[i].neighbourMost,   alone[i].move};
            const double b[] = {shared[i].fitAngle,        shared[i].conditioning,
                                shared[i].residualSquares, shared[i].neighbour,
                                shared[i].neighbourMost,   shared[i].move};
            ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << i;
            // The map is rebuilt here from the evidence gathered alone, which ties the combined
            // map to both the evidence and the one-pixel model.
            model[i] = ExpectedErrorDegrees(alone[i], which);
        }
        const std::vector<double>& map = estimated ? expected.estimated : expected.updated;
        ASSERT_EQ(map.size(), model.size());
        EXPECT_EQ(std::memcmp(map.data(), model.data(), model.size() * sizeof(double)), 0);
        const ConfidenceSummary s = SummariseConfidence(model, alone, {});
        const ConfidenceSummary& t =
            estimated ? expected.estimatedSummary : expected.updatedSummary;
        EXPECT_EQ(s.pixels, t.pixels);
        EXPECT_EQ(s.below2, t.below2);
    }
    // Only the map asked for.
    const ExpectedErrorMaps one = ComputeExpectedErrorMaps(view, false, true, {}, 2);
    EXPECT_TRUE(one.estimated.empty());
    EXPECT_EQ(one.updated, expected.updated);
}

TEST(ConfidenceFiles, TheFilesOfBothMapsWrittenTogetherAreThoseWrittenOneByOne) {
    const int w = 9, h = 4;
    // The estimated values run from 0 to 17.5 and cross the picture's scale of 10, while the
    // updated ones run from 30 down to 21.25 and lie wholly above it.
    std::vector<double> estimated(w * h), updated(w * h);
    for (int i = 0; i < w * h; ++i) {
        estimated[static_cast<std::size_t>(i)] = 0.5 * i;
        updated[static_cast<std::size_t>(i)] = 30.0 - 0.25 * i;
    }
    TempDir alone, together;
    std::vector<std::string> expectedPaths;
    // Writes each map on its own and collects the names its files should have in the other folder,
    // in order: first both files of the estimate, then both of the update.
    for (const auto& [map, which] :
         {std::pair{&estimated, NormalSet::Estimated}, {&updated, NormalSet::Updated}})
        for (const std::string& path :
             WriteConfidenceFiles(*map, w, h, alone.Path().string(), "obj", which, 10.0))
            expectedPaths.push_back(together.File(fs::path(path).filename().string()));
    // The entry already in the list must survive, because the writer appends: one old entry and
    // two files for each of two maps make five.
    std::vector<std::string> written{"before"};
    WriteConfidenceFileSet({{&estimated, NormalSet::Estimated}, {&updated, NormalSet::Updated}}, w,
                           h, together.Path().string(), "obj", 10.0, std::nullopt, 4, written);
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[0], "before");
    for (std::size_t i = 0; i < expectedPaths.size(); ++i) {
        EXPECT_EQ(written[i + 1], expectedPaths[i]);
        const fs::path name = fs::path(expectedPaths[i]).filename();
        EXPECT_EQ(ReadFile(alone.Path() / name), ReadFile(together.Path() / name)) << name;
    }

    // A folder that cannot take the files: nothing in place, nothing listed.
    std::vector<std::string> none;
    EXPECT_THROW(
        WriteConfidenceFileSet({{&estimated, NormalSet::Estimated}}, w, h,
                               together.File("missing/folder"), "obj", 10.0, std::nullopt, 2, none),
        FileError);
    EXPECT_TRUE(none.empty());
}

TEST(ConfidenceFiles, TheTiffAndThePictureDecodeToTheMap) {
    const int w = 7, h = 5;
    std::vector<double> expected(w * h);
    // The values run from 0.1 to 12.68, so the last ones exceed the scale of 10 and the top colour
    // is tested too.
    for (int i = 0; i < w * h; ++i) expected[static_cast<std::size_t>(i)] = 0.37 * i + 0.1;
    TempDir dir;
    const auto paths =
        WriteConfidenceFiles(expected, w, h, dir.Path().string(), "obj", NormalSet::Updated, 10.0);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], dir.File("obj-new-confidence.tif"));
    EXPECT_EQ(paths[1], dir.File("obj-new-confidence.png"));

    const imageio::FloatImage tiff = imageio::ReadFloatTiff(paths[0]);
    ASSERT_EQ(tiff.width, w);
    ASSERT_EQ(tiff.height, h);
    ASSERT_EQ(tiff.channels, 1);
    // The file stores single precision, so each double is narrowed in the same way before the
    // exact comparison.
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(tiff.samples[static_cast<std::size_t>(i)],
                  static_cast<float>(expected[static_cast<std::size_t>(i)]));

    const imageio::Image png = imageio::ReadImage(paths[1]);
    ASSERT_EQ(png.width, w);
    ASSERT_EQ(png.channels, 3);
    // The display bits take four bytes a pixel with blue first, while the decoded picture takes
    // three with red first. For pixel 1, red is sample 3 in the picture and byte 6 in the bits.
    // The fourth byte has no counterpart and is not compared.
    const std::vector<std::uint8_t> bits = ErrorPictureBits(expected, w, h, 10.0);
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(png.samples[static_cast<std::size_t>(i * 3 + c)],
                      bits[static_cast<std::size_t>(i * 4 + 2 - c)]);
    bool scale = false, legend = false;
    // The flags are accumulated with |=, so a later entry with another key cannot clear a match
    // and the order of the entries does not matter.
    for (const imageio::TextEntry& e : imageio::ReadPngText(paths[1])) {
        scale |= e.key == kConfidenceScaleKey && e.value == "10";
        legend |= e.key == kConfidenceLegendKey && e.value == ConfidenceLegend(10.0);
    }
    EXPECT_TRUE(scale);
    EXPECT_TRUE(legend);
    EXPECT_NE(ConfidenceLegend(10.0).find("10° 以上 赤"), std::string::npos);
}

TEST(ConfidenceFiles, TheLegendIsInTheProgramsLanguage) {
    EXPECT_EQ(ConfidenceLegend(10.0),
              "予想される角度誤差: 0° 黒、2° 青、4° 水色、6° 緑、8° 黄、10° 以上 赤（この値以下の"
              "誤差が、測った組では 10 画素に 9 画素ほど）");
    // The language is global to the process and other tests here expect Japanese texts, so it is
    // set back at the end. The check in between is an EXPECT, which carries on after a failure, so
    // the reset is still reached.
    SetUiLanguage(Language::English);
    EXPECT_EQ(ConfidenceLegend(10.0),
              "Expected angular error: 0° black, 2° blue, 4° cyan, 6° green, 8° yellow, 10° and "
              "more red (about 9 pixels in 10 of the measured sets err by this value or less)");
    SetUiLanguage(Language::Japanese);
}

TEST(ConfidenceFiles, APlacementOfAnotherFrameIsRefused) {
    // The placement describes an 8 × 6 frame with equal source and target rectangles. A 7 × 5 map
    // does not fit it and is refused, and an 8 × 6 map needs no resampling.
    imageio::SourceGeometry g;
    g.sourceWidth = g.frameWidth = 8;
    g.sourceHeight = g.frameHeight = 6;
    g.source = g.target = {0, 0, 8, 6};
    TempDir dir;
    EXPECT_THROW(WriteConfidenceFiles(std::vector<double>(7 * 5, 1.0), 7, 5, dir.Path().string(),
                                      "obj", NormalSet::Estimated, 10.0, g),
                 FileError);
    // The same frame without resampling: every value copied exactly.
    const auto paths =
        WriteConfidenceFiles(std::vector<double>(8 * 6, 1.25), 8, 6, dir.Path().string(), "obj",
                             NormalSet::Estimated, 10.0, g);
    const imageio::FloatImage tiff = imageio::ReadFloatTiff(paths[0]);
    ASSERT_EQ(tiff.width, 8);
    // 1.25 is exact in single precision, so any difference would come from the placement and not
    // from the narrowing.
    for (const float v : tiff.samples) EXPECT_EQ(v, 1.25f);
}

TEST(ConfidenceView, ShowsTheMapWithoutTouchingTheSpecifiedState) {
    RecordingWindow window;
    CTevraView view(window, 64, 48);
    LoadScene(view, NoisyScene(4));
    view.UpdateDisplayBits();
    const std::vector<std::uint8_t> shading = view.m_displayBits;

    // Nothing to show before Compute: ignored, like the show commands.
    ShowConfidenceView(view, NormalSet::Estimated);
    EXPECT_TRUE(window.invalidations.empty());
    EXPECT_TRUE(window.messagePaneTexts.empty());
    EXPECT_EQ(view.m_displayBits, shading);

    view.OnCompute();
    const int mode = view.m_displayMode;
    // Compute has already touched the window, so the counts are noted here and only what the
    // confidence view adds is checked.
    const std::size_t radios = window.radioPositions.size();
    const std::size_t invalidations = window.invalidations.size();
    const std::vector<std::uint8_t> albedo = view.m_displayBits;
    ShowConfidenceView(view, NormalSet::Estimated);
    EXPECT_EQ(view.m_displayBits, ErrorPictureBits(ExpectedErrorMap(view, NormalSet::Estimated, 0),
                                                   64, 48, kConfidenceViewScaleDegrees));
    EXPECT_EQ(window.invalidations.size(), invalidations + 1);
    EXPECT_EQ(window.radioPositions.size(), radios);
    EXPECT_EQ(view.m_displayMode, mode);
    ASSERT_FALSE(window.messagePaneTexts.empty());
    // rfind with position 0 can match only at the start, which makes this a test of the prefix.
    // The rest of the text is left open.
    EXPECT_EQ(window.messagePaneTexts.back().rfind("推定された法線の信頼度", 0), 0u);
    // The depth is back at zero although it reached at least one, so the wait state was entered
    // and every entry was matched by an exit.
    EXPECT_EQ(window.waitDepth, 0);
    EXPECT_GE(window.maxWaitDepth, 1);

    // The updated map needs Iterate; the next show command brings the specified picture back.
    ShowConfidenceView(view, NormalSet::Updated);
    // Iterate has not run, so the request is ignored and the count stays at the one repaint from
    // before.
    EXPECT_EQ(window.invalidations.size(), invalidations + 1);
    // The confidence picture replaced only the display bits. The albedo picture, which Compute
    // left on display, can therefore be drawn again to the same bytes.
    view.ShowMode(view.MODE_ALBEDO);
    EXPECT_EQ(view.m_displayBits, albedo);
}

TEST(ConfidenceView, TheLightCheckGoesToTheMessagePaneAfterOpen) {
    RecordingWindow window;
    CTevraView view(window, 64, 48);
    ReportLightSetInWindow(view);  // nothing loaded yet
    EXPECT_TRUE(window.messagePaneTexts.empty());

    TempDir dir;
    const scene::SceneFiles files = scene::WriteScene(NoisyScene(3), dir.Path().string(), "s");
    view.OpenSelection(files.Selection());
    // Stops here if the open failed, since the light check would then stay silent and the next
    // failure would mislead.
    ASSERT_TRUE(view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)]);
    ReportLightSetInWindow(view);
    ASSERT_EQ(window.messagePaneTexts.size(), 1u);
    EXPECT_EQ(window.messagePaneTexts[0].rfind("光源の確認: 条件数 ", 0), 0u);
    // The pane and the message boxes are recorded in separate lists, so this shows that the text
    // did not also appear in a box.
    EXPECT_TRUE(std::none_of(window.messages.begin(), window.messages.end(),
                             [](const RecordingWindow::Message& m) {
                                 return m.text.find("光源の確認") != std::string::npos;
                             }));  // no box
}

}  // namespace
}  // namespace tevra
