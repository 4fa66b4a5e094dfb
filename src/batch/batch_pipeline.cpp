#include "batch/batch_pipeline.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <sstream>
#include <system_error>

#include "basics/translation.h"
#include "batch/batch_window.h"
#include "batch/created_folders.h"
#include "batch/folder_selection.h"
#include "batch/light_report.h"
#include "batch/memory_need.h"
#include "batch/picture_size.h"
#include "batch/run_plan.h"
#include "batch/wide_input.h"
#include "batch/wide_method.h"
#include "commands/open_command.h"
#include "commands/save_series.h"
#include "commands/selection.h"
#include "commands/selection_report.h"
#include "confidence/light_check.h"
#include "import/import_error.h"
#include "io/formats/file_error.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

namespace {

namespace fs = std::filesystem;

// Creates the output folder when it is missing; false (with a message) when it cannot be
// created, is not a folder or cannot be written into.
bool PrepareOutputFolder(BatchWindow& window, const std::string& folder, CreatedFolders& created) {
    std::error_code error;
    created.Create(folder, error);
    if (!error && !fs::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error && access(folder.c_str(), W_OK | X_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    if (!error) return true;
    window.PrintError(Tr("出力フォルダー「") + folder + Tr("」を用意できません: ") +
                      SystemErrorText(error.value()));
    return false;
}

void ListWritten(std::ostream& out, const std::vector<std::string>& paths) {
    out << Tr("書き出したファイル: ") << paths.size() << Tr(" 個\n");
    for (const std::string& path : paths) {
        std::error_code error;
        const auto size = fs::file_size(path, error);
        out << path << '\t' << (error ? 0 : size) << '\n';
    }
    out.flush();
}

// Folders stand for their sets; the true normals found there start the accuracy report unless
// the options name their own, and the mask found there is the object of the report, the surface
// and the export's alpha where no other is given.
// The options with the folder arguments expanded; the folders' ambiguities are warned of where
// no explicit file settles them.
BatchOptions WithFolderArguments(const BatchOptions& given, BatchWindow& window) {
    BatchOptions options = given;
    const ExpandedSelection expanded = ExpandFolderArguments(given.files);
    if (given.accuracy.groundTruth.empty())
        for (const std::string& warning : expanded.ambiguous) window.PrintWarning(warning);
    options.files = expanded.files;
    if (options.accuracy.groundTruth.empty() && !expanded.groundTruth.empty()) {
        options.accuracy.groundTruth = expanded.groundTruth;
        if (options.accuracy.mask.empty()) options.accuracy.mask = expanded.mask;
    }
    if (options.surface.maskFile.empty()) options.surface.maskFile = expanded.mask;
    options.exportChoice.mask =
        options.accuracy.mask.empty() ? expanded.mask : options.accuracy.mask;
    return options;
}

bool Ready(const CTevraView& view, int id) {
    return view.m_modeReady[static_cast<std::size_t>(id)] != 0;
}

// The explicit surface files must be writable before the long commands run.
bool CheckSurfacePaths(BatchWindow& window, const SurfaceStepOptions& surface) {
    if (!surface.Wanted()) return true;
    for (const std::string* path : {&surface.heightTiff, &surface.heightPreview, &surface.mesh}) {
        if (path->empty()) continue;
        const std::string problem = CheckWritablePath(*path);
        if (problem.empty()) continue;
        window.PrintError(problem);
        return false;
    }
    return true;
}

// After the Save series: the accuracy figures, the surface and the exports. Whatever fails
// here, the files already written are still listed.
int FinishAfterSave(CTevraView& view, const BatchOptions& options, BatchWindow& window,
                    std::ostream& out, const AccuracyReferences& references,
                    std::vector<std::string>& written) {
    AccuracyOptions accuracy = options.accuracy;
    accuracy.outputFolder = options.outputFolder;
    try {
        if (!ReportAccuracy(view, accuracy, references, out, written)) {
            window.PrintError(Tr("誤差を測れる画素がありません（推定された法線がありません）"));
            return kExitFailure;
        }
    } catch (const FileError& error) {
        window.PrintError(error.what());
        return kExitFailure;
    }
    if (options.surface.Wanted() && !RunSurfaceStep(view, options.surface, options.outputFolder,
                                                    window, out, options.quiet, written))
        return kExitFailure;
    return kExitSuccess;
}

// The output and export folders and the surface step's files, checked and made before the long
// commands, so that a bad folder costs no computing.
bool PrepareOutputs(BatchWindow& window, const BatchOptions& options, const CTevraView& view,
                    CreatedFolders& created) {
    return PrepareOutputFolder(window, options.outputFolder, created) &&
           PrepareExportFolder(window, options.exportChoice, &created) &&
           CheckSurfaceStep(options.surface, view.m_width, view.m_height, window) &&
           CheckSurfacePaths(window, options.surface);
}

std::string Gigabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// The run's peak against the memory there is, before the workspace takes any of it.
bool CheckMemory(const BatchOptions& options, PictureSize size, BatchWindow& window) {
    RunSteps steps;
    steps.iterate = options.iterate;
    steps.surface = options.surface.Wanted();
    steps.exported = !options.exportChoice.folder.empty();
    steps.accuracy = !options.accuracy.groundTruth.empty();
    const std::uint64_t usable = UsableMemoryBytes();
    if (RunFitsInMemory(size.width, size.height, steps, usable)) return true;
    const double need = static_cast<double>(size.width) * static_cast<double>(size.height) *
                        static_cast<double>(PeakBytesPerPixel(steps));
    window.PrintError(Tr(kMessageNoMemory));
    window.PrintError(std::to_string(size.width) + "×" + std::to_string(size.height) +
                      Tr(" の画像には約 ") +
                      Gigabytes(static_cast<std::uint64_t>(std::min(need, 1e19))) +
                      Tr(" が必要ですが、使えるメモリは ") + Gigabytes(usable) + Tr(" です"));
    return false;
}

// The workspace of the last run. It stays allocated after the run: the tool ends right after,
// and the kernel takes its maps back at exit more quickly than freeing them one by one while the
// pool's threads still live. Being reachable, it is no leak to the leak checker.
CTevraView* g_keptWorkspace = nullptr;

CTevraView& KeptWorkspace(BatchWindow& window, int width, int height) {
    delete g_keptWorkspace;
    g_keptWorkspace = nullptr;
    g_keptWorkspace = new CTevraView(window, width, height);
    return *g_keptWorkspace;
}

ConfidenceRequest ConfidenceRequestOf(const BatchOptions& options) {
    ConfidenceRequest request;
    request.wanted = options.confidence.wanted || !options.exportChoice.folder.empty();
    request.maskPath = options.accuracy.mask;
    request.quiet = options.quiet;
    if (options.confidence.wanted) request.filesFolder = options.outputFolder;
    request.errorScaleDegrees = options.accuracy.errorScaleDegrees;
    request.threads = options.threadCount;
    return request;
}

// The Save series, the accuracy report, the surface, the confidence files and the export, once
// the maps are made. setFolder: the set's folder, whose placement file the export undoes.
int SaveAndFinish(CTevraView& view, const BatchOptions& options, BatchWindow& window,
                  std::ostream& out, const AccuracyReferences& references,
                  ConfidenceJob& confidenceJob, const std::string& setFolder) {
    const bool exporting = !options.exportChoice.folder.empty();
    confidenceJob.Start();

    // Results this run did not make are skipped instead of written black.
    window.SetOutputFolder(options.outputFolder);
    int toWrite = 0;
    for (const SaveStep& step : SaveSeriesSteps(view)) toWrite += SaveStepResultExists(view, step);
    int chosen = 0;
    window.BeginStep(Tr("保存"), toWrite);
    const SaveSeriesOutcome outcome =
        RunSaveSeries(view, [&](const SaveStep& step) -> std::optional<std::string> {
            if (!SaveStepResultExists(view, step)) return std::nullopt;
            window.AdvanceStep(chosen++);
            return window.RunSaveDialog(step.request);
        });
    window.AdvanceStep(static_cast<int>(outcome.writtenPaths.size()));
    window.EndStep();
    // The summary comes before the reports.
    const ConfidenceMaps confidence = confidenceJob.Finish(out);
    std::vector<std::string> written = outcome.writtenPaths;
    int status = outcome.failed ? kExitFailure : kExitSuccess;
    if (status == kExitSuccess) {
        try {
            status = FinishAfterSave(view, options, window, out, references, written);
        } catch (const std::bad_alloc&) {
            window.PrintError(Tr(kMessageNoMemory));
            status = kExitFailure;
        }
    }
    if (status == kExitSuccess && options.confidence.wanted &&
        !WriteConfidenceStep(view, confidence, options.outputFolder,
                             options.accuracy.errorScaleDegrees, window, written))
        status = kExitFailure;
    if (!options.quiet) ListWritten(out, written);
    if (status != kExitSuccess || window.HadError()) return kExitFailure;
    ExportChoice exportChoice = options.exportChoice;
    exportChoice.setFolder = setFolder;
    if (!RunExport(view, exportChoice, window, out, options.quiet)) return kExitFailure;
    std::vector<std::string> exported;
    if (exporting && !WriteConfidenceStep(view, confidence, options.exportChoice.folder,
                                          options.accuracy.errorScaleDegrees, window, exported,
                                          exportChoice.setFolder))
        return kExitFailure;
    if (exporting && !options.quiet) {
        out << Tr("信頼度のファイル: ") << exported.size() << Tr(" 個\n");
        for (const std::string& path : exported) out << path << '\n';
        out.flush();
    }
    return kExitSuccess;
}

// The memory a wide run takes at its peak: the measurements, the workspace and the method's
// own maps, against what the process may use.
bool CheckWideMemory(const BatchOptions& options, const WideSource& source, BatchWindow& window) {
    RunSteps steps;
    steps.iterate = options.iterate;
    steps.surface = options.surface.Wanted();
    steps.exported = !options.exportChoice.folder.empty();
    steps.accuracy = true;
    const double pixels = static_cast<double>(source.width) * source.height;
    const double need = static_cast<double>(WideSetBytes(source)) +
                        pixels * static_cast<double>(PeakBytesPerPixel(steps) + kWideBytesPerPixel);
    const double usable = static_cast<double>(UsableMemoryBytes());
    if (need + static_cast<double>(kMemoryReserve) <= usable) return true;
    window.PrintError(Tr(kMessageNoMemory));
    window.PrintError(std::to_string(source.width) + "×" + std::to_string(source.height) +
                      Tr(" の画像 ") + std::to_string(source.Count()) + Tr(" 枚には約 ") +
                      Gigabytes(static_cast<std::uint64_t>(std::min(need, 1e19))) +
                      Tr(" が必要ですが、使えるメモリは ") +
                      Gigabytes(static_cast<std::uint64_t>(std::min(usable, 1e19))) +
                      Tr(" です（1 画素 1 光源に ") + std::to_string(kWideBytesPerMeasurement) +
                      Tr(" バイト、ほかに 1 画素に ") +
                      std::to_string(PeakBytesPerPixel(steps) + kWideBytesPerPixel) +
                      Tr(" バイト）"));
    return false;
}

// A full-precision set or a data set's own files: the robust method (the default) or least
// squares on every light, then the same Save series, report and exports as any run.
int RunWide(const WideSource& source, const BatchOptions& given, BatchWindow& window,
            std::ostream& out, CreatedFolders& created) {
    BatchOptions options = given;
    if (!options.methodGiven) options.method = Method::Robust;
    if (options.method == Method::MedianTriple) {
        window.PrintError(Tr("中央値の三つ組の計算は 3 枚から 10 枚の 8 ビットのセットだけを使い"
                             "ます。「") +
                          source.what + Tr("」は全部で ") + std::to_string(source.Count()) +
                          Tr(" 枚の組で、8 ビットのセットではありません。--method robust か "
                             "least-squares で全部の光源を使うか、tevra-import --select 10 で 8 "
                             "ビットのセットを作ってください"));
        return kExitUsage;
    }
    if (options.checkMemory && !CheckWideMemory(options, source, window)) return kExitFailure;
    CTevraView& view = KeptWorkspace(window, source.width, source.height);
    if (!view.IsUsable()) return kExitFailure;
    if (!ApplySettings(view, options.settings)) return kExitUsage;
    view.m_threadCount = options.threadCount;
    view.m_baseName = source.base;
    AccuracyReferences references;
    try {
        if (!options.accuracy.groundTruth.empty())
            references = ReadAccuracyReferences(options.accuracy, view.m_width, view.m_height);
    } catch (const FileError& error) {
        window.PrintError(error.what());
        return kExitFailure;
    }
    if (!PrepareOutputs(window, options, view, created)) return kExitFailure;

    window.BeginStep(Tr("読み込み"));
    WideSet set;
    try {
        set = LoadWideSet(source, options.threadCount);
    } catch (const import::ImportError& error) {
        window.EndStep();
        window.PrintError(error.what());
        return kExitUsage;
    } catch (const FileError& error) {
        window.EndStep();
        window.PrintError(error.what());
        return kExitFailure;
    }
    window.EndStep();
    if (!references.wanted && !set.truth.empty()) {
        references.wanted = true;
        references.truth.Allocate(view.m_width, view.m_height);
        for (int y = 0; y < view.m_height; ++y)
            for (int x = 0; x < view.m_width; ++x)
                references.truth[x][y] = set.truth[static_cast<std::size_t>(y) * view.m_width + x];
        references.mask = set.mask;
    }
    if (!options.quiet)
        out << FormatLightSetCheck(
            CheckLightSet(set.samples.lights.data(), set.samples.n, kLightTolerance));
    window.BeginStep(Tr("計算"));
    RunWideMethod(view, set, options.method, options.iterate, options.threadCount);
    window.EndStep();
    if (window.HadError()) return kExitFailure;
    // The confidence judges the normals against the measurements as the method read them (after
    // its shading exponent), so they stay until the maps are made. A wide run makes them when
    // asked for by name only: its export has never held them.
    ConfidenceRequest request = ConfidenceRequestOf(options);
    request.wanted = options.confidence.wanted;
    if (request.wanted) {
        request.measurements =
            FloatMeasurements(set.samples.width, set.samples.height, set.samples.lights,
                              set.samples.values.data(), set.mask);
        request.inside = set.mask;
    } else {
        set = WideSet{};
    }
    ConfidenceJob confidenceJob(view, std::move(request));
    return SaveAndFinish(view, options, window, out, references, confidenceJob, source.setFolder);
}

int Run(const BatchOptions& given, BatchWindow& window, std::ostream& out,
        CreatedFolders& created) {
    std::optional<WideSource> wide;
    try {
        std::ostringstream warnings;
        wide = FindWideSource(given.files, given.lightsFile, out, warnings, given.quiet);
        std::istringstream lines(warnings.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) window.PrintWarning(line);
    } catch (const import::ImportError& error) {
        window.PrintError(error.what());
        return kExitUsage;
    } catch (const FileError& error) {
        window.PrintError(error.what());
        return kExitFailure;
    }
    if (wide) return RunWide(*wide, given, window, out, created);
    if (given.method == Method::LeastSquares) {
        window.PrintError(
            Tr("--method least-squares は浮動小数点の組とデータセットだけに使えます"));
        return kExitUsage;
    }
    const BatchOptions options = WithFolderArguments(given, window);
    // A folder's own true normals count as --ground-truth, so the check waits for them.
    if (options.accuracy.errorPictures && options.accuracy.groundTruth.empty()) {
        window.PrintError(
            Tr("--error-pictures には真の法線が要ります（--ground-truth か、真の"
               "法線ファイルの一つあるフォルダー）"));
        return kExitUsage;
    }
    // The images' names give the picture size; the workspace is built for it.
    const SizeChoice size = ChooseSelectionSize(options.files, PictureSize{});
    if (!size.error.empty()) {
        window.PrintError(size.error);
        return kExitUsage;
    }
    const std::string refinement =
        RefinementProblem(options.method, options.iterate, size.size.width, size.size.height);
    if (!refinement.empty()) {
        window.PrintError(refinement);
        return kExitUsage;
    }
    if (const std::string shortFile = ShortImageFile(options.files, size.size);
        !shortFile.empty()) {
        window.PrintError(shortFile);
        return kExitFailure;
    }
    if (options.checkMemory && !CheckMemory(options, size.size, window)) return kExitFailure;
    CTevraView& view = KeptWorkspace(window, size.size.width, size.size.height);
    if (!view.IsUsable()) return kExitFailure;
    if (!ApplySettings(view, options.settings)) return kExitUsage;
    view.m_threadCount = options.threadCount;

    const std::string reason = ExplainRejectedSelection(options.files, view.m_width, view.m_height,
                                                        view.m_minPairs, view.m_maxPairs);
    if (!reason.empty()) {
        window.PrintError(reason);
        return kExitUsage;
    }
    const Selection selection = ClassifySelection(options.files, view.m_width, view.m_height,
                                                  view.m_minPairs, view.m_maxPairs);
    const std::vector<std::string> lightPaths = LightPathsBySlot(selection);
    for (const std::string& warning : LightFileWarnings(lightPaths)) window.PrintWarning(warning);

    // The references are read now: a file of this run may replace them, and a bad one must
    // cost no computing.
    AccuracyReferences references;
    try {
        references = ReadAccuracyReferences(options.accuracy, view.m_width, view.m_height);
    } catch (const FileError& error) {
        window.PrintError(error.what());
        return kExitFailure;
    }
    if (references.notUnit > 0)
        window.PrintWarning(Tr("真の法線ファイル「") + options.accuracy.groundTruth +
                            Tr("」で、誤差を測る ") + std::to_string(references.notUnit) +
                            Tr(" 画素の法線の長さが 1 ではありません"));

    // Before the long commands, so that a bad folder costs no computing.
    if (!PrepareOutputs(window, options, view, created)) return kExitFailure;

    window.BeginStep(Tr("読み込み"));
    view.OpenSelection(options.files);
    window.EndStep();
    if (window.HadError()) return kExitFailure;
    const std::string overwritten =
        FindOverwrittenInput(RunInputs(selection, options), RunOutputs(view, options));
    if (!overwritten.empty()) {
        window.PrintError(overwritten);
        return kExitUsage;
    }

    // The confidence's thread is made now and works during the Save series.
    ConfidenceJob confidenceJob(view, ConfidenceRequestOf(options));
    window.SetBadLightFiles([&] { return ComputeFailureTriple(view, lightPaths); });
    PrintLightSetCheck(view, out, options.quiet);
    window.BeginStep(Tr("計算"));
    RunEstimateStep(view, options.method);
    window.EndStep();
    if (window.HadError()) return kExitFailure;
    // A Compute that ended without a message has made its results; anything else is a fault.
    if (!Ready(view, view.MODE_NORMAL)) {
        window.PrintError(Tr("計算の結果がありません"));
        return kExitFailure;
    }
    if (options.iterate) {
        window.SetBadLightFiles([&] { return IterateFailureTriple(view, lightPaths); });
        window.SetIterationLimit(view.m_iterations);
        RunRefinementStep(view, options.method, options.robustSweeps, window);
        window.FinishProgress();
        if (window.HadError()) return kExitFailure;
    }
    window.SetBadLightFiles(nullptr);
    return SaveAndFinish(view, options, window, out, references, confidenceJob,
                         options.files.empty()
                             ? std::string()
                             : fs::path(options.files.front()).parent_path().string());
}

}  // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    BatchWindow window(out, err, options.quiet, options.showProgress);
    CreatedFolders created;
    int status = kExitFailure;
    try {
        status = Run(options, window, out, created);
    } catch (const std::bad_alloc&) {
        window.PrintError(Tr(kMessageNoMemory));
    } catch (const std::exception& error) {
        window.PrintError(error.what());
    }
    // A failed run leaves no empty folder of its own making.
    if (status != kExitSuccess) created.RemoveEmpty();
    return status;
}

}  // namespace tevra::batch
