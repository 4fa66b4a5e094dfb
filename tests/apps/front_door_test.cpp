// Every program's front door: --help and --version end well, an option it does not know is a
// usage error (status 2) with the parser's message and nothing on the standard output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "command_line/text_wrap.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "tevra_version.h"

namespace tevra {
namespace {

using testing::RunProcess;

// Starts each command-line program as a child process and checks what a caller sees: exit status,
// standard output and standard error. The parameterised tests run once per Program, each through
// the fixture's Run. They steer the child through environment variables set in this test process,
// so a variable changed in one test stays changed for later ones unless it is set again. The scene
// generator's failure cases stand apart from the fixture and go through a shell.
struct Program {
    const char* name;
    const char* path;  // empty when the program is not built (the window without Qt)
};

class FrontDoorTest : public ::testing::TestWithParam<Program> {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so Run never
        // gets an empty path.
        if (*GetParam().path == '\0') GTEST_SKIP() << GetParam().name << " is not built";
        // The English of the parser's texts; the language tests cover the Japanese.
        setenv("TEVRA_LANG", "en", 1);
    }
    testing::ProcessResult Run(const std::vector<std::string>& arguments) {
        return RunProcess(GetParam().path, arguments, m_scratch.Path().string(),
                          m_scratch.Path().string());
    }

  private:
    // GoogleTest builds a new fixture for each test, so the folder is shared by the runs of one
    // test but not between tests.
    const testing::TempDir m_scratch;
};

// The whole output is compared, so an extra line or a missing final line break fails too.
TEST_P(FrontDoorTest, VersionPrintsTheNameAndTheProjectsVersion) {
    const auto run = Run({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(GetParam().name) + " " + TEVRA_VERSION + "\n");
}

TEST_P(FrontDoorTest, HelpEndsWellAndShowsTheUsage) {
    for (const char* flag : {"--help", "-h"}) {
        const auto run = Run({flag});
        EXPECT_EQ(run.status, 0) << flag << ": " << run.err;
        EXPECT_NE(run.out.find("Usage: "), std::string::npos) << flag << ": " << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << flag << ": " << run.out;
    }
}

TEST_P(FrontDoorTest, UnknownOptionIsAUsageError) {
    // Alone and after an argument the program would otherwise take.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--no-such-option"},
          std::vector<std::string>{"--no-such-option", "x"},
          std::vector<std::string>{"x", "--no-such-option=1"}}) {
        const auto run = Run(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0] << ": " << run.err;
        EXPECT_EQ(run.out, "") << arguments[0];
        EXPECT_NE(run.err.find("Run with --help for more information."), std::string::npos)
            << run.err;
    }
}

TEST_P(FrontDoorTest, HelpFitsEightyColumnsInPlainWords) {
    for (const char* language : {"ja", "en"}) {
        setenv("TEVRA_LANG", language, 1);
        const auto run = Run({"--help"});
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            // Width is counted in columns, not bytes: a Japanese character takes several bytes in
            // UTF-8, so line.size() would reject lines that fit.
            EXPECT_LE(apps::DisplayWidth(line), 80) << language << ": " << line;
            // The parser's own notation.
            for (const char* notation : {" TEXT", " INT", " FLOAT", " ENUM", "REQUIRED",
                                         "Needs:", "Excludes:", "->", "{", "[0 -", "Positionals:"})
                EXPECT_EQ(line.find(notation), std::string::npos) << language << ": " << line;
        }
        // The program's name alone, whatever the path it was started by.
        EXPECT_NE(run.out.find(std::string(" ") + GetParam().name + " [OPTIONS]"),
                  std::string::npos)
            << run.out;
        // The programs are started by path, so a usage line that echoed the path would contain a
        // slash right before the name.
        EXPECT_EQ(run.out.find('/' + std::string(GetParam().name)), std::string::npos) << run.out;
    }
    // The checks in the loop are EXPECT, which carry on after a failure, so this line is reached
    // even then.
    setenv("TEVRA_LANG", "en", 1);
}

TEST_P(FrontDoorTest, AnswersWithoutAWindowSystem) {
    // Where Qt would abort at its start: no display and the X11 platform asked for.
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the text getenv points to; afterwards the
    // pointer serves only to tell whether the variable was set.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (const char* flag : {"--help", "--version"}) {
        const auto run = Run({flag});
        EXPECT_EQ(run.status, 0) << flag << ": " << run.err;
        EXPECT_NE(run.out, "") << flag;
    }
    // Qt itself knows -style, yet the whole error text must be the parser's line about --bogus,
    // with no message from Qt around it.
    const auto refused = Run({"--bogus", "-style", "fusion"});
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_EQ(refused.err,
              std::string(GetParam().name) +
                  ": unknown option: --bogus\nRun with --help for more information.\n");
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, FrontDoorTest,
                         ::testing::Values(Program{"tevra-batch", TEVRA_BATCH_PATH},
                                           Program{"tevra-import", TEVRA_IMPORT_PATH},
                                           Program{"tevra-make-scene", TEVRA_MAKE_SCENE_PATH},
                                           Program{"tevra", TEVRA_WINDOW_PATH}),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept a hyphen in a parameter's name, so
                             // tevra-make-scene becomes tevra_make_scene.
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The scene generator's failures end with status 1 and its own message, never as a success.
TEST(MakeSceneTest, EveryFailureEndsWithStatusOne) {
    const testing::TempDir dir;
    const std::string blocker = dir.Write("blocker", "a file");
    // A folder cannot be opened as a file for writing. Its name has to stay that of the first
    // image for the 8 by 8 size in the commands below.
    std::filesystem::create_directories(dir.Path() / "taken" / "scene.0.8.8.uchar.img.tev");
    const std::string program = TEVRA_MAKE_SCENE_PATH;
    struct Case {
        const char* name;
        // Owns its text, because the commands are joined at run time from the temporary folder's
        // path.
        std::string command;
    };
    // Every write to /dev/full fails for lack of space; with buffered output the error may appear
    // only at the flush.
    const Case cases[] = {
        {"output folder under a file", program + " --width 8 --height 8 --out " + blocker + "/out"},
        {"a folder where the first image goes",
         program + " --width 8 --height 8 --out " + (dir.Path() / "taken").string()},
        {"a full standard output", program + " --width 8 --height 8 --out " +
                                       (dir.Path() / "full").string() + " > /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shell is needed for the redirection, and it passes on the program's exit status as
        // its own. The paths stand unquoted in the command, so they must hold no spaces.
        const auto run = RunProcess("/bin/sh", {"-c", c.command}, dir.Path().string());
        EXPECT_EQ(run.status, 1) << run.err;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(run.err.rfind("tevra-make-scene: ", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace tevra
