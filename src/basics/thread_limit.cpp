/*
 * Caps a requested thread count by the processors and refuses one outside the range, with a
 * message that names the same limit as the check.
 */
#include "basics/thread_limit.h"

#include <algorithm>

#include "basics/parallel.h"
#include "basics/translation.h"

namespace tevra {

int MaxThreadSetting() {
    // For example, 16 processors give 64; from 256 processors on, 1024 holds.
    const int processors = std::max(1, ResolveThreadCount(0));
    return std::min(1024, 4 * processors);
}

std::string ThreadSettingProblem(const std::string& option, long long setting) {
    const int limit = MaxThreadSetting();
    if (setting >= 0 && setting <= limit) return {};
    return option + Tr(" のスレッド数 ") + std::to_string(setting) + Tr(" は使えません。0〜") +
           std::to_string(limit) +
           Tr("（プロセッサーの数の 4 倍まで、最大 1024。0 はプロセッサーの数）"
              "で指定してください");
}

}  // namespace tevra
