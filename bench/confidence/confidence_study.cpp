// tevra-confidence-study: measures how well the expected error predicts the true angular error
// on input sets with known normals, for both methods and both normal maps, and fits the model's
// parameters (--calibrate FILE: on the sets named by --train, written as the model's data file).
//   tevra-confidence-study [-j N] [--cache FOLDER] [--train NAME,...] [--calibrate FILE]
//                          [--note TEXT] [--used NAME=TEXT]... NAME=PREFIX...
// PREFIX names PREFIX.N.640.480.uchar.img.tev, PREFIX.N.light.tev, PREFIX.640.480.gtnormal.tev
// and PREFIX.mask.640.480.uchar, or is a data set's folder with its true normals (every light
// at full precision: least squares and the robust method, as the batch tool runs them). Prints one
// markdown row per set, method and normal map: Spearman's rank correlation, the share of the pixels
// expected below 2° that truly are, and the medians of the expected and of the true error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "basics/parallel.h"
#include "batch/wide_input.h"
#include "batch/wide_method.h"
#include "commands/robust_commands.h"
#include "commands/workspace_evidence.h"
#include "confidence/confidence_model.h"
#include "evaluation/angular_error.h"
#include "io/formats/mask_file.h"
#include "io/formats/normal_file.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace {

using namespace tevra;

// Indexed by Group::method: 0 and 1 are used for prefixes, 1 and 2 for data set folders. The order
// must agree with kDumpNames and with the numbers set in main and StudyDataSet.
constexpr const char* kMethods[3] = {"median triple", "robust", "least squares"};
// The same methods spelled without spaces, for the names of the dump files.
constexpr const char* kDumpNames[3] = {"median", "robust", "leastsquares"};
// Indexed by Group::map: 0 stands for m_normal, 1 for m_normalNew.
constexpr const char* kMaps[2] = {"estimated", "updated"};

// One judged pixel: what the model may look at, and the true error it should predict. The evidence
// is kept instead of a prediction so that Calibrate can try new parameters without running the
// methods again.
struct Sample {
    PixelEvidence evidence;
    double error;  // degrees
};

// One set, method and normal map.
struct Group {
    std::string set;
    int method = 0;
    int map = 0;
    std::vector<Sample> samples;
};

// Replaces values by their positions in sorted order, counted from 0. Equal values share the mean
// of their positions, so the result does not depend on how the sort orders them: {5, 1, 5} becomes
// {1.5, 0, 1.5}. NaN must not occur, since it would break the sort's ordering.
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

// Both vectors must have the same length. When one of them is constant the correlation is
// undefined, and 0 is returned in place of 0/0. Applied to the output of Ranks, it gives
// Spearman's correlation.
double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// Takes a copy because nth_element reorders its input. For an even count it returns the upper of
// the two middle values: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The defaults are also the result for a group without samples: no correlation, but full honesty,
// because no pixel was promised to be good.
struct Figures {
    std::size_t pixels = 0;
    double spearman = 0;
    std::size_t below2 = 0;  // expected below 2°
    double honest = 1;       // the share of those truly below 2°
    double medianExpected = 0;
    double medianTrue = 0;
};

// Predicts each sample's error with the parameters p and compares the predictions with the truth.
// It changes nothing shared, so TotalLoss can call it from several threads.
Figures Measure(const std::vector<Sample>& samples, int map, const ConfidenceParameters& p) {
    Figures f;
    f.pixels = samples.size();
    if (samples.empty()) return f;
    std::vector<double> expected, truth;
    std::size_t good = 0;
    for (const Sample& s : samples) {
        expected.push_back(ExpectedErrorDegrees(
            s.evidence, map == 0 ? NormalSet::Estimated : NormalSet::Updated, p));
        truth.push_back(s.error);
        if (expected.back() < 2.0) {
            ++f.below2;
            good += s.error < 2.0;
        }
    }
    f.spearman = Pearson(Ranks(expected), Ranks(truth));
    // With no pixel expected below 2° the share counts as 1, so Loss adds no honesty penalty for a
    // cautious model.
    f.honest = f.below2 ? static_cast<double>(good) / static_cast<double>(f.below2) : 1.0;
    f.medianExpected = Median(expected);
    f.medianTrue = Median(truth);
    return f;
}

