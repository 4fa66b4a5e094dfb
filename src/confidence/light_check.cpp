#include "confidence/light_check.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "basics/translation.h"
#include "estimation/triple_solve.h"

namespace tevra {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Directions sampled on the visible hemisphere for the empty cone: about 0.8° apart.
constexpr int kConeSamples = 20000;

double Condition(const Eigen::MatrixXd& m) {
    if (!m.allFinite()) return kInfinity;
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(m);
    const auto& s = svd.singularValues();
    const double smallest = s(s.size() - 1);
    return smallest > 0.0 ? s(0) / smallest : kInfinity;
}

std::string Figure(double value, int decimals = 1) {
    if (!std::isfinite(value)) return "∞";
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

std::string TripleText(const std::array<int, 3>& t) {
    return "(" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]) +
           ")";
}

}  // namespace

LightSetCheck CheckLightSet(const Vec3* lights, int count, double epsilon) {
    LightSetCheck check;
    check.count = count;
    std::vector<Vec3> unit(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<bool> usable(unit.size(), false);
    double longest = 0.0;
    double shortest = kInfinity;
    for (int i = 0; i < count; ++i) {
        const double length = Norm(lights[i]);
        if (length > 0.0 && std::isfinite(length)) {
            for (int k = 0; k < 3; ++k) unit[i][k] = lights[i][k] / length;
            usable[i] = true;
        }
        longest = std::max(longest, length);
        shortest = std::min(shortest, length);
        if (!usable[i] || !(unit[i][2] > 0.0)) check.behindLights.push_back(i);
    }
    check.lengthRatio = count > 0 && shortest > 0.0 ? longest / shortest : kInfinity;

    if (count >= 3) {
        Eigen::MatrixXd all(count, 3);
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k) all(i, k) = unit[i][k];
        check.setCondition = Condition(all);
    } else {
        check.setCondition = kInfinity;
    }

    check.worstTripleCondition = count >= 3 ? 0.0 : kInfinity;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            for (int c = b + 1; c < count; ++c) {
                const Vec3& p = lights[a];
                const Vec3& q = lights[b];
                const Vec3& r = lights[c];
                // Compute's own test, so that the check names the triples Compute will refuse
                // and no others.
                LightInverse inverse;
                if (!InvertLightTriple(p, q, r, epsilon, inverse))
                    check.degenerateTriples.push_back({{a, b, c}});
                Eigen::Matrix3d m;
                for (int k = 0; k < 3; ++k) {
                    m(0, k) = unit[a][k];
                    m(1, k) = unit[b][k];
                    m(2, k) = unit[c][k];
                }
                const double condition = Condition(m);
                // The first of equally bad triples; an infinite one stays once found.
                if (!(condition <= check.worstTripleCondition)) {
                    check.worstTripleCondition = condition;
                    check.worstTriple = {{a, b, c}};
                }
            }

    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            if (!usable[a] || !usable[b]) continue;
            const double cosine = Dot(unit[a], unit[b]);
            if (std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / kPi < kNearDuplicateDegrees)
                check.nearDuplicates.push_back({{a, b}});
        }

    // A Fibonacci spiral over the hemisphere z ≥ 0: the same samples on every machine.
    double widest = -1.0;  // the largest smallest angle, as its cosine the smallest largest one
    const double golden = kPi * (3.0 - std::sqrt(5.0));
    for (int s = 0; s < kConeSamples; ++s) {
        const double z = 1.0 - (s + 0.5) / kConeSamples;
        const double radius = std::sqrt(std::max(0.0, 1.0 - z * z));
        const double angle = golden * s;
        const Vec3 d{{radius * std::cos(angle), radius * std::sin(angle), z}};
        double nearest = -1.0;  // cosine of the angle to the nearest light
        for (int i = 0; i < count; ++i)
            if (usable[i]) nearest = std::max(nearest, Dot(d, unit[i]));
        const double gap = std::acos(std::clamp(nearest, -1.0, 1.0));
        if (gap > widest) {
            widest = gap;
            check.emptyConeAxis = d;
        }
    }
    check.emptyConeDegrees = widest * 180.0 / kPi;
    return check;
}

bool HasWarnings(const LightSetCheck& c) {
    return !c.degenerateTriples.empty() || !c.behindLights.empty() || !c.nearDuplicates.empty() ||
           !(c.setCondition <= kSetConditionLimit) ||
           !(c.worstTripleCondition <= kTripleConditionLimit) ||
           c.emptyConeDegrees > kEmptyConeLimitDegrees || !(c.lengthRatio <= kLengthRatioLimit);
}

