/*
 * Turns generated scenes into test input, either as files in a folder or as values copied into a
 * workspace. Scene arrays are row-major, y * width + x, while the workspace is indexed [x][y], so
 * the copies swap the axes. LoadScene supplies the images and lights, StartFromTruth the normals
 * and albedo, and each marks the modes it fills as ready.
 */
#include "support/scenes.h"

namespace tevra::testing {

// Members are initialised in their declared order, dir, scene, files; WriteScene needs the first
// two, so that order must stay.
WrittenScene::WrittenScene(const scene::SceneOptions& options, const std::string& prefix)
    : scene(scene::GenerateScene(options)),
      files(scene::WriteScene(scene, dir.Path().string(), prefix)) {}

scene::SceneFiles WriteGeneratedScene(const scene::SceneOptions& options,
                                      const std::filesystem::path& folder,
                                      const std::string& prefix) {
    std::filesystem::create_directories(folder);
    return scene::WriteScene(scene::GenerateScene(options), folder.string(), prefix);
}

void LoadScene(CTevraView& view, const scene::Scene& s) {
    const int n = static_cast<int>(s.images.size());
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // Channels are interleaved: at width 64, channel 1 of pixel (2, 1) is element (64 + 2) * 3
        // + 1 = 199.
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                for (int c = 0; c < 3; ++c)
                    view.m_images[slot][x][y][c] =
                        s.images[slot][(static_cast<std::size_t>(y) * s.width + x) * 3 + c];
        view.m_lights[slot] = s.lights[slot];
    }
    view.m_pairCount = n;
    view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
}

void StartFromTruth(CTevraView& view, const scene::Scene& s) {
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
            view.m_normal[x][y] = s.mask[i] ? s.normals[i] : Vec3{{0, 0, 1}};
            view.m_albedo[x][y] = s.albedo[i];
        }
    for (int id : {view.MODE_ALBEDO, view.MODE_ZENITH, view.MODE_AZIMUTH, view.MODE_NEEDLE,
                   view.MODE_NORMAL})
        view.m_modeReady[static_cast<std::size_t>(id)] = 1;
}

}  // namespace tevra::testing
