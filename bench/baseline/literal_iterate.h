// Iterate's rules written out the plain way, on one thread: one pass per count with the weighted
// sums beside it, NeighbourMean for every mean, three candidate tables [x][y][t]. Kept in the
// benchmarks only, as the yardstick for the speed of RefinementRun and as a check that its
// results are the same bit for bit.
#pragma once

#include <vector>

#include "workspace/tevra_view.h"

namespace tevra::bench {

class LiteralIterate {
  public:
    // Solves the candidate normals of the loaded set; the lights must have no degenerate triple.
    explicit LiteralIterate(CTevraView& view);
    // One iteration over m_albedoNew and m_normalNew; returns the albedo and normal changes.
    void Step(double& albedoChange, double& normalChange);

  private:
    CTevraView& m_view;
    int m_triples = 0;
    std::vector<int> m_tripleLights;      // three light indices per triple
    std::vector<double> m_candidates[3];  // [x][y][triple] per component
    std::vector<double> m_albedoSample, m_normalSample, m_ratios;
    Vec3Map m_albedoWork, m_normalWork;
};

}  // namespace tevra::bench
