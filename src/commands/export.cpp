/*
 * Writes the ready results of a workspace as image files and returns their paths. ExportResults
 * checks the geometry, then has one Writer build the object's alpha, write six map files for each
 * ready result and, on request, save the colour pictures. The workspace's column-first maps are
 * turned into row-first frames of doubles, placed at the output's geometry and only then converted
 * to each file's number type. The alpha must be built before the maps, which read it for every
 * pixel.
 */
#include "commands/export.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "basics/translation.h"
#include "commands/save_series.h"
#include "io/codecs/image_write.h"
#include "io/codecs/source_mapping.h"
#include "io/formats/file_error.h"

namespace tevra::exporting {

namespace {

// A value 0..1 (NaN excluded by the callers) as a 16-bit code, rounded and limited.
std::uint16_t Code16(double unit) {
    // Limiting comes first, so the cast cannot overflow: 1.0 gives floor(65535.5) = 65535. Halves
    // round up, so 0.5 gives floor(32768.0) = 32768.
    return static_cast<std::uint16_t>(std::floor(std::clamp(unit, 0.0, 1.0) * 65535.0 + 0.5));
}

// Doubles beyond float's range become the largest float of their sign; NaN stays NaN.
float ToFloat(double v) {
    // The bound lies just below float's maximum of about 3.4028e38, which keeps the narrowing
    // defined; an infinity is written as a finite ±3.4e38.
    return static_cast<float>(std::isnan(v) ? v : std::clamp(v, -3.4e38, 3.4e38));
}

const char* AxisWord(NormalYAxis axis) { return axis == NormalYAxis::Up ? "up" : "down"; }

// A map [x][y] of Vec3 as frame rows from the top, three values per pixel.
std::vector<double> Rows(const Vec3Map& map, int width, int height) {
    // The first factor is widened so that the whole product is computed in size_t, not int.
    std::vector<double> out(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                out[(static_cast<std::size_t>(y) * width + x) * 3 + k] = map[x][y][k];
    // At width 4, map[1][2] starts at (2 * 4 + 1) * 3 = 27.
    return out;
}

// Calls convert with each value and its channel, i % channels: in a frame of three channels, value
// 7 belongs to channel 1.
template <class Out, class Convert>
std::vector<Out> Converted(const std::vector<double>& values, int channels,
                           const Convert& convert) {
    std::vector<Out> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = convert(values[i], static_cast<int>(i % static_cast<std::size_t>(channels)));
    return out;
}

// Holds references to the view and the options, so it must not outlive the call that made it. Each
// path is added to written just before its file is written, and the write then takes its name from
// written.back().
struct Writer {
    CTevraView& view;
    std::string folder;
    const ExportOptions& options;
    std::vector<std::string> written;
    std::vector<double> alpha;  // 0 or 1 per output pixel: the object

    // The path of the file name in the folder.
    std::string Path(const std::string& name) const {
        return (std::filesystem::path(folder) / name).string();
    }
    // Every buffer handed to an image writer is sized by these two, not by the view, because a
    // geometry can change the output's size.
    int Width() const { return options.geometry ? options.geometry->sourceWidth : view.m_width; }
    int Height() const { return options.geometry ? options.geometry->sourceHeight : view.m_height; }

    // Frame values at the output's geometry.
    std::vector<double> Placed(std::vector<double> frame, int channels,
                               imageio::Sampling sampling) const {
        // Without a geometry the frame passes through unchanged, bit for bit.
        if (!options.geometry) return frame;
        return imageio::FrameToSource(frame, channels, *options.geometry, sampling);
    }

    // The object: the mask when given, otherwise the pixels of non-zero estimated albedo.
    void MakeAlpha() {
        const int w = view.m_width, h = view.m_height;
        std::vector<double> inside(static_cast<std::size_t>(w) * h);
        // A mask whose size differs from the picture's, the empty one included, counts as not
        // given, and the albedo decides instead.
        const bool masked = options.mask.size() == inside.size();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * w + x;
                const Vec3& a = view.m_albedo[x][y];
                // The estimated albedo is used for the refined maps too, so both sets of files
                // carry the same alpha.
                inside[p] = masked ? options.mask[p] != 0 : (a[0] != 0 || a[1] != 0 || a[2] != 0);
            }
        // Nearest sampling copies values instead of blending them, so the later tests for non-zero
        // do not widen the object by a half-covered edge.
        alpha = Placed(std::move(inside), 1, imageio::Sampling::Nearest);
    }

    void Maps(const Vec3Map& normalMap, const Vec3Map& albedoMap, const std::string& part,
              const char* which, NormalYAxis axis) {
        const int w = Width(), h = Height();
        // The stored y points down the picture, so only the Up convention changes the sign. The
        // flip leaves a normal's length as it was.
        const double ySign = axis == NormalYAxis::Up ? -1.0 : 1.0;
        std::vector<double> normal =
            Placed(Rows(normalMap, view.m_width, view.m_height), 3, imageio::Sampling::Linear);
        for (std::size_t p = 0; p < normal.size(); p += 3) {
            normal[p + 1] *= ySign;
            // Interpolated normals are unit again; copied ones keep their exact bits.
            if (options.geometry && options.geometry->Resampled()) {
                // Interpolation shortens normals: halfway between (1, 0, 0) and (0, 1, 0) lies
                // (0.5, 0.5, 0), of length about 0.707. A zero or non-finite length cannot be
                // divided out, so such a vector stays as it is.
                const double length =
                    std::sqrt(normal[p] * normal[p] + normal[p + 1] * normal[p + 1] +
                              normal[p + 2] * normal[p + 2]);
                if (length > 0.0 && std::isfinite(length))
                    for (int k = 0; k < 3; ++k) normal[p + k] /= length;
            }
        }
        // Albedo is interpolated like the normals but not rescaled, since its length carries the
        // brightness.
        const std::vector<double> albedo =
            Placed(Rows(albedoMap, view.m_width, view.m_height), 3, imageio::Sampling::Linear);
        const std::string yText = std::string("y ") + AxisWord(axis);
        const std::vector<imageio::TextEntry> normalText = {
            {"Software", "Tevra"},
            {"Title", std::string("Tevra ") + which + " normal map"},
            {"Tevra.Content", "normal"},
            {"Tevra.Encoding", "value = (n + 1) / 2 * 65535"},
            {"Tevra.NormalYAxis", AxisWord(axis)},
            {"Tevra.Alpha", "65535 inside the object, 0 outside"},
            {"Description", std::string("Unit normals: red = x (right), green = y (") +
                                AxisWord(axis) +
                                " in the picture), blue = z (toward the viewer); value = (n + 1) / "
                                "2 * 65535; alpha marks the object"},
        };
        // Four codes per pixel, while normal has three values per pixel; hence the different
        // strides, p * 4 and p * 3.
        std::vector<std::uint16_t> codes(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t p = 0; p < static_cast<std::size_t>(w) * h; ++p) {
            for (int k = 0; k < 3; ++k) codes[p * 4 + k] = EncodeNormalComponent(normal[p * 3 + k]);
            codes[p * 4 + 3] = alpha[p] != 0 ? 65535 : 0;
        }
        written.push_back(Path(view.m_baseName + part + "-normal.png"));
        imageio::WritePng16(written.back(), w, h, 4, codes, normalText);
        written.push_back(Path(view.m_baseName + part + "-normal.tif"));
        // Three channels without alpha: the object's outline is carried by the PNG and the EXR
        // only.
        imageio::WriteFloatTiff(
            written.back(), w, h, 3,
            Converted<float>(normal, 3, [](double v, int) { return ToFloat(v); }),
            std::string("Tevra ") + which + " normal map: x right, " + yText +
                ", z toward the viewer");
        // The PNG's entries, with the values as they are in the float file.
        std::vector<imageio::TextEntry> normalExrText = normalText;
        // Entries are matched by key. A key renamed in normalText must be renamed here too, or the
        // EXR would keep describing the PNG's 16-bit encoding.
        for (imageio::TextEntry& entry : normalExrText) {
            if (entry.key == "Tevra.Encoding") entry.value = "value = n";
            if (entry.key == "Tevra.Alpha") entry.value = "1 inside the object, 0 outside";
            if (entry.key == "Description")
                entry.value = std::string("Unit normals: R = x (right), G = y (") + AxisWord(axis) +
                              " in the picture), B = z (toward the viewer); A marks the object";
        }
        std::vector<float> normalSamples(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t p = 0; p < static_cast<std::size_t>(w) * h; ++p) {
            for (int k = 0; k < 3; ++k) normalSamples[p * 4 + k] = ToFloat(normal[p * 3 + k]);
            normalSamples[p * 4 + 3] = alpha[p] != 0 ? 1.0f : 0.0f;
        }
        written.push_back(Path(view.m_baseName + part + "-normal.exr"));
        imageio::WriteFloatExr(written.back(), w, h, {"R", "G", "B", "A"}, normalSamples,
                               normalExrText);
        const std::vector<imageio::TextEntry> albedoText = {
            {"Software", "Tevra"},
            {"Title", std::string("Tevra ") + which + " albedo"},
            {"Tevra.Content", "albedo"},
            {"Tevra.Encoding", "value = albedo / 255 * 65535"},
            {"Tevra.ColourEncoding", "linear (gAMA 1.0): values are proportional to reflectance"},
        };
        written.push_back(Path(view.m_baseName + part + "-albedo.png"));
        // The 16-bit codes stop at 255: an albedo of 300 is written as 65535 here, while both
        // float files keep the excess.
        imageio::WritePng16(
            written.back(), w, h, 3,
            Converted<std::uint16_t>(albedo, 3, [](double v, int) { return EncodeAlbedo(v); }),
            albedoText, 1.0);
        written.push_back(Path(view.m_baseName + part + "-albedo.tif"));
        imageio::WriteFloatTiff(
            written.back(), w, h, 3,
            Converted<float>(albedo, 3, [](double v, int) { return ToFloat(v); }),
            std::string("Tevra ") + which +
                " albedo: red, green, blue on the 0..255 scale, linear");
        std::vector<imageio::TextEntry> albedoExrText = albedoText;
        for (imageio::TextEntry& entry : albedoExrText) {
            if (entry.key == "Tevra.Encoding") entry.value = "value = albedo / 255";
            if (entry.key == "Tevra.ColourEncoding")
                entry.value = "linear: values are proportional to reflectance";
        }
        written.push_back(Path(view.m_baseName + part + "-albedo.exr"));
        // Dividing by 255 without a limit turns an albedo of 300 into about 1.18.
        imageio::WriteFloatExr(
            written.back(), w, h, {"R", "G", "B"},
            Converted<float>(albedo, 3, [](double v, int) { return ToFloat(v / 255.0); }),
            albedoExrText);
    }

    // The current display picture (blue, green, red, 0) as an 8-bit RGB PNG named name.
    void Display(const std::string& name) {
        // Reads m_displayBits as it stands, so the wanted picture must have been composed
        // beforehand.
        const std::size_t pixels = static_cast<std::size_t>(view.m_width) * view.m_height;
        std::vector<double> frame(pixels * 3);
        // The index 2 - c reverses the stored order: red (c = 0) comes from byte 2 and blue (c =
        // 2) from byte 0.
        for (std::size_t p = 0; p < pixels; ++p)
            for (int c = 0; c < 3; ++c) frame[p * 3 + c] = view.m_displayBits[p * 4 + 2 - c];
        const std::vector<double> placed = Placed(std::move(frame), 3, imageio::Sampling::Nearest);
        std::vector<std::uint8_t> rgb(placed.size());
        // The frame began as bytes and nearest sampling does not mix them, so the cast needs no
        // rounding.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(placed[i]);
        written.push_back(Path(name));
        imageio::WritePng8(written.back(), Width(), Height(), 3, rgb, {{"Software", "Tevra"}});
    }
};

}  // namespace

// Maps -1 to 0, 0 to 32768 and 1 to 65535. NaN is replaced by 0.5 first because Code16 does not
// handle it.
std::uint16_t EncodeNormalComponent(double n) {
    return Code16(std::isnan(n) ? 0.5 : (n + 1.0) / 2.0);
}

// An albedo of 51 is 0.2 of the scale and gives 13107; negative values give 0.
std::uint16_t EncodeAlbedo(double a) { return Code16(std::isnan(a) ? 0.0 : a / 255.0); }

std::vector<std::string> ExportResults(CTevraView& view, const std::string& folder,
                                       const ExportOptions& options) {
    // Checked before the first write, so a mismatch leaves no files behind.
    if (options.geometry && (options.geometry->frameWidth != view.m_width ||
                             options.geometry->frameHeight != view.m_height))
        throw FileError(folder, Tr("配置ファイルの大きさ（") +
                                    std::to_string(options.geometry->frameWidth) + Tr("×") +
                                    std::to_string(options.geometry->frameHeight) +
                                    Tr("）が結果の大きさと違います"));
    Writer writer{view, folder, options, {}, {}};
    writer.MakeAlpha();
    const auto ready = [&](int id) { return view.m_modeReady[static_cast<std::size_t>(id)] != 0; };
    // Each result is exported only if its ready flag is set; with neither set, no map is written
    // and that is not an error.
    if (ready(view.MODE_NORMAL))
        writer.Maps(view.m_normal, view.m_albedo, "", "estimated", options.normalY);
    if (ready(view.MODE_NORMAL_NEW))
        writer.Maps(view.m_normalNew, view.m_albedoNew, "-new", "refined", options.normalY);
    // Returning before the keeper exists leaves the display state untouched when only maps are
    // wanted.
    if (!options.pictures) return writer.written;

    // The colour pictures and renderings of the Save series, named as Save names them.
    DisplayStateKeeper keeper(view);
    for (const SaveStep& step : SaveSeriesSteps(view)) {
        if (step.kind != SaveStep::Kind::Picture || !step.colorDisplay ||
            !SaveStepResultExists(view, step))
            continue;
        // Show has to come before Display, which saves whatever picture the view currently holds.
        keeper.Show(step);
        writer.Display(std::filesystem::path(step.request.proposedName).replace_extension(".png"));
    }
    return writer.written;
}

}  // namespace tevra::exporting
