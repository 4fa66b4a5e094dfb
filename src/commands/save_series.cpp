#include "commands/save_series.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "commands/result_files.h"
#include "commands/view_commands.h"
#include "io/formats/bmp_file.h"
#include "io/formats/file_error.h"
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

// At most this many bytes of pictures are built ahead of their writes.
constexpr std::size_t kAheadBytes = std::size_t{64} << 20;

// The pair slot a picture step shows: its own for a rendered picture, otherwise the view's.
int PairOf(const CTevraView& view, const SaveStep& step) {
    return step.imageIndex >= 0 ? step.imageIndex : view.m_imageIndex;
}

bool IsNeedle(const CTevraView& view, int mode) {
    return mode == view.MODE_NEEDLE || mode == view.MODE_NEEDLE_NEW;
}

// Builds the files of picture steps side by side; needle maps are drawn first, each into a map
// of its own.
std::vector<SavePicture> BuildPictures(const CTevraView& view,
                                       const std::vector<const SaveStep*>& steps) {
    const int threads = ResolveThreadCount(view.m_threadCount);
    std::vector<PixelMap8> needles(steps.size());
    std::vector<PictureSource> sources;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SaveStep& step = *steps[i];
        sources.push_back(
            DisplaySourceOf(view, step.resultId, PairOf(view, step), needles[i], nullptr));
        if (sources.back().content != PictureContent::Black && IsNeedle(view, step.resultId)) {
            needles[i].Allocate(view.m_width, view.m_height);
            DrawNeedleMap(step.resultId == view.MODE_NEEDLE_NEW ? view.m_normalNew : view.m_normal,
                          view.m_xIndex, view.m_yIndex, needles[i], threads);
        }
    }
    // One colour switch per call: the steps are grouped by it.
    std::vector<SavePicture> files(steps.size());
    for (const bool colour : {true, false}) {
        std::vector<PictureSource> group;
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i]->colorDisplay == colour) {
                group.push_back(sources[i]);
                at.push_back(i);
            }
        if (group.empty()) continue;
        PictureSettings settings = PictureSettingsOf(view);
        settings.colour = colour;
        std::vector<SavePicture> built =
            BuildPictureFiles(group, settings, view.m_width, view.m_height);
        for (std::size_t j = 0; j < at.size(); ++j) files[at[j]] = std::move(built[j]);
    }
    return files;
}

// The pictures of a series, built a few steps ahead of their writes.
class PicturesAhead {
  public:
    PicturesAhead(const CTevraView& view, const std::vector<SaveStep>& steps)
        : m_view(view), m_steps(steps), m_files(steps.size()), m_built(steps.size(), false) {}

    // The file of picture step k: built now, with the next picture steps whose results exist
    // (as many as there are threads, within kAheadBytes), unless it was built with an earlier
    // one. Throws std::bad_alloc when even the picture alone cannot be built.
    SavePicture Take(std::size_t k) {
        if (!m_built[k]) Build(k);
        m_built[k] = false;
        return std::move(m_files[k]);
    }

  private:
    void Build(std::size_t k) {
        const std::size_t bytes = BmpStride(m_view.m_width) * m_view.m_height + kBmpHeaderSize;
        const auto most = static_cast<std::size_t>(ResolveThreadCount(m_view.m_threadCount));
        std::vector<std::size_t> chosen = {k};
        for (std::size_t j = k + 1; j < m_steps.size() && chosen.size() < most &&
                                    (chosen.size() + 1) * bytes <= kAheadBytes;
             ++j)
            if (m_steps[j].kind == SaveStep::Kind::Picture &&
                SaveStepResultExists(m_view, m_steps[j]))
                chosen.push_back(j);
        try {
            Put(chosen);
        } catch (const std::bad_alloc&) {
            // The pictures ahead may not fit where the one at hand does.
            if (chosen.size() == 1) throw;
            Put({k});
        }
    }

    void Put(const std::vector<std::size_t>& chosen) {
        std::vector<const SaveStep*> steps;
        for (const std::size_t j : chosen) steps.push_back(&m_steps[j]);
        std::vector<SavePicture> files = BuildPictures(m_view, steps);
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            m_files[chosen[i]] = std::move(files[i]);
            m_built[chosen[i]] = true;
        }
    }

    const CTevraView& m_view;
    const std::vector<SaveStep>& m_steps;
    std::vector<SavePicture> m_files;
    std::vector<bool> m_built;
};

// Draws the needle and rendered pictures of the last such steps written into the view's maps, as
// the display rebuilds of those steps would have.
class DrawnPictures {
  public:
    void Note(const CTevraView& view, const SaveStep& step) {
        if (!SaveStepResultExists(view, step)) return;
        if (IsNeedle(view, step.resultId)) m_needleMode = step.resultId;
        const int pair = PairOf(view, step);
        if (step.resultId == view.MODE_RENDER && pair >= 0 && pair < view.m_maxPairs)
            m_renderPair = pair;
    }
    void Draw(CTevraView& view) const {
        const int threads = ResolveThreadCount(view.m_threadCount);
        if (m_needleMode >= 0) view.UpdateNeedleImage(m_needleMode);
        if (m_renderPair >= 0)
            RenderShading(view.m_normalNew, view.m_albedoNew,
                          view.m_lights[static_cast<std::size_t>(m_renderPair)], view.m_xIndex,
                          view.m_yIndex, view.m_zIndex, view.m_renderImage, threads);
    }

  private:
    int m_needleMode = -1;
    int m_renderPair = -1;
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

SavePicture BuildSavePicture(const CTevraView& view, const SaveStep& step) {
    return std::move(BuildPictures(view, {&step}).front());
}

std::unique_ptr<AtomicFileWriter> WriteSaveStep(CTevraView& view, const SaveStep& step,
                                                const std::string& path,
                                                const SavePicture* picture) {
    if (step.kind == SaveStep::Kind::NormalFile)
        return WriteNormalFileUncommitted(view, path, step.resultId);
    if (!view.IsUsable()) throw std::logic_error("WriteSaveStep on an unusable workspace");
    view.m_colorDisplay = step.colorDisplay;
    view.m_displayMode = step.resultId;
    if (step.imageIndex >= 0) view.m_imageIndex = step.imageIndex;
    if (picture != nullptr) return WritePictureFileUncommitted(view, path, *picture);
    return WritePictureFileUncommitted(view, path, BuildSavePicture(view, step));
}

SaveSeriesOutcome RunSaveSeries(CTevraView& view, const SavePathChooser& choose,
                                const SaveStepWriter& write) {
    SaveSeriesOutcome outcome;
    if (!view.IsUsable()) return outcome;
    DisplayStateKeeper keeper(view);
    WrittenFiles files;
    DrawnPictures drawn;
    std::string failure;
    const std::vector<SaveStep> steps = SaveSeriesSteps(view);
    PicturesAhead pictures(view, steps);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const SaveStep& step = steps[k];
        const std::optional<std::string> path = choose(step);
        if (!path) continue;
        try {
            if (step.kind == SaveStep::Kind::NormalFile) {
                files.Add(*path, write(view, step, *path, nullptr));
                continue;
            }
            keeper.NotePictureBuilt();
            const SavePicture picture = pictures.Take(k);
            drawn.Note(view, step);
            files.Add(*path, write(view, step, *path, &picture));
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
    drawn.Draw(view);
    keeper.Restore();
    if (failure.empty()) return outcome;
    outcome.failed = true;
    view.Window().ShowMessage(failure, MessageKind::Error);
    return outcome;
}

}  // namespace tevra
