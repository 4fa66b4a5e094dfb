#include "robust/robust_refine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "basics/parallel.h"

namespace tevra::robust {

namespace {

// Pixels to solve per thread in a half sweep (at least), and rows of a block whose moving pixels
// are counted (so that a block's count fits a byte); the solves after which a pixel's jumps are
// damped, and what counts as a jump (about 30°).
constexpr std::int64_t kPixelsPerThread = 256;
constexpr int kBlockRows = 32;
constexpr int kDampAfter = 20;
constexpr double kJump = 0.5;
// Albedo sum below which the tolerance grows with the square of the darkness.
constexpr double kBrightAlbedo = 100.0;

struct Sweep {
    const RefineInput& input;
    const ModelParameters& model;
    double prior;  // (σ / δ)²
    double maxPull;
    double edgeDistance;
    const std::vector<std::uint8_t>& inside;
    const MeasurementClasses* classes;
    Vec3* rho;  // unclamped working albedo
    // 1 where the albedo comes from three or more lit measurements, or from neighbours that had
    // it so.
    std::vector<std::uint8_t>& known;
    Vec3* normal;
};

// a / |a|, or false when a has no finite, non-zero length.
bool Normalise(Vec3& a) {
    const double length = std::sqrt(Dot(a, a));
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    for (int j = 0; j < 3; ++j) a[j] /= length;
    return true;
}

// How much the shadowed measurements contradict normal m at albedo sum rhoSum: the squared
// excess of each prediction over its dark value.
double ShadowExcess(const Sweep& s, const PixelTriple* samples, std::uint16_t shadowed,
                    double rhoSum, const Vec3& m) {
    double excess = 0.0;
    for (int i = 0; i < s.input.lights.n; ++i) {
        if (!(shadowed & (1u << i))) continue;
        const double e =
            rhoSum * Dot(s.input.lights.lights[i], m) - s.model.response.Sum(samples[i]);
        if (e > 0.0) excess += e * e;
    }
    return excess;
}

// Pixel (x, y) with fewer than three lit measurements: one pixel cannot fix albedo and normal
// together, so it takes the median albedo of the neighbours that know theirs (surfaces change
// colour far less often than direction) and the normal that its lit measurements give under
// that albedo, b = ρ̄ n with |b| = ρ̄:
//  - two lit (a, c): the two points of the line l_a · b = J_a, l_c · b = J_c at |b| = ρ̄ (or the
//    point of the line nearest that sphere); of the two, the one the shadowed measurements
//    contradict less, or where that differs by less than the noise floor, the nearer to the
//    neighbours' mean normal;
//  - one lit: the point of the cone l · n = J / (ρ̄ |l|) nearest to the neighbours' mean normal.
// Returns the largest change of a normal component, or −1 when no neighbour knows its albedo
// (the pixel then waits for one).
double UpdateFewLit(const Sweep& s, int x, int y, const PixelTriple* samples) {
    const int width = s.input.width;
    const int height = s.input.height;
    const std::size_t at = static_cast<std::size_t>(x) * height + y;
    const LightSet& set = s.input.lights;
    const Response& response = s.model.response;
    const MeasurementClasses& c = s.classes[at];
    const Vec3 n = s.normal[at];

    // The neighbours' mean normal (weighed as in the usual update), and per channel the median
    // albedo of those that know theirs: one neighbour in a highlight or on a colour edge must not
    // carry its albedo into a whole shadowed rim.
    Vec3 mean, albedo;
    double known[3][4];
    int knownCount = 0;
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || nx[k] >= width || ny[k] < 0 || ny[k] >= height) continue;
        const std::size_t q = static_cast<std::size_t>(nx[k]) * height + ny[k];
        if (!s.inside[q]) continue;
        const Vec3& m = s.normal[q];
        const double omega = 1.0 / (1.0 + (1.0 - Dot(n, m)) / s.edgeDistance);
        if (!(omega > 0.0)) continue;
        for (int j = 0; j < 3; ++j) mean[j] += omega * m[j];
        if (!s.known[q]) continue;
        for (int j = 0; j < 3; ++j) known[j][knownCount] = s.rho[q][j];
        ++knownCount;
    }
    if (knownCount == 0) return -1.0;
    for (int j = 0; j < 3; ++j) {
        double* v = known[j];
        std::sort(v, v + knownCount);
        albedo[j] =
            knownCount % 2 ? v[knownCount / 2] : 0.5 * (v[knownCount / 2 - 1] + v[knownCount / 2]);
    }
    const double rhoSum = albedo[0] + albedo[1] + albedo[2];
    if (!(rhoSum > 0.0)) return -1.0;
    const bool hasMean = Normalise(mean);

