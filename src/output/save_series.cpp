#include "output/save_series.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>

#include "basics/translation.h"
#include "io/formats/file_error.h"
#include "output/result_files.h"
#include "visual/view_commands.h"
#include "workspace/tevra_view.h"

namespace tevra {

namespace {

constexpr Message kPictureFilter =
    TEVRA_TEXT("画像ファイル (*.bmp)|*.bmp|全てのファイル (*.*)|*.*||");
constexpr Message kNormalFilter =
    TEVRA_TEXT("透明Tevraファイル (*.tev)|*.tev|全てのファイル (*.*)|*.*||");

struct PictureKind {
    int CTevraView::*mode;
    const char* namePart;
    Message title;
};

constexpr PictureKind kPictureKinds[] = {
    {&CTevraView::MODE_ALBEDO, "-albedo-", TEVRA_TEXT("アルベド画像ファイルを保存します")},
    {&CTevraView::MODE_ZENITH, "-zenith-", TEVRA_TEXT("天頂角θ画像ファイルを保存します")},
    {&CTevraView::MODE_AZIMUTH, "-azimuth-", TEVRA_TEXT("方位角φ画像ファイルを保存します")},
    {&CTevraView::MODE_NEEDLE, "-needle-", TEVRA_TEXT("ニードルマップ画像ファイルを保存します")},
    {&CTevraView::MODE_ALBEDO_NEW, "-albedonew-",
     TEVRA_TEXT("更新されたアルベド画像ファイルを保存します")},
    {&CTevraView::MODE_ZENITH_NEW, "-zenithnew-",
     TEVRA_TEXT("更新された天頂角θ画像ファイルを保存します")},
    {&CTevraView::MODE_AZIMUTH_NEW, "-azimuthnew-",
     TEVRA_TEXT("更新された方位角φ画像ファイルを保存します")},
    {&CTevraView::MODE_NEEDLE_NEW, "-needlenew-",
     TEVRA_TEXT("更新されたニードルマップ画像ファイルを保存します")},
};

struct Pass {
    bool color;
    const char* word;
};

constexpr Pass kPasses[] = {{true, "color"}, {false, "gray"}};

SaveStep PictureStep(std::string title, std::string name, int mode, bool color, int imageIndex) {
    SaveStep step;
    step.kind = SaveStep::Kind::Picture;
    step.request = {std::move(title), Tr(kPictureFilter), "bmp", std::move(name)};
    step.resultId = mode;
    step.colorDisplay = color;
    step.imageIndex = imageIndex;
    return step;
}

SaveStep NormalStep(std::string title, std::string name, int resultId) {
    SaveStep step;
    step.kind = SaveStep::Kind::NormalFile;
    step.request = {std::move(title), Tr(kNormalFilter), "tev", std::move(name)};
    step.resultId = resultId;
    return step;
}

// The files of a series, written but not yet in place, in the order of their steps.
class WrittenFiles {
  public:
    void Add(const std::string& path, std::unique_ptr<AtomicFileWriter> file) {
        // The disc writes this file while the next one is built.
        if (file) file->StartWriteback();
        m_paths.push_back(path);
        m_files.push_back(std::move(file));
    }

    // Puts them in place together and lets them go (the temporary files of those not in place
    // are removed); written gets the paths in place, up to the first file that fails. Returns
    // that file's message, or an empty text.
    std::string Commit(CTevraView& view, std::vector<std::string>& written) {
        if (m_files.empty()) return {};
        std::vector<AtomicFileWriter*> writers;
        for (const auto& file : m_files)
            if (file) writers.push_back(file.get());
        std::string failure;
        try {
            WaitCursor wait(view.Window());
            AtomicFileWriter::CommitTogether(writers);
        } catch (const FileError& error) {
            failure = error.what();
        } catch (const std::bad_alloc&) {
            const std::size_t failed = std::min(m_paths.size() - 1, Placed());
            failure = FileError(m_paths[failed], Tr(kMessageNoMemory)).what();
        }
        const std::vector<std::string>::const_iterator first = m_paths.begin();
        written.insert(written.end(), first, first + static_cast<std::ptrdiff_t>(Placed()));
        m_paths.clear();
        m_files.clear();
        return failure;
    }

  private:
    // How many files from the first are in place.
    std::size_t Placed() const {
        std::size_t count = 0;
        for (const auto& file : m_files) {
            if (file && !file->Committed()) break;
            ++count;
        }
        return count;
    }

