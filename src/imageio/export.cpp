#include "imageio/export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "imageio/image_write.h"

namespace tevra::imageio {

namespace {

// A value 0..1 (NaN excluded by the callers) as a 16-bit code, rounded and limited.
std::uint16_t Code16(double unit) {
    return static_cast<std::uint16_t>(std::floor(std::clamp(unit, 0.0, 1.0) * 65535.0 + 0.5));
}

// Doubles beyond float's range become the largest float of their sign; NaN stays NaN.
float ToFloat(double v) {
    return static_cast<float>(std::isnan(v) ? v : std::clamp(v, -3.4e38, 3.4e38));
}

const char* AxisWord(NormalYAxis axis) { return axis == NormalYAxis::Up ? "up" : "down"; }

// A map [x][y] of Vec3 as rows from the top, three values per pixel, through a conversion.
template <class Out, class Convert>
std::vector<Out> Rows(const Vec3Map& map, int width, int height, const Convert& convert) {
    std::vector<Out> out(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                out[(static_cast<std::size_t>(y) * width + x) * 3 + k] = convert(map[x][y][k], k);
    return out;
}

struct Writer {
    CTevraView& view;
    std::string base;  // folder / base name
    std::vector<std::string> written;

    std::string Path(const std::string& tail) { return base + tail; }

    void Maps(const Vec3Map& normal, const Vec3Map& albedo, const std::string& part,
              const char* which, NormalYAxis axis) {
        const int w = view.m_width, h = view.m_height;
        const double ySign = axis == NormalYAxis::Up ? -1.0 : 1.0;
        const auto oriented = [&](double v, int k) { return k == 1 ? ySign * v : v; };
        const std::string yText = std::string("y ") + AxisWord(axis);
        const std::vector<TextEntry> normalText = {
            {"Software", "Tevra"},
            {"Title", std::string("Tevra ") + which + " normal map"},
            {"Tevra.Content", "normal"},
            {"Tevra.Encoding", "value = (n + 1) / 2 * 65535"},
            {"Tevra.NormalYAxis", AxisWord(axis)},
            {"Description", std::string("Unit normals: red = x (right), green = y (") +
                                AxisWord(axis) +
                                " in the picture), blue = z (toward the viewer); value = (n + 1) / "
                                "2 * 65535"},
        };
        written.push_back(Path(part + "-normal.png"));
        WritePng16(written.back(), w, h, 3,
                   Rows<std::uint16_t>(
                       normal, w, h,
                       [&](double v, int k) { return EncodeNormalComponent(oriented(v, k)); }),
                   normalText);
        written.push_back(Path(part + "-normal.tif"));
        WriteFloatTiff(
            written.back(), w, h, 3,
            Rows<float>(normal, w, h, [&](double v, int k) { return ToFloat(oriented(v, k)); }),
            std::string("Tevra ") + which + " normal map: x right, " + yText +
                ", z toward the viewer");
        const std::vector<TextEntry> albedoText = {
            {"Software", "Tevra"},
            {"Title", std::string("Tevra ") + which + " albedo"},
            {"Tevra.Content", "albedo"},
            {"Tevra.Encoding", "value = albedo / 255 * 65535"},
        };
        written.push_back(Path(part + "-albedo.png"));
        WritePng16(written.back(), w, h, 3,
                   Rows<std::uint16_t>(albedo, w, h, [](double v, int) { return EncodeAlbedo(v); }),
                   albedoText);
        written.push_back(Path(part + "-albedo.tif"));
        WriteFloatTiff(
            written.back(), w, h, 3,
            Rows<float>(albedo, w, h, [](double v, int) { return ToFloat(v); }),
            std::string("Tevra ") + which + " albedo: red, green, blue on the 0..255 scale");
    }

    // The current display picture (blue, green, red, 0) as an 8-bit RGB PNG.
    void Display(const std::string& tail) {
        const int w = view.m_width, h = view.m_height;
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        for (std::size_t p = 0; p < static_cast<std::size_t>(w) * h; ++p)
            for (int c = 0; c < 3; ++c) rgb[p * 3 + c] = view.m_displayBits[p * 4 + 2 - c];
        written.push_back(Path(tail));
        WritePng8(written.back(), w, h, 3, rgb, {{"Software", "Tevra"}});
    }
};

}  // namespace

std::uint16_t EncodeNormalComponent(double n) {
    return Code16(std::isnan(n) ? 0.5 : (n + 1.0) / 2.0);
}

std::uint16_t EncodeAlbedo(double a) { return Code16(std::isnan(a) ? 0.0 : a / 255.0); }

std::vector<std::string> ExportResults(CTevraView& view, const std::string& folder,
                                       const ExportOptions& options) {
    Writer writer{view, (std::filesystem::path(folder) / view.m_baseName).string(), {}};
    const auto ready = [&](int id) { return view.m_modeReady[static_cast<std::size_t>(id)] != 0; };
    if (ready(view.MODE_NORMAL))
        writer.Maps(view.m_normal, view.m_albedo, "", "estimated", options.normalY);
    if (ready(view.MODE_NORMAL_NEW))
        writer.Maps(view.m_normalNew, view.m_albedoNew, "-new", "refined", options.normalY);
    if (!options.pictures) return writer.written;

    const bool colour = view.m_colorDisplay;
    const int mode = view.m_displayMode;
    const int index = view.m_imageIndex;
    struct Kind {
        int id;
        const char* part;
    };
    const Kind kinds[] = {
        {view.MODE_ALBEDO, "-albedo-"},          {view.MODE_ZENITH, "-zenith-"},
        {view.MODE_AZIMUTH, "-azimuth-"},        {view.MODE_NEEDLE, "-needle-"},
        {view.MODE_ALBEDO_NEW, "-albedonew-"},   {view.MODE_ZENITH_NEW, "-zenithnew-"},
        {view.MODE_AZIMUTH_NEW, "-azimuthnew-"}, {view.MODE_NEEDLE_NEW, "-needlenew-"},
    };
    // Restores the display state on every way out, as Save leaves it.
    struct Restore {
        CTevraView& v;
        bool colour;
        int mode, index;
        ~Restore() {
            v.m_colorDisplay = colour;
            v.m_displayMode = mode;
            v.m_imageIndex = index;
        }
    } restore{view, colour, mode, index};
    view.m_colorDisplay = true;
    for (const Kind& kind : kinds) {
        if (!ready(kind.id)) continue;
        view.m_displayMode = kind.id;
        view.UpdateDisplayBits();
        writer.Display(std::string(kind.part) + "color.png");
    }
    if (ready(view.MODE_RENDER)) {
        view.m_displayMode = view.MODE_RENDER;
        for (int i = 0; i < view.m_pairCount; ++i) {
            view.m_imageIndex = i;
            view.UpdateDisplayBits();
            char tail[32];
            std::snprintf(tail, sizeof tail, "-render-%02d.png", i);
            writer.Display(tail);
        }
    }
    return writer.written;
}

}  // namespace tevra::imageio
