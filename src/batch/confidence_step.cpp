/*
 * Computes expected-error maps for the normals marked ready in the view, prints their summary and
 * writes their files. A ConfidenceJob makes its thread in the constructor, where it blocks on a
 * promise until Start or Finish sends true, or the destructor sends false. Finish joins the
 * thread, or does the work itself when there is none, and hands the maps over. WriteConfidenceStep
 * then uses the files already encoded if they suit the folder, and encodes from the maps
 * otherwise.
 */
#include "batch/confidence_step.h"

#include <cstdio>
#include <exception>
#include <future>
#include <system_error>
#include <thread>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "batch/batch_window.h"
#include "commands/workspace_evidence.h"
#include "confidence/confidence_files.h"
#include "confidence/confidence_model.h"
#include "confidence/confidence_placement.h"
#include "confidence/light_check.h"
#include "io/formats/file_error.h"
#include "io/formats/mask_file.h"

namespace tevra::batch {

namespace {

std::string Percent(double share) {
    char text[32];
    // One decimal is kept, so a share of 0.8734 becomes "87.3".
    std::snprintf(text, sizeof text, "%.1f", share * 100.0);
    return text;
}

void PrintSummary(NormalSet which, const ConfidenceSummary& s, std::ostream& out) {
    out << (which == NormalSet::Estimated ? Tr("信頼度（推定された法線）: 予想誤差 1° 未満 ")
                                          : Tr("信頼度（更新された法線）: 予想誤差 1° 未満 "))
        << Percent(s.below1) << Tr(" %、2° 未満 ") << Percent(s.below2) << Tr(" %、5° 未満 ")
        << Percent(s.below5) << Tr(" %（物体の画素 ") << s.pixels << Tr("）\n");
}

}  // namespace

void PrintLightSetCheck(const CTevraView& view, std::ostream& out, bool quiet) {
    if (quiet) return;
    out << FormatLightSetCheck(
        CheckLightSet(view.m_lights.data(), view.m_pairCount, view.m_epsilon));
    out.flush();
}

// Shared by the job and its thread without a lock: the promise orders the start and the join
// orders the results. The thread holds a raw pointer to it, so it must be joined before this is
// destroyed.
struct ConfidenceJob::Work {
    const CTevraView* view = nullptr;
    ConfidenceRequest request;
    ExpectedErrorMaps computed;
    ConfidenceMaps maps;
    std::thread thread;
    std::promise<bool> go;  // true: work; false: end without working
    bool started = false;
    bool finished = false;
    std::exception_ptr failure;

    void Run() {
        const CTevraView& v = *view;
        // A named mask file takes precedence over the request's own pixels. It is read as part of
        // the work, so a failure to read it surfaces in Finish.
        const std::vector<std::uint8_t> inside =
            request.maskPath.empty() ? request.inside
                                     : ReadMaskBytes(request.maskPath, v.m_width, v.m_height);
        const bool estimated = v.m_modeReady[static_cast<std::size_t>(v.MODE_NORMAL)] != 0;
        const bool updated = v.m_modeReady[static_cast<std::size_t>(v.MODE_NORMAL_NEW)] != 0;
        computed = ComputeExpectedErrorMaps(
            request.measurements ? *request.measurements : MeasurementsOf(v), v.m_normal,
            v.m_normalNew, estimated, updated, inside, request.threads, !request.quiet);
        // Moved before the file list is built, because that list holds pointers to these vectors.
        maps.estimated = std::move(computed.estimated);
        maps.updated = std::move(computed.updated);
        if (request.filesFolder.empty()) return;
        std::vector<ConfidenceMapFiles> files;
        if (!maps.estimated.empty()) files.push_back({&maps.estimated, NormalSet::Estimated});
        if (!maps.updated.empty()) files.push_back({&maps.updated, NormalSet::Updated});
        maps.encoded =
            EncodeConfidenceFileSet(files, v.m_width, v.m_height, request.filesFolder, v.m_baseName,
                                    request.errorScaleDegrees, std::nullopt, request.threads);
        maps.encodedFolder = request.filesFolder;
    }

