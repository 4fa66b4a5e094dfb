// The batch tool in Japanese (the default and under a Japanese locale) and in English (an
// English locale or TEVRA_LANG=en): its help and its refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

using testing::RunProcess;

bool HasJapanese(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0xE3 && c <= 0xE9) return true;  // the lead bytes of kana and ideographs
    return false;
}

// Sets the language variables for the child processes of one case and clears them after.
class LanguageEnvironment {
  public:
    LanguageEnvironment(const char* tevraLang, const char* lcAll, const char* lang) {
        Set("TEVRA_LANG", tevraLang);
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", nullptr);
        Set("LANG", lang);
    }
    ~LanguageEnvironment() {
        setenv("TEVRA_LANG", "ja", 1);  // as the test runs
        unsetenv("LC_ALL");
        setenv("LANG", "C.UTF-8", 1);
    }

  private:
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
};

struct Case {
    const char* name;
    const char* tevraLang;
    const char* lcAll;
    const char* lang;
    bool english;
};

class BatchLanguageTest : public ::testing::TestWithParam<Case> {};

TEST_P(BatchLanguageTest, HelpAndRefusalsSpeakTheChosenLanguage) {
    const Case& c = GetParam();
    const testing::TempDir folder;  // each case its own: the cases run in parallel
    const std::string scratch = folder.Path().string();
    LanguageEnvironment environment(c.tevraLang, c.lcAll, c.lang);

    const auto help = RunProcess(TEVRA_BATCH_PATH, {"--help"}, scratch);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(HasJapanese(help.out), !c.english) << help.out;
    EXPECT_NE(
        help.out.find(c.english ? "Print this help and exit" : "この説明を表示して終わります"),
        std::string::npos)
        << help.out;
    // Option names, placeholders, default values and file names never change.
    EXPECT_NE(help.out.find("--iterations N "), std::string::npos);
    EXPECT_NE(help.out.find(c.english ? "default: 500" : "既定: 500"), std::string::npos);
    EXPECT_NE(help.out.find("BASE-error.bmp"), std::string::npos);

    // The parser's own refusals: an unknown option before the missing FILE it leaves.
    const auto unknown = RunProcess(TEVRA_BATCH_PATH, {"--bogus"}, scratch, scratch);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, c.english ? "tevra-batch: unknown option: --bogus\n"
                                       "Run with --help for more information.\n"
                                     : "tevra-batch: 知らないオプションです: --bogus\n"
                                       "詳しくは --help を付けて実行してください。\n");

    const auto scale =
        RunProcess(TEVRA_BATCH_PATH, {"--error-scale", "nan", "x"}, scratch, scratch);
    EXPECT_EQ(scale.status, 2);
    EXPECT_EQ(scale.err, c.english ? "tevra-batch: Give --error-scale a positive finite angle\n"
                                   : "tevra-batch: --error-scale には正の有限の角度を指定して"
                                     "ください\n");

    const auto set = RunProcess(TEVRA_BATCH_PATH, {"a.txt", "b.txt"}, scratch, scratch);
    EXPECT_EQ(set.status, 2);
    EXPECT_EQ(HasJapanese(set.err), !c.english) << set.err;
    EXPECT_NE(set.err.find(c.english ? "The files are not an input set. Recognised 0 picture "
                                       "files and 0 light files (both must be 3 to 10"
                                     : "入力ファイルの組になりません。画像ファイル 0 個"),
              std::string::npos)
        << set.err;
    EXPECT_NE(set.err.find("  a.txt\n  b.txt\n"), std::string::npos) << set.err;
}

// The refusals whose texts are constants of the program: the robust method's, and the memory
// refusal's first line, in English under TEVRA_LANG=en.
TEST(BatchEnglishTest, RefusalsOfTheMethodsAndOfTheMemoryAreEnglish) {
    const testing::TempDir folder;
    const std::string scratch = folder.Path().string();
    // Three 4 × 3 pictures lit from one direction: no usable triple; and three too large for the
    // memory.
    std::vector<std::string> degenerate, huge;
    for (int i = 0; i < 3; ++i) {
        const std::string index = std::to_string(i);
        degenerate.push_back(
            folder.Write("flat." + index + ".4.3.uchar.img.tev", std::string(4 * 3 * 3, '\x64')));
        degenerate.push_back(folder.Write("flat." + index + ".light.tev", "0\n0\n1\n"));
        // Of the length the name says, but sparse: the memory check comes before any reading.
        huge.push_back(folder.Write("huge." + index + ".40000.40000.uchar.img.tev", ""));
        std::filesystem::resize_file(huge.back(), 40000ull * 40000 * 3);
        huge.push_back(folder.Write("huge." + index + ".light.tev", "0\n0\n1\n"));
    }
    struct Run {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string firstLine;
    };
    const Run runs[] = {
        {"robust estimate",
         {"--method", "robust"},
         1,
         "tevra-batch: The light directions are not usable. The three light files of the triple:"},
        {"median triple",
         {},
         1,
         "tevra-batch: The light directions are not usable. The three light files of the triple:"},
        {"memory", {}, 1, "tevra-batch: Not enough memory"},
    };
    LanguageEnvironment environment("en", nullptr, nullptr);
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> arguments = r.arguments;
        arguments.insert(arguments.end(), {"--out", scratch + "/out"});
        const std::vector<std::string>& files = std::string(r.name) == "memory" ? huge : degenerate;
        arguments.insert(arguments.end(), files.begin(), files.end());
        const auto run = RunProcess(TEVRA_BATCH_PATH, arguments, scratch, scratch);
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_FALSE(HasJapanese(run.err)) << run.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), r.firstLine) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, BatchLanguageTest,
    ::testing::Values(Case{"NoSetting", nullptr, nullptr, nullptr, false},
                      Case{"CLocale", nullptr, nullptr, "C.UTF-8", false},
                      Case{"EnglishLang", nullptr, nullptr, "en_US.UTF-8", true},
                      Case{"JapaneseLcAllOverEnglishLang", nullptr, "ja_JP.UTF-8", "en_US.UTF-8",
                           false},
                      Case{"TevraLangEnglish", "en", nullptr, "ja_JP.UTF-8", true},
                      Case{"TevraLangJapanese", "ja", "en_GB.UTF-8", "en_US.UTF-8", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tevra
