// A normal field that cannot be turned into a surface: the text says why, in the user's words.
#pragma once

#include <stdexcept>
#include <string>

namespace tevra::surface {

class SurfaceError : public std::runtime_error {
  public:
    explicit SurfaceError(const std::string& text) : std::runtime_error(text) {}
};

// The fixed texts of the surface subsystem.
inline constexpr const char* kMessageEmptyDomain =
    "高さを求める画素がありません（物体の領域が空です）";
inline constexpr const char* kMessageNoFacingNormal =
    "視点の方を向いた法線がありません（すべての画素で n_z が 0 以下です）";
inline constexpr const char* kMessageSizeMismatch = "法線とマスクの大きさが合いません";
inline constexpr const char* kMessageBadPixelScale =
    "画素の大きさは 0 より大きく 10 億以下の値にしてください";
inline constexpr const char* kMessageNoNormals = "法線がまだありません（先に計算してください）";
inline constexpr const char* kMessageSolverFailed = "高さの連立方程式を解けませんでした";

}  // namespace tevra::surface
