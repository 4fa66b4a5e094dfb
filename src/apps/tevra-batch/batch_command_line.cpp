#include "apps/tevra-batch/batch_command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <string>

#include "apps/tevra-batch/step_options.h"
#include "basics/thread_limit.h"
#include "basics/translation.h"
#include "command_line/choice_option.h"
#include "command_line/parse_or_exit.h"

namespace tevra::apps {

namespace {

// A usage error found after parsing: the message on standard error, then the status.
int UsageError(const std::string& text) {
    std::cerr << "tevra-batch: " << text << '\n';
    return kExitUsage;
}

}  // namespace

std::optional<int> ParseBatchCommandLine(int argc, const char* const* argv,
                                         batch::BatchOptions& options) {
    bool noIterate = false;

    CLI::App app{
        Tr("1 組の画像ファイルと光源ファイルから法線とアルベドを計算し、反復計算で更新して、"
           "保存コマンドと同じ名前で全ての結果を書き出します。"),
        "tevra-batch"};
    AddInfoOptions(app, "tevra-batch");
    app.footer(
        Tr("終了ステータス: 0 成功、1 処理の失敗（光源方向、メモリ、ファイル）、"
           "2 使い方の誤り、受け付けられない入力ファイル、負の設定値、"
           "自分の入力ファイルを上書きする実行"));
    app.add_option(
           "FILE", options.files,
           Tr("画像ファイルと光源ファイル（開くダイアログで選ぶもの）、またはそれらのある"
              "フォルダー（名前の順。tevra-import のマスクと真の法線があれば誤差も表示します）"
              "。浮動小数点の組のフォルダー、データセット（DiLiGenT 形式のフォルダー、一覧"
              "ファイル、.lp ファイル、--lights 付きの写真）なら全部の光源をそのまま使います"))
        ->required();
    app.add_option("-o,--out", options.outputFolder, Tr("書き出すフォルダー（無ければ作ります）"))
        ->type_name("DIR");
    app.add_option("--iterations", options.settings.m_iterations,
                   Tr("反復回数（--method robust では仕上げの回数の上限。既定はその方法の 150）"))
        ->capture_default_str();
    app.add_option("--albedo-median-weight", options.settings.m_albedoMedianWeight,
                   Tr("アルベドのメディアンの重み"))
        ->capture_default_str();
    app.add_option("--albedo-mean-weight", options.settings.m_albedoMeanWeight,
                   Tr("アルベドの平均の重み"))
        ->capture_default_str();
    app.add_option("--normal-median-weight", options.settings.m_normalMedianWeight,
                   Tr("法線のメディアンの重み"))
        ->capture_default_str();
    app.add_option("--normal-mean-weight", options.settings.m_normalMeanWeight,
                   Tr("法線の平均の重み"))
        ->capture_default_str();
    // The text says the default, which depends on the input.
    AddChoiceOption(
        app, "--method", options.method,
        {{batch::kMethodNames[0], batch::Method::MedianTriple},
         {batch::kMethodNames[1], batch::Method::Robust},
         {batch::kMethodNames[2], batch::Method::LeastSquares}},
        Tr("推定の方法: median-triple（メディアン 3 組と反復計算、既定）または robust"
           "（影と飽和を除き、外れ値の見える組では Tukey の重みで再重み付けした最小二乗と、"
           "その近傍による仕上げ）"
           "、least-squares（全部の測定の重み無しの最小二乗。浮動小数点の組とデータセット"
           "だけ）。浮動小数点の組（PREFIX.INDEX.W.H.float.img.tev のフォルダー）や"
           "データセット（DiLiGenT 形式のフォルダー、一覧ファイル、.lp ファイル、"
           "--lights 付きの写真）では robust が既定です"))
        ->default_str("");
    app.add_option("--lights", options.lightsFile,
                   Tr("写真（PNG、TIFF など）を FILE に並べたときの光源方向のファイル: 1 行に"
                      "「x y z」を写真の順に（Tevra の軸: y 下向き）。写真は線形の値として、"
                      "浮動小数点のまま読みます"))
        ->check(CLI::ExistingFile);
    app.add_flag("--no-iterate", noIterate, Tr("反復計算をせず、推定の結果だけを書き出します"));
    app.add_option("-j,--threads", options.threadCount,
                   Tr("スレッド数（0 はプロセッサーの数。最大はその 4 倍、1024 まで）"))
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option(
           "--ground-truth", options.accuracy.groundTruth,
           Tr("真の法線ファイル（保存される法線ファイルと同じ形式）: 角度誤差の平均、中央値、"
              "90%点を表示します"))
        ->check(CLI::ExistingFile);
    app.add_option(
           "--mask", options.accuracy.mask,
           Tr("誤差を測る画素のマスク（1 画素 1 バイト、0 以外が内側）; 無ければ背景以外の画素"))
        ->check(CLI::ExistingFile)
        ->needs("--ground-truth");
    app.add_flag("--error-pictures", options.accuracy.errorPictures,
                 Tr("誤差の画像 BASE-error.bmp と BASE-errornew.bmp を書き出します（0° 黒から青、"
                    "水色、緑、黄を経て --error-scale 以上は赤）"));
    app.add_option("--error-scale", options.accuracy.errorScaleDegrees,
                   Tr("誤差の画像で赤になる角度（度）"))
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    bool noMemoryCheck = false;
    app.add_flag(
        "--no-memory-check", noMemoryCheck,
        Tr("計算の前のメモリの見積もりを省きます（見積もりは控えめです。足りなくなれば、その"
           "ときに「メモリが足りません」で終わります）"));
    app.add_flag("-q,--quiet", options.quiet, Tr("エラー、警告と角度誤差のほかは何も表示しません"));
    AddExportOptions(app, options.exportChoice);
    AddSurfaceOptions(app, options.surface);
    AddConfidenceOptions(app, options.confidence);

    if (const auto status = ParseOrExit(app, argc, argv)) return status;
    const std::string threads = ThreadSettingProblem("--threads", options.threadCount);
    if (!threads.empty()) return UsageError(threads);
    // NaN passes a comparison-based range check and would paint every pixel red.
    if (!(std::isfinite(options.accuracy.errorScaleDegrees) &&
          options.accuracy.errorScaleDegrees > 0.0))
        return UsageError(Tr("--error-scale には正の有限の角度を指定してください"));
    // The robust method's refinement has no weights of Iterate; its sweeps stand for the
    // iterations. Checked here once, so that no option is taken and then ignored.
    options.methodGiven = app.count("--method") > 0;
    // Least squares has no refinement at all, so its iterations would be ignored as well.
    const bool leastSquares = options.method == batch::Method::LeastSquares;
    if (options.method != batch::Method::MedianTriple) {
        for (const char* option :
             {"--albedo-median-weight", "--albedo-mean-weight", "--normal-median-weight",
              "--normal-mean-weight", "--iterations"}) {
            if (app.count(option) == 0) continue;
            if (leastSquares)
                return UsageError(option +
                                  std::string(Tr(" は --method least-squares には使え"
                                                 "ません（最小二乗に仕上げはありません）")));
            if (std::string(option) != "--iterations")
                return UsageError(
                    option + std::string(Tr(" は --method robust には使えません（ロバスト推定の"
                                            "仕上げに反復計算の重みはありません）")));
        }
    }
    if (options.method == batch::Method::Robust) {
        if (app.count("--iterations") > 0) options.robustSweeps = options.settings.m_iterations;
    }
    options.iterate = !noIterate;
    options.checkMemory = !noMemoryCheck;
    options.showProgress = !options.quiet && isatty(STDERR_FILENO) == 1;
    return std::nullopt;
}

}  // namespace tevra::apps