std::string FormatLightSetCheck(const LightSetCheck& c) {
    std::ostringstream out;
    out << Tr("光源の確認（") << c.count << Tr(" 個）: 全体の条件数 ") << Figure(c.setCondition)
        << Tr("、最悪の三つ組 ") << TripleText(c.worstTriple) << Tr(" の条件数 ")
        << Figure(c.worstTripleCondition) << Tr("、光源の無い最大の円錐 半角 ")
        << Figure(c.emptyConeDegrees, 0) << Tr("°、光源の長さの比 ") << Figure(c.lengthRatio, 2)
        << "\n";
    for (const auto& t : c.degenerateTriples)
        out << Tr("  退化した三つ組 ") << TripleText(t)
            << Tr(": 計算はこの組を選んだ画素で「光源方向がおかしなことになっています」で止まり、"
                  "反復計算は始まりません。同じ平面に無い位置に光源を移してください。\n");
    for (const int i : c.behindLights)
        out << Tr("  光源 ") << i
            << Tr(" は長さが 0 か、カメラの側を向いていません: その画像は物体を照らさない"
                  "測定として扱われます。光源の値を確かめてください。\n");
    for (const auto& p : c.nearDuplicates)
        out << Tr("  光源 ") << p[0] << Tr(" と ") << p[1] << Tr(" はほぼ同じ方向です（")
            << Figure(kNearDuplicateDegrees, 0)
            << Tr("° 未満）: 2 枚目は新しい情報をほとんど加えず、この二つを含む三つ組の法線は雑音に"
                  "弱くなります。一方を別の方向へ移してください。\n");
    if (!(c.setCondition <= kSetConditionLimit))
        out << Tr("  全体の条件数が大きく（") << Figure(c.setCondition)
            << Tr("）、光源がほぼ一つの平面か一つの方向に集まっています: 法線の一つの向きが"
                  "ほとんど決まりません。高さの違う位置の光源を加えてください。\n");
    else if (!(c.worstTripleCondition <= kTripleConditionLimit))
        out << Tr("  三つ組 ") << TripleText(c.worstTriple) << Tr(" の条件数が大きく（")
            << Figure(c.worstTripleCondition)
            << Tr("）: この組を使う画素の法線は雑音で大きく振れます。光源を増やすか、散らして"
                  "ください。\n");
    if (c.emptyConeDegrees > kEmptyConeLimitDegrees)
        out << Tr("  方向 (") << Figure(c.emptyConeAxis[0], 2) << ", "
            << Figure(c.emptyConeAxis[1], 2) << ", " << Figure(c.emptyConeAxis[2], 2)
            << Tr(") のまわり半角 ") << Figure(c.emptyConeDegrees, 0)
            << Tr("° に光源がありません: その側を向く面は影になる測定が多く、法線が不確かに"
                  "なります。その方向に光源を加えてください。\n");
    if (!(c.lengthRatio <= kLengthRatioLimit))
        out << Tr("  光源の長さ（強さ）が ") << Figure(c.lengthRatio, 2)
            << Tr(" 倍違います: アルベドは長さで割られますが、弱い光源の画像は暗く、量子化と"
                  "雑音の影響が大きくなります。強さをそろえるか、長さが本当に強さの比か確かめて"
                  "ください。\n");
    if (!HasWarnings(c)) out << Tr("  問題は見つかりませんでした。\n");
    return out.str();
}

std::string LightSetSummaryLine(const LightSetCheck& c) {
    std::string line = Tr("光源の確認: 条件数 ") + Figure(c.setCondition) + Tr("、最悪の三つ組 ") +
                       Figure(c.worstTripleCondition) + Tr("、空の円錐 ") +
                       Figure(c.emptyConeDegrees, 0) + "°";
    if (!c.degenerateTriples.empty())
        line += Tr(" — 退化した三つ組 ") + TripleText(c.degenerateTriples.front()) +
                Tr(": 計算が止まることがあります");
    else if (!c.behindLights.empty())
        line += Tr(" — 光源 ") + std::to_string(c.behindLights.front()) +
                Tr(" がカメラの側を向いていません");
    else if (!c.nearDuplicates.empty())
        line += Tr(" — 光源 ") + std::to_string(c.nearDuplicates.front()[0]) + Tr(" と ") +
                std::to_string(c.nearDuplicates.front()[1]) + Tr(" がほぼ同じ方向です");
    else if (!(c.setCondition <= kSetConditionLimit))
        line += Tr(" — 光源がほぼ一つの平面にあります: 高さの違う光源を加えてください");
    else if (!(c.worstTripleCondition <= kTripleConditionLimit))
        line += Tr(" — 条件の悪い三つ組があります: 光源を散らしてください");
    else if (c.emptyConeDegrees > kEmptyConeLimitDegrees)
        line += Tr(" — 光源の無い方向があります: その側に光源を加えてください");
    else if (!(c.lengthRatio <= kLengthRatioLimit))
        line += Tr(" — 光源の強さが大きく違います");
    else
        line += Tr(" — 問題なし");
    return line;
}

}  // namespace tevra
