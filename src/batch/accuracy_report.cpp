/*
 * Measures how far the run's normal maps lie from known true normals, as printed figures and
 * optional pictures. The work has two halves: the references are read and checked first, and the
 * report later uses them with the finished view. Both halves do nothing when no ground truth is
 * named. The last overload runs them back to back, for a caller with nothing to do in between.
 */
#include "batch/accuracy_report.h"

#include <cstdio>
#include <vector>

#include "basics/translation.h"
#include "evaluation/angular_error.h"
#include "evaluation/error_picture.h"
#include "io/formats/atomic_file.h"
#include "io/formats/bmp_file.h"
#include "io/formats/file_error.h"
#include "io/formats/mask_file.h"
#include "io/formats/normal_file.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

// Without a ground truth the mask is not read either, and wanted stays false, which makes
// ReportAccuracy print nothing and succeed.
AccuracyReferences ReadAccuracyReferences(const AccuracyOptions& options, int width, int height) {
    AccuracyReferences references;
    if (options.groundTruth.empty()) return references;
    references.wanted = true;
    references.truth = ReadNormalFileMap(options.groundTruth, width, height);
    if (!options.mask.empty()) references.mask = ReadMaskBytes(options.mask, width, height);
    const ReferenceCounts counts = CountReference(references.truth, references.mask);
    // The error names the mask when one was given, since it may have shut out every usable normal,
    // and the normal file otherwise.
    if (counts.measurable == 0) {
        if (options.mask.empty())
            throw FileError(options.groundTruth,
                            Tr("誤差を測れる画素がありません（真の法線が全て 0 です）"));
        throw FileError(options.mask,
                        Tr("誤差を測れる画素がありません（マスクの内側に、長さのある有限の"
                           "真の法線がありません）"));
    }
    // Normals of another length are counted, not refused; the caller decides whether to warn.
    references.notUnit = counts.notUnit;
    return references;
}

bool ReportAccuracy(const CTevraView& view, const AccuracyOptions& options,
                    const AccuracyReferences& references, std::ostream& out,
                    std::vector<std::string>& written) {
    if (!references.wanted) return true;
    struct Result {
        const char* label;
        const Vec3Map& normals;
        int readyId;
        const char* pictureSuffix;
    };
    // The entries refer to the view's maps without copying them, so the view must outlive the
    // loop.
    const Result results[] = {
        {Tr("推定された法線"), view.m_normal, view.MODE_NORMAL, "-error.bmp"},
        {Tr("更新された法線"), view.m_normalNew, view.MODE_NORMAL_NEW, "-errornew.bmp"},
    };
    bool measured = true;
    out << Tr("角度誤差（度）: ")
        << (references.mask.empty() ? Tr("背景以外の画素") : Tr("マスクの内側")) << "\n";
    for (const Result& result : results) {
        // A map that was not made is skipped without counting as a failure: if neither is ready,
        // the heading stands alone and the result is true.
        if (!view.m_modeReady[static_cast<std::size_t>(result.readyId)]) continue;
        const std::vector<double> errors =
            AngularErrors(result.normals, references.truth, references.mask);
        const AngularErrorStats stats = SummariseErrors(errors);
        // Once false it stays false, but the loop goes on, so the other map still gets its line.
        measured = measured && stats.count > 0;
        char line[256];
        // The translated text is itself the format: its English must keep the conversions in the
        // same order and types, and "%%" for the percent sign. A line longer than 255 bytes is
        // cut.
        std::snprintf(line, sizeof line,
                      Tr("%s: 平均 %.3f  中央値 %.3f  90%%点 %.3f  （%zu 画素）\n"), result.label,
                      stats.mean, stats.median, stats.p90, stats.count);
        out << line;
        if (!options.errorPictures) continue;
        const std::vector<std::uint8_t> bits =
            ErrorPictureBits(errors, view.m_width, view.m_height, options.errorScaleDegrees);
        const std::vector<std::uint8_t> bmp =
            EncodeDisplayBmp(bits.data(), view.m_width, view.m_height);
        const std::string path =
            options.outputFolder + "/" + view.m_baseName + result.pictureSuffix;
        WriteWholeFile(path, bmp.data(), bmp.size());
        // Added only after the write succeeded, so when a later picture throws, the caller's list
        // still holds the finished ones.
        written.push_back(path);
    }
    out.flush();
    return measured;
}

std::vector<std::string> ReportAccuracy(const CTevraView& view, const AccuracyOptions& options,
                                        std::ostream& out) {
    std::vector<std::string> written;
    // The references are read while the arguments are evaluated, so a bad file throws before
    // anything is printed.
    ReportAccuracy(view, options, ReadAccuracyReferences(options, view.m_width, view.m_height), out,
                   written);
    return written;
}

}  // namespace tevra::batch
