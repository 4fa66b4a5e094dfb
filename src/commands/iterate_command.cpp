/*
 * Runs the refinement stage of the median triple as a workspace command. ComputeIterate builds the
 * method and hands it to the command runner; the two small helpers supply the rule and the
 * progress text that the method uses while running.
 */
#include "commands/iterate_command.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "commands/median_triple_method.h"
#include "commands/view_commands.h"

namespace tevra {

namespace {

// Formats in two passes, measuring first and then writing. The first pass uses up args, so the
// second needs its own copy. A formatting error gives an empty string.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

}  // namespace

std::string FormatProgressLine(int iterations, double albedoChange, double normalChange) {
    return Format(Tr("ループ%d アルベドの更新%f 法線の更新%f"), iterations, albedoChange,
                  normalChange);
}

RefinementRule RefinementRuleOf(const CTevraView& view) {
    return RefinementRule{view.m_epsilon, view.Refinement()};
}

void CTevraView::OnComputeIterate() { ComputeIterate(*this, CandidateStore::Automatic); }

Outcome ComputeIterate(CTevraView& view, CandidateStore store) {
    MedianTripleMethod method(store);
    return RunMethod(view, method, Stages::Refine);
}

}  // namespace tevra
