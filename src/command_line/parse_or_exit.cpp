/*
 * Gives a program its help and version options, parses its command line and settles its exit
 * status. AddInfoOptions comes first, before the program's own options and before ParseOrExit,
 * which prints the name set there. StatusAfterReport comes last, once the report is written.
 */
#include "command_line/parse_or_exit.h"

#include <cerrno>

#include "basics/translation.h"
#include "command_line/help_formatter.h"
#include "command_line/usage_error.h"
#include "io/formats/file_error.h"
#include "tevra_version.h"

namespace tevra::apps {

void AddInfoOptions(CLI::App& app, const std::string& program) {
    AddInfoOptions(app, program, Tr("この説明を表示して終わります"), Tr("版を表示して終わります"));
}

void AddInfoOptions(CLI::App& app, const std::string& program, const std::string& helpText,
                    const std::string& versionText) {
    app.set_help_flag("-h,--help", helpText);
    app.set_version_flag("--version", program + " " + TEVRA_VERSION, versionText);
    app.name(program);
    app.formatter(std::make_shared<HelpFormatter>(program));
    // Every option added from here on shows its default in the help.
    app.option_defaults()->always_capture_default();
}

std::optional<int> ParseOrExit(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
    try {
        // CLI11 reports help and version by throwing Success, which derives from ParseError, so
        // its handler has to stand first.
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        app.exit(done, out, err);
        return kExitSuccess;
    } catch (const CLI::ParseError& error) {
        // Every other parse error is a usage error, whatever the parser's own code for it.
        err << app.get_name() << ": " << UsageErrorText(app, error) << '\n'
            << Tr("詳しくは --help を付けて実行してください。") << '\n';
        return kExitUsage;
    }
    return std::nullopt;
}

int StatusAfterReport(int status, const char* cannotWrite) {
    // Cleared so that an older error is not given as the reason; if errno is still 0 after the
    // flush, the message carries no reason.
    errno = 0;
    std::cout.flush();
    if (std::cout) return status;
    // Saved before writing to std::cerr, which may change errno.
    const int cause = errno;
    std::cerr << cannotWrite
              << (cause != 0 ? Tr("（") + SystemErrorText(cause) + Tr("）") : std::string())
              << '\n';
    // An earlier failure keeps its own status: 2 stays 2, and only 0 becomes 1.
    return status == kExitSuccess ? kExitFailure : status;
}

}  // namespace tevra::apps
