#include "import/import_set.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <regex>

#include "basics/messages.h"
#include "basics/parallel.h"
#include "basics/translation.h"
#include "import/fit_samples.h"
#include "import/import_error.h"
#include "import/photo_input.h"
#include "import/reference_input.h"
#include "io/codecs/source_geometry.h"
#include "io/formats/atomic_file.h"
#include "io/formats/file_error.h"
#include "io/formats/light_file.h"
#include "io/formats/normal_file.h"

namespace tevra::import {

namespace {

constexpr int kImagesDecodedTogether = 16;

std::string Name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string Size(int w, int h) { return std::to_string(w) + Tr("×") + std::to_string(h); }

void CheckCounts(const ImportRequest& r, int maxImages) {
    const int n = static_cast<int>(r.images.size());
    if (n < kMinImages || n > maxImages)
        throw ImportError(Tr("画像は ") + std::to_string(kMinImages) + Tr(" 枚から ") +
                          std::to_string(maxImages) + Tr(" 枚まで使えますが、") +
                          std::to_string(n) + Tr(" 枚が指定されました") +
                          (n > maxImages && maxImages == kMaxImages
                               ? Tr("（--select 10 で 10 枚を選ぶか、--precision float で全部の"
                                    "光源の浮動小数点の組にしてください）")
                               : ""));
    if (r.lights.size() != r.images.size())
        throw ImportError(Tr("光源方向が ") + std::to_string(r.lights.size()) +
                          Tr(" 個ありますが、画像は ") + std::to_string(n) +
                          Tr(" 枚です（1 枚に 1 つの光源方向が必要です）"));
    if (r.white && !(*r.white > 0.0 && std::isfinite(*r.white)))
        throw ImportError(Tr("白の値は正の数でなければなりません"));
    const std::string prefix = PrefixProblem(r.prefix);
    if (!prefix.empty()) throw ImportError(prefix);
}

std::string ImageFileName(const std::string& base, std::size_t index, const std::string& size) {
    return base + "." + std::to_string(index) + "." + size + ".uchar.img.tev";
}

std::string LightFileName(const std::string& base, std::size_t index) {
    return base + "." + std::to_string(index) + ".light.tev";
}

// The files an earlier import under base left in its folder, of any size and index: images,
// lights, the mask and the true normals (the placement file is always rewritten). A prefix with
// dots cannot claim another prefix's files: the part after it must be exactly one of these.
std::vector<std::string> SetFilesIn(const std::string& folder, const std::string& prefix) {
    static const std::regex kSetFile(
        R"re((\d+\.\d+\.\d+\.(uchar|float)\.img\.tev|\d+\.light\.tev|mask\.\d+\.\d+\.uchar|\d+\.\d+\.gtnormal\.tev))re");
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
            name[prefix.size()] != '.' ||
            !std::regex_match(name.substr(prefix.size() + 1), kSetFile))
            continue;
        std::error_code ignored;
        const auto type = it->symlink_status(ignored).type();
        if (type == std::filesystem::file_type::regular ||
            type == std::filesystem::file_type::symlink)
            files.push_back((std::filesystem::path(folder) / name).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + (1u << 20) - 1) >> 20);
}

}  // namespace

void CheckInputsKept(const std::vector<std::string>& inputs,
                     const std::vector<std::string>& outputs) {
    for (const std::string& output : outputs) {
        struct stat written {};
        if (::lstat(output.c_str(), &written) != 0 || S_ISLNK(written.st_mode)) continue;
        for (const std::string& input : inputs) {
            struct stat read {};
            if (input.empty() || ::stat(input.c_str(), &read) != 0) continue;
            if (read.st_dev == written.st_dev && read.st_ino == written.st_ino)
                throw ImportError(Tr("入力ファイル「") + input +
                                  Tr("」は、この実行が書き出すファイル「") + output +
                                  Tr("」と同じファイルです（読む前に置き換えられてしまいます）"));
        }
    }
}