    std::vector<std::string> m_paths;
    std::vector<std::unique_ptr<AtomicFileWriter>> m_files;
};

std::string Format(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

DisplayStateKeeper::DisplayStateKeeper(CTevraView& view)
    : m_view(view),
      m_colorDisplay(view.m_colorDisplay),
      m_displayMode(view.m_displayMode),
      m_imageIndex(view.m_imageIndex) {}

void DisplayStateKeeper::Show(const SaveStep& step) {
    NotePictureBuilt();
    ShowSaveStep(m_view, step);
}

void DisplayStateKeeper::Restore() {
    m_view.m_colorDisplay = m_colorDisplay;
    m_view.m_displayMode = m_displayMode;
    m_view.m_imageIndex = m_imageIndex;
    if (!m_pictureBuilt) return;
    m_pictureBuilt = false;
    m_view.UpdateDisplayBits();
    m_view.Window().InvalidateView(false);
}

std::vector<SaveStep> SaveSeriesSteps(const CTevraView& view) {
    std::vector<SaveStep> steps;
    for (const Pass& pass : kPasses)
        for (const PictureKind& kind : kPictureKinds)
            steps.push_back(PictureStep(Tr(kind.title),
                                        view.m_baseName + kind.namePart + pass.word + ".bmp",
                                        view.*kind.mode, pass.color, -1));
    const std::string size = Format(".%d.%d.normal.tev", view.m_width, view.m_height);
    steps.push_back(
        NormalStep(Tr("法線ファイルを保存します"), view.m_baseName + size, view.MODE_NORMAL));
    steps.push_back(NormalStep(Tr("更新された法線ファイルを保存します"),
                               view.m_baseName + "-new" + size, view.MODE_NORMAL_NEW));
    for (int i = 0; i < view.m_pairCount; ++i)
        steps.push_back(PictureStep(Tr("レンダリング画像ファイルを保存します"),
                                    view.m_baseName + Format("-render-%02d.bmp", i),
                                    view.MODE_RENDER, true, i));
    return steps;
}

bool SaveStepResultExists(const CTevraView& view, const SaveStep& step) {
    return step.resultId >= 0 && step.resultId < view.m_modeReadyCount &&
           view.m_modeReady[static_cast<std::size_t>(step.resultId)] != 0;
}

void ShowSaveStep(CTevraView& view, const SaveStep& step) {
    view.m_colorDisplay = step.colorDisplay;
    view.m_displayMode = step.resultId;
    if (step.imageIndex >= 0) view.m_imageIndex = step.imageIndex;
    view.UpdateDisplayBits();
}

std::unique_ptr<AtomicFileWriter> WriteSaveStep(CTevraView& view, const SaveStep& step,
                                                const std::string& path) {
    if (step.kind == SaveStep::Kind::NormalFile)
        return WriteNormalFileUncommitted(view, path, step.resultId);
    ShowSaveStep(view, step);
    return WriteDisplayBmpUncommitted(view, path);
}

SaveSeriesOutcome RunSaveSeries(CTevraView& view, const SavePathChooser& choose,
                                const SaveStepWriter& write) {
    SaveSeriesOutcome outcome;
    if (!view.IsUsable()) return outcome;
    DisplayStateKeeper keeper(view);
    WrittenFiles files;
    std::string failure;
    for (const SaveStep& step : SaveSeriesSteps(view)) {
        const std::optional<std::string> path = choose(step);
        if (!path) continue;
        try {
            if (step.kind == SaveStep::Kind::Picture) keeper.NotePictureBuilt();
            files.Add(*path, write(view, step, *path));
            continue;
        } catch (const FileError& error) {
            failure = error.what();
        } catch (const std::bad_alloc&) {
            failure = FileError(*path, Tr(kMessageNoMemory)).what();
        } catch (...) {
            // Not a file's failure: it goes on after the files before it are in place, unless
            // one of them fails, which would have ended the series first.
            failure = files.Commit(view, outcome.writtenPaths);
            if (failure.empty()) throw;
        }
        break;
    }
    // An earlier file that cannot be put in place is the first failure: written and committed
    // one by one, it would have ended the series before the later write.
    std::string commitFailure = files.Commit(view, outcome.writtenPaths);
    if (!commitFailure.empty()) failure = std::move(commitFailure);
    keeper.Restore();
    if (failure.empty()) return outcome;
    outcome.failed = true;
    view.Window().ShowMessage(failure, MessageKind::Error);
    return outcome;
}

}  // namespace tevra