    int lit[2];
    int count = 0;
    for (int i = 0; i < set.n && count < 2; ++i)
        if (c.lit & (1u << i)) lit[count++] = i;
    Vec3 next = n;
    bool solved = false;
    if (count == 2) {
        const Vec3& la = set.lights[lit[0]];
        const Vec3& lc = set.lights[lit[1]];
        const double ja = response.Sum(samples[lit[0]]);
        const double jc = response.Sum(samples[lit[1]]);
        const double aa = Dot(la, la), ac = Dot(la, lc), cc = Dot(lc, lc);
        const double det = aa * cc - ac * ac;
        if (det > 1e-6 * aa * cc) {
            const double u = (ja * cc - jc * ac) / det;
            const double v = (jc * aa - ja * ac) / det;
            const Vec3 b0{{u * la[0] + v * lc[0], u * la[1] + v * lc[1], u * la[2] + v * lc[2]}};
            const Vec3 d = Cross(la, lc);
            // |b0 + t d|² = ρ̄²; b0 is orthogonal to d.
            const double dd = Dot(d, d);
            const double t2 = (rhoSum * rhoSum - Dot(b0, b0)) / dd;
            const double t = t2 > 0.0 ? std::sqrt(t2) : 0.0;
            Vec3 plus{{b0[0] + t * d[0], b0[1] + t * d[1], b0[2] + t * d[2]}};
            Vec3 minus{{b0[0] - t * d[0], b0[1] - t * d[1], b0[2] - t * d[2]}};
            if (Normalise(plus) && Normalise(minus)) {
                const double ep = ShadowExcess(s, samples, c.shadowed, rhoSum, plus);
                const double em = ShadowExcess(s, samples, c.shadowed, rhoSum, minus);
                const double floor = s.model.shadowAbsolute * s.model.shadowAbsolute;
                bool takePlus = ep < em;
                if (std::fabs(ep - em) <= floor)
                    takePlus = hasMean ? Dot(plus, mean) >= Dot(minus, mean)
                                       : Dot(plus, n) >= Dot(minus, n);
                next = takePlus ? plus : minus;
                solved = true;
            }
        }
        if (!solved) count = 1;  // the two lights nearly alike: the brighter alone
        if (!solved && jc > ja) lit[0] = lit[1];
    }
    if (!solved && count == 1) {
        Vec3 l = set.lights[lit[0]];
        const double length = std::sqrt(Dot(l, l));
        if (Normalise(l)) {
            double cosine = response.Sum(samples[lit[0]]) / (rhoSum * length);
            cosine = std::fmin(1.0, std::fmax(-1.0, cosine));
            Vec3 side = hasMean ? mean : n;
            const double along = Dot(side, l);
            for (int j = 0; j < 3; ++j) side[j] -= along * l[j];
            if (Normalise(side)) {
                const double sine = std::sqrt(1.0 - cosine * cosine);
                for (int j = 0; j < 3; ++j) next[j] = cosine * l[j] + sine * side[j];
                solved = Normalise(next);
            }
        }
    }
    if (!solved) return -1.0;
    s.rho[at] = albedo;
    s.known[at] = 1;
    s.normal[at] = next;
    double change = 0.0;
    for (int j = 0; j < 3; ++j) change = std::fmax(change, std::fabs(next[j] - n[j]));
    return change;
}

