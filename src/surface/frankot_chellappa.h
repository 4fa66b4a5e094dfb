// Frankot–Chellappa integration: the least-squares projection of a slope field onto the
// integrable surfaces, computed in the Fourier domain with FFTW.
#pragma once

#include <vector>

#include "surface/gradient_field.h"

namespace tevra::surface {

// Integrates over the whole width × height frame; slopes outside the domain count as 0. The
// field is mirrored to 2W × 2H (p changes sign across a vertical fold, q across a horizontal
// one), so the periodic transform sees no jump at the borders. The derivatives are the grid's
// own differences (neighbour differences against the mean slope of the two pixels), not the
// continuous ones: then every integrable grid field, a tilted plane among them, comes back
// exactly, and on a full-frame domain the result equals the Poisson solve.
// Returns row-major heights with mean 0 over the domain and 0 outside it.
// Plans are made once per frame size and kept. FFTW chooses them by its estimate (not by
// timing) and without SIMD code, so the result is the same bits on every run and machine.
std::vector<double> IntegrateFrankotChellappa(const GradientField& gradients);

}  // namespace tevra::surface
