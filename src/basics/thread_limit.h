// The largest thread count the tools accept: more threads than this only cost memory, and
// tens of thousands of them end the thread runtime.
#pragma once

#include <string>

namespace tevra {

// Four times the processors, at most 1024 (and at least 4).
int MaxThreadSetting();

// Empty when setting (0 for one per processor) is accepted; otherwise the message that says
// the range, for option.
std::string ThreadSettingProblem(const std::string& option, long long setting);

}  // namespace tevra
