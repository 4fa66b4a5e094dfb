#include "cli/accuracy_report.h"

#include <cstdio>
#include <vector>

#include "evaluation/angular_error.h"
#include "evaluation/error_picture.h"
#include "evaluation/reference_files.h"
#include "output/atomic_file.h"
#include "output/file_layouts.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

std::vector<std::string> ReportAccuracy(const CTevraView& view, const AccuracyOptions& options,
                                        std::ostream& out) {
    std::vector<std::string> written;
    if (options.groundTruth.empty()) return written;
    const Vec3Map truth = ReadNormalFileMap(options.groundTruth, view.m_width, view.m_height);
    const std::vector<std::uint8_t> mask =
        options.mask.empty() ? std::vector<std::uint8_t>{}
                             : ReadMaskFile(options.mask, view.m_width, view.m_height);
    struct Result {
        const char* label;
        const Vec3Map& normals;
        int readyId;
        const char* pictureSuffix;
    };
    const Result results[] = {
        {"推定された法線", view.m_normal, view.MODE_NORMAL, "-error.bmp"},
        {"更新された法線", view.m_normalNew, view.MODE_NORMAL_NEW, "-errornew.bmp"},
    };
    out << "角度誤差（度）: " << (mask.empty() ? "背景以外の画素" : "マスクの内側") << "\n";
    for (const Result& result : results) {
        if (!view.m_modeReady[static_cast<std::size_t>(result.readyId)]) continue;
        const std::vector<double> errors = AngularErrors(result.normals, truth, mask);
        const AngularErrorStats stats = SummariseErrors(errors);
        char line[256];
        std::snprintf(line, sizeof line, "%s: 平均 %.3f  中央値 %.3f  90%%点 %.3f  （%zu 画素）\n",
                      result.label, stats.mean, stats.median, stats.p90, stats.count);
        out << line;
        if (!options.errorPictures) continue;
        const std::vector<std::uint8_t> bits =
            ErrorPictureBits(errors, view.m_width, view.m_height, options.errorScaleDegrees);
        const std::vector<std::uint8_t> bmp =
            EncodeDisplayBmp(bits.data(), view.m_width, view.m_height);
        const std::string path =
            options.outputFolder + "/" + view.m_baseName + result.pictureSuffix;
        WriteWholeFile(path, bmp.data(), bmp.size());
        written.push_back(path);
    }
    out.flush();
    return written;
}

}  // namespace tevra::batch
