// The confidence (confidence/) of the workspace's maps: its loaded pairs as the measurements, and
// its estimated and updated normals.
#pragma once

#include <cstdint>
#include <vector>

#include "confidence/confidence_model.h"
#include "confidence/evidence.h"

namespace tevra {

class CTevraView;

// The loaded pairs: grey level red + green + blue, a measurement with a channel at 255
// saturated, one whose brightest channel is below the lit level dark.
Measurements MeasurementsOf(const CTevraView& view);

// GatherEvidenceMaps, GatherEvidence, ComputeExpectedErrorMaps and ExpectedErrorMap
// (confidence/) of the loaded pairs and the workspace's normals (m_normal, m_normalNew). The
// chosen map's result must be ready.
EvidenceMaps GatherEvidenceMaps(const CTevraView& view, bool estimated, bool updated, int threads);
std::vector<PixelEvidence> GatherEvidence(const CTevraView& view, NormalSet which, int threads);
ExpectedErrorMaps ComputeExpectedErrorMaps(const CTevraView& view, bool estimated, bool updated,
                                           const std::vector<std::uint8_t>& inside, int threads,
                                           bool summarise = true);
std::vector<double> ExpectedErrorMap(const CTevraView& view, NormalSet which, int threads);

}  // namespace tevra
