// The robust estimate of one pixel on arbitrary lights (any bit pattern) and measurements: the
// result is always a unit normal or (0, 0, 1) and per channel an albedo in [1, 255] or 0, and
// it depends on nothing but the arguments, with the usual guards and without them.
#include <cmath>
#include <cstring>

#include "fuzz_support.h"
#include "robust/robust_estimate.h"
#include "robust/robust_outliers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra::fuzz;
    using namespace tevra::robust;
    ByteReader in(data, size);
    const int n = 1 + in.Pick(kMaxLights);
    const bool plain = in.Pick(2) == 0;  // lights of moderate size, or any bit pattern
    tevra::Vec3 lights[kMaxLights];
    tevra::PixelTriple samples[kMaxLights];
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) lights[i][k] = plain ? (in.Byte() - 128) / 64.0 : in.Double();
        for (int c = 0; c < 3; ++c) samples[i][c] = in.Byte();
    }
    const LightSet set = MakeLightSet(lights, n);
    // The usual guards, and the model of a set without outliers.
    for (const ModelParameters& model : {ModelParameters{}, OutlierFreeModel(ModelParameters{})}) {
        tevra::Vec3 normal, albedo, normalAgain, albedoAgain;
        EstimateRobustPixel(samples, set, model, normal, albedo);
        EstimateRobustPixel(samples, set, model, normalAgain, albedoAgain);
        Require(std::memcmp(&normal, &normalAgain, sizeof normal) == 0, "the same normal again");
        Require(std::memcmp(&albedo, &albedoAgain, sizeof albedo) == 0, "the same albedo again");
        const double length = Norm(normal);
        Require(std::fabs(length - 1.0) < 1e-9, "a unit normal");
        for (int c = 0; c < 3; ++c)
            Require(albedo[c] == 0.0 || (albedo[c] >= 1.0 && albedo[c] <= 255.0),
                    "an albedo in the stored range");
    }
    return 0;
}
