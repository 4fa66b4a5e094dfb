#include "import/import_set.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>

#include "imageio/image_read.h"
#include "import/import_error.h"
#include "output/atomic_file.h"
#include "workspace/file_error.h"
#include "workspace/parallel.h"
#include "workspace/tevra_view.h"

namespace tevra::import {

namespace {

constexpr int kImagesDecodedTogether = 4;

std::string Name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string Size(int w, int h) { return std::to_string(w) + "×" + std::to_string(h); }

void CheckCounts(const ImportRequest& r) {
    const int n = static_cast<int>(r.images.size());
    if (n < kMinImages || n > kMaxImages)
        throw ImportError("画像は " + std::to_string(kMinImages) + " 枚から " +
                          std::to_string(kMaxImages) + " 枚まで使えますが、" + std::to_string(n) +
                          " 枚が指定されました");
    if (r.lights.size() != r.images.size())
        throw ImportError("光源方向が " + std::to_string(r.lights.size()) +
                          " 個ありますが、画像は " + std::to_string(n) +
                          " 枚です（1 枚に 1 つの光源方向が必要です）");
    if (r.white && !(*r.white > 0.0 && std::isfinite(*r.white)))
        throw ImportError("白の値は正の数でなければなりません");
    const std::string prefix = PrefixProblem(r.prefix);
    if (!prefix.empty()) throw ImportError(prefix);
}

std::string ImageFileName(const std::string& base, std::size_t index) {
    return base + "." + std::to_string(index) + "." + std::to_string(kFrameWidth) + "." +
           std::to_string(kFrameHeight) + ".uchar.img.tev";
}

std::string LightFileName(const std::string& base, std::size_t index) {
    return base + "." + std::to_string(index) + ".light.tev";
}

}  // namespace

std::string PrefixProblem(const std::string& prefix) {
    if (prefix.empty() || prefix == "." || prefix == ".." || prefix.find('/') != std::string::npos)
        return "PREFIX「" + prefix +
               "」は使えません（ファイル名の一部なので、空、「.」、「..」や「/」を含むものは"
               "使えません。書き出す場所は -o で指定します）";
    return {};
}

std::uint64_t DecodeCost(int width, int height) {
    const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    // The file's rows and the samples (four channels of two bytes each), and the fit's rows
    // resampled to the frame's width (three doubles a pixel).
    return w * h * 4 * (2 + 2) + h * kFrameWidth * 3 * sizeof(double);
}

int PicturesDecodedTogether(int wanted, int width, int height, std::uint64_t budget) {
    const std::uint64_t cost = std::max<std::uint64_t>(1, DecodeCost(width, height));
    const std::uint64_t fit = budget / cost;
    return static_cast<int>(std::min<std::uint64_t>(fit, static_cast<std::uint64_t>(wanted)));
}

std::uint64_t DefaultDecodeBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return std::uint64_t{1} << 30;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 4;
}

std::uint8_t Quantise(double linear, double factor) {
    const double level = std::clamp(linear * factor, 0.0, 255.0);  // also keeps NaN out
    return static_cast<std::uint8_t>(std::floor(std::isnan(level) ? 0.0 : level + 0.5));
}

double BrightShareFactor(std::vector<double> values, double share) {
    if (values.empty()) return 255.0;
    // The value below which all but the brightest share lie.
    const double rank = std::floor((1.0 - share) * static_cast<double>(values.size() - 1));
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(rank);
    std::nth_element(values.begin(), at, values.end());
    return *at > 0.0 ? 255.0 / *at : 255.0;
}

