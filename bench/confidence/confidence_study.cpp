// tevra-confidence-study: measures how well the expected error of the confidence model predicts
// the true angular error on input sets with known normals, fits the coefficients of its weighted
// sum (--fit, --search; then measured in place of the model, as with --linear) and writes the
// pixels the trees are fitted to (--dump, for bench/confidence/fit_forest.py).
//   tevra-confidence-study [--fit] [--linear] [-j N] NAME=PREFIX...
// PREFIX names PREFIX.N.640.480.uchar.img.tev, PREFIX.N.light.tev, PREFIX.640.480.gtnormal.tev
// and PREFIX.mask.640.480.uchar. Prints one markdown row per set and normal map.
#include <Eigen/Dense>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "confidence/confidence_files.h"
#include "confidence/confidence_model.h"
#include "evaluation/angular_error.h"
#include "files/mask_file.h"
#include "files/normal_file.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace {

using namespace tevra;

using SilentWindow = bench::BenchWindow;

struct Sample {
    std::array<double, kConfidenceFeatures> features;
    double error;  // degrees
    PixelEvidence evidence;
};

struct SetData {
    std::string name;
    std::vector<Sample> samples[2];  // estimated, updated
    double iterateMs = 0.0;
    double confidenceMs = 0.0;
    double totalMs = 0.0;
};

std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2.0;
        for (std::size_t k = i; k <= j; ++k) rank[order[k]] = mean;
        i = j + 1;
    }
    return rank;
}

double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= a.size();
    mb /= b.size();
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

struct Figures {
    double spearman = 0, worstDecile = 0, calibration = 0;
    std::size_t below2Predicted = 0, pixels = 0;
    double medianTrue = 0;
    double bestDecile = 0;
};

// The figures of a model: a function from a pixel's evidence to its expected error in degrees.
template <class Model>
Figures MeasureModel(const std::vector<Sample>& samples, const Model& model) {
    Figures f;
    std::vector<double> predicted, truth;
    for (const Sample& s : samples) {
        predicted.push_back(model(s.evidence));
        truth.push_back(s.error);
    }
    f.pixels = samples.size();
    if (samples.empty()) return f;
    f.spearman = Pearson(Ranks(predicted), Ranks(truth));
    std::vector<std::size_t> order(samples.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Worst first; ties in the prediction keep pixel order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return predicted[a] > predicted[b]; });
    double total = 0, worst = 0;
    for (double t : truth) total += t;
    for (std::size_t i = 0; i < order.size() / 10; ++i) worst += truth[order[i]];
    f.worstDecile = total > 0 ? worst / total : 0;
    std::size_t good = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (predicted[i] < 2.0) {
            ++f.below2Predicted;
            good += truth[i] < 2.0;
        }
    f.calibration = f.below2Predicted ? static_cast<double>(good) / f.below2Predicted : 1.0;
    // The share the true worst decile holds: the most any prediction can reach.
    std::vector<double> descending = truth;
    std::sort(descending.begin(), descending.end(), std::greater<double>());
    double best = 0;
    for (std::size_t i = 0; i < descending.size() / 10; ++i) best += descending[i];
    f.bestDecile = total > 0 ? best / total : 0;
    std::vector<double> sorted = truth;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    f.medianTrue = sorted[sorted.size() / 2];
    return f;
}

// The figures of the weighted sum with coefficients c.
Figures Measure(const std::vector<Sample>& samples, const ConfidenceCoefficients& c) {
    return MeasureModel(samples,
                        [&](const PixelEvidence& e) { return ExpectedErrorDegrees(e, c); });
}