// How far a group's figures fall short of the goals (Spearman ≥ 0.5, 80 % honest below 2°,
// medians within a factor of 2), with a margin, and the rank correlation for its own sake.
double Loss(const Figures& f) {
    // The logarithm treats too high and too low alike: twice and half the true median both give
    // 0.69 in size. The floor of 0.001° keeps a zero median from producing an infinite value.
    const double ratio = std::log(std::max(1e-3, f.medianExpected) / std::max(1e-3, f.medianTrue));
    // The penalties start before the goals are missed, at 0.87 instead of 0.8 and at a factor of
    // 1.6 instead of 2. For a correlation of 0.4, honesty of 0.77 and a ratio of 2 the terms are
    // 0.6 + 0.3 + 0.8 + 0.35 + 0.45, about 2.49.
    return (1.0 - f.spearman) + 3.0 * std::max(0.0, 0.5 - f.spearman) +
           8.0 * std::max(0.0, 0.87 - f.honest) + 0.5 * std::fabs(ratio) +
           2.0 * std::max(0.0, std::fabs(ratio) - std::log(1.6));
}

// Mean loss over the groups, whatever their pixel counts. Each thread fills its own slot and the
// sum is taken afterwards in a fixed order, so rounding does not vary with scheduling. The list
// must not be empty, as its size is the divisor.
double TotalLoss(const std::vector<Group>& groups, const ConfidenceParameters& p, int threads) {
    std::vector<double> losses(groups.size());
    ParallelFor(0, static_cast<int>(groups.size()), threads, [&](int g) {
        losses[static_cast<std::size_t>(g)] =
            Loss(Measure(groups[static_cast<std::size_t>(g)].samples,
                         groups[static_cast<std::size_t>(g)].map, p));
    });
    double total = 0;
    for (const double l : losses) total += l;
    return total / static_cast<double>(groups.size());
}

