// tevra-confidence-study: measures how well the expected error of the confidence model predicts
// the true angular error on input sets with known normals, and fits the model's coefficients.
//   tevra-confidence-study [--fit] [-j N] NAME=PREFIX...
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

#include "confidence/confidence_model.h"
#include "evaluation/angular_error.h"
#include "evaluation/reference_files.h"
#include "workspace/tevra_view.h"

namespace {

using namespace tevra;

class SilentWindow : public WindowLayer {
  public:
    std::vector<std::string> errors;
    void ShowMessage(const std::string& text, MessageKind kind) override {
        if (kind == MessageKind::Error) errors.push_back(text);
    }
    std::optional<std::vector<std::string>> RunOpenDialog(const OpenDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest&) override {
        return std::nullopt;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void SetModeRadio(int, int, int) override {}
    void SetStatusPaneText(int, const std::string&) override {}
    void InvalidateView(bool) override {}
    void DrawProgress(const ProgressFrame&) override {}
};

struct Sample {
    std::array<double, kConfidenceTerms> terms;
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
};

Figures Measure(const std::vector<Sample>& samples, const ConfidenceCoefficients& c) {
    Figures f;
    std::vector<double> predicted, truth;
    for (const Sample& s : samples) {
        predicted.push_back(ExpectedErrorDegrees(s.evidence, c));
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
    std::vector<double> sorted = truth;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    f.medianTrue = sorted[sorted.size() / 2];
    return f;
}

ConfidenceCoefficients Fit(const std::vector<SetData>& sets, int which, double quantile) {
    // Every set weighs the same, whatever its pixel count.
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(kConfidenceTerms, kConfidenceTerms);
    Eigen::VectorXd b = Eigen::VectorXd::Zero(kConfidenceTerms);
    for (const SetData& set : sets) {
        const auto& samples = set.samples[which];
        const double w = 1.0 / std::max<std::size_t>(samples.size(), 1);
        for (const Sample& s : samples) {
            if (s.evidence.lit < 3) continue;
            const double y = std::log(s.error + 0.1);
            for (int r = 0; r < kConfidenceTerms; ++r) {
                b(r) += w * s.terms[r] * y;
                for (int k = 0; k < kConfidenceTerms; ++k) a(r, k) += w * s.terms[r] * s.terms[k];
            }
        }
    }
    // A trace of ridge keeps a term that one map never uses (the estimate's move) at zero.
    a += 1e-9 * Eigen::MatrixXd::Identity(kConfidenceTerms, kConfidenceTerms);
    const Eigen::VectorXd x = a.ldlt().solve(b);
    // Residual quantile over the pooled pixels, each set equally represented.
    std::vector<std::pair<double, double>> residuals;  // residual, weight
    double totalWeight = 0;
    for (const SetData& set : sets) {
        const auto& samples = set.samples[which];
        const double w = 1.0 / std::max<std::size_t>(samples.size(), 1);
        for (const Sample& s : samples) {
            if (s.evidence.lit < 3) continue;
            double fit = 0;
            for (int r = 0; r < kConfidenceTerms; ++r) fit += x(r) * s.terms[r];
            residuals.push_back({std::log(s.error + 0.1) - fit, w});
            totalWeight += w;
        }
    }
    std::sort(residuals.begin(), residuals.end());
    double acc = 0, offset = 0;
    for (const auto& [r, w] : residuals) {
        acc += w;
        if (acc >= quantile * totalWeight) {
            offset = r;
            break;
        }
    }
    ConfidenceCoefficients c;
    for (int r = 0; r < kConfidenceTerms; ++r) c[r] = x(r);
    c[0] += offset;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    bool fit = false;
    int threads = 0;
    double quantile = 0.75;
    std::vector<std::pair<std::string, std::string>> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fit")
            fit = true;
        else if (arg == "-j" && i + 1 < argc)
            threads = std::stoi(argv[++i]);
        else if (arg == "--quantile" && i + 1 < argc)
            quantile = std::stod(argv[++i]);
        else {
            const auto eq = arg.find('=');
            if (eq == std::string::npos) {
                std::cerr << "usage: tevra-confidence-study [--fit] [-j N] NAME=PREFIX...\n";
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
        view.OnCompute();
        const auto t1 = std::chrono::steady_clock::now();
        view.OnComputeIterate();
        const auto t2 = std::chrono::steady_clock::now();
        if (!window.errors.empty() || !view.m_modeReady[view.MODE_NORMAL_NEW]) {
            std::cerr << name << ": the pipeline failed\n";
            return 1;
        }
        const Vec3Map truth =
            ReadNormalFileMap(prefix + ".640.480.gtnormal.tev", view.m_width, view.m_height);
        const std::vector<std::uint8_t> mask =
            ReadMaskFile(prefix + ".mask.640.480.uchar", view.m_width, view.m_height);
        SetData data;
        data.name = name;
        const auto t3 = std::chrono::steady_clock::now();
        for (int which = 0; which < 2; ++which) {
            const NormalSet set = which == 0 ? NormalSet::Estimated : NormalSet::Updated;
            const auto evidence = GatherEvidence(view, set, threads);
            const auto errors =
                AngularErrors(which == 0 ? view.m_normal : view.m_normalNew, truth, mask);
            for (std::size_t i = 0; i < errors.size(); ++i) {
                if (std::isnan(errors[i])) continue;
                data.samples[which].push_back(
                    {ConfidenceTerms(evidence[i]), errors[i], evidence[i]});
            }
        }
        const auto t4 = std::chrono::steady_clock::now();
        const auto ms = [](auto a, auto b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        data.iterateMs = ms(t1, t2);
        data.totalMs = ms(t0, t2);
        data.confidenceMs = ms(t3, t4);
        sets.push_back(std::move(data));
    }

    ConfidenceCoefficients coefficients[2] = {DefaultCoefficients(NormalSet::Estimated),
                                              DefaultCoefficients(NormalSet::Updated)};
    if (fit) {
        for (int which = 0; which < 2; ++which) {
            coefficients[which] = Fit(sets, which, quantile);
            std::printf("%s{{", which == 0 ? "kEstimated" : "kUpdated");
            for (int k = 0; k < kConfidenceTerms; ++k)
                std::printf("%s%.4f", k ? ", " : "", coefficients[which][k]);
            std::printf("}}\n");
        }
    }
    std::printf(
        "| set | normals | pixels | median error | Spearman | worst decile's share | "
        "true < 2° among predicted < 2° (pixels) | cost |\n|---|---|---|---|---|---|---|---|\n");
    for (const SetData& set : sets)
        for (int which = 0; which < 2; ++which) {
            const Figures f = Measure(set.samples[which], coefficients[which]);
            std::printf(
                "| %s | %s | %zu | %.2f° | %.2f | %.0f %% | %.0f %% (%zu) | %.0f ms / %.0f ms |\n",
                set.name.c_str(), which == 0 ? "estimated" : "updated", f.pixels, f.medianTrue,
                f.spearman, 100 * f.worstDecile, 100 * f.calibration, f.below2Predicted,
                set.confidenceMs / 2, set.totalMs);
        }
    return 0;
}
