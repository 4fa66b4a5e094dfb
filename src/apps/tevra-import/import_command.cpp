#include "apps/tevra-import/import_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "apps/tevra-import/dataset_options.h"
#include "basics/thread_limit.h"
#include "basics/translation.h"
#include "command_line/parse_or_exit.h"
#include "confidence/light_check.h"
#include "import/dataset_command.h"
#include "import/float_import.h"
#include "import/import_error.h"
#include "import/import_set.h"
#include "io/formats/file_error.h"

namespace tevra::import {

namespace {

constexpr Message kDescription = TEVRA_TEXT(
    "写真（PNG、JPEG、TIFF、TGA、PNM。8 または 16 ビット、32 ビット浮動小数点 TIFF、グレーまたは"
    "カラー、任意の大きさ）と光源方向から、Tevra の入力セット PREFIX.INDEX.W.H.uchar.img.tev と "
    "PREFIX.INDEX.light.tev、配置ファイル PREFIX.placement.txt を書き出します（マスクと真の法線が"
    "あれば PREFIX.mask.W.H.uchar と PREFIX.W.H.gtnormal.tev も）。\n"
    "光源方向は --lights（1 行に「x y z」を画像の順に）、--lp（1 行目が枚数、続いて 1 行に"
    "「ファイル名 x y z」。画像は .lp ファイルと同じフォルダーから探します）、または --light-files"
    "（画像 1 枚に 1 つのファイル）のどれかで与えます。\n"
    "物体（マスクの外接矩形、マスクがなければ画像全体）が 640×480（--size）に収まるときは"
    "拡大縮小せずに切り抜いて余白を黒にし、収まらないときだけ縮小します（面積平均）。--crop "
    "で先に切り抜けます。\n"
    "明るさ: 照度差ステレオには光に比例した値が必要です。普通のカメラやスマートフォンの 8 ビット "
    "JPEG・PNG は sRGB で符号化されているので --linearize srgb を付けてください。RAW 現像で線形に"
    "書き出した 16 ビットの TIFF・PNG や、光に比例した値の計測データには付けません（既定 none）。\n"
    "16 ビットの画像はセット全体で共通の 1 つの係数で 8 "
    "ビットにします（画像どうしの明るさの比は保た"
    "れます）。既定ではセットの最も明るい 0.1 % の値が 255 になる係数、--white で指定もできます。");

// Options that do not make a request: exit status 2, as for arguments the parser refuses.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& text) : std::runtime_error(text) {}
};

using apps::kExitFailure;
using apps::kExitUsage;

bool ParseCrop(const std::string& text, Region& region) {
    std::vector<int> values;
    if (!ParseIntegers(text, ',', values) || values.size() != 4) return false;
    region = {values[0], values[1], values[2], values[3]};
    return true;
}

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

void PrintFloatImport(const ImportResult& result, std::ostream& out) {
    out << Tr("浮動小数点のセット: 画像 ") << result.imageFiles.size() << Tr(" 枚、大きさ ")
        << result.placement.frameWidth << Tr("×") << result.placement.frameHeight
        << Tr("、線形値（白 = 1）\n");
    for (std::size_t i = 0; i < result.imageFiles.size(); ++i)
        out << result.imageFiles[i] << "\n" << result.lightFiles[i] << "\n";
    for (const std::string& file : {result.maskFile, result.groundTruthFile, result.placementFile})
        if (!file.empty()) out << file << "\n";
    for (const std::string& stale : result.removedFiles)
        out << Tr("前の書き出しの残りを削除しました: ") << stale << "\n";
    out << FormatLightSetCheck(CheckLightSet(
        result.lights.data(), static_cast<int>(result.lights.size()), kLightTolerance));
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    CLI::App app{Tr(kDescription), "tevra-import"};
    apps::AddInfoOptions(app, "tevra-import");
    std::vector<std::string> images;
    std::string lightList, lpFile, intensities, linearize = "none", crop;
    std::vector<std::string> lightFiles;
    double white = 0.0;
    bool flipY = false, normalize = false, quiet = false;
    ImportRequest request;
    DatasetOptions dataset;

    app.add_option("IMAGE", images, Tr("画像ファイル（光源方向と同じ順に。--lp のときは不要）"));
    auto* lightsOption =
        app.add_option(
               "--lights", lightList,
               Tr("光源方向のテキストファイル: 1 行に「x y z」を画像の順に（1 行目に数だけがあれば"
                  "枚数）。--dataset の光源方向の代わりにもなります（Tevra の軸で）"))
            ->type_name("FILE");
    auto* lpOption =
        app.add_option("--lp", lpFile,
                       Tr(".lp ファイル: 1 行目が枚数、続いて 1 行に「ファイル名 x y z」"))
            ->type_name("FILE");
    auto* filesOption =
        app.add_option("--light-files", lightFiles,
                       Tr("画像 1 枚に 1 つの光源方向ファイル（x y z の 3 つの数）を画像の順に"))
            ->type_name("FILE");
    lightsOption->excludes(lpOption)->excludes(filesOption);
    lpOption->excludes(filesOption);
    app.add_option(
           "--intensities", intensities,
           Tr("光源の強さのテキストファイル: 1 行に 1 つの正の数（光源ベクトルの長さに掛けます）"
              "または「r g b」の 3 つ（画像の各色をその値で割ります）を画像の順に"))
        ->type_name("FILE");
    app.add_flag(
        "--flip-y", flipY,
        Tr("光源方向の y の符号を反転します（y が上向きのデータセット用。Tevra は y が下向き）"));
    app.add_flag("--normalize-lights", normalize, Tr("光源方向を長さ 1 にしてから強さを掛けます"));
    app.add_option("--linearize", linearize,
                   Tr("明るさの符号化を戻します: none（値が光に比例）、srgb（普通の 8 ビット "
                      "JPEG・PNG）、または数値のガンマ（例 2.2: 線形値 = 値^2.2）"))
        ->type_name("NAME");
    auto* whiteOption =
        app.add_option("--white", white,
                       Tr("255 にする画素値（画像自身の単位: 8 ビットは 0〜255、16 "
                          "ビットは 0〜65535、浮動小数点は 1.0 が白）。既定は 8 ビット"
                          "では 255、16 ビットと浮動小数点では最も明るい 0.1 %（マスク"
                          "があればその内側）が 255 になる値"
                          "。ただし物体の明るい 5 % の値の 1.5 倍を超えません（つやのある物体では"
                          "ハイライトが 255 で飽和し、陰影の階調が残ります）。物体の明るい 5 % が "
                          "64 階調に届かないときは警告します"))
            ->default_str("");
    app.add_option("--crop", crop, Tr("先に切り抜く範囲 X,Y,幅,高さ（元の画像の画素で）"))
        ->type_name("X,Y,W,H");
    app.add_option("-o,--out", request.folder, Tr("書き出すフォルダー（なければ作ります）"))
        ->type_name("DIR");
    app.add_option("-p,--prefix", request.prefix, Tr("書き出すファイル名の PREFIX"))
        ->type_name("PREFIX");
    app.add_option("--threads", request.threads,
                   Tr("スレッド数（0 はプロセッサーの数。結果は変わりません）"))
        ->check(CLI::NonNegativeNumber);
    app.add_flag("-q,--quiet", quiet, Tr("結果を表示しません"));
    CLI::Option* sizeOption = apps::AddDatasetOptions(app, dataset);
    std::string precision;
    app.add_option(
           "--precision", precision,
           Tr("書き出すセットの精度: 8bit（3〜10 枚の 8 ビットのセット。中央値の三つ組の"
              "計算と反復に使えます）または float（光源の数に制限のない 32 ビット浮動小数"
              "点のセット PREFIX.INDEX.W.H.float.img.tev。ロバスト推定と最小二乗用。"
              "--size を付けなければ写真の大きさのまま）。既定: 画像が（--select の後で）10 枚"
              "以下なら 8bit、11 枚以上なら float"))
        ->check(CLI::IsMember({"8bit", "float"}));

    std::vector<const char*> argv{"tevra-import"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    if (const auto status =
            apps::ParseOrExit(app, static_cast<int>(argv.size()), argv.data(), out, err))
        return *status;

    try {
        const std::string threads = ThreadSettingProblem("--threads", request.threads);
        if (!threads.empty()) throw UsageError(threads);
        if (!dataset.sphereImages.empty()) {
            RunSphereCalibration(dataset, out, err, quiet);
            return 0;
        }
        const std::string prefix = PrefixProblem(request.prefix);
        if (!prefix.empty()) throw UsageError(prefix);
        if (!ParseRadiometry(linearize, request.radiometry))
            throw UsageError(
                Tr("--linearize には none、srgb または正のガンマ値を指定してください（「") +
                linearize + Tr("」）"));
        if (!crop.empty()) {
            Region region;
            if (!ParseCrop(crop, region))
                throw UsageError(Tr("--crop は X,Y,幅,高さ の 4 つの整数で指定してください（「") +
                                 crop + Tr("」）"));
            request.crop = region;
        }
        if (whiteOption->count() > 0) request.white = white;
        if (!lpFile.empty()) {
            if (!images.empty())
                throw UsageError(
                    Tr("--lp を使うときは画像を並べないでください（画像は .lp "
                       "ファイルから読みます）"));
            for (const LpEntry& entry : ReadLpFile(lpFile)) {
                std::error_code ignored;
                if (!std::filesystem::exists(entry.imagePath, ignored))
                    throw FileError(entry.imagePath,
                                    Tr("「") + lpFile + Tr("」に書かれた画像が見つかりません"));
                request.images.push_back(entry.imagePath);
                request.lights.push_back(entry.light);
            }
        } else if (!lightList.empty()) {
            request.images = images;
            request.lights = ReadLightList(lightList);
        } else if (!lightFiles.empty()) {
            request.images = images;
            for (const std::string& file : lightFiles)
                request.lights.push_back(ReadSingleLightFile(file));
        } else if (dataset.dataset.empty()) {
            throw UsageError(
                Tr("光源方向を --lights、--lp、--light-files のどれかで指定してください"));
        }
        for (const std::string* file : {&lightList, &lpFile, &intensities})
            if (!file->empty()) request.readFiles.push_back(*file);
        request.readFiles.insert(request.readFiles.end(), lightFiles.begin(), lightFiles.end());
        request.folding.flipY = flipY;
        request.folding.normalize = normalize;
        if (!intensities.empty()) {
            IntensityTable table = ReadIntensityTable(intensities);
            if (table.perChannel) {
                request.channelIntensities = std::move(table.values);
            } else {
                for (const Vec3& v : table.values) request.folding.intensities.push_back(v[0]);
            }
        }
        ApplyDatasetOptions(dataset, !lightList.empty() || !lpFile.empty() || !lightFiles.empty(),
                            request, out, err, quiet);

        const bool full =
            precision == "float" ||
            (precision.empty() && static_cast<int>(request.images.size()) > kMaxImages);
        if (full) {
            if (!sizeOption->count()) request.size = FrameSize{true, 0, 0};
            const FloatImport imported = ImportFloatSet(request);
            const ImportResult result = WriteFloatImport(request, imported);
            for (const std::string& warning : result.warnings)
                err << Tr("tevra-import: 警告: ") << warning << "\n";
            if (!quiet) PrintFloatImport(result, out);
            return 0;
        }
        const ImportResult result = ImportSet(request);
        for (const std::string& warning : result.warnings)
            err << Tr("tevra-import: 警告: ") << warning << "\n";
        if (!quiet) {
            const Region& s = result.placement.placement.source;
            const Region& t = result.placement.placement.target;
            out << Tr("画像 ") << result.imageFiles.size() << Tr(" 枚（") << result.sourceWidth
                << Tr("×") << result.sourceHeight << Tr("）の (") << s.x << ", " << s.y
                << Tr(") から ") << s.width << Tr("×") << s.height << Tr(" を ")
                << result.placement.frameWidth << Tr("×") << result.placement.frameHeight
                << Tr(" の (") << t.x << ", " << t.y << Tr(") に置きました")
                << (result.placement.Resampled()
                        ? Tr("（物体が収まらないので ") + std::to_string(t.width) + Tr("×") +
                              std::to_string(t.height) + Tr(" に縮小しました）")
                        : Tr("（拡大縮小なし）"))
                << "\n";
            out << Tr("係数: 8 ビット値 = 線形値（白 = 1）× ") << Fixed(result.factor, 6)
                << Tr("、255 に達した値 ") << Fixed(result.clippedShare * 100.0, 3) << " %\n";
            for (std::size_t i = 0; i < result.imageFiles.size(); ++i)
                out << result.imageFiles[i] << "\n" << result.lightFiles[i] << "\n";
            for (const std::string& file :
                 {result.maskFile, result.groundTruthFile, result.placementFile})
                if (!file.empty()) out << file << "\n";
            for (const std::string& stale : result.removedFiles)
                out << Tr("前の書き出しの残りを削除しました: ") << stale << "\n";
            out << FormatLightSetCheck(CheckLightSet(
                result.lights.data(), static_cast<int>(result.lights.size()), kLightTolerance));
        }
    } catch (const UsageError& e) {
        err << "tevra-import: " << e.what() << "\n";
        return kExitUsage;
    } catch (const ImportLockError& e) {
        err << "tevra-import: " << e.what() << "\n";
        return kExitFailure;
    } catch (const ImportMemoryError& e) {
        err << "tevra-import: " << e.what() << "\n";
        return kExitFailure;
    } catch (const ImportError& e) {
        // Input that does not fit together is the user's to change: as a usage error.
        err << "tevra-import: " << e.what() << "\n";
        return kExitUsage;
    } catch (const FileError& e) {
        err << "tevra-import: " << e.what() << "\n";
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        err << Tr("tevra-import: メモリが足りません\n");
        return kExitFailure;
    }
    return 0;
}

}  // namespace tevra::import