// Nelder–Mead over the logarithms of the parameters (all of them positive).
ConfidenceParameters Calibrate(const std::vector<Group>& groups, ConfidenceParameters start,
                               int threads) {
    constexpr int n = kConfidenceParameterCount;
    // The ranges in which the parameters mean what the model says: a pixel with light is never
    // expected further off than an unlit one, and a normal further from the fit than the fit's
    // own variance (what the angle between two estimates of that noise averages) is no longer
    // within the fit's noise.
    ConfidenceParameters most;
    // An infinite limit means no limit; the lines below then lower the few parameters that have
    // one.
    for (int k = 0; k < n; ++k) ParameterAt(most, k) = HUGE_VAL;
    most.twoLit = most.oneLit = most.twoLitUpdated = most.oneLitUpdated = kUnlitDegrees;
    most.fitAllowance = 1.0;
    // Turns a point of the search into parameters. exp makes each value positive and min holds it
    // to its limit, so the search itself can move freely through all real numbers.
    const auto make = [&](const std::vector<double>& x) {
        ConfidenceParameters p = start;
        for (int k = 0; k < n; ++k)
            ParameterAt(p, k) =
                std::min(std::exp(x[static_cast<std::size_t>(k)]), ParameterAt(most, k));
        return p;
    };
    std::vector<std::vector<double>> simplex(n + 1, std::vector<double>(n));
    // The starting parameters must be greater than 0 for the logarithm to exist.
    for (int k = 0; k < n; ++k)
        simplex[0][static_cast<std::size_t>(k)] = std::log(ParameterAt(start, k));
    // The other n corners each move one parameter by 0.5 in the logarithm, which multiplies it by
    // about 1.65 whatever its scale.
    for (int v = 1; v <= n; ++v) {
        simplex[static_cast<std::size_t>(v)] = simplex[0];
        simplex[static_cast<std::size_t>(v)][static_cast<std::size_t>(v - 1)] += 0.5;
    }
    std::vector<double> value(n + 1);
    for (int v = 0; v <= n; ++v)
        value[static_cast<std::size_t>(v)] =
            TotalLoss(groups, make(simplex[static_cast<std::size_t>(v)]), threads);
    // The number of steps is fixed, with no test for convergence, so the running time depends on
    // the data and the number of groups, not on the progress made.
    for (int step = 0; step < 900; ++step) {
        // Sorts indices by loss and leaves the corners in place, so simplex and value stay
        // matched.
        std::vector<int> order(n + 1);
        for (int v = 0; v <= n; ++v) order[static_cast<std::size_t>(v)] = v;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return value[static_cast<std::size_t>(a)] < value[static_cast<std::size_t>(b)];
        });
        const std::size_t best = static_cast<std::size_t>(order[0]);
        const std::size_t worst = static_cast<std::size_t>(order[n]);
        // The second worst corner. A reflected point that does not beat it would be the worst
        // again in the next step, hence the contraction below.
        const std::size_t second = static_cast<std::size_t>(order[n - 1]);
        if (step % 50 == 0) std::fprintf(stderr, "step %d: loss %.4f\n", step, value[best]);
        std::vector<double> centre(n, 0.0);
        // The centre of all corners but the worst: n corners remain, so each contributes one n-th.
        for (int v = 0; v <= n; ++v)
            if (static_cast<std::size_t>(v) != worst)
                for (int k = 0; k < n; ++k)
                    centre[static_cast<std::size_t>(k)] +=
                        simplex[static_cast<std::size_t>(v)][static_cast<std::size_t>(k)] / n;
        // Points on the line through the worst corner and the centre: t = 1 is the worst corner, 0
        // the centre, −1 its mirror image and −2 twice as far out on that side.
        const auto along = [&](double t) {
            std::vector<double> x(n);
            for (int k = 0; k < n; ++k) {
                const auto kk = static_cast<std::size_t>(k);
                x[kk] = centre[kk] + t * (simplex[worst][kk] - centre[kk]);
            }
            return x;
        };
        const std::vector<double> reflected = along(-1.0);
        const double fr = TotalLoss(groups, make(reflected), threads);
        // A new best suggests a good direction, so a point twice as far is tried and the better of
        // the two is kept.
        if (fr < value[best]) {
            const std::vector<double> expanded = along(-2.0);
            const double fe = TotalLoss(groups, make(expanded), threads);
            simplex[worst] = fe < fr ? expanded : reflected;
            value[worst] = std::min(fe, fr);
        } else if (fr < value[second]) {
            simplex[worst] = reflected;
            value[worst] = fr;
        } else {
            // If the reflected point at least beats the worst corner, the try lies on its side of
            // the centre, otherwise on the worst corner's side.
            const std::vector<double> contracted = along(fr < value[worst] ? -0.5 : 0.5);
            const double fc = TotalLoss(groups, make(contracted), threads);
            if (fc < std::min(fr, value[worst])) {
                simplex[worst] = contracted;
                value[worst] = fc;
            } else {
                // Neither point helped, so all corners move halfway towards the best one. The best
                // stays where it is and keeps its loss; the others have to be evaluated again.
                for (int v = 0; v <= n; ++v) {
                    const auto vv = static_cast<std::size_t>(v);
                    if (vv == best) continue;
                    for (int k = 0; k < n; ++k) {
                        const auto kk = static_cast<std::size_t>(k);
                        simplex[vv][kk] =
                            simplex[best][kk] + 0.5 * (simplex[vv][kk] - simplex[best][kk]);
                    }
                    value[vv] = TotalLoss(groups, make(simplex[vv]), threads);
                }
            }
        }
    }
    // Searched again because the last step may have replaced a corner after its order was taken.
    std::size_t best = 0;
    for (int v = 1; v <= n; ++v)
        if (value[static_cast<std::size_t>(v)] < value[best]) best = static_cast<std::size_t>(v);
    std::fprintf(stderr, "calibrated: loss %.4f\n", value[best]);
    // Goes through make once more, so the caller gets the limited values whose loss was measured,
    // not the raw point.
    return make(simplex[best]);
}

