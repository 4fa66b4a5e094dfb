// The robust method and least squares on a wide set (wide_input.h), as methods of the workspace
// (commands/method.h): the estimate into the estimated maps, the robust refinement into the
// updated ones, with the ranges of Compute and Iterate, so that the Save series, the export, the
// surface and the accuracy report work on them unchanged.
#pragma once

#include <vector>

#include "batch/method_step.h"
#include "batch/wide_input.h"
#include "commands/method.h"
#include "robust/wide_estimate.h"

namespace tevra::batch {

// Reads the set's measurements, which the robust method reads through its shading exponent from
// its estimate on (it applies the exponent to them). The report names the method, the number of
// lights and, for the robust method, γ. Pixels outside the mask keep albedo 0.
class WideMethod : public tevra::Method {
  public:
    WideMethod(WideSet& set, bool leastSquares, int threads);
    StageResult Estimate(CTevraView& view) override;
    StageResult Refine(CTevraView& view) override;
    bool ReadsLoadedPairs() const override { return false; }

  private:
    WideSet& m_set;
    robust::WideParameters m_parameters;
    int m_threads;
    double m_exponent = 1.0;
    std::vector<Vec3> m_normal;
    std::vector<Vec3> m_albedo;
};

// Runs the method (Robust or LeastSquares; with refine, the robust method refines too) through the
// command runner, with its completion report.
void RunWideMethod(CTevraView& view, WideSet& set, Method method, bool refine, int threads);

}  // namespace tevra::batch
