#include "cli/batch_pipeline.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include "cli/batch_window.h"
#include "cli/selection_report.h"
#include "output/save_series.h"
#include "workspace/file_error.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

namespace {

namespace fs = std::filesystem;

// Creates the output folder when it is missing; false (with a message) when it cannot be
// created, is not a folder or cannot be written into.
bool PrepareOutputFolder(BatchWindow& window, const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error && access(folder.c_str(), W_OK | X_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    if (!error) return true;
    window.PrintError("出力フォルダー「" + folder +
                      "」を用意できません: " + SystemErrorText(error.value()));
    return false;
}

void ListWritten(std::ostream& out, const std::vector<std::string>& paths) {
    out << "書き出したファイル: " << paths.size() << " 個\n";
    for (const std::string& path : paths) {
        std::error_code error;
        const auto size = fs::file_size(path, error);
        out << path << '\t' << (error ? 0 : size) << '\n';
    }
    out.flush();
}

bool Ready(const CTevraView& view, int id) {
    return view.m_modeReady[static_cast<std::size_t>(id)] != 0;
}

int Run(const BatchOptions& options, BatchWindow& window, std::ostream& out) {
    CTevraView view(window);
    if (!view.IsUsable()) return kExitFailure;
    if (!ApplySettings(view, options.settings)) return kExitUsage;
    view.m_threadCount = options.threadCount;

    const std::string reason = ExplainRejectedSelection(options.files, view.m_width, view.m_height,
                                                        view.m_minPairs, view.m_maxPairs);
    if (!reason.empty()) {
        window.PrintError(reason);
        return kExitUsage;
    }
    // Before the long commands, so that a bad folder costs no computing.
    if (!PrepareOutputFolder(window, options.outputFolder)) return kExitFailure;
    if (!PrepareExportFolder(window, options.exportChoice)) return kExitFailure;
    if (!CheckSurfaceStep(options.surface, view.m_width, view.m_height, window)) return kExitFailure;

    view.OpenSelection(options.files);
    if (window.HadError()) return kExitFailure;
    RunEstimateStep(view, options.method);
    if (window.HadError()) return kExitFailure;
    // A Compute that ended without a message has made its results; anything else is a fault.
    if (!Ready(view, view.MODE_NORMAL)) {
        window.PrintError("計算の結果がありません");
        return kExitFailure;
    }
    if (options.iterate) {
        window.SetIterationLimit(view.m_iterations);
        RunRefinementStep(view, options.method, window);
        window.FinishProgress();
        if (window.HadError()) return kExitFailure;
    }

    // Results this run did not make are skipped instead of written black.
    window.SetOutputFolder(options.outputFolder);
    const SaveSeriesOutcome outcome =
        RunSaveSeries(view, [&](const SaveStep& step) -> std::optional<std::string> {
            if (!SaveStepResultExists(view, step)) return std::nullopt;
            return window.RunSaveDialog(step.request);
        });
    std::vector<std::string> written = outcome.writtenPaths;
    if (!outcome.failed) {
        AccuracyOptions accuracy = options.accuracy;
        accuracy.outputFolder = options.outputFolder;
        try {
            const auto pictures = ReportAccuracy(view, accuracy, out);
            written.insert(written.end(), pictures.begin(), pictures.end());
        } catch (const FileError& error) {
            window.PrintError(error.what());
            if (!options.quiet) ListWritten(out, written);
            return kExitFailure;
        }
    }
    const bool surfaceFailed =
        options.surface.Wanted() && !outcome.failed &&
        !RunSurfaceStep(view, options.surface, options.outputFolder, window, out, options.quiet,
                        written);
    if (!options.quiet) ListWritten(out, written);
    if (outcome.failed || surfaceFailed || window.HadError()) return kExitFailure;
    return RunExport(view, options.exportChoice, window, out, options.quiet) ? kExitSuccess
                                                                             : kExitFailure;
}

}  // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    BatchWindow window(out, err, options.quiet, options.showProgress);
    try {
        return Run(options, window, out);
    } catch (const std::bad_alloc&) {
        window.PrintError(kMessageNoMemory);
    } catch (const std::exception& error) {
        window.PrintError(error.what());
    }
    return kExitFailure;
}

}  // namespace tevra::batch