// Writes the parameters as a braced list of designated initialisers in C++ syntax. The note ends
// up in a // comment, so it has to be a single line.
void WriteCalibration(const std::string& path, const ConfidenceParameters& p,
                      const std::string& note) {
    std::ofstream out(path);
    out << "// Written by bench/confidence/calibrate.sh (tevra-confidence-study --calibrate); do "
           "not edit.\n// Fitted on: "
        << note << "\n{";
    char line[128];
    for (int k = 0; k < kConfidenceParameterCount; ++k) {
        // ParameterAt hands out a reference that can be written to, as Calibrate uses it, so it is
        // given a copy of the constant p.
        ConfidenceParameters copy = p;
        // The separator precedes each entry except the first, which avoids a trailing comma. Six
        // significant digits are kept, so values read back can differ slightly from those used in
        // this run.
        std::snprintf(line, sizeof line, "%s.%s = %.6g", k ? ",\n " : "", ParameterName(k),
                      ParameterAt(copy, k));
        out << line;
    }
    out << "}\n";
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The four maps of a run, kept between trials of the model (--cache FOLDER).
void SaveMaps(const CTevraView& view, const std::string& path) {
    // Raw Vec3 values without a header: neither size nor set is recorded. The order of the four
    // maps must stay the same as in LoadMaps.
    std::ofstream file(path, std::ios::binary);
    for (const Vec3Map* map :
         {&view.m_normal, &view.m_albedo, &view.m_normalNew, &view.m_albedoNew})
        file.write(reinterpret_cast<const char*>(map->Data()),
                   static_cast<std::streamsize>(map->Size() * sizeof(Vec3)));
}

// Returns false for a missing or too short file, and main then computes the maps anew. The maps
// may already be partly overwritten in that case, which does no harm as the methods fill them
// again.
bool LoadMaps(CTevraView& view, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    for (Vec3Map* map : {&view.m_normal, &view.m_albedo, &view.m_normalNew, &view.m_albedoNew}) {
        map->Allocate(view.m_width, view.m_height);
        file.read(reinterpret_cast<char*>(map->Data()),
                  static_cast<std::streamsize>(map->Size() * sizeof(Vec3)));
    }
    if (!file) return false;
    // No command has run on this path, so the flags that tell that both normal maps exist are set
    // by hand, once all four maps have been read.
    view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL)] = 1;
    view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL_NEW)] = 1;
    return true;
}

// The image and light files of PREFIX, in index order.
std::vector<std::string> SetFiles(const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(prefix).parent_path();
    const std::string stem = fs::path(prefix).filename().string();
    std::vector<std::pair<int, std::string>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string f = entry.path().filename().string();
        // Searching backwards from position 0 tests for a prefix. The dot belongs to it, so the
        // stem cat does not pick up cat2.1.light.tev.
        if (f.rfind(stem + ".", 0) != 0) continue;
        const std::string rest = f.substr(stem.size() + 1);
        std::size_t digits = 0;
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // may hold.
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        if (digits == 0 || digits >= rest.size() || rest[digits] != '.') continue;
        const std::string kind = rest.substr(digits);
        // The sort key is twice the index, plus one for a light: image 3 gets 6 and light 3 gets
        // 7. Each image is thus followed by its light, and index 10 comes after 2, which sorting
        // by name would not give.
        if (kind == ".640.480.uchar.img.tev" || kind == ".light.tev")
            files.push_back({std::stoi(rest.substr(0, digits)) * 2 + (kind == ".light.tev"),
                             entry.path().string()});
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> paths;
    for (const auto& [index, path] : files) paths.push_back(path);
    return paths;
}

}  // namespace

