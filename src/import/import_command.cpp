#include "import/import_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "confidence/light_check.h"
#include "import/import_error.h"
#include "import/import_set.h"
#include "workspace/file_error.h"

namespace tevra::import {

namespace {

constexpr const char* kDescription =
    "写真（PNG、JPEG、TIFF。8 または 16 ビット、グレーまたはカラー、任意の大きさ）と光源方向から、"
    "Tevra の入力セット PREFIX.INDEX.640.480.uchar.img.tev と PREFIX.INDEX.light.tev "
    "を書き出します。\n"
    "光源方向は --lights（1 行に「x y z」を画像の順に）、--lp（1 行目が枚数、続いて 1 行に"
    "「ファイル名 x y z」。画像は .lp ファイルと同じフォルダーから探します）、または --light-files"
    "（画像 1 枚に 1 つのファイル）のどれかで与えます。\n"
    "画像は縦横比を保って 640×480 に収め、余白は黒にします（縮小は面積平均）。--crop "
    "で先に切り抜けます。\n"
    "明るさ: 照度差ステレオには光に比例した値が必要です。普通のカメラやスマートフォンの 8 ビット "
    "JPEG・PNG は sRGB で符号化されているので --linearize srgb を付けてください。RAW 現像で線形に"
    "書き出した 16 ビットの TIFF・PNG や、光に比例した値の計測データには付けません（既定 none）。\n"
    "16 ビットの画像はセット全体で共通の 1 つの係数で 8 "
    "ビットにします（画像どうしの明るさの比は保た"
    "れます）。既定ではセットの最も明るい 0.1 % の値が 255 になる係数、--white で指定もできます。";

bool ParseCrop(const std::string& text, Region& region) {
    int values[4] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &values[0], &values[1], &values[2], &values[3],
                    &tail) != 4)
        return false;
    region = {values[0], values[1], values[2], values[3]};
    return true;
}

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    CLI::App app{kDescription, "tevra-import"};
    app.set_help_flag("-h,--help", "この説明を表示して終わります");
    std::vector<std::string> images;
    std::string lightList, lpFile, intensities, linearize = "none", crop;
    std::vector<std::string> lightFiles;
    double white = 0.0;
    bool flipY = false, normalize = false, quiet = false;
    ImportRequest request;

    app.add_option("images", images, "画像ファイル（光源方向と同じ順に。--lp のときは不要）");
    auto* lightsOption = app.add_option("--lights", lightList,
                                        "光源方向のテキストファイル: 1 行に「x y z」を画像の順に");
    auto* lpOption = app.add_option(
        "--lp", lpFile, ".lp ファイル: 1 行目が枚数、続いて 1 行に「ファイル名 x y z」");
    auto* filesOption =
        app.add_option("--light-files", lightFiles,
                       "画像 1 枚に 1 つの光源方向ファイル（x y z の 3 つの数）を画像の順に");
    lightsOption->excludes(lpOption)->excludes(filesOption);
    lpOption->excludes(filesOption);
    app.add_option("--intensities", intensities,
                   "光源の強さのテキストファイル: 1 行に 1 "
                   "つの正の数を画像の順に。光源ベクトルの長さに掛けます");
    app.add_flag(
        "--flip-y", flipY,
        "光源方向の y の符号を反転します（y が上向きのデータセット用。Tevra は y が下向き）");
    app.add_flag("--normalize-lights", normalize, "光源方向を長さ 1 にしてから強さを掛けます");
    app.add_option("--linearize", linearize,
                   "明るさの符号化を戻します: none（既定。値が光に比例）、srgb（普通の 8 ビット "
                   "JPEG・PNG）、または数値のガンマ（例 2.2: 線形値 = 値^2.2）");
    auto* whiteOption = app.add_option("--white", white,
                                       "255 にする画素値（画像自身の単位: 8 ビットは 0〜255、16 "
                                       "ビットは 0〜65535）。既定は 8 ビット"
                                       "では 255、16 ビットでは最も明るい 0.1 % が 255 になる値");
    app.add_option("--crop", crop, "先に切り抜く範囲 X,Y,幅,高さ（元の画像の画素で）");
    app.add_option("-o,--out", request.folder, "書き出すフォルダー（なければ作ります。既定 .）");
    app.add_option("-p,--prefix", request.prefix, "書き出すファイル名の PREFIX（既定 scene）");
    app.add_option("--threads", request.threads,
                   "スレッド数（0 はプロセッサーの数。結果は変わりません）")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("-q,--quiet", quiet, "結果を表示しません");

    std::vector<const char*> argv{"tevra-import"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }

    try {
        if (!ParseRadiometry(linearize, request.radiometry))
            throw ImportError(
                "--linearize には none、srgb または正のガンマ値を指定してください（「" + linearize +
                "」）");
        if (!crop.empty()) {
            Region region;
            if (!ParseCrop(crop, region))
                throw ImportError("--crop は X,Y,幅,高さ の 4 つの整数で指定してください（「" +
                                  crop + "」）");
            request.crop = region;
        }
        if (whiteOption->count() > 0) request.white = white;
        if (!lpFile.empty()) {
            if (!images.empty())
                throw ImportError(
                    "--lp を使うときは画像を並べないでください（画像は .lp ファイルから読みます）");
            for (const LpEntry& entry : ReadLpFile(lpFile)) {
                std::error_code ignored;
                if (!std::filesystem::exists(entry.imagePath, ignored))
                    throw FileError(entry.imagePath,
                                    "「" + lpFile + "」に書かれた画像が見つかりません");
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
        } else {
            throw ImportError(
                "光源方向を --lights、--lp、--light-files のどれかで指定してください");
        }
        request.folding.flipY = flipY;
        request.folding.normalize = normalize;
        if (!intensities.empty()) request.folding.intensities = ReadIntensities(intensities);

        const ImportResult result = ImportSet(request);
        if (!quiet) {
            const Region& t = result.placement.target;
            out << "画像 " << result.imageFiles.size() << " 枚（" << result.sourceWidth << "×"
                << result.sourceHeight << "）を 640×480 の (" << t.x << ", " << t.y << ") から "
                << t.width << "×" << t.height << " に収めました\n";
            out << "係数: 8 ビット値 = 線形値（白 = 1）× " << Fixed(result.factor, 6)
                << "、255 に達した値 " << Fixed(result.clippedShare * 100.0, 3) << " %\n";
            for (std::size_t i = 0; i < result.imageFiles.size(); ++i)
                out << result.imageFiles[i] << "\n" << result.lightFiles[i] << "\n";
            for (const std::string& stale : result.removedFiles)
                out << "前の書き出しの残りを削除しました: " << stale << "\n";
            out << FormatLightSetCheck(CheckLightSet(result.lights.data(),
                                                     static_cast<int>(result.lights.size()),
                                                     kLightTolerance));
        }
    } catch (const ImportError& e) {
        err << "tevra-import: " << e.what() << "\n";
        return 1;
    } catch (const FileError& e) {
        err << "tevra-import: " << e.what() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        err << "tevra-import: メモリが足りません\n";
        return 1;
    }
    return 0;
}

}  // namespace tevra::import