// Minimises pixel (x, y)'s part of the energy; returns the largest change of a normal component.
// With damped set, a jump (components changing by more than kJump in all) goes half way, to the
// mean direction of the old and the new normal: the biweights of a pixel whose measurements fit
// no normal well can otherwise alternate between two answers for ever, while a pixel that
// follows its neighbours moves in small steps and is never held back.
double UpdatePixel(const Sweep& s, int x, int y, bool damped) {
    const int width = s.input.width;
    const int height = s.input.height;
    const std::size_t at = static_cast<std::size_t>(x) * height + y;
    const LightSet& set = s.input.lights;
    const Response& response = s.model.response;
    PixelTriple samples[kMaxLights];
    for (int i = 0; i < set.n; ++i) samples[i] = s.input.images[i][at];
    if (std::popcount(s.classes[at].lit) < 3) {
        const double change = UpdateFewLit(s, x, y, samples);
        if (change >= 0.0) return change;
    }
    const Vec3 n = s.normal[at];
    const Vec3 rho = s.rho[at];
    const double rhoSum = rho[0] + rho[1] + rho[2];
    if (!(rhoSum > 0.0)) return 0.0;
    // The data term reads the channels combined as the estimate does (robust_model.h), so that
    // b = ρ̄ n with ρ̄ the combined albedo; for a grey surface that is the albedo sum.
    const Vec3 channels = ChannelWeights(rho);
    const double rhoCombined = Dot(channels, rho);
    const double rhoLength = Norm(rho);
    const double scale = s.model.tukeyAbsolute + s.model.tukeyRelative * rhoLength * set.meanLength;

    double a[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double r[3] = {0.0, 0.0, 0.0};
    double weights[kMaxLights] = {};
    int kept = 0;
    const MeasurementClasses& c = s.classes[at];
    for (int i = 0; i < set.n; ++i) {
        if (!(c.lit & (1u << i))) continue;
        const Vec3& l = set.lights[i];
        const double shading = Dot(l, n);
        const double lit = shading > 0.0 ? shading : 0.0;
        double squared = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double e = response(samples[i][k]) - rho[k] * lit;
            squared += e * e;
        }
        weights[i] = s.model.leastSquares ? 1.0 : TukeyWeight(std::sqrt(squared), scale);
        if (!(weights[i] > 0.0)) continue;
        ++kept;
        AddMeasurement(l, weights[i], Combine(samples[i], response, channels), a, r);
    }
    // Where three or more lit measurements fix the normal, a dark one adds nothing safe (real
    // surfaces darken faster than the model near grazing light). Elsewhere a shadowed
    // measurement bounds the prediction from above: it does not tell l · n, only that it is
    // small, so it counts only while the prediction is brighter than it.
    if (kept < 3)
        for (int i = 0; i < set.n; ++i) {
            if (!(c.shadowed & (1u << i))) continue;
            const Vec3& l = set.lights[i];
            const double sum = Combine(samples[i], response, channels);
            if (rhoCombined * Dot(l, n) > sum) AddMeasurement(l, 1.0, sum, a, r);
        }

    double total = 0.0;
    double mean[3] = {0.0, 0.0, 0.0};
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || nx[k] >= width || ny[k] < 0 || ny[k] >= height) continue;
        const std::size_t q = static_cast<std::size_t>(nx[k]) * height + ny[k];
        if (!s.inside[q]) continue;
        const Vec3& m = s.normal[q];
        const double distance = 1.0 - Dot(n, m);
        const double omega = 1.0 / (1.0 + distance / s.edgeDistance);
        if (!(omega > 0.0)) continue;
        total += omega;
        for (int j = 0; j < 3; ++j) mean[j] += omega * m[j];
    }
    // In the unknown b = ρ̄ n the neighbour term reads (σ / δ)² / ρ̄² · |b − ρ̄ n_q|².
    // Limited to maxPull: on a dark background one neighbour should not outweigh the lights, or
    // the sweeps would spread its noise across the whole frame without end.
    const double lambda = std::fmin(s.prior / (rhoCombined * rhoCombined), s.maxPull);
    a[0] += lambda * total;
    a[3] += lambda * total;
    a[5] += lambda * total;
    for (int j = 0; j < 3; ++j) r[j] += lambda * rhoCombined * mean[j];

    double b[3];
    if (!SolveSymmetric3(a, r, b)) return 0.0;
    const double length = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (!(length > 0.0) || !std::isfinite(length)) return 0.0;
    Vec3 next{{b[0] / length, b[1] / length, b[2] / length}};
    if (damped &&
        std::fabs(next[0] - n[0]) + std::fabs(next[1] - n[1]) + std::fabs(next[2] - n[2]) > kJump) {
        const Vec3 half{{next[0] + n[0], next[1] + n[1], next[2] + n[2]}};
        const double h = Norm(half);
        if (h > 1e-3) next = Vec3{{half[0] / h, half[1] / h, half[2] / h}};
    }
    const Vec3 fitted = FitAlbedo(samples, set, response, c.lit, weights, next);
    if (fitted[0] + fitted[1] + fitted[2] > 0.0) s.rho[at] = fitted;
    s.normal[at] = next;
    double change = 0.0;
    for (int j = 0; j < 3; ++j) {
        const double e = std::fabs(next[j] - n[j]);
        if (e > change) change = e;
    }
    return change;
}

}  // namespace

