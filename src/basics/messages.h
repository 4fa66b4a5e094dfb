// The program's fixed message texts, in Japanese; Tr gives them in the program's language.
#pragma once

#include "basics/translation.h"

namespace tevra {

inline constexpr Message kMessageNoMemory = TEVRA_TEXT("メモリが足りません");
inline constexpr Message kMessageBadLights = TEVRA_TEXT("光源方向がおかしなことになっています");
inline constexpr Message kMessageBug = TEVRA_TEXT("プログラムにバグがあります");
inline constexpr Message kMessageNegativeSetting = TEVRA_TEXT("0以上の値を設定してください");

}  // namespace tevra
