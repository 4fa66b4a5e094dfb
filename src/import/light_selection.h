// Choosing a few well-spread lights out of many, as data sets of dozens of images need.
#pragma once

#include <vector>

#include "basics/pixel_map.h"

namespace tevra::import {

// Picks count of the lights (directions; their lengths do not matter), greedily: first the light
// nearest the viewing direction (0, 0, 1), then again and again the light whose smallest angle
// to those already chosen is largest (the earlier light on a tie). Returns indices into lights
// in the order chosen; all indices when count ≥ lights.size(). Zero vectors are never chosen
// while others remain.
std::vector<int> SelectSpreadLights(const std::vector<Vec3>& lights, int count);

}  // namespace tevra::import