int RefineRobust(const RefineInput& input, const ModelParameters& model,
                 const RefineParameters& parameters, int threads, Vec3* normal, Vec3* albedo) {
    const int width = input.width;
    const int height = input.height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> inside(count, 0);
    // Fresh pages, filled column by column on the threads.
    ZeroedBlock<MeasurementClasses> classBlock(count);
    ZeroedBlock<Vec3> rhoBlock(count);
    MeasurementClasses* const classes = classBlock.data();
    // The working albedo is linear (robust_model.h); the maps hold it as stored.
    Vec3* const rho = rhoBlock.data();
    const Response& response = model.response;
    std::vector<std::uint8_t> known(count, 0);
    // Moving pixels of each colour per column and per block of kBlockRows rows of a column: a
    // column is visited only while it or a column beside it has some, and in it only the blocks
    // beside such blocks, so that late sweeps, which solve few pixels, scan few flags.
    const int blocks = (height + kBlockRows - 1) / kBlockRows;
    const std::size_t blockCount = static_cast<std::size_t>(width) * blocks;
    std::vector<std::int64_t> columnMoving[2];
    std::vector<std::uint8_t> blockMoving[2];
    for (int colour = 0; colour < 2; ++colour) {
        columnMoving[colour].assign(static_cast<std::size_t>(width), 0);
        blockMoving[colour].assign(blockCount, 0);
    }
    ParallelFor(0, width, threads, [&](int x) {
        PixelTriple samples[kMaxLights];
        for (int y = 0; y < height; ++y) {
            const std::size_t at = static_cast<std::size_t>(x) * height + y;
            for (int i = 0; i < input.lights.n; ++i) samples[i] = input.images[i][at];
            classes[at] = ClassifyMeasurements(samples, input.lights, model);
            // A pixel with no lit measurement, or none well above the noise floor, is
            // background: it has no evidence to give, and its noise would keep the sweeps busy.
            double brightest = 0.0;
            for (int i = 0; i < input.lights.n; ++i)
                if (classes[at].lit & (1u << i))
                    brightest = std::fmax(brightest, static_cast<double>(samples[i][0]) +
                                                         samples[i][1] + samples[i][2]);
            inside[at] = (albedo[at][0] > 0.0 || albedo[at][1] > 0.0 || albedo[at][2] > 0.0) &&
                         brightest >= parameters.minBrightness;
            known[at] = inside[at] && std::popcount(classes[at].lit) >= 3;
            rho[at] = albedo[at];
            if (response.Exponent() != 1.0)
                for (int c = 0; c < 3; ++c) rho[at][c] = response.FromStored(rho[at][c]);
        }
        for (int colour = 0; colour < 2; ++colour) {
            std::int64_t movers = 0;
            for (int y = (x + colour) & 1; y < height; y += 2) {
                const std::uint8_t in = inside[static_cast<std::size_t>(x) * height + y];
                movers += in;
                blockMoving[colour][static_cast<std::size_t>(x) * blocks + y / kBlockRows] += in;
            }
            columnMoving[colour][static_cast<std::size_t>(x)] = movers;
        }
    });

    const double ratio = parameters.noise / parameters.priorAngle;
    const Sweep sweep{input,
                      model,
                      ratio * ratio,
                      parameters.maxPull * input.lights.meanLength * input.lights.meanLength,
                      parameters.edgeDistance,
                      inside,
                      classes,
                      rho,
                      known,
                      normal};
    // A pixel is solved again only while it or a neighbour still moves: most of the picture
    // settles in a few sweeps, and only shadows and the like need the rest. The flags of one
    // colour are read only while the other colour is solved, so this too is thread-invariant.
    std::vector<std::uint8_t> moving(inside);
    std::vector<std::uint8_t> updates(count, 0);  // solves of each pixel so far, up to 255
    std::vector<double> columnChange(static_cast<std::size_t>(width), 0.0);
    const auto neighbourMoving = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(x) * height + y;
        return (x > 0 && moving[at - height]) || (x + 1 < width && moving[at + height]) ||
               (y > 0 && moving[at - 1]) || (y + 1 < height && moving[at + 1]);
    };
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(width));
    int done = 0;
    while (done < parameters.sweeps) {
        double change = 0.0;
        for (int colour = 0; colour < 2; ++colour) {
            // Pixels of this colour are solved where they or a neighbour (of the other colour,
            // in this column or the ones beside it) moved in their last solve.
            const std::vector<std::int64_t>& own = columnMoving[colour];
            const std::vector<std::int64_t>& other = columnMoving[1 - colour];
            columns.clear();
            std::int64_t work = 0;
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(x);
                const std::int64_t near = own[i] + other[i] + (x > 0 ? other[i - 1] : 0) +
                                          (x + 1 < width ? other[i + 1] : 0);
                if (near == 0) continue;
                columns.push_back(x);
                work += own[i] + other[i];
            }
            // Columns go one at a time to whichever thread is free, so a thread that the
            // machine holds back holds up no fixed share; a small half sweep takes few threads,
            // as waking one costs more than a few hundred solves.
            const int active =
                static_cast<int>(std::min<std::int64_t>(threads, 1 + work / kPixelsPerThread));
            const std::uint8_t* otherBlocks = blockMoving[1 - colour].data();
            std::uint8_t* ownBlocks = blockMoving[colour].data();
            std::int64_t* movingOut = columnMoving[colour].data();
            ParallelForDynamic(0, static_cast<int>(columns.size()), active, [&](int item, int) {
                const int x = columns[static_cast<std::size_t>(item)];
                const std::size_t column = static_cast<std::size_t>(x) * blocks;
                double largest = 0.0;
                std::int64_t movers = 0;
                for (int block = 0; block < blocks; ++block) {
                    const std::size_t k = column + block;
                    if (!ownBlocks[k] && !otherBlocks[k] && !(x > 0 && otherBlocks[k - blocks]) &&
                        !(x + 1 < width && otherBlocks[k + blocks]) &&
                        !(block > 0 && otherBlocks[k - 1]) &&
                        !(block + 1 < blocks && otherBlocks[k + 1]))
                        continue;
                    std::uint8_t blockMovers = 0;
                    const int yEnd = std::min(height, (block + 1) * kBlockRows);
                    for (int y = block * kBlockRows + ((x + colour) & 1); y < yEnd; y += 2) {
                        const std::size_t at = static_cast<std::size_t>(x) * height + y;
                        if (!inside[at] || (!moving[at] && !neighbourMoving(x, y))) continue;
                        const double d = UpdatePixel(sweep, x, y, updates[at] >= kDampAfter);
                        if (updates[at] < 255) ++updates[at];
                        // A dark surface's normal is uncertain to match: it settles sooner.
                        const double rhoSum = rho[at][0] + rho[at][1] + rho[at][2];
                        const double dim = rhoSum < kBrightAlbedo ? kBrightAlbedo / rhoSum : 1.0;
                        moving[at] = d > parameters.tolerance * dim * dim;
                        blockMovers += moving[at];
                        if (d > largest) largest = d;
                    }
                    ownBlocks[k] = blockMovers;
                    movers += blockMovers;
                }
                columnChange[static_cast<std::size_t>(item)] = largest;
                movingOut[x] = movers;
            });
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (columnChange[i] > change) change = columnChange[i];
        }
        ++done;
        if (!(change > parameters.tolerance)) break;
        if (parameters.afterSweep && parameters.afterSweep(done)) break;
    }
    ParallelFor(0, width, threads, [&](int x) {
        for (std::size_t at = static_cast<std::size_t>(x) * height;
             at < static_cast<std::size_t>(x + 1) * height; ++at)
            if (inside[at])
                for (int c = 0; c < 3; ++c)
                    albedo[at][c] = StoredAlbedo(response.ToStored(rho[at][c]));
    });
    return done;
}

}  // namespace tevra::robust