// Least squares on log(e + 0.1) with every coefficient kept positive (c = exp θ), by damped
// Gauss-Newton steps; each set weighs the same, through at most kFitSamples of its pixels.
ConfidenceCoefficients Fit(const std::vector<SetData>& sets, int which, double quantile,
                           double pinball) {
    constexpr std::size_t kFitSamples = 20000;
    constexpr int kP = kConfidenceFeatures + 1;
    struct Row {
        std::array<double, kP> x;  // 1, then the features
        double y;                  // log(error + 0.1)
        double w;
    };
    std::vector<Row> rows;
    for (const SetData& set : sets) {
        std::vector<const Sample*> lit;
        for (const Sample& s : set.samples[which]) lit.push_back(&s);
        const std::size_t step = std::max<std::size_t>(1, lit.size() / kFitSamples);
        const std::size_t taken = (lit.size() + step - 1) / step;
        for (std::size_t i = 0; i < lit.size(); i += step) {
            Row r;
            r.x[0] = 1.0;
            for (int k = 0; k < kConfidenceFeatures; ++k) r.x[k + 1] = lit[i]->features[k];
            r.y = std::log(lit[i]->error + 0.1);
            r.w = 1.0 / static_cast<double>(taken);
            rows.push_back(r);
        }
    }
    const bool hasMove = which == 1;
    // The coefficients themselves, kept at zero or above after every step (a projected
    // Gauss-Newton step: no weight is ever stuck at a vanishing gradient).
    Eigen::VectorXd theta(kP);
    theta.setConstant(5.0);
    theta(0) = 0.5;
    if (!hasMove) theta(6) = 0.0;  // the estimate has no move
    const auto cost = [&](const Eigen::VectorXd& t) {
        double sum = 0;
        for (const Row& r : rows) {
            double p = 0;
            for (int k = 0; k < kP; ++k) p += t(k) * r.x[k];
            const double d = std::log(p + 0.1) - r.y;
            // Squares, or with a pinball level τ the quantile loss (an error above the
            // prediction costs τ, one below it 1 − τ).
            sum += pinball > 0 ? r.w * (d < 0 ? -pinball * d : (1 - pinball) * d) : r.w * d * d;
        }
        return sum;
    };
    double lambda = 1e-2;
    double current = cost(theta);
    for (int iteration = 0; iteration < 200; ++iteration) {
        Eigen::MatrixXd jtj = Eigen::MatrixXd::Zero(kP, kP);
        Eigen::VectorXd jtr = Eigen::VectorXd::Zero(kP);
        for (const Row& r : rows) {
            double p = 0;
            for (int k = 0; k < kP; ++k) p += theta(k) * r.x[k];
            const double d = std::log(p + 0.1) - r.y;
            Eigen::VectorXd j(kP);
            for (int k = 0; k < kP; ++k) j(k) = r.x[k] / (p + 0.1);
            // Iteratively reweighted squares approach the quantile loss.
            const double u =
                pinball > 0 ? (d < 0 ? pinball : 1 - pinball) / std::max(std::fabs(d), 0.02) : 1.0;
            jtj += r.w * u * j * j.transpose();
            jtr += r.w * u * d * j;
        }
        if (!hasMove) {
            jtj.row(6).setZero();
            jtj.col(6).setZero();
            jtr(6) = 0;
        }
        Eigen::MatrixXd damped = jtj;
        for (int k = 0; k < kP; ++k) damped(k, k) += lambda * (jtj(k, k) + 1e-12);
        const Eigen::VectorXd step = damped.ldlt().solve(-jtr);
        Eigen::VectorXd next = theta + step;
        for (int k = 0; k < kP; ++k) next(k) = std::max(next(k), 0.0);
        if (!hasMove) next(6) = 0.0;
        const double trial = cost(next);
        if (trial < current) {
            theta = next;
            lambda = std::max(lambda / 3, 1e-6);
            if (current - trial < 1e-10) {
                current = trial;
                break;
            }
            current = trial;
        } else {
            lambda *= 4;
        }
    }
    // Scale up by the quantile of the ratios, each set equally represented.
    std::vector<std::pair<double, double>> ratios;
    double totalWeight = 0;
    for (const Row& r : rows) {
        double p = 0;
        for (int k = 0; k < kP; ++k) p += theta(k) * r.x[k];
        ratios.push_back({r.y - std::log(p + 0.1), r.w});
        totalWeight += r.w;
    }
    std::sort(ratios.begin(), ratios.end());
    double acc = 0, offset = 0;
    for (const auto& [q, w] : ratios) {
        acc += w;
        if (acc >= quantile * totalWeight) {
            offset = q;
            break;
        }
    }
    // The shadowed pixels' weights are not part of this fit: the search chooses them, from a
    // start that knows none of the sets (the floors and the shadow's depth alone).
    ConfidenceCoefficients c{};
    c[kTwoLitStart] = kTwoLitFloorDegrees;
    c[kTwoLitStart + 1] = 28.65;  // ½° per degree of depth into the shadow
    c[kTwoLitStart + 2] = 17.19;  // 0.3° per degree of the spread around
    c[kOneLitStart] = kTwoLitFloorDegrees;
    c[kOneLitStart + 3] = 60.0;  // 90° deep in a shadow, where no pixel around is lit
    for (int k = 0; k < kP; ++k) c[k] = theta(k) * std::exp(offset);
    if (!hasMove) c[6] = 0.0;
    std::fprintf(stderr, "fit cost %.4f, scale %.3f\n", current, std::exp(offset));
    return c;
}

