// The completion report for fixed times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "commands/compute_command.h"

namespace tevra {
namespace {

class CompletionReportTest : public ::testing::Test {
  protected:
    void SetUp() override { SetZone("UTC0"); }
    void TearDown() override {
        if (m_saved.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_saved.c_str(), 1);
        tzset();
    }
    void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::string m_saved = std::getenv("TZ") ? std::getenv("TZ") : "";
};

constexpr std::int64_t kStart = 1700000000;  // 2023-11-14 22:13:20 UTC

TEST_F(CompletionReportTest, ShortRun) {
    EXPECT_EQ(FormatCompletionReport(kStart, kStart + 2, 1534),
              "計算が終了しました\n"
              "\n"
              "開始時刻: 2023/11/14 22:13:20\n"
              "終了時刻: 2023/11/14 22:13:22\n"
              "経過時間: 00:00:02\n"
              "経過時間: 1534［ミリ秒］\n");
}

TEST_F(CompletionReportTest, SpanOverADayShowsOnlyTheHoursWithinTheDay) {
    const std::int64_t span = 25 * 3600 + 4 * 60 + 5;
    EXPECT_EQ(FormatCompletionReport(kStart, kStart + span, 90245000u),
              "計算が終了しました\n"
              "\n"
              "開始時刻: 2023/11/14 22:13:20\n"
              "終了時刻: 2023/11/15 23:17:25\n"
              "経過時間: 01:04:05\n"
              "経過時間: 90245000［ミリ秒］\n");
    EXPECT_NE(FormatCompletionReport(kStart, kStart + 25 * 3600, 0).find("経過時間: 01:00:00\n"),
              std::string::npos);
}

TEST_F(CompletionReportTest, TimesAreLocal) {
    SetZone("JST-9");
    const std::string text = FormatCompletionReport(kStart, kStart + 59, 4294967295u);
    EXPECT_NE(text.find("開始時刻: 2023/11/15 07:13:20\n"), std::string::npos);
    EXPECT_NE(text.find("終了時刻: 2023/11/15 07:14:19\n"), std::string::npos);
    EXPECT_NE(text.find("経過時間: 00:00:59\n"), std::string::npos);
    EXPECT_NE(text.find("経過時間: 4294967295［ミリ秒］\n"), std::string::npos);
}

TEST_F(CompletionReportTest, TimeThatCannotBeConvertedIsEmpty) {
    const std::int64_t never = std::numeric_limits<std::int64_t>::max();
    EXPECT_NE(FormatCompletionReport(kStart, never, 0)
                  .find("開始時刻: 2023/11/14 22:13:20\n終了時刻: \n"),
              std::string::npos);
    EXPECT_NE(FormatCompletionReport(never, never, 0).find("開始時刻: \n終了時刻: \n"),
              std::string::npos);
}

}  // namespace
}  // namespace tevra
