#include "confidence/confidence_files.h"

#include <sstream>

#include "confidence/confidence_placement.h"
#include "evaluation/error_picture.h"
#include "imageio/image_write.h"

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
    return "予想される角度誤差: 0° 黒、" + Degrees(s * 0.2) + "° 青、" + Degrees(s * 0.4) +
           "° 水色、" + Degrees(s * 0.6) + "° 緑、" + Degrees(s * 0.8) + "° 黄、" + Degrees(s) +
           "° 以上 赤（この値以下の誤差が、測った組では 10 画素に 9 画素ほど）";
}

std::vector<std::string> WriteConfidenceFiles(
    const std::vector<double>& frame, int frameWidth, int frameHeight, const std::string& folder,
    const std::string& base, NormalSet which, double fullScaleDegrees,
    const std::optional<imageio::SourceGeometry>& placement) {
    const int width = placement ? placement->sourceWidth : frameWidth;
    const int height = placement ? placement->sourceHeight : frameHeight;
    const std::vector<double> expected =
        placement ? ConfidenceAtSource(frame, frameWidth, frameHeight, *placement,
                                       imageio::Sampling::Linear, folder)
                  : frame;
    const std::vector<double> pictured =
        placement ? ConfidenceAtSource(frame, frameWidth, frameHeight, *placement,
                                       imageio::Sampling::Nearest, folder)
                  : frame;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> values(pixels, 0.0f);
    for (std::size_t i = 0; i < pixels && i < expected.size(); ++i)
        values[i] = static_cast<float>(expected[i]);
    const std::string what = which == NormalSet::Updated ? "updated" : "estimated";
    const std::string tiff = Joined(folder, ConfidenceTiffName(base, which));
    imageio::WriteFloatTiff(tiff, width, height, 1, values,
                            "Tevra expected angular error of the " + what + " normals, degrees");

    const std::vector<std::uint8_t> bits =
        ErrorPictureBits(pictured, width, height, fullScaleDegrees);
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3 + 0] = bits[i * 4 + 2];
        rgb[i * 3 + 1] = bits[i * 4 + 1];
        rgb[i * 3 + 2] = bits[i * 4 + 0];
    }
    const std::string png = Joined(folder, ConfidencePictureName(base, which));
    imageio::WritePng8(png, width, height, 3, rgb,
                       {{"Title", "Tevra expected angular error (" + what + " normals)"},
                        {kConfidenceScaleKey, Degrees(fullScaleDegrees)},
                        {kConfidenceLegendKey, ConfidenceLegend(fullScaleDegrees)}});
    return {tiff, png};
}

}  // namespace tevra