// A data set's folder: least squares (its estimate) and the robust method (both maps), as the
// batch tool runs them, judged against the measurements each method read.
bool StudyDataSet(const std::string& name, const std::string& folder, int threads,
                  std::vector<Group>& groups) {
    // Takes the messages of the search, so that they do not end up among the table's rows on
    // stdout.
    std::ostringstream quiet;
    const auto source = batch::FindWideSource({folder}, "", quiet, quiet, true);
    if (!source) {
        std::cerr << name << ": not a data set\n";
        return false;
    }
    // The set is loaded anew for each method, so neither run sees anything the other may have
    // changed in it. Least squares goes first and its row is therefore printed first.
    for (const int method : {2, 1}) {
        batch::WideSet set = batch::LoadWideSet(*source, threads);
        if (set.truth.empty()) {
            std::cerr << name << ": no true normals\n";
            return false;
        }
        bench::BenchWindow window;
        CTevraView view(window, source->width, source->height);
        view.m_threadCount = threads;
        batch::RunWideMethod(view, set,
                             method == 1 ? batch::Method::Robust : batch::Method::LeastSquares,
                             method == 1, threads);
        if (!window.errors.empty()) {
            std::cerr << name << ": " << window.errors.front() << "\n";
            return false;
        }
        // The file's truth is stored row by row, while maps are addressed [x][y], hence the copy:
        // pixel (2, 1) of an image 100 wide comes from entry 102.
        Vec3Map truth;
        truth.Allocate(view.m_width, view.m_height);
        for (int y = 0; y < view.m_height; ++y)
            for (int x = 0; x < view.m_width; ++x)
                truth[x][y] = set.truth[static_cast<std::size_t>(y) * view.m_width + x];
        const Measurements measurements =
            FloatMeasurements(set.samples.width, set.samples.height, set.samples.lights,
                              set.samples.values.data(), set.mask);
        // Only the robust method is run with its refinement, so a data set adds three groups: one
        // for least squares and two for robust.
        const bool refined = method == 1;
        const EvidenceMaps evidence = GatherEvidenceMaps(measurements, view.m_normal,
                                                         view.m_normalNew, true, refined, threads);
        for (int map = 0; map < (refined ? 2 : 1); ++map) {
            const EvidenceBlock& block = map == 0 ? evidence.estimated : evidence.updated;
            const auto errors =
                AngularErrors(map == 0 ? view.m_normal : view.m_normalNew, truth, set.mask);
            Group g;
            g.set = name;
            g.method = method;
            g.map = map;
            // Errors and evidence share one pixel index. Pixels with a NaN error are left out:
            // they offer nothing to compare with, and NaN would upset the sort in Ranks.
            for (std::size_t i = 0; i < errors.size(); ++i)
                if (!std::isnan(errors[i])) g.samples.push_back({block.data()[i], errors[i]});
            groups.push_back(std::move(g));
        }
    }
    return true;
}

