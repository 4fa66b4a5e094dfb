// tevra-batch: runs load, Compute, Iterate and Save on one input set from the command line.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <iostream>
#include <map>
#include <string>

#include "cli/batch_pipeline.h"
#include "cli/confidence_step.h"
#include "cli/export_step.h"
#include "cli/surface_options.h"
#include "files/file_error.h"
#include "files/temporary_files.h"
#include "tevra_version.h"
#include "workspace/thread_limit.h"
#include "workspace/translation.h"

using tevra::Tr;

namespace {

// A usage error found after parsing: the message on standard error, then the status.
int UsageError(const std::string& text) {
    std::cerr << "tevra-batch: " << text << '\n';
    return tevra::batch::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed output pipe must end a write with an error, not kill the tool.
    signal(SIGPIPE, SIG_IGN);
    // A run interrupted during the Save series leaves no temporary file behind.
    tevra::RemoveTemporaryFilesOnSignals();
    using tevra::batch::BatchOptions;
    BatchOptions options;
    bool noIterate = false;

    CLI::App app{
        Tr("1 組の画像ファイルと光源ファイルから法線とアルベドを計算し、反復計算で更新して、"
           "保存コマンドと同じ名前で全ての結果を書き出します。"),
        "tevra-batch"};
    app.set_help_flag("-h,--help", Tr("この説明を表示して終わります"));
    app.set_version_flag("--version", std::string("tevra-batch ") + TEVRA_VERSION,
                         Tr("版を表示して終わります"));
    app.footer(
        Tr("終了ステータス: 0 成功、1 処理の失敗（光源方向、メモリ、ファイル）、"
           "2 使い方の誤り、受け付けられない入力ファイル、負の設定値、"
           "自分の入力ファイルを上書きする実行"));
    app.add_option(
           "FILE", options.files,
           Tr("画像ファイルと光源ファイル（開くダイアログで選ぶもの）、またはそれらのある"
              "フォルダー（名前の順。tevra-import のマスクと真の法線があれば誤差も表示します）"))
        ->required();
    app.add_option("-o,--out", options.outputFolder, Tr("書き出すフォルダー（無ければ作ります）"))
        ->capture_default_str();
    app.add_option("--iterations", options.settings.iterations, Tr("反復回数"))
        ->capture_default_str();
    app.add_option("--albedo-median-weight", options.settings.albedoMedianWeight,
                   Tr("アルベドのメディアンの重み（整数）"))
        ->capture_default_str();
    app.add_option("--albedo-mean-weight", options.settings.albedoMeanWeight,
                   Tr("アルベドの平均の重み（実数）"))
        ->capture_default_str();
    app.add_option("--normal-median-weight", options.settings.normalMedianWeight,
                   Tr("法線のメディアンの重み（整数）"))
        ->capture_default_str();
    app.add_option("--normal-mean-weight", options.settings.normalMeanWeight,
                   Tr("法線の平均の重み（実数）"))
        ->capture_default_str();
    const std::map<std::string, tevra::batch::Method> methods = {
        {tevra::batch::kMethodNames[0], tevra::batch::Method::MedianTriple},
        {tevra::batch::kMethodNames[1], tevra::batch::Method::Robust}};
    app.add_option(
           "--method", options.method,
           Tr("推定の方法: median-triple（メディアン 3 組と反復計算、既定）または robust"
              "（影と飽和を除き Tukey の重みで再重み付けした最小二乗と、その近傍による仕上げ）"))
        ->transform(CLI::CheckedTransformer(methods, CLI::ignore_case))
        ->default_str(tevra::batch::kMethodNames[0]);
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
                    "水色、緑、黄を経て --error-scale 以上は赤）"))
        ->needs("--ground-truth");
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
    tevra::batch::AddExportOptions(app, options.exportChoice);
    tevra::batch::AddSurfaceOptions(app, options.surface);
    tevra::batch::AddConfidenceOptions(app, options.confidence);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        // Help and version end well; every other parse error is a usage error.
        return status == 0 ? 0 : tevra::batch::kExitUsage;
    }
    const std::string threads = tevra::ThreadSettingProblem("--threads", options.threadCount);
    if (!threads.empty()) return UsageError(threads);
    // NaN passes a comparison-based range check and would paint every pixel red.
    if (!(std::isfinite(options.accuracy.errorScaleDegrees) &&
          options.accuracy.errorScaleDegrees > 0.0))
        return UsageError(Tr("--error-scale には正の有限の角度を指定してください"));
    options.iterate = !noIterate;
    options.checkMemory = !noMemoryCheck;
    options.showProgress = !options.quiet && isatty(STDERR_FILENO) == 1;
    const int status = tevra::batch::RunBatch(options, std::cout, std::cerr);
    // Results that could not be reported are no success: a full disc or a closed pipe.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        const int cause = errno;
        std::cerr << Tr("tevra-batch: 標準出力に書き込めません")
                  << (cause != 0 ? Tr("（") + tevra::SystemErrorText(cause) + Tr("）")
                                 : std::string())
                  << '\n';
        return status == tevra::batch::kExitSuccess ? tevra::batch::kExitFailure : status;
    }
    return status;
}
