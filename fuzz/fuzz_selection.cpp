// The selection step of Open on arbitrary lists of paths (one a line), first by name alone and
// then through OpenSelection in a folder of good and bad files, so that names the fuzzer finds
// reach real images, lights, folders, FIFOs, devices and link loops.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/selection.h"
#include "fuzz_support.h"
#include "workspace/tevra_view.h"

namespace tevra::fuzz {
namespace {

constexpr int kW = 8;
constexpr int kH = 6;

std::string ImageBytes(int seed, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed * 31) % 256);
    return bytes;
}

// The folder the fuzzed names are resolved in (the process works inside it).
void MakeFixture() {
    const std::string& dir = ScratchFolder();
    const std::size_t image = static_cast<std::size_t>(kW * kH * 3);
    for (int i = 0; i < 10; ++i) {
        const std::string index = std::to_string(i);
        WriteScratchFile("s." + index + ".8.6.uchar.img.tev", ImageBytes(i, image));
        WriteScratchFile("s." + index + ".light.tev",
                         std::to_string(0.1 * i) + "\r\n" + std::to_string(1 - 0.05 * i) + "\n1\n");
    }
    WriteScratchFile("short.0.8.6.uchar.img.tev", ImageBytes(1, image - 1));
    WriteScratchFile("long.1.8.6.uchar.img.tev", ImageBytes(2, image * 5));
    WriteScratchFile("nan.7.light.tev", "nan\ninf\n-inf");
    WriteScratchFile("huge.8.light.tev", "1e308\n-1e308\n1e-320\n");
    WriteScratchFile("empty.9.light.tev", "");
    ::mkdir((dir + "/dir.2.light.tev").c_str(), 0755);
    ::mkdir((dir + "/dir.2.8.6.uchar.img.tev").c_str(), 0755);
    ::mkfifo((dir + "/fifo.3.light.tev").c_str(), 0644);
    ::mkfifo((dir + "/fifo.4.8.6.uchar.img.tev").c_str(), 0644);
    ::symlink("loop.5.light.tev", (dir + "/loop.5.light.tev").c_str());
    ::symlink("/dev/zero", (dir + "/zero.6.8.6.uchar.img.tev").c_str());
    ::symlink("/dev/zero", (dir + "/zero.6.light.tev").c_str());
    if (::chdir(dir.c_str()) != 0) Require(false, "the fixture folder can be entered");
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size() && lines.size() < 64) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CheckClassification(const std::vector<std::string>& paths, int width, int height) {
    const int minPairs = 3, maxPairs = 10;
    const Selection s = ClassifySelection(paths, width, height, minPairs, maxPairs);
    Require(s.entries.size() <= static_cast<std::size_t>(2 * maxPairs), "at most 20 entries");
    int images = 0, lights = 0;
    for (const SelectionEntry& e : s.entries) {
        Require(e.kind == FILE_NONE || e.kind == FILE_IMAGE || e.kind == FILE_LIGHT, "known kind");
        images += e.kind == FILE_IMAGE;
        lights += e.kind == FILE_LIGHT;
    }
    if (!s.accepted) return;
    Require(s.imageCount >= minPairs && s.imageCount <= maxPairs, "image count in range");
    Require(s.imageCount == s.lightCount, "as many images as lights");
    Require(images <= s.imageCount && lights <= s.lightCount, "stored entries within the counts");
    Require(s.slotOfIndex.size() == static_cast<std::size_t>(maxPairs), "a slot per index");
    Require(s.pairCount >= 0 && s.pairCount <= maxPairs, "pair count in range");
    int next = 0;
    for (int slot : s.slotOfIndex) {
        if (slot < 0) continue;
        Require(slot == next++, "slots in increasing index order without gaps");
    }
    Require(next == s.pairCount, "every slot has an index");
    for (const SelectionEntry& e : s.entries) {
        if (e.kind != FILE_NONE) Require(e.index >= 0 && e.index < maxPairs, "index in range");
        const std::string name = FileName(e.path);
        if (!name.empty() && !s.baseName.empty())
            Require(name.compare(0, s.baseName.size(), s.baseName) == 0,
                    "the base name is a prefix of every name");
    }
}

