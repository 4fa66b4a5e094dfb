// The batch tool end to end: run as a child process on a generated scene.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "batch_run.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadDoubles;
using testing::TempDir;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::uintmax_t kBmpSize = 921654;      // 54 + 1920 × 480
constexpr std::uintmax_t kNormalSize = 7372800;  // 24 × 640 × 480

// One scene for the whole suite: four lights, no noise, so the estimate can be held to the truth.
class BatchToolTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_set = new testing::WrittenScene(
            scene::SceneOptions{.width = kWidth, .height = kHeight, .lightCount = 4, .seed = 1});
    }
    static void TearDownTestSuite() { delete s_set; }

    ProcessResult Run(const std::vector<std::string>& options, bool withFiles = true,
                      const std::string& folder = "") {
        return testing::RunBatch(options,
                                 withFiles ? s_set->files.Selection() : std::vector<std::string>{},
                                 m_scratch.Path().string(), folder);
    }

    static inline testing::WrittenScene* s_set = nullptr;
    TempDir m_scratch;  // the child's output streams
    TempDir m_out;
};

// The list the tool printed: path and size, one file a line after its heading.
std::vector<std::pair<std::string, std::uintmax_t>> ListedFiles(const std::string& out) {
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    std::istringstream lines(out);
    std::string line;
    bool inList = false;
    while (std::getline(lines, line)) {
        if (line.rfind("書き出したファイル: ", 0) == 0) {
            inList = true;
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (!inList || tab == std::string::npos) continue;
        files.emplace_back(line.substr(0, tab), std::stoull(line.substr(tab + 1)));
    }
    return files;
}

std::vector<std::string> FolderContents(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> PictureNames(const char* kinds[], int count) {
    std::vector<std::string> names;
    for (const char* word : {"color", "gray"})
        for (int i = 0; i < count; ++i)
            names.push_back(std::string("scene-") + kinds[i] + "-" + word + ".bmp");
    return names;
}

// A BMP as an independent reader sees it: width, height and RGB bytes, rows from the top.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Decoded Decode(const std::string& path) {
    Decoded picture;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data == nullptr) return picture;
    picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

// Angular errors in degrees between a normal file and the true normals inside the objects,
// split by whether the three darkest measurements of the pixel (the ones Compute solves with
// for four lights) all face their light. Where one lies in attached shadow, its 0 is not
// n · l and the solve is wrong by design.
struct NormalErrors {
    std::vector<double> lit;
    std::vector<double> shadowed;
};

NormalErrors AngularErrors(const std::string& path, const scene::Scene& truth) {
    const std::vector<double> values = ReadDoubles(path);
    NormalErrors errors;
    if (values.size() != 3u * truth.width * truth.height) return errors;
    const int lights = static_cast<int>(truth.lights.size());
    for (std::size_t i = 0; i < truth.mask.size(); ++i) {
        if (!truth.mask[i]) continue;
        std::vector<std::pair<int, int>> keys;  // brightness key, light; ties keep light order
        for (int l = 0; l < lights; ++l) {
            int key = 0;
            for (int c = 0; c < 3; ++c)
                key += truth.images[l][3 * i + c] * truth.images[l][3 * i + c];
            keys.emplace_back(key, l);
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        bool lit = true;
        for (int p = 0; p < 3; ++p) {
            const Vec3& light = truth.lights[keys[p].second];
            double facing = 0.0;
            for (int k = 0; k < 3; ++k) facing += light[k] * truth.normals[i][k];
            lit = lit && facing > 0.0;
        }
        double dot = 0.0;
        for (int k = 0; k < 3; ++k) dot += values[3 * i + k] * truth.normals[i][k];
        const double degrees = std::acos(std::clamp(dot, -1.0, 1.0)) * 180.0 / 3.141592653589793;
        (lit ? errors.lit : errors.shadowed).push_back(degrees);
    }
    std::sort(errors.lit.begin(), errors.lit.end());
    std::sort(errors.shadowed.begin(), errors.shadowed.end());
    return errors;
}

double Quantile(const std::vector<double>& sorted, double q) {
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
}

TEST_F(BatchToolTest, WritesEveryResultUnderTheProposedNames) {
    const ProcessResult run = Run({"--out", m_out.Path().string(), "--iterations", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // not a terminal: no progress bar
    // The two completion reports, the second with the iteration count.
    EXPECT_NE(run.out.find("計算が終了しました"), std::string::npos);
    EXPECT_NE(run.out.find("反復回数: 3"), std::string::npos);

    const char* kinds[] = {"albedo",    "zenith",    "azimuth",    "needle",
                           "albedonew", "zenithnew", "azimuthnew", "needlenew"};
    std::vector<std::string> expected = PictureNames(kinds, 8);
    expected.push_back("scene.640.480.normal.tev");
    expected.push_back("scene-new.640.480.normal.tev");
    for (int i = 0; i < 4; ++i) expected.push_back("scene-render-0" + std::to_string(i) + ".bmp");

    const auto listed = ListedFiles(run.out);
    ASSERT_EQ(listed.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(listed[i].first, (m_out.Path() / expected[i]).string());
        const bool normal = expected[i].ends_with(".tev");
        EXPECT_EQ(listed[i].second, normal ? kNormalSize : kBmpSize);
        EXPECT_EQ(fs::file_size(listed[i].first), listed[i].second);
    }
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(FolderContents(m_out.Path()), sorted);  // nothing else was written

    for (const std::string& name : expected) {
        if (!name.ends_with(".bmp")) continue;
        SCOPED_TRACE(name);
        const Decoded picture = Decode((m_out.Path() / name).string());
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
        bool lit = false;
        bool coloured = false;
        for (std::size_t p = 0; p < picture.rgb.size(); p += 3) {
            const auto r = picture.rgb[p], g = picture.rgb[p + 1], b = picture.rgb[p + 2];
            lit = lit || r != 0 || g != 0 || b != 0;
            coloured = coloured || r != g || g != b;
        }
        EXPECT_TRUE(lit);  // every result of the run exists: none is written black
        const bool grey = name.find("-gray.") != std::string::npos;
        const bool colourful =
            name.find("-render-") != std::string::npos || name.find("albedo") != std::string::npos;
        if (grey) {
            EXPECT_FALSE(coloured);
        } else if (colourful) {
            EXPECT_TRUE(coloured);
        }
    }
}

TEST_F(BatchToolTest, EstimatedNormalsMatchTheTruth) {
    const ProcessResult run = Run({"--out", m_out.Path().string(), "--no-iterate", "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    const NormalErrors errors =
        AngularErrors((m_out.Path() / "scene.640.480.normal.tev").string(), s_set->scene);
    ASSERT_FALSE(errors.lit.empty());
    const double litShare = static_cast<double>(errors.lit.size()) /
                            static_cast<double>(errors.lit.size() + errors.shadowed.size());
    std::printf("lit %.1f%% of the objects: median %.3f°, 99%% %.3f°, max %.3f°\n",
                100.0 * litShare, Quantile(errors.lit, 0.5), Quantile(errors.lit, 0.99),
                errors.lit.back());
    // Noise-free pictures differ from the true shading only by rounding to whole grey levels
    // (at most 0.5 a channel, against values of tens to 255), which turns a normal by a fraction
    // of a degree: 0.73° at most on this scene. 1° holds that with room, while a file in another
    // pixel or component order, or a wrong triple, is off by tens of degrees. The rims of the
    // spheres, where a chosen light is in shadow, are left out, but must stay the minority.
    EXPECT_GT(litShare, 0.8);
    EXPECT_LT(Quantile(errors.lit, 0.5), 0.5);
    EXPECT_LT(errors.lit.back(), 1.0);
}

TEST_F(BatchToolTest, WithoutIterateSkipsTheResultsItDidNotMake) {
    // Also: the current folder is the default output folder, and --quiet prints nothing.
    const ProcessResult run = Run({"--no-iterate", "--quiet"}, true, m_out.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const char* kinds[] = {"albedo", "zenith", "azimuth", "needle"};
    std::vector<std::string> expected = PictureNames(kinds, 4);
    expected.push_back("scene.640.480.normal.tev");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderContents(m_out.Path()), expected);
}

TEST_F(BatchToolTest, CreatesAMissingOutputFolder) {
    const fs::path folder = m_out.Path() / "a" / "b";
    const ProcessResult run = Run({"--out", folder.string(), "--no-iterate"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ListedFiles(run.out).size(), 9u);
    EXPECT_EQ(FolderContents(folder).size(), 9u);
}

TEST_F(BatchToolTest, RejectsBadInputWithStatusAndReason) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // FILEs included
        int status;
        std::vector<std::string> messages;  // each must appear on standard error
    };
    const std::vector<std::string> all = s_set->files.Selection();
    std::vector<std::string> fewerLights = s_set->files.images;
    fewerLights.insert(fewerLights.end(), s_set->files.lights.begin(),
                       s_set->files.lights.end() - 1);
    fewerLights.push_back(s_set->files.mask);
    auto with = [&](std::vector<std::string> options, const std::vector<std::string>& files) {
        options.insert(options.end(), files.begin(), files.end());
        return options;
    };
    const std::string out = m_out.Path().string();
    const std::string blocker = m_scratch.Write("blocker", "x");
    // The eight files of the set and 13 notes: the 21st path would overwrite the 20th.
    std::vector<std::string> crowded = all;
    for (int i = 0; i < 13; ++i)
        crowded.push_back(m_scratch.Write("note" + std::to_string(i) + ".txt", "x"));

    const Case cases[] = {
        {"three lights for four images",
         with({"--out", out}, fewerLights),
         2,
         {"画像ファイル 4 個、光源ファイル 3 個を認識しました",
          "画像とも光源とも見なさなかったファイル:\n  " + s_set->files.mask}},
        {"an index beyond 9",
         with({"--out", out}, {all[0], all[1], all[2], all[4], all[5], all[6],
                               m_scratch.Write("scene.12.light.tev", "0\n0\n1\n")}),
         2,
         {"選択全体を無効にするファイル", "scene.12.light.tev"}},
        {"more paths than entry positions",
         with({"--out", out}, crowded),
         2,
         {"ファイルが 21 個選ばれました。一度に選べるのは 20 個までです",
          "次のファイルが読まれずに残ります:\n  " + crowded[19] + "\n"}},
        {"negative median weight",
         with({"--out", out, "--normal-median-weight=-1"}, all),
         2,
         {"0以上の値を設定してください"}},
        {"negative iterations",
         with({"--out", out, "--iterations", "-1"}, all),
         2,
         {"0以上の値を設定してください"}},
        {"mean weight not a number",
         with({"--out", out, "--albedo-mean-weight", "nan"}, all),
         2,
         {"0以上の値を設定してください"}},
        {"fractional median weight",
         with({"--out", out, "--albedo-median-weight", "0.5"}, all),
         2,
         {"--albedo-median-weight"}},
        {"unknown option", with({"--out", out, "--colour"}, all), 2, {"--colour"}},
        {"no files", {"--out", out}, 2, {"FILE"}},
        {"output folder under a file",
         with({"--out", blocker + "/out"}, all),
         1,
         {"出力フォルダー「" + blocker + "/out」を用意できません"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = Run(c.arguments, false);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_TRUE(FolderContents(m_out.Path()).empty());
    }
}

TEST_F(BatchToolTest, ReadOnlyOutputFolderFailsBeforeComputing) {
    const fs::path folder = m_out.Path() / "locked";
    fs::create_directory(folder);
    // The superuser writes into any folder whatever its permissions, so as root the folder is
    // a file system mounted read-only instead.
    std::string cause = "アクセスが拒否されました";
    struct Unmount {
        std::string folder;
        ~Unmount() {
            if (!folder.empty()) umount2(folder.c_str(), MNT_DETACH);
        }
    } unmount;
    if (geteuid() == 0) {
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        unmount.folder = folder.string();
        cause = "読み取り専用のファイルシステムです";
    } else {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const ProcessResult run = Run({"--out", folder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("出力フォルダー「" + folder.string() + "」を用意できません: " + cause),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("計算が終了しました"), std::string::npos);  // nothing was computed
}

TEST_F(BatchToolTest, FailedWriteEndsTheSeriesWithStatusOne) {
    // A folder where the first picture should go: it cannot be replaced by a file.
    fs::create_directory(m_out.Path() / "scene-zenith-color.bmp");
    const ProcessResult run = Run({"--out", m_out.Path().string(), "--no-iterate"});
    EXPECT_EQ(run.status, 1);
    const std::string target = (m_out.Path() / "scene-zenith-color.bmp").string();
    EXPECT_NE(run.err.find("ファイル「" + target + "」"), std::string::npos) << run.err;
    const auto listed = ListedFiles(run.out);
    ASSERT_EQ(listed.size(), 1u);  // the albedo picture before it stays; nothing after it
    EXPECT_EQ(listed[0].first, (m_out.Path() / "scene-albedo-color.bmp").string());
}

TEST_F(BatchToolTest, ProgressBarOnATerminalOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool bar;
    };
    const std::string out = m_out.Path().string();
    const Case cases[] = {
        {"terminal", {"--out", out, "--iterations", "2"}, true},
        {"quiet", {"--out", out, "--iterations", "2", "--quiet"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.options;
        for (const std::string& path : s_set->files.Selection()) arguments.push_back(path);
        const ProcessResult run =
            testing::RunProcessOnTerminal(TEVRA_BATCH_PATH, arguments, m_scratch.Path().string());
        EXPECT_EQ(run.status, 0) << run.err;
        if (c.bar) {
            // Redrawn in place, the last state shown, the line ended.
            EXPECT_EQ(run.err.rfind("\r反復 ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find("/2 ["), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(" 経過 00:"), std::string::npos) << run.err;
            EXPECT_EQ(run.err.back(), '\n');
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST_F(BatchToolTest, DegenerateLightsFailWithStatusOne) {
    TempDir input;
    const scene::SceneFiles files = scene::WriteScene(s_set->scene, input.Path(), "flat");
    // Light 1 the same as light 0: every triple that holds both is singular.
    fs::copy_file(files.lights[0], files.lights[1], fs::copy_options::overwrite_existing);
    const ProcessResult run = testing::RunBatch({"--out", m_out.Path().string()}, files.Selection(),
                                                m_scratch.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("光源方向がおかしなことになっています"), std::string::npos) << run.err;
    EXPECT_TRUE(FolderContents(m_out.Path()).empty());
}

}  // namespace
}  // namespace tevra

namespace tevra {
namespace {

// The first figure after "平均 " on the line that starts with label.
double ReportedMean(const std::string& out, const std::string& label) {
    const std::size_t line = out.find(label + ": 平均 ");
    if (line == std::string::npos) return NAN;
    return std::stod(out.substr(line + label.size() + std::strlen(": 平均 ")));
}

TEST_F(BatchToolTest, GroundTruthFiguresAgreeWithAnIndependentMeasure) {
    const ProcessResult first =
        Run({"--out", m_out.Path().string(), "--iterations", "5", "--ground-truth",
             s_set->files.normals, "--mask", s_set->files.mask, "--error-pictures"});
    ASSERT_EQ(first.status, 0) << first.err;
    NormalErrors errors =
        AngularErrors((m_out.Path() / "scene.640.480.normal.tev").string(), s_set->scene);
    double sum = 0.0;
    for (double e : errors.lit) sum += e;
    for (double e : errors.shadowed) sum += e;
    const double mean = sum / static_cast<double>(errors.lit.size() + errors.shadowed.size());
    EXPECT_NEAR(ReportedMean(first.out, "推定された法線"), mean, 1e-3) << first.out;
    EXPECT_TRUE(std::isfinite(ReportedMean(first.out, "更新された法線"))) << first.out;
    EXPECT_TRUE(fs::exists(m_out.Path() / "scene-error.bmp"));
    EXPECT_TRUE(fs::exists(m_out.Path() / "scene-errornew.bmp"));

    // The run's own estimate as the truth: no error at all.
    TempDir again;
    const ProcessResult self =
        Run({"--out", again.Path().string(), "--no-iterate", "--quiet", "--ground-truth",
             (m_out.Path() / "scene.640.480.normal.tev").string()});
    ASSERT_EQ(self.status, 0) << self.err;
    EXPECT_NE(self.out.find("推定された法線: 平均 0.000  中央値 0.000  90%点 0.000"),
              std::string::npos)
        << self.out;
}

}  // namespace
}  // namespace tevra
