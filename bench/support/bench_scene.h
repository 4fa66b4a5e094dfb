// Generated scenes put straight into a workspace, as Open would leave them.
#pragma once

#include "scene/scene_generator.h"
#include "workspace/tevra_view.h"

namespace tevra::bench {

// Copies the scene's images and lights into slots 0..n-1 and marks the shading ready.
void LoadScene(CTevraView& view, const scene::Scene& scene);

// The scene's true normals as a map indexed [x][y].
Vec3Map TrueNormals(const scene::Scene& scene);

}  // namespace tevra::bench