// What Open may change, to compare before and after.
struct Snapshot {
    int pairCount, imageIndex;
    std::string baseName;
    std::vector<std::uint8_t> ready, display;
    std::vector<PixelTriple> pixels;
    std::vector<Vec3> lights;
    explicit Snapshot(const CTevraView& v)
        : pairCount(v.m_pairCount),
          imageIndex(v.m_imageIndex),
          baseName(v.m_baseName),
          ready(v.m_modeReady),
          display(v.m_displayBits),
          lights(v.m_lights) {
        for (const PixelMap8& image : v.m_images)
            pixels.insert(pixels.end(), image.Data(), image.Data() + image.Size());
    }
    bool operator==(const Snapshot& o) const {
        auto sameLights = [&] {
            return std::memcmp(lights.data(), o.lights.data(), lights.size() * sizeof(Vec3)) == 0;
        };
        return pairCount == o.pairCount && imageIndex == o.imageIndex && baseName == o.baseName &&
               ready == o.ready && display == o.display && sameLights() &&
               std::memcmp(pixels.data(), o.pixels.data(), pixels.size() * sizeof(PixelTriple)) ==
                   0;
    }
};

void CheckOpen(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    SilentWindow window;
    CTevraView view(window, kW, kH);
    Require(view.IsUsable(), "a small workspace can be built");
    view.m_imageIndex = 0;
    for (const auto* paths : {&first, &second}) {
        const Selection s = ClassifySelection(*paths, kW, kH, view.m_minPairs, view.m_maxPairs);
        const Snapshot before(view);
        window.messages.clear();
        view.OpenSelection(*paths);
        Require(window.waitDepth == 0, "the wait cursor is ended");
        if (!s.accepted || !window.messages.empty()) {
            // A rejected selection, or one with a file that could not be read whole, leaves
            // the loaded set as it was.
            Require(Snapshot(view) == before, "a failed Open changes nothing");
            if (!s.lostPaths.empty())
                // More paths than entry positions would leave files out: refused aloud.
                Require(window.messages.size() == 1 && window.kinds[0] == MessageKind::Error,
                        "a selection that would lose files gives one error message");
            else if (!s.accepted)
                Require(window.messages.empty(), "a rejection is silent");
            else
                Require(window.messages.size() == 1 && window.kinds[0] == MessageKind::Error,
                        "one error message");
            continue;
        }
        Require(view.m_pairCount == s.pairCount, "the pair count of the selection");
        Require(view.m_imageIndex >= 0 && view.m_imageIndex < std::max(1, view.m_pairCount),
                "the current pair is loaded");
        Require(view.m_modeReady[0] == 1, "the shading flag is set");
        Require(!view.m_baseName.empty(), "a base name");
        for (int slot = view.m_pairCount; slot < view.m_maxPairs; ++slot) {
            const PixelMap8& image = view.m_images[static_cast<std::size_t>(slot)];
            for (std::size_t i = 0; i < image.Size(); ++i)
                for (int c = 0; c < 3; ++c) Require(image.Data()[i][c] == 0, "unused slots zero");
        }
    }
}

}  // namespace
}  // namespace tevra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra::fuzz;
    static const bool ready = (MakeFixture(), true);
    (void)ready;
    ByteReader in(data, size);
    const int sizes[][2] = {{640, 480}, {8, 6}, {1, 1}, {0, 0}};
    const int pick = in.Pick(4);
    const std::string text = in.Rest();
    // Two selections one after the other, split at the first empty line.
    const std::size_t split = text.find("\n\n");
    const auto first = SplitLines(text.substr(0, split));
    const auto second = split == std::string::npos ? std::vector<std::string>{}
                                                   : SplitLines(text.substr(split + 2));
    CheckClassification(first, sizes[pick][0], sizes[pick][1]);
    CheckOpen(first, second);
    return 0;
}
