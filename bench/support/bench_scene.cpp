#include "support/bench_scene.h"

namespace tevra::bench {

void LoadScene(CTevraView& view, const scene::Scene& scene) {
    const int n = static_cast<int>(scene.images.size());
    for (int i = 0; i < n; ++i) {
        for (int y = 0; y < scene.height; ++y)
            for (int x = 0; x < scene.width; ++x)
                for (int c = 0; c < 3; ++c)
                    view.m_images[i][x][y][c] =
                        scene.images[i][(static_cast<std::size_t>(y) * scene.width + x) * 3 + c];
        view.m_lights[i] = scene.lights[i];
    }
    view.m_pairCount = n;
    view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
}

Vec3Map TrueNormals(const scene::Scene& scene) {
    Vec3Map map;
    map.Allocate(scene.width, scene.height);
    for (int y = 0; y < scene.height; ++y)
        for (int x = 0; x < scene.width; ++x)
            map[x][y] = scene.normals[static_cast<std::size_t>(y) * scene.width + x];
    return map;
}

}  // namespace tevra::bench