    void Serve(std::future<bool> signal) {
        if (!signal.get()) return;
        // An exception leaving a thread's function would end the process, so it is stored for
        // Finish to rethrow.
        try {
            Run();
        } catch (...) {
            failure = std::current_exception();
        }
    }

    // Lets the thread go on: to work, or to its end.
    void Release(bool work) {
        // A promise takes one value only and a second set_value throws, so Finish may follow Start
        // without harm.
        if (started) return;
        started = true;
        go.set_value(work);
    }
};

ConfidenceJob::ConfidenceJob(const CTevraView& view, ConfidenceRequest request)
    : m_work(std::make_unique<Work>()) {
    m_work->view = &view;
    m_work->request = std::move(request);
    // On one thread the work waits for Finish; otherwise it leaves the series' own thread free.
    const int threads = ResolveThreadCount(m_work->request.threads);
    if (!m_work->request.wanted || threads < 2) return;
    // With 8 threads the maps get 7 and the series keeps one; with 2 they get one each.
    m_work->request.threads = threads - 1;
    try {
        m_work->thread = std::thread(&Work::Serve, m_work.get(), m_work->go.get_future());
    } catch (const std::system_error&) {
        // No thread to spare: Finish does the work.
        m_work->request.threads = threads;
    }
}

ConfidenceJob::~ConfidenceJob() {
    if (!m_work->thread.joinable()) return;
    // Does nothing after Start, so the join then waits for the whole work. Otherwise the thread
    // wakes and returns at once; without a value it would block forever and so would the join.
    m_work->Release(false);
    m_work->thread.join();
}

void ConfidenceJob::Start() {
    if (m_work->thread.joinable()) m_work->Release(true);
}

ConfidenceMaps ConfidenceJob::Finish(std::ostream& out) {
    Work& work = *m_work;
    // The maps are moved out by the first call, so a later one returns empty maps and prints
    // nothing.
    if (!work.request.wanted || work.finished) return {};
    work.finished = true;
    if (work.thread.joinable()) {
        work.Release(true);
        // After the join the thread's writes are visible here, so failure, maps and summaries can
        // be read without a lock.
        work.thread.join();
        if (work.failure) std::rethrow_exception(work.failure);
    } else {
        // Runs on the caller's thread, so exceptions reach the caller directly.
        work.Run();
    }
    if (!work.request.quiet) {
        const CTevraView& v = *work.view;
        if (v.m_modeReady[static_cast<std::size_t>(v.MODE_NORMAL)] != 0)
            PrintSummary(NormalSet::Estimated, work.computed.estimatedSummary, out);
        if (v.m_modeReady[static_cast<std::size_t>(v.MODE_NORMAL_NEW)] != 0)
            PrintSummary(NormalSet::Updated, work.computed.updatedSummary, out);
        out.flush();
    }
    return std::move(work.maps);
}

bool WriteConfidenceStep(const CTevraView& view, const ConfidenceMaps& maps,
                         const std::string& folder, double errorScaleDegrees, BatchWindow& window,
                         std::vector<std::string>& written, const std::string& setFolder) {
    try {
        // The encoded files were made without a placement, so they serve only when no set folder
        // is given. The folders are compared as text: "out" and "out/" differ, and the files are
        // then encoded anew.
        if (!maps.encoded.empty() && maps.encodedFolder == folder && setFolder.empty()) {
            WriteEncodedConfidenceFiles(maps.encoded, written);
            return true;
        }
        const auto placement = ConfidencePlacement(setFolder, view.m_baseName);
        std::vector<ConfidenceMapFiles> files;
        if (!maps.estimated.empty()) files.push_back({&maps.estimated, NormalSet::Estimated});
        if (!maps.updated.empty()) files.push_back({&maps.updated, NormalSet::Updated});
        WriteConfidenceFileSet(files, view.m_width, view.m_height, folder, view.m_baseName,
                               errorScaleDegrees, placement, view.m_threadCount, written);
    } catch (const FileError& failure) {
        window.PrintError(failure.what());
        return false;
    }
    return true;
}

}  // namespace tevra::batch
