// The completion report of Compute and Iterate.
#include <cstdio>
#include <ctime>
#include <string>

#include "basics/translation.h"
#include "commands/compute_command.h"
#include "workspace/tevra_view.h"

namespace tevra {

namespace {

// Local date and time as "YYYY/MM/DD HH:MM:SS"; empty when the time cannot be converted or
// formatted.
std::string FormatLocalTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return {};
    char text[128];
    const std::size_t length = std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return std::string(text, length);
}

// A span as hours within the day, minutes and seconds, two digits each; whole days are
// dropped. A negative span (the clock was set back during the run) shows as 00:00:00.
std::string FormatSpan(std::int64_t start, std::int64_t end) {
    // Unsigned difference: exact for every end ≥ start, with no overflow.
    const unsigned long long span =
        end >= start ? static_cast<unsigned long long>(end) - static_cast<unsigned long long>(start)
                     : 0ULL;
    char text[32];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", span / 3600 % 24, span / 60 % 60,
                  span % 60);
    return text;
}

}  // namespace

std::string FormatCompletionReport(std::int64_t startTime, std::int64_t endTime,
                                   std::uint32_t elapsedMilliseconds) {
    std::string text = Tr("計算が終了しました\n\n");
    text += Tr("開始時刻: ") + FormatLocalTime(startTime) + "\n";
    text += Tr("終了時刻: ") + FormatLocalTime(endTime) + "\n";
    text += Tr("経過時間: ") + FormatSpan(startTime, endTime) + "\n";
    char milliseconds[64];
    // Printed unsigned: the tick difference is taken modulo 2^32 and is never negative.
    std::snprintf(milliseconds, sizeof milliseconds, Tr("経過時間: %u［ミリ秒］\n"),
                  static_cast<unsigned>(elapsedMilliseconds));
    return text + milliseconds;
}

}  // namespace tevra
