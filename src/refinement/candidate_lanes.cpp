#include "refinement/candidate_lanes.h"

#include "basics/vector_pack.h"

namespace tevra {

#if defined(TEVRA_VECTOR_PACKS)

#include "basics/avx2_begin.inc"
namespace {

using Pack = vector_pack::Avx2;
using V = Pack::V;

V Length(const V v[3]) {
    return Pack::Sqrt(
        Pack::Add(Pack::Add(Pack::Mul(v[0], v[0]), Pack::Mul(v[1], v[1])), Pack::Mul(v[2], v[2])));
}

// Four lanes with AVX2, chosen at run time.
void VoteFourLanes(const LightInverse& inverse, const double intensity[3][3][kCandidateLanes],
                   double epsilon, double unformed, double normal[3][kCandidateLanes]) {
    const V eps = Pack::Set(epsilon);
    const V zero = Pack::Set(0.0);
    const V three = Pack::Set(3.0);
    V acc[3] = {zero, zero, zero};
    for (int k = 0; k < 3; ++k) {
        const V i0 = Pack::Load(intensity[k][0]);
        const V i1 = Pack::Load(intensity[k][1]);
        const V i2 = Pack::Load(intensity[k][2]);
        const V mean = Pack::Div(Pack::Add(Pack::Add(i0, i1), i2), three);
        const V weight = Pack::Mul(mean, mean);
        V s[3];
        for (int r = 0; r < 3; ++r)
            s[r] = Pack::Add(Pack::Add(Pack::Mul(Pack::Set(inverse.row[r][0]), i0),
                                       Pack::Mul(Pack::Set(inverse.row[r][1]), i1)),
                             Pack::Mul(Pack::Set(inverse.row[r][2]), i2));
        const V length = Length(s);
        const V votes = Pack::Greater(length, eps);
        // acc is never −0, so adding +0 for a channel that does not vote changes nothing.
        for (int r = 0; r < 3; ++r)
            acc[r] = Pack::Add(
                acc[r], Pack::Select(votes, Pack::Div(Pack::Mul(weight, s[r]), length), zero));
    }
    const V length = Length(acc);
    const V formed = Pack::Greater(length, eps);
    const V none = Pack::Set(unformed);
    for (int r = 0; r < 3; ++r)
        Pack::Store(normal[r], Pack::Select(formed, Pack::Div(acc[r], length), none));
}

}  // namespace
#include "basics/target_end.inc"

#endif

void VoteNormalsAcross(const LightInverse& inverse, const double intensity[3][3][kCandidateLanes],
                       int used, double epsilon, double unformed, SimdLevel level,
                       double normal[3][kCandidateLanes]) {
#if defined(TEVRA_VECTOR_PACKS)
    if (level >= SimdLevel::Avx2) {
        VoteFourLanes(inverse, intensity, epsilon, unformed, normal);
        return;
    }
#else
    (void)level;
#endif
    for (int l = 0; l < used && l < kCandidateLanes; ++l) {
        double lane[3][3];
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) lane[k][j] = intensity[k][j][l];
        Vec3 n{{unformed, unformed, unformed}};
        VoteNormal(inverse, lane, epsilon, n);
        for (int r = 0; r < 3; ++r) normal[r][l] = n[r];
    }
}

}  // namespace tevra