ImportResult ImportSet(const ImportRequest& request) {
    CheckCounts(request);
    ImportResult result;
    result.lights = FoldLights(request.lights, request.folding);

    // All sizes first, from the headers, so that a mismatch is told before any decoding.
    const std::size_t n = request.images.size();
    std::vector<int> widths(n), heights(n);
    for (std::size_t i = 0; i < n; ++i) {
        imageio::ReadImageSize(request.images[i], widths[i], heights[i]);
        if (widths[i] != widths[0] || heights[i] != heights[0])
            throw ImportError("画像の大きさがそろっていません: 「" + Name(request.images[0]) +
                              "」は " + Size(widths[0], heights[0]) + "、「" +
                              Name(request.images[i]) + "」は " + Size(widths[i], heights[i]) +
                              " です");
    }
    result.sourceWidth = widths[0];
    result.sourceHeight = heights[0];
    result.placement = PlaceInFrame(widths[0], heights[0], request.crop, kFrameWidth, kFrameHeight);

    const int threads = ResolveThreadCount(request.threads);
    const std::vector<double> table8 = LinearTable(8, request.radiometry);
    const std::vector<double> table16 = LinearTable(16, request.radiometry);
    // Decoding is serial within one file, so several images are decoded at once; a few only,
    // and no more than the budget holds, since a decoded photograph can take gigabytes. The
    // frames do not depend on it.
    const std::uint64_t budget =
        request.decodeBudget > 0 ? request.decodeBudget : DefaultDecodeBudget();
    const int together =
        PicturesDecodedTogether(std::min({threads, static_cast<int>(n), kImagesDecodedTogether}),
                                widths[0], heights[0], budget);
    if (together == 0)
        throw ImportError(
            std::string(kMessageNoMemory) + "（「" + Name(request.images[0]) + "」などは " +
            Size(widths[0], heights[0]) + " 画素で、1 枚を読むだけで約 " +
            std::to_string(DecodeCost(widths[0], heights[0]) >> 20) + " MB 要ります）");
    const int inner = std::max(1, threads / together);
    std::vector<Frame> frames(n);
    std::vector<int> depths(n, 0);
    std::vector<std::exception_ptr> failures(n);
    ParallelFor(0, static_cast<int>(n), together, [&](int i) {
        const std::size_t k = static_cast<std::size_t>(i);
        try {
            const imageio::Image image = imageio::ReadImage(request.images[k]);
            if (image.width != widths[0] || image.height != heights[0])
                throw ImportError("「" + Name(request.images[k]) +
                                  "」の大きさが読み込み中に変わりました");
            depths[k] = image.bitDepth;
            frames[k] = FitImage(image, image.bitDepth == 16 ? table16 : table8, result.placement,
                                 kFrameWidth, kFrameHeight, inner);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    });
    // The first image in order that failed is the one reported, as when reading one by one.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    const int firstDepth = depths[0];
    const bool anyWide = std::find(depths.begin(), depths.end(), 16) != depths.end();

    const Region& t = result.placement.target;
    if (request.white) {
        const double max = firstDepth == 16 ? 65535.0 : 255.0;
        const double linear = Linearize(std::min(*request.white, max) / max, request.radiometry);
        result.factor = linear > 0.0 ? 255.0 / linear : 255.0;
    } else if (anyWide) {
        std::vector<double> values;
        values.reserve(n * static_cast<std::size_t>(t.width) * t.height * 3);
        for (const Frame& f : frames)
            for (int y = t.y; y < t.y + t.height; ++y) {
                const double* row =
                    f.rgb.data() + (static_cast<std::size_t>(y) * f.width + t.x) * 3;
                values.insert(values.end(), row, row + static_cast<std::size_t>(t.width) * 3);
            }
        result.factor = BrightShareFactor(std::move(values), kDefaultBrightShare);
    } else {
        result.factor = 255.0;
    }

    std::error_code error;
    std::filesystem::create_directories(request.folder, error);
    if (error)
        throw FileError(request.folder,
                        "フォルダーを作れません（" + SystemErrorText(error.value()) + "）");
    const std::string base = (std::filesystem::path(request.folder) / request.prefix).string();
    // The whole set is written under temporary names first and renamed only when every file
    // is whole: a failure or an interruption leaves the earlier set as it was, never a mix.
    std::size_t clipped = 0;
    std::vector<std::unique_ptr<AtomicFileWriter>> pending;
    for (std::size_t i = 0; i < n; ++i) {
        const Frame& f = frames[i];
        std::vector<std::uint8_t> bytes(f.rgb.size());
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            bytes[k] = Quantise(f.rgb[k], result.factor);
            clipped += f.rgb[k] * result.factor >= 254.5;
        }
        result.imageFiles.push_back(ImageFileName(base, i));
        pending.push_back(std::make_unique<AtomicFileWriter>(result.imageFiles.back()));
        pending.back()->Write(bytes.data(), bytes.size());
        result.lightFiles.push_back(LightFileName(base, i));
        const std::string text = FormatLightFile(result.lights[i]);
        pending.push_back(std::make_unique<AtomicFileWriter>(result.lightFiles.back()));
        pending.back()->Write(text.data(), text.size());
    }
    for (const auto& writer : pending) writer->Commit();
    // Files of an earlier, larger import under the same prefix would join this set when the
    // folder's files are selected together; they are removed.
    for (std::size_t i = n; i < static_cast<std::size_t>(kMaxImages); ++i) {
        for (const std::string& stale : {ImageFileName(base, i), LightFileName(base, i)}) {
            std::error_code ignored;
            if (std::filesystem::is_regular_file(stale, ignored) &&
                std::filesystem::remove(stale, ignored))
                result.removedFiles.push_back(stale);
        }
    }
    const double used = static_cast<double>(n) * t.width * t.height * 3;
    result.clippedShare = used > 0 ? static_cast<double>(clipped) / used : 0.0;
    return result;
}

}  // namespace tevra::import