// Every kth pixel of each set, at most kSearchSamples of them: the search measures the goals
// many times.
std::vector<std::vector<Sample>> Subsampled(const std::vector<SetData>& sets, int which) {
    constexpr std::size_t kSearchSamples = 20000;
    std::vector<std::vector<Sample>> out;
    for (const SetData& set : sets) {
        const auto& all = set.samples[which];
        const std::size_t step = std::max<std::size_t>(1, all.size() / kSearchSamples);
        std::vector<Sample> taken;
        for (std::size_t i = 0; i < all.size(); i += step) taken.push_back(all[i]);
        out.push_back(std::move(taken));
    }
    return out;
}

// How well c ranks the pixels of every set: the rank correlation and the worst decile's share,
// each counted up to a little beyond its goal, so that no set's surplus pays for another's miss.
double RankScore(const std::vector<std::vector<Sample>>& sets, const ConfidenceCoefficients& c) {
    double score = 0.0;
    for (const auto& samples : sets) {
        const Figures f = Measure(samples, c);
        score += std::min(f.spearman, 0.7) + 2.0 * std::min(f.worstDecile, 0.38);
    }
    return score;
}

// Coordinate search on the per-pixel weights for the goals themselves; the weights of evidence
// that is the same for the whole set (c0, the set's residual and shared residual) cannot change
// a ranking and are left to the calibration.
ConfidenceCoefficients SearchRanking(const std::vector<SetData>& sets, int which,
                                     ConfidenceCoefficients c) {
    const auto samples = Subsampled(sets, which);
    double best = RankScore(samples, c);
    for (int round = 0; round < 8; ++round) {
        bool improved = false;
        for (int k = 1; k < static_cast<int>(c.size()); ++k) {
            if (k == 7 || k == 14 || (which == 0 && k == 6) || k == kTwoLitStart) continue;
            // The estimate has no move.
            if (which == 0 && (k == kTwoLitStart + 4 || k == kOneLitStart + 4)) continue;
            const double was = c[k];
            for (const double trial :
                 {was * 0.5, was * 2.0, 0.0, was + 1.0, was + 10.0, was + 30.0}) {
                c[k] = trial;
                const double score = RankScore(samples, c);
                if (score > best + 1e-6) {
                    best = score;
                    improved = true;
                } else {
                    c[k] = was;
                }
                if (c[k] != was) break;
            }
        }
        std::fprintf(stderr, "search round %d: score %.4f\n", round, best);
        if (!improved) break;
    }
    return c;
}

// The scale a of the per-pixel terms and the weight b of the set's residual (c7), the floor of
// a set that departs from the model, which no pixel shows by itself: of the pairs for which
// every set keeps at least kHonest of its pixels predicted below 2° truly below 2°, the one
// that predicts the most pixels below 2° (each set counting the same).
ConfidenceCoefficients Calibrate(const std::vector<SetData>& sets, int which,
                                 const ConfidenceCoefficients& ranked) {
    constexpr double kHonest = 0.85;
    const auto samples = Subsampled(sets, which);
    ConfidenceCoefficients best = ranked;
    double bestUse = -1.0;
    for (double a = 0.3; a <= 3.0; a *= 1.1)
        for (double b = 0.0; b <= 200.0; b += 5.0) {
            ConfidenceCoefficients c = ranked;
            for (int k = 0; k <= kConfidenceFeatures; ++k) c[k] *= a;
            c[7] = b;
            double use = 0.0;
            bool honest = true;
            for (const auto& set : samples) {
                const Figures f = Measure(set, c);
                honest &= f.calibration >= kHonest;
                use += static_cast<double>(f.below2Predicted) / set.size();
            }
            if (honest && use > bestUse) {
                bestUse = use;
                best = c;
            }
        }
    std::fprintf(stderr, "calibrated: share predicted below 2° %.3f per set\n",
                 bestUse / sets.size());
    return best;
}