SetFolderLock::SetFolderLock(const std::string& folder) {
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        throw FileError(folder, Tr("フォルダーを開けません（") + SystemErrorText(errno) + Tr("）"));
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(m_fd);
        if (cause == EWOULDBLOCK)
            throw ImportLockError(Tr("フォルダー「") + folder +
                                  Tr("」には別の tevra-import が書き出しています。終わってから"
                                     "やり直してください"));
        throw FileError(folder, Tr("フォルダーを開けません（") + SystemErrorText(cause) + Tr("）"));
    }
}

SetFolderLock::~SetFolderLock() { ::close(m_fd); }

std::string PrefixProblem(const std::string& prefix) {
    if (prefix.empty() || prefix == "." || prefix == ".." || prefix.find('/') != std::string::npos)
        return Tr("PREFIX「") + prefix +
               Tr("」は使えません（ファイル名の一部なので、空、「.」、「..」や「/」を含むものは"
                  "使えません。書き出す場所は -o で指定します）");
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

std::uint64_t DefaultMemoryBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return std::uint64_t{4} << 30;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 4 * 3;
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

double WhitePointFactor(std::vector<double> values, double& signal) {
    signal = 0.0;
    if (values.empty()) return 255.0;
    const auto at = [&](double share) {
        const double rank = std::floor((1.0 - share) * static_cast<double>(values.size() - 1));
        const auto place = values.begin() + static_cast<std::ptrdiff_t>(rank);
        std::nth_element(values.begin(), place, values.end());
        return *place;
    };
    signal = at(kSignalShare);
    const double white = std::min(at(kDefaultBrightShare), kHighlightRoom * signal);
    return white > 0.0 ? 255.0 / white : 255.0;
}

PlacedSet PlaceSet(const ImportRequest& request, int maxImages, std::uint64_t keptBytesPerSample,
                   const FrameSink& keep) {
    CheckCounts(request, maxImages);
    PlacedSet result;
    result.lights = FoldLights(request.lights, request.folding);
    const std::size_t n = request.images.size();
    if (!request.channelIntensities.empty() && request.channelIntensities.size() != n)
        throw ImportError(Tr("光源の強さが ") + std::to_string(request.channelIntensities.size()) +
                          Tr(" 個ありますが、画像は ") + std::to_string(n) + Tr(" 枚です"));

    // All sizes first, from the headers, so that a mismatch is told before any decoding.
    std::vector<int> widths(n), heights(n);
    for (std::size_t i = 0; i < n; ++i) {
        ReadPhotoSize(request.images[i], widths[i], heights[i]);
        if (widths[i] != widths[0] || heights[i] != heights[0])
            throw ImportError(
                FillIn(Tr("画像の大きさがそろっていません: 「%s」は %s、「%s」は %s です"),
                       {Name(request.images[0]), Size(widths[0], heights[0]),
                        Name(request.images[i]), Size(widths[i], heights[i])}));
    }
    const int sw = widths[0], sh = heights[0];
    result.sourceWidth = sw;
    result.sourceHeight = sh;

    // The mask and the true normals are read whole before anything is written.
    std::optional<MaskPicture> mask;
    std::optional<Region> object;
    if (!request.mask.empty()) {
        mask = ReadMaskPicture(request.mask);
        if (mask->width != sw || mask->height != sh)
            throw ImportError(Tr("マスク「") + request.mask + Tr("」の大きさ ") +
                              Size(mask->width, mask->height) + Tr(" が画像の大きさ ") +
                              Size(sw, sh) + Tr(" と違います"));
        object = BoundingBox(mask->inside, sw, sh);
        if (!object)
            throw ImportError(Tr("マスク「") + request.mask + Tr("」に内側の画素がありません"));
    }
    std::optional<NormalPicture> truth;
    if (!request.groundTruth.empty())
        truth = ReadGroundTruth(request.groundTruth, request.groundTruthVariable,
                                request.groundTruthYUp, sw, sh);
    if (truth && !truth->nonFinite.empty()) {
        std::size_t count = 0;
        for (std::size_t p = 0; p < truth->nonFinite.size(); ++p)
            count += truth->nonFinite[p] != 0 && (!mask || mask->inside[p] != 0);
        if (count > 0)
            result.warnings.push_back(Tr("真の法線「") + request.groundTruth +
                                      Tr("」で数でない値（NaN か無限大）の画素 ") +
                                      std::to_string(count) +
                                      Tr(" 個を未知 (0, 0, 0) として書き出します"));
    }
    result.placement = PlaceWithoutLoss(sw, sh, request.crop, object, request.size);
    const Placement& placement = result.placement.placement;
    const int fw = result.placement.frameWidth, fh = result.placement.frameHeight;

    {
        // Every file an import of this prefix writes or removes has a set file's name, or is
        // the placement file.
        std::vector<std::string> inputs = request.images;
        inputs.insert(inputs.end(), request.readFiles.begin(), request.readFiles.end());
        inputs.push_back(request.mask);
        inputs.push_back(request.groundTruth);
        std::vector<std::string> outputs = SetFilesIn(request.folder, request.prefix);
        outputs.push_back(
            (std::filesystem::path(request.folder) / imageio::PlacementFileName(request.prefix))
                .string());
        CheckInputsKept(inputs, outputs);
    }

    // What the caller keeps of the frames until the set is written, with the truth's and the
    // mask's frames, must fit before anything is decoded.
    const std::uint64_t samples = static_cast<std::uint64_t>(fw) * fh * 3;
    const std::uint64_t setBytes =
        samples * (n * keptBytesPerSample + sizeof(double) * ((truth ? 2 : 0) + (mask ? 1 : 0)));
    const std::uint64_t memory =
        request.memoryBudget > 0 ? request.memoryBudget : DefaultMemoryBudget();
    if (setBytes + DecodeCost(sw, sh) > memory)
        throw ImportMemoryError(
            std::string(Tr(kMessageNoMemory)) + Tr("（") + Size(fw, fh) + Tr(" の枠の画像 ") +
            std::to_string(n) + Tr(" 枚に約 ") + Megabytes(setBytes + DecodeCost(sw, sh)) +
            Tr(" MB 要りますが、使えるのは約 ") + Megabytes(memory) + Tr(" MB です）"));

    const int threads = ResolveThreadCount(request.threads);
    const std::vector<double> table8 = LinearTable(8, request.radiometry);
    const std::vector<double> table16 = LinearTable(16, request.radiometry);
    // Decoding is serial within one file, so several images are decoded at once, one a thread,
    // and no more than the budget holds, since a decoded photograph can take gigabytes. The
    // frames do not depend on it.
    const std::uint64_t budget = std::min(
        request.decodeBudget > 0 ? request.decodeBudget : DefaultDecodeBudget(), memory - setBytes);
    const int together =
        PicturesDecodedTogether(std::min({threads, static_cast<int>(n), kImagesDecodedTogether}),
                                widths[0], heights[0], budget);
    if (together == 0)
        throw ImportMemoryError(
            std::string(Tr(kMessageNoMemory)) + Tr("（「") + Name(request.images[0]) +
            Tr("」などは ") + Size(widths[0], heights[0]) + Tr(" 画素で、1 枚を読むだけで約 ") +
            std::to_string(DecodeCost(widths[0], heights[0]) >> 20) + Tr(" MB 要ります）"));
    const int inner = std::max(1, threads / together);
    result.depths.assign(n, 0);
    std::vector<std::exception_ptr> failures(n);
    ParallelFor(0, static_cast<int>(n), together, [&](int i) {
        const std::size_t k = static_cast<std::size_t>(i);
        try {
            const Photo photo = ReadPhoto(request.images[k]);
            if (photo.Width() != sw || photo.Height() != sh)
                throw ImportError(Tr("「") + Name(request.images[k]) +
                                  Tr("」の大きさが読み込み中に変わりました"));
            result.depths[k] = photo.Depth();
            Frame frame = FitPhoto(photo, table8, table16, placement, fw, fh, inner);
            if (!request.channelIntensities.empty()) {
                const Vec3& divisor = request.channelIntensities[k];
                for (std::size_t v = 0; v < frame.rgb.size(); ++v) frame.rgb[v] /= divisor[v % 3];
            }
            keep(k, std::move(frame));
        } catch (...) {
            failures[k] = std::current_exception();
        }
    });
    // The first image in order that failed is the one reported, as when reading one by one.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);

    // The mask in the frame: exact when nothing is resampled, else pixels mostly inside.
    std::vector<std::uint8_t>& frameMask = result.mask;
    if (mask) {
        const Frame placed = FitSamples(
            1,
            [&](int x, int y, int) {
                return static_cast<double>(mask->inside[static_cast<std::size_t>(y) * sw + x]);
            },
            placement, fw, fh, threads);
        frameMask.resize(static_cast<std::size_t>(fw) * fh);
        for (std::size_t p = 0; p < frameMask.size(); ++p)
            frameMask[p] = placed.rgb[p * 3] >= 0.5 ? 1 : 0;
    }

    // The true normals in the frame, placed as the images; unit again where averaged.
    std::vector<double>& frameTruth = result.truth;
    if (truth) {
        const Frame placed = FitSamples(
            3,
            [&](int x, int y, int c) {
                return truth
                    ->normals[static_cast<std::size_t>(y) * sw + x][static_cast<std::size_t>(c)];
            },
            placement, fw, fh, threads);
        frameTruth = placed.rgb;
        for (std::size_t p = 0; p < frameTruth.size() / 3; ++p) {
            double* v = frameTruth.data() + p * 3;
            const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const bool outside = !frameMask.empty() && frameMask[p] == 0;
            for (int k = 0; k < 3; ++k)
                v[k] = outside || !(length > 0.0)     ? 0.0
                       : result.placement.Resampled() ? v[k] / length
                                                      : v[k];
        }
    }

    return result;
}

std::string PlacementText(const PlacedSet& placed, const std::vector<std::string>& images) {
    std::string text = imageio::FormatSourceGeometry(
        ToSourceGeometry(placed.placement, placed.sourceWidth, placed.sourceHeight));
    // Which photograph each index came from, so that a chosen subset can be traced back.
    for (std::size_t i = 0; i < images.size(); ++i)
        text += "picture " + std::to_string(i) + " " + images[i] + "\n";
    return text;
}

ImportResult ImportSet(const ImportRequest& request) {
    std::vector<Frame> frames(request.images.size());
    // The frames of doubles are kept whole, and as many values again for the wide scale.
    const PlacedSet placed = PlaceSet(request, kMaxImages, 2 * sizeof(double),
                                      [&](std::size_t k, Frame&& f) { frames[k] = std::move(f); });
    ImportResult result;
    result.lights = placed.lights;
    result.sourceWidth = placed.sourceWidth;
    result.sourceHeight = placed.sourceHeight;
    result.placement = placed.placement;
    result.warnings = placed.warnings;
    const std::size_t n = request.images.size();
    const Placement& placement = result.placement.placement;
    const int fw = result.placement.frameWidth, fh = result.placement.frameHeight;
    const int firstDepth = placed.depths[0];
    const bool anyWide = std::find_if(placed.depths.begin(), placed.depths.end(),
                                      [](int d) { return d > 8; }) != placed.depths.end();
    const std::vector<std::uint8_t>& frameMask = placed.mask;
    const std::vector<double>& frameTruth = placed.truth;
    const bool mask = !request.mask.empty();
    const bool truth = !request.groundTruth.empty();

    const Region& t = placement.target;
    // The scale comes from the object when it is known: a bright background does not dim it.
    std::vector<double> values;
    values.reserve(n * static_cast<std::size_t>(t.width) * t.height * 3);
    for (const Frame& f : frames)
        for (int y = t.y; y < t.y + t.height; ++y)
            for (int x = t.x; x < t.x + t.width; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * f.width + x;
                if (!frameMask.empty() && frameMask[p] == 0) continue;
                for (int c = 0; c < 3; ++c)
                    if (std::isfinite(f.rgb[p * 3 + c])) values.push_back(f.rgb[p * 3 + c]);
            }
    double signal = 0.0;
    const double automatic = WhitePointFactor(std::move(values), signal);
    if (request.white) {
        const double max = firstDepth == 32 ? 1.0 : firstDepth == 16 ? 65535.0 : 255.0;
        const double linear =
            firstDepth == 32 ? *request.white
                             : Linearize(std::min(*request.white, max) / max, request.radiometry);
        result.factor = linear > 0.0 ? 255.0 / linear : 255.0;
    } else if (anyWide) {
        result.factor = automatic;
    } else {
        result.factor = 255.0;
    }
    result.signalLevel = std::min(255.0, signal * result.factor);
    if (signal > 0.0 && result.signalLevel < kFewLevels) {
        char level[32];
        std::snprintf(level, sizeof level, "%.0f", result.signalLevel);
        result.warnings.push_back(
            Tr("物体の明るい 5 % の値が 8 ビットで ") + std::string(level) +
            Tr(" にしか届かず、陰影が少ない階調に詰まります。--white で小さな白の値を指定するか、"
               "--precision float で浮動小数点のセットにしてください"));
    }

    std::error_code error;
    std::filesystem::create_directories(request.folder, error);
    if (error)
        throw FileError(request.folder,
                        Tr("フォルダーを作れません（") + SystemErrorText(error.value()) + Tr("）"));
    const SetFolderLock lock(request.folder);
    const std::string base = (std::filesystem::path(request.folder) / request.prefix).string();
    const std::string size = std::to_string(fw) + "." + std::to_string(fh);
    const std::string maskFile = base + ".mask." + size + ".uchar";
    const std::string truthFile = base + "." + size + ".gtnormal.tev";
    const std::string placementFile =
        (std::filesystem::path(request.folder) / imageio::PlacementFileName(request.prefix))
            .string();
    // The whole set is written under temporary names first and renamed only when every file
    // is whole: a failure or an interruption leaves the earlier set as it was, never a mix.
    std::size_t clipped = 0;
    std::vector<std::unique_ptr<AtomicFileWriter>> pending;
    const auto stage = [&pending](const std::string& path, const void* data, std::size_t length) {
        // A link planted at an output name is replaced, never written through.
        pending.push_back(std::make_unique<AtomicFileWriter>(path, LinkAtName::kReplace));
        pending.back()->Write(data, length);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Frame& f = frames[i];
        std::vector<std::uint8_t> bytes(f.rgb.size());
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            bytes[k] = Quantise(f.rgb[k], result.factor);
            clipped += f.rgb[k] * result.factor >= 254.5;
        }
        result.imageFiles.push_back(ImageFileName(base, i, size));
        stage(result.imageFiles.back(), bytes.data(), bytes.size());
        result.lightFiles.push_back(LightFileName(base, i));
        const std::string text = FormatLightFile(result.lights[i]);
        stage(result.lightFiles.back(), text.data(), text.size());
    }
    if (mask) {
        result.maskFile = maskFile;
        stage(maskFile, frameMask.data(), frameMask.size());
    }
    if (truth) {
        result.groundTruthFile = truthFile;
        const std::vector<std::uint8_t> bytes = EncodeNormalValues(frameTruth);
        stage(truthFile, bytes.data(), bytes.size());
    }
    result.placementFile = placementFile;
    const std::string placementText = PlacementText(placed, request.images);
    stage(result.placementFile, placementText.data(), placementText.size());
    for (const auto& writer : pending) writer->Commit();

    // Files of an earlier import under the same prefix, of any size, would join this set when
    // the folder's files are selected together, or lend it a mask or truth it does not have;
    // they are removed (a link among them, not what it points to).
    std::vector<std::string> written = result.imageFiles;
    written.insert(written.end(), result.lightFiles.begin(), result.lightFiles.end());
    written.insert(written.end(), {result.maskFile, result.groundTruthFile});
    for (const std::string& path : SetFilesIn(request.folder, request.prefix)) {
        if (std::find(written.begin(), written.end(), path) != written.end()) continue;
        std::error_code ignored;
        if (std::filesystem::remove(path, ignored)) result.removedFiles.push_back(path);
    }
    const double used = static_cast<double>(n) * t.width * t.height * 3;
    result.clippedShare = used > 0 ? static_cast<double>(clipped) / used : 0.0;
    return result;
}

}  // namespace tevra::import
