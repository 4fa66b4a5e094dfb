#include "confidence/confidence_files.h"

#include <memory>
#include <sstream>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "confidence/confidence_placement.h"
#include "evaluation/error_picture.h"
#include "io/codecs/image_write.h"
#include "io/formats/atomic_file.h"

namespace tevra {

namespace {

std::string Degrees(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string ConfidenceTiffName(const std::string& base, NormalSet which) {
    return base + (which == NormalSet::Updated ? "-new" : "") + "-confidence.tif";
}

std::string ConfidencePictureName(const std::string& base, NormalSet which) {
    return base + (which == NormalSet::Updated ? "-new" : "") + "-confidence.png";
}

std::string ConfidenceLegend(double s) {
    // The zenith ramp's stops: black, blue, cyan, green, yellow, red at a fifth of the scale each.
    return FillIn(
        Tr("予想される角度誤差: 0° 黒、%s° 青、%s° 水色、%s° 緑、%s° 黄、%s° 以上 赤"
           "（この値以下の誤差が、測った組では 10 画素に 9 画素ほど）"),
        {Degrees(s * 0.2), Degrees(s * 0.4), Degrees(s * 0.6), Degrees(s * 0.8), Degrees(s)});
}

namespace {

// The TIFF (picture false) or the PNG of one map.
EncodedConfidenceFile EncodeConfidenceFile(
    const std::vector<double>& frame, int frameWidth, int frameHeight, const std::string& folder,
    const std::string& base, NormalSet which, bool picture, double fullScaleDegrees,
    const std::optional<imageio::SourceGeometry>& placement) {
    const int width = placement ? placement->sourceWidth : frameWidth;
    const int height = placement ? placement->sourceHeight : frameHeight;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::string what = which == NormalSet::Updated ? "updated" : "estimated";
    // The TIFF holds the values resampled, the picture the nearest pixel's colour.
    const imageio::Sampling sampling =
        picture ? imageio::Sampling::Nearest : imageio::Sampling::Linear;
    const std::vector<double> placed =
        placement ? ConfidenceAtSource(frame, frameWidth, frameHeight, *placement, sampling, folder)
                  : std::vector<double>{};
    const std::vector<double>& expected = placement ? placed : frame;
    EncodedConfidenceFile file;
    if (!picture) {
        std::vector<float> values(pixels, 0.0f);
        for (std::size_t i = 0; i < pixels && i < expected.size(); ++i)
            values[i] = static_cast<float>(expected[i]);
        file.path = Joined(folder, ConfidenceTiffName(base, which));
        file.bytes = imageio::FloatTiffBytes(
            width, height, 1, values,
            "Tevra expected angular error of the " + what + " normals, degrees");
        return file;
    }
    const std::vector<std::uint8_t> bits =
        ErrorPictureBits(expected, width, height, fullScaleDegrees);
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3 + 0] = bits[i * 4 + 2];
        rgb[i * 3 + 1] = bits[i * 4 + 1];
        rgb[i * 3 + 2] = bits[i * 4 + 0];
    }
    file.path = Joined(folder, ConfidencePictureName(base, which));
    file.bytes =
        imageio::Png8Bytes(width, height, 3, rgb,
                           {{"Title", "Tevra expected angular error (" + what + " normals)"},
                            {kConfidenceScaleKey, Degrees(fullScaleDegrees)},
                            {kConfidenceLegendKey, ConfidenceLegend(fullScaleDegrees)}},
                           imageio::PngPacking::FlatAreas);
    return file;
}

}  // namespace

std::vector<std::string> WriteConfidenceFiles(
    const std::vector<double>& expected, int width, int height, const std::string& folder,
    const std::string& base, NormalSet which, double fullScaleDegrees,
    const std::optional<imageio::SourceGeometry>& placement) {
    std::vector<std::string> written;
    WriteConfidenceFileSet({{&expected, which}}, width, height, folder, base, fullScaleDegrees,
                           placement, 1, written);
    return written;
}

std::vector<EncodedConfidenceFile> EncodeConfidenceFileSet(
    const std::vector<ConfidenceMapFiles>& maps, int width, int height, const std::string& folder,
    const std::string& base, double fullScaleDegrees,
    const std::optional<imageio::SourceGeometry>& placement, int threads) {
    // Encoding is most of the work, and each file's is independent of the others'.
    std::vector<EncodedConfidenceFile> files(maps.size() * 2);
    ParallelFor(0, static_cast<int>(files.size()), ResolveThreadCount(threads), [&](int i) {
        const ConfidenceMapFiles& map = maps[static_cast<std::size_t>(i / 2)];
        files[static_cast<std::size_t>(i)] =
            EncodeConfidenceFile(*map.expected, width, height, folder, base, map.which, i % 2 == 1,
                                 fullScaleDegrees, placement);
    });
    return files;
}

void WriteEncodedConfidenceFiles(const std::vector<EncodedConfidenceFile>& files,
                                 std::vector<std::string>& written) {
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    std::vector<AtomicFileWriter*> order;
    for (const EncodedConfidenceFile& file : files) {
        writers.push_back(std::make_unique<AtomicFileWriter>(file.path));
        writers.back()->Write(file.bytes.data(), file.bytes.size());
        // The disc writes this file while the next one is copied.
        writers.back()->StartWriteback();
        order.push_back(writers.back().get());
    }
    try {
        AtomicFileWriter::CommitTogether(order);
    } catch (...) {
        for (std::size_t i = 0; i < files.size() && writers[i]->Committed(); ++i)
            written.push_back(files[i].path);
        throw;
    }
    for (const EncodedConfidenceFile& file : files) written.push_back(file.path);
}

void WriteConfidenceFileSet(const std::vector<ConfidenceMapFiles>& maps, int width, int height,
                            const std::string& folder, const std::string& base,
                            double fullScaleDegrees,
                            const std::optional<imageio::SourceGeometry>& placement, int threads,
                            std::vector<std::string>& written) {
    WriteEncodedConfidenceFiles(EncodeConfidenceFileSet(maps, width, height, folder, base,
                                                        fullScaleDegrees, placement, threads),
                                written);
}

}  // namespace tevra
