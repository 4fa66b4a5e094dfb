// The display picture, needle map and rendering from arbitrary result maps (NaN, infinite, huge
// and denormal values among them), any ready flags, any pair, both colour settings, and the keys:
// every picture is built without undefined behaviour and keeps its fourth bytes 0.
#include <algorithm>
#include <cmath>
#include <limits>

#include "fuzz_support.h"
#include "workspace/tevra_view.h"

namespace {

double Value(tevra::fuzz::ByteReader& in) {
    const double inf = std::numeric_limits<double>::infinity();
    const double special[] = {std::nan(""),  inf,    -inf, 1e308, -1e308, 2147483648.0,
                              -2147483649.0, 5e-324, -0.0, 255.5, 1.0,    0.01};
    const int pick = in.Pick(20);
    if (pick < 12) return special[pick];
    if (pick < 16) return (in.Byte() - 128) / 100.0;
    return in.Double();
}

void Fill(tevra::Vec3Map& map, tevra::fuzz::ByteReader& in) {
    for (std::size_t i = 0; i < map.Size(); ++i)
        for (double& v : map.Data()[i].v) v = Value(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra;
    using namespace tevra::fuzz;
    ByteReader in(data, size);
    SilentWindow window;
    // Wide enough for a few needles (every 16 pixels from 8).
    CTevraView view(window, 1 + in.Pick(40), 1 + in.Pick(30));
    Require(view.IsUsable(), "a small workspace can be built");
    view.m_pairCount = in.Pick(11);
    for (int i = 0; i < view.m_maxPairs; ++i)
        for (double& v : view.m_lights[static_cast<std::size_t>(i)].v) v = Value(in);
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21})
        view.m_modeReady[static_cast<std::size_t>(id)] = in.Pick(4) != 0;
    Fill(view.m_normal, in);
    Fill(view.m_albedo, in);
    Fill(view.m_normalNew, in);
    Fill(view.m_albedoNew, in);
    for (PixelMap8& image : view.m_images)
        for (std::size_t p = 0; p < image.Size(); ++p)
            for (int c = 0; c < 3; ++c) image.Data()[p][c] = in.Byte();
    for (int step = 0; step < 24; ++step) {
        const int action = in.Pick(13);
        if (action < 10)
            view.ShowMode(action);
        else if (action == 10)
            view.OnViewColor();
        else
            view.OnKeyDown(action == 11 ? ViewKey::Up : ViewKey::Down);
        Require(view.m_imageIndex >= 0 && view.m_imageIndex < std::max(1, view.m_pairCount),
                "the current pair stays loaded");
        for (std::size_t b = 3; b < view.m_displayBits.size(); b += 4)
            Require(view.m_displayBits[b] == 0, "the fourth byte of a pixel is 0");
    }
    Require(window.waitDepth == 0, "the wait cursor is ended");
    return 0;
}