// The four maps of a run, kept between trials of the model (--cache FOLDER): the pipeline's
// results do not change while only the model does.
void SaveMaps(const CTevraView& view, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    for (const Vec3Map* map :
         {&view.m_normal, &view.m_albedo, &view.m_normalNew, &view.m_albedoNew})
        file.write(reinterpret_cast<const char*>(map->Data()),
                   static_cast<std::streamsize>(map->Size() * sizeof(Vec3)));
}

bool LoadMaps(CTevraView& view, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    for (Vec3Map* map : {&view.m_normal, &view.m_albedo, &view.m_normalNew, &view.m_albedoNew}) {
        map->Allocate(view.m_width, view.m_height);
        file.read(reinterpret_cast<char*>(map->Data()),
                  static_cast<std::streamsize>(map->Size() * sizeof(Vec3)));
    }
    if (!file) return false;
    view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL)] = 1;
    view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL_NEW)] = 1;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool fit = false;
    bool features = false;
    bool deciles = false;
    int threads = 0;
    double quantile = 0.75;
    double pinball = 0.0;
    std::string cacheFolder;
    bool search = false;
    bool linear = false;  // the weighted sum instead of the model the program uses
    std::string holdout;
    bool setFigures = false;
    bool cost = false;
    std::string dumpFolder;
    std::vector<std::pair<std::string, std::string>> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fit")
            fit = true;
        else if (arg == "--features")
            features = true;
        else if (arg == "--deciles")
            deciles = true;
        else if (arg == "--holdout" && i + 1 < argc)
            holdout = argv[++i];
        else if (arg == "--search")
            search = true;
        else if (arg == "--linear")
            linear = true;
        else if (arg == "--dump" && i + 1 < argc)
            dumpFolder = argv[++i];
        else if (arg == "--sets")
            setFigures = true;
        else if (arg == "--cost")
            cost = true;
        else if (arg == "--cache" && i + 1 < argc)
            cacheFolder = argv[++i];
        else if (arg == "-j" && i + 1 < argc)
            threads = std::stoi(argv[++i]);
        else if (arg == "--pinball" && i + 1 < argc)
            pinball = std::stod(argv[++i]);
        else if (arg == "--quantile" && i + 1 < argc)
            quantile = std::stod(argv[++i]);
        else {
            const auto eq = arg.find('=');
            if (eq == std::string::npos) {
                std::cerr
                    << "usage: tevra-confidence-study [--fit] [--linear] [--cache FOLDER] [-j N] "
                       "NAME=PREFIX...\n";
                return 2;
            }
            inputs.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
        }
    }
    std::vector<SetData> sets;
    for (const auto& [name, prefix] : inputs) {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(prefix).parent_path();
        const std::string stem = fs::path(prefix).filename().string();
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string f = entry.path().filename().string();
            if (f.rfind(stem + ".", 0) != 0) continue;
            const std::string rest = f.substr(stem.size() + 1);
            if (rest.size() > 2 && std::isdigit(static_cast<unsigned char>(rest[0])) &&
                rest[1] == '.' &&
                (rest.ends_with(".640.480.uchar.img.tev") || rest.ends_with(".light.tev")))
                files.push_back(entry.path().string());
        }
        std::sort(files.begin(), files.end());
        SilentWindow window;
        CTevraView view(window);
        view.m_threadCount = threads;
        view.OpenSelection(files);
        const auto t0 = std::chrono::steady_clock::now();
        const std::string cached = cacheFolder.empty() ? "" : cacheFolder + "/" + name + ".maps";
        const bool fromCache = !cached.empty() && LoadMaps(view, cached);
        if (!fromCache) view.OnCompute();
        const auto t1 = std::chrono::steady_clock::now();
        if (!fromCache) view.OnComputeIterate();
        const auto t2 = std::chrono::steady_clock::now();
        if (!cached.empty() && !fromCache) SaveMaps(view, cached);
        if (!window.errors.empty() || !view.m_modeReady[view.MODE_NORMAL_NEW]) {
            std::cerr << name << ": the pipeline failed\n";
            return 1;
        }
        const Vec3Map truth =
            ReadNormalFileMap(prefix + ".640.480.gtnormal.tev", view.m_width, view.m_height);
        const std::vector<std::uint8_t> mask =
            ReadMaskBytes(prefix + ".mask.640.480.uchar", view.m_width, view.m_height);
        if (cost) {
            // What --confidence adds to a run: both maps as the batch tool makes them and their
            // four files, the quickest of five rounds, on one thread and on every processor.
            const std::string folder =
                (std::filesystem::temp_directory_path() / ("tevra-cost-" + name)).string();
            std::filesystem::create_directories(folder);
            std::printf("%s cost:", name.c_str());
            for (const int t : {1, 0}) {
                double best = HUGE_VAL, bestMaps = HUGE_VAL;
                for (int round = 0; round < 5; ++round) {
                    const auto c0 = std::chrono::steady_clock::now();
                    const ExpectedErrorMaps maps =
                        ComputeExpectedErrorMaps(view, true, true, {}, t);
                    const auto c1 = std::chrono::steady_clock::now();
                    std::vector<std::string> written;
                    WriteConfidenceFileSet({{&maps.estimated, NormalSet::Estimated},
                                            {&maps.updated, NormalSet::Updated}},
                                           view.m_width, view.m_height, folder, name, 30.0,
                                           std::nullopt, t, written);
                    const auto c2 = std::chrono::steady_clock::now();
                    best =
                        std::min(best, std::chrono::duration<double, std::milli>(c2 - c0).count());
                    bestMaps = std::min(bestMaps,
                                        std::chrono::duration<double, std::milli>(c1 - c0).count());
                }
                std::printf(" %s threads: maps %.1f ms, with files %.1f ms;", t == 1 ? "1" : "all",
                            bestMaps, best);
            }
            std::printf("\n");
            std::filesystem::remove_all(folder);
        }
        SetData data;
        data.name = name;
        double gatherMs = 0.0;
        for (int which = 0; which < 2; ++which) {
            const NormalSet set = which == 0 ? NormalSet::Estimated : NormalSet::Updated;
            const auto g0 = std::chrono::steady_clock::now();
            const auto evidence = GatherEvidence(view, set, threads);
            std::vector<double> expected(evidence.size());
            for (std::size_t i = 0; i < evidence.size(); ++i)
                expected[i] = ExpectedErrorDegrees(evidence[i], set);
            gatherMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g0)
                    .count();
            const auto errors =
                AngularErrors(which == 0 ? view.m_normal : view.m_normalNew, truth, mask);
            for (std::size_t i = 0; i < errors.size(); ++i) {
                if (std::isnan(errors[i])) continue;
                data.samples[which].push_back(
                    {ConfidenceFeatures(evidence[i]), errors[i], evidence[i]});
            }
        }
        const auto ms = [](auto a, auto b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        data.iterateMs = ms(t1, t2);
        data.totalMs = ms(t0, t2);
        data.confidenceMs = gatherMs;  // the maps alone, without the study's own bookkeeping
        sets.push_back(std::move(data));
    }

    ConfidenceCoefficients coefficients[2] = {DefaultCoefficients(NormalSet::Estimated),
                                              DefaultCoefficients(NormalSet::Updated)};
    // Sets left out of the fit (--holdout NAME,NAME), to show the model on data it has not seen.
    std::vector<SetData> fitSets;
    for (const SetData& set : sets)
        if (("," + holdout + ",").find("," + set.name + ",") == std::string::npos)
            fitSets.push_back(set);
    if (fit || search) {
        linear = true;
        for (int which = 0; which < 2; ++which) {
            // --search alone goes on from the model's present coefficients.
            if (fit) coefficients[which] = Fit(fitSets, which, quantile, pinball);
            if (search) {
                coefficients[which] = SearchRanking(fitSets, which, coefficients[which]);
                coefficients[which] = Calibrate(fitSets, which, coefficients[which]);
            }
            std::printf("%s{{", which == 0 ? "kEstimated" : "kUpdated");
            for (std::size_t k = 0; k < coefficients[which].size(); ++k)
                std::printf("%s%.4f", k ? ", " : "", coefficients[which][k]);
            std::printf("}}\n");
        }
    }
    // The expected error of a pixel of map `which` as the figures below judge it.
    const auto expectedOf = [&](const PixelEvidence& e, int which) {
        return linear ? ExpectedErrorDegrees(e, coefficients[which])
                      : ExpectedErrorDegrees(
                            e, which == 0 ? NormalSet::Estimated : NormalSet::Updated);
    };
    if (deciles) {
        // Mean true error and mean lit count per decile of the prediction, worst first.
        for (const SetData& set : sets)
            for (int which = 0; which < 2; ++which) {
                const auto& samples = set.samples[which];
                std::vector<std::pair<double, std::size_t>> order;
                for (std::size_t i = 0; i < samples.size(); ++i)
                    order.push_back({-expectedOf(samples[i].evidence, which), i});
                std::stable_sort(order.begin(), order.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                std::printf("%-8s %-9s", set.name.c_str(), which == 0 ? "estimated" : "updated");
                for (int d = 0; d < 10; ++d) {
                    double sum = 0, pred = 0, lit = 0;
                    const std::size_t from = order.size() * d / 10,
                                      to = order.size() * (d + 1) / 10;
                    for (std::size_t k = from; k < to; ++k) {
                        sum += samples[order[k].second].error;
                        pred -= order[k].first;
                        lit += samples[order[k].second].evidence.lit;
                    }
                    const double count = static_cast<double>(to - from);
                    std::printf(" %5.1f/%5.1f/%3.1f", pred / count, sum / count, lit / count);
                }
                std::printf("\n");
            }
    }
    if (!dumpFolder.empty())
        // Every object pixel's true error, features and the weighted sum's expected error, one
        // text row each, for bench/confidence/fit_forest.py.
        for (const SetData& set : sets)
            for (int which = 0; which < 2; ++which) {
                std::ofstream out(dumpFolder + "/" + set.name +
                                  (which == 0 ? ".estimated" : ".updated") + ".txt");
                out.precision(17);
                for (const Sample& s : set.samples[which]) {
                    out << s.error << ' ' << s.evidence.lit << ' ' << s.evidence.unsaturated;
                    for (const double f : s.features) out << ' ' << f;
                    for (const double f : ShadowFeatures(s.evidence)) out << ' ' << f;
                    out << ' '
                        << ExpectedErrorDegrees(
                               s.evidence, DefaultCoefficients(which == 0 ? NormalSet::Estimated
                                                                          : NormalSet::Updated));
                    out << '\n';
                }
            }
    if (setFigures)
        for (const SetData& set : sets) {
            const PixelEvidence& e = set.samples[0].front().evidence;
            std::printf("%-8s residual %.5f shared %.5f noise %.3f albedo %.1f\n", set.name.c_str(),
                        e.setResidual, e.setSharedResidual, e.setNoise, e.setAlbedo);
        }
    if (features) {
        // Rank correlation of each term alone with the true error, and the terms' medians.
        for (const SetData& set : sets)
            for (int which = 0; which < 2; ++which) {
                std::printf("%-8s %-9s", set.name.c_str(), which == 0 ? "estimated" : "updated");
                std::vector<double> truth;
                for (const Sample& s : set.samples[which]) truth.push_back(s.error);
                const auto truthRanks = Ranks(truth);
                for (int k = 0; k < kConfidenceFeatures; ++k) {
                    std::vector<double> term;
                    for (const Sample& s : set.samples[which]) term.push_back(s.features[k]);
                    std::vector<double> sorted = term;
                    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2,
                                     sorted.end());
                    std::printf(" %5.2f(%6.2f)", Pearson(Ranks(term), truthRanks),
                                sorted[sorted.size() / 2]);
                }
                std::printf("\n");
            }
    }
    std::printf(
        "| set | normals | pixels | median error | Spearman | worst decile's share | "
        "at best | true < 2° among predicted < 2° (pixels) | cost "
        "|\n|---|---|---|---|---|---|---|---|---|\n");
    for (const SetData& set : sets)
        for (int which = 0; which < 2; ++which) {
            const Figures f = MeasureModel(
                set.samples[which], [&](const PixelEvidence& e) { return expectedOf(e, which); });
            std::printf(
                "| %s | %s | %zu | %.2f° | %.3f | %.1f %% | %.0f %% | %.0f %% (%zu) | %.0f ms / "
                "%.0f ms |\n",
                (set.name + (("," + holdout + ",").find("," + set.name + ",") == std::string::npos
                                 ? ""
                                 : " (held out)"))
                    .c_str(),
                which == 0 ? "estimated" : "updated", f.pixels, f.medianTrue, f.spearman,
                100 * f.worstDecile, 100 * f.bestDecile, 100 * f.calibration, f.below2Predicted,
                set.confidenceMs / 2, set.totalMs);
        }
    return 0;
}