int main(int argc, char** argv) {
    int threads = 0;
    std::string cacheFolder, train, calibrateOut, note, dumpFolder;
    std::size_t fitSamples = 6000;
    std::map<std::string, std::string> labels;
    std::vector<std::pair<std::string, std::string>> inputs;
    // An option counts as one only when a value follows it. A trailing -j therefore falls through
    // to the last branch, which finds no equals sign and prints the usage.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-j" && i + 1 < argc)
            threads = std::stoi(argv[++i]);
        else if (arg == "--cache" && i + 1 < argc)
            cacheFolder = argv[++i];
        else if (arg == "--train" && i + 1 < argc)
            train = argv[++i];
        else if (arg == "--calibrate" && i + 1 < argc)
            calibrateOut = argv[++i];
        else if (arg == "--used" && i + 1 < argc) {
            // NAME=TEXT: what the set was used for, for its rows (default "never").
            const std::string text = argv[++i];
            const auto eq = text.find('=');
            // Without an equals sign the whole text is the set's name and its label is empty.
            labels[text.substr(0, eq)] = eq == std::string::npos ? "" : text.substr(eq + 1);
        } else if (arg == "--note" && i + 1 < argc)
            note = argv[++i];
        else if (arg == "--dump" && i + 1 < argc)
            dumpFolder = argv[++i];
        else if (arg == "--samples" && i + 1 < argc)
            fitSamples = static_cast<std::size_t>(std::stoul(argv[++i]));
        else {
            // Splits at the first equals sign, so a path may contain further ones.
            const auto eq = arg.find('=');
            if (eq == std::string::npos) {
                std::cerr << "usage: tevra-confidence-study [-j N] [--cache FOLDER] [--train "
                             "NAME,...] [--calibrate FILE] [--note TEXT] NAME=PREFIX...\n";
                return 2;
            }
            inputs.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
        }
    }
    // Commas around both the list and the name force whole matches: with --train cat2,dog the set
    // cat is not in training.
    const auto inTraining = [&](const std::string& name) {
        return ("," + train + ",").find("," + name + ",") != std::string::npos;
    };
    std::vector<Group> groups;
    for (const auto& [name, prefix] : inputs) {
        // A folder goes through the data set path and adds its own groups; anything else is taken
        // as the prefix of a 640 × 480 set.
        if (std::filesystem::is_directory(prefix)) {
            if (!StudyDataSet(name, prefix, threads, groups)) return 1;
            continue;
        }
        bench::BenchWindow window;
        CTevraView view(window);
        view.m_threadCount = threads;
        view.OpenSelection(SetFiles(prefix));
        if (!window.errors.empty()) {
            std::cerr << name << ": " << window.errors.front() << "\n";
            return 1;
        }
        const Vec3Map truth =
            ReadNormalFileMap(prefix + ".640.480.gtnormal.tev", view.m_width, view.m_height);
        const std::vector<std::uint8_t> mask =
            ReadMaskBytes(prefix + ".mask.640.480.uchar", view.m_width, view.m_height);
        // Both methods run on the same view, the second overwriting the maps of the first, so
        // evidence and errors must be gathered before the next turn.
        for (int method = 0; method < 2; ++method) {
            // The cache knows a result by set name and method alone. After a change to the inputs
            // or to a method the folder has to be emptied, or the old maps are used again.
            const std::string cached =
                cacheFolder.empty()
                    ? ""
                    : cacheFolder + "/" + name + (method ? ".robust" : ".median") + ".maps";
            const bool fromCache = !cached.empty() && LoadMaps(view, cached);
            if (!fromCache) {
                // In both branches the estimate comes first and the refinement second.
                if (method == 0) {
                    view.OnCompute();
                    view.OnComputeIterate();
                } else {
                    robust::RobustEstimate(view, false);
                    robust::RobustRefine(view, false);
                }
                if (!window.errors.empty() || !view.m_modeReady[view.MODE_NORMAL_NEW]) {
                    std::cerr << name << ": the pipeline failed\n";
                    return 1;
                }
                if (!cached.empty()) SaveMaps(view, cached);
            }
            // Gathered anew even when the maps come from the cache, so a change to the evidence
            // takes effect without running the methods again.
            const EvidenceMaps evidence = GatherEvidenceMaps(view, true, true, threads);
            for (int map = 0; map < 2; ++map) {
                const EvidenceBlock& block = map == 0 ? evidence.estimated : evidence.updated;
                const auto errors =
                    AngularErrors(map == 0 ? view.m_normal : view.m_normalNew, truth, mask);
                Group g;
                g.set = name;
                g.method = method;
                g.map = map;
                for (std::size_t i = 0; i < errors.size(); ++i)
                    if (!std::isnan(errors[i])) g.samples.push_back({block.data()[i], errors[i]});
                groups.push_back(std::move(g));
            }
        }
    }

    // The starting point of the fit, and without --calibrate the parameters that the dump and the
    // table use.
    ConfidenceParameters parameters = CalibratedParameters();
    if (!calibrateOut.empty()) {
        // Each group weighs the same, through at most fitSamples of its pixels (a fixed draw).
        std::vector<Group> fit;
        // The constant seed makes repeated runs on the same sets in the same order draw the same
        // pixels, so their losses can be compared.
        std::mt19937_64 random(38);
        for (const Group& g : groups) {
            if (!inTraining(g.set)) continue;
            // Thinning works on a copy, because the table below is measured on all pixels of the
            // group.
            Group thinned = g;
            if (thinned.samples.size() > fitSamples) {
                std::shuffle(thinned.samples.begin(), thinned.samples.end(), random);
                thinned.samples.resize(fitSamples);
            }
            fit.push_back(std::move(thinned));
        }
        // Stops before Calibrate, whose mean loss would otherwise divide by zero groups.
        if (fit.empty()) {
            std::cerr << "no set to fit on (--train)\n";
            return 2;
        }
        // From here on the fitted values replace the built-in ones, so the dump and the table show
        // the new model.
        parameters = Calibrate(fit, parameters, threads);
        WriteCalibration(calibrateOut, parameters, note);
    }
    if (!dumpFolder.empty())
        // Every object pixel's evidence, true and expected error, one text row each.
        for (const Group& g : groups) {
            // Names a file after set, method and map, for example cat.robust.updated.txt. The
            // folder must already exist, since a stream does not create it.
            std::ofstream out(dumpFolder + "/" + g.set + "." + kDumpNames[g.method] + "." +
                              kMaps[g.map] + ".txt");
            // The column names must keep the order in which the loop below writes the values.
            out << "error expected lit saturated highlights shadows used neighbours "
                   "residualSquares conditioning fitAngle neighbour neighbourMost move setNoise "
                   "neighbourMean setResidual shadowAngle unfitted estimateTurn bx by bz "
                   "scaledConditioning turnedConditioning\n";
            for (const Sample& s : g.samples) {
                const PixelEvidence& e = s.evidence;
                out << s.error << ' '
                    << ExpectedErrorDegrees(e, g.map ? NormalSet::Updated : NormalSet::Estimated,
                                            parameters)
                    << ' ' << e.lit << ' ' << e.saturated << ' ' << e.highlights << ' ' << e.shadows
                    << ' ' << e.used << ' ' << e.neighbours << ' ' << e.residualSquares << ' '
                    << e.conditioning << ' ' << e.fitAngle << ' ' << e.neighbour << ' '
                    << e.neighbourMost << ' ' << e.move << ' ' << e.setNoise << ' '
                    << e.neighbourMean << ' ' << e.setResidual << ' ' << e.shadowAngle << ' '
                    << e.unfitted << ' ' << e.estimateTurn << ' ' << e.fitted[0] << ' '
                    << e.fitted[1] << ' ' << e.fitted[2] << ' ' << e.scaledConditioning << ' '
                    << e.turnedConditioning << '\n';
            }
        }
    // One row per set, method and map, with what the set was used for and the goals it misses:
    // Spearman ≥ 0.5 (S), 80 % of the pixels expected below 2° truly below it (C; met when none
    // is), the median expected error within 0.5–2 × the true one (R).
    std::printf(
        "| set | used for a choice | method | normals | pixels | Spearman | truly < 2° of "
        "expected < 2° (pixels) | median expected / true | ratio | goals |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n");
    int met = 0;
    for (const Group& g : groups) {
        const Figures f = Measure(g.samples, g.map, parameters);
        // A true median of 0 gives a ratio of 0, which counts as a missed R.
        const double ratio = f.medianTrue > 0 ? f.medianExpected / f.medianTrue : 0.0;
        std::string missed;
        // The negated comparisons make a NaN figure count as a miss.
        if (!(f.spearman >= 0.5)) missed += ", S";
        if (f.below2 > 0 && !(f.honest >= 0.8)) missed += ", C";
        if (!(ratio >= 0.5 && ratio <= 2.0)) missed += ", R";
        // Adds one for a row that misses nothing.
        met += missed.empty();
        const auto label = labels.find(g.set);
        // Membership in --train takes precedence over a --used text, and it marks a set as fitted
        // even when this run does not calibrate.
        const std::string use = !train.empty() && inTraining(g.set) ? "fitted"
                                : label != labels.end()             ? label->second
                                                                    : "never";
        // substr(2) drops the leading comma and space: ", S, R" is printed as "missed: S, R". The
        // temporary string lives until printf returns, so its pointer stays valid.
        std::printf(
            "| %s | %s | %s | %s | %zu | %.2f | %.0f %% (%zu) | %.2f° / %.2f° | %.2f | %s |\n",
            g.set.c_str(), use.c_str(), kMethods[g.method], kMaps[g.map], f.pixels, f.spearman,
            100 * f.honest, f.below2, f.medianExpected, f.medianTrue, ratio,
            missed.empty() ? "met" : ("missed: " + missed.substr(2)).c_str());
    }
    std::printf("\nThe goals hold in %d of these %zu rows.\n", met, groups.size());
    // Missed goals do not change the exit code; 1 and 2 are kept for sets that could not be
    // processed and for wrong arguments.
    return 0;
}
