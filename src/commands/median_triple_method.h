// The default method: Compute's median-triple estimate, then Iterate.
#pragma once

#include "commands/method.h"
#include "refinement/refinement_run.h"

namespace tevra {

class MedianTripleMethod : public Method {
  public:
    // Iterate keeps its candidate normals as store says (Automatic in the program).
    explicit MedianTripleMethod(CandidateStore store = CandidateStore::Automatic)
        : m_store(store) {}
    StageResult Estimate(CTevraView& view) override;
    // Draws every iteration's updated albedo and its line through the window, and stops where the
    // window asks.
    StageResult Refine(CTevraView& view) override;

  private:
    CandidateStore m_store;
};

}  // namespace tevra
