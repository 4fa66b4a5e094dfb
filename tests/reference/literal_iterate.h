// Iterate's rules written out the plain way, on one thread: the triple list, the candidate
// normals of every triple (three tables [x][y][t]), and one iteration as the albedo and normal
// rules state it, with every mean and median taken on its own. The yardstick that RefinementRun
// must match bit for bit, and the speed it is measured against.
#pragma once

#include <vector>

#include "reference/literal_median.h"
#include "workspace/tevra_view.h"

namespace tevra::reference {

class LiteralIterate {
  public:
    // Solves the candidate normals of the loaded set; the lights must have no degenerate triple.
    explicit LiteralIterate(CTevraView& view);
    // One iteration over m_albedoNew and m_normalNew; returns the albedo and normal changes.
    void Step(double& albedoChange, double& normalChange);
    // The work of the albedo medians and of the normal medians over every Step so far.
    const MedianWork& AlbedoWork() const { return m_albedoMedianWork; }
    const MedianWork& NormalWork() const { return m_normalMedianWork; }

  private:
    CTevraView& m_view;
    int m_triples = 0;
    std::vector<int> m_tripleLights;      // three light indices per triple
    std::vector<double> m_candidates[3];  // [x][y][triple] per component
    std::vector<double> m_albedoSample, m_normalSample, m_ratios;
    Vec3Map m_albedoWork, m_normalWork;
    MedianWork m_albedoMedianWork, m_normalMedianWork;
};

// The mean of element k over the four edge neighbours of (x, y) that lie inside the picture,
// in the order left, right, up, down; 0 when none does.
double LiteralNeighbourMean(const CTevraView& view, int x, int y, const Vec3Map& map, int k);

}  // namespace tevra::reference
