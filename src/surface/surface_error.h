// A normal field that cannot be turned into a surface: the text says why, in the user's words.
#pragma once

#include <stdexcept>
#include <string>

#include "basics/translation.h"

namespace tevra::surface {

class SurfaceError : public std::runtime_error {
  public:
    // A fixed text of the catalog, given in the program's language.
    explicit SurfaceError(Message text) : std::runtime_error(Tr(text)) {}
};

// The fixed texts of the surface subsystem.
inline constexpr Message kMessageEmptyDomain =
    TEVRA_TEXT("高さを求める画素がありません（物体の領域が空です）");
inline constexpr Message kMessageNoFacingNormal =
    TEVRA_TEXT("視点の方を向いた法線がありません（すべての画素で n_z が 0 以下です）");
inline constexpr Message kMessageSizeMismatch = TEVRA_TEXT("法線とマスクの大きさが合いません");
inline constexpr Message kMessageBadPixelScale =
    TEVRA_TEXT("画素の大きさは 0 より大きく 10 億以下の値にしてください");
inline constexpr Message kMessageNoNormals =
    TEVRA_TEXT("法線がまだありません（先に計算してください）");
inline constexpr Message kMessageSolverFailed = TEVRA_TEXT("高さの連立方程式を解けませんでした");

}  // namespace tevra::surface
