/*
 * Parses the desktop program's arguments without needing Qt. WithoutQtOptions first builds a list
 * that lacks Qt's options, using the name tables and QtName, and ParseWindowCommandLine hands that
 * list to CLI11, which would otherwise refuse those options as unknown. The original argv is not
 * changed, so Qt can still find its options there when it starts.
 */
#include "apps/tevra/window_command_line.h"

#include <CLI/CLI.hpp>
#include <cstring>
#include <string_view>

#include "basics/translation.h"
#include "command_line/parse_or_exit.h"

namespace tevra::apps {

namespace {

// Qt's options (QGuiApplication, QApplication, the X11 platform), with one dash or two.
constexpr const char* kQtOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "qwindowicon",
                                               "qwindowtitle",
                                               "display",
                                               "geometry",
                                               "title",
                                               "name",
                                               "style",
                                               "stylesheet",
                                               "session",
                                               "visual",
                                               "ncols",
                                               "cmap",
                                               "im",
                                               "inputstyle"};
// These take no value, so only the argument itself is dropped. Names in both tables are written
// without dashes, as QtName returns them.
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb",
                                    "sync",    "testability", "noxim"};

// The name of a Qt option ("style" of "-style", "--style" or "-style=fusion"), or nothing.
std::string_view QtName(std::string_view argument) {
    // An ordinary file name, an empty argument and a lone "-" give an empty name, which matches no
    // table entry, so they are kept.
    if (argument.size() < 2 || argument[0] != '-') return {};
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    // Without an "=" find returns npos, and substr then takes the whole rest. "--style=fusion" and
    // "-style" both give "style".
    return argument.substr(0, argument.find('='));
}

// Comparing through string_view compares the characters; two const char* would compare only
// addresses.
bool IsOneOf(std::string_view name, const auto& names) {
    for (const char* known : names)
        if (name == known) return true;
    return false;
}

}  // namespace

// Copies pointers, not text, so the result is valid only as long as the strings of argv. The order
// of the kept arguments is unchanged.
std::vector<const char*> WithoutQtOptions(int argc, const char* const* argv) {
    std::vector<const char*> kept;
    if (argc > 0) kept.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            // From "--" on everything is kept, the "--" included, so that CLI11 also sees where
            // options end. A file called "-style" can be opened this way.
            kept.insert(kept.end(), argv + i, argv + argc);
            break;
        }
        const std::string_view name = QtName(argument);
        // qmljsdebugger is dropped as a single argument, with or without "=", and the argument
        // after it is never skipped.
        if (name == "qmljsdebugger" || IsOneOf(name, kQtFlags)) continue;
        if (IsOneOf(name, kQtOptionsWithValue)) {
            // "-style fusion" takes up two arguments and "-style=fusion" one, so the next is
            // skipped only without "=". If the value is missing at the end of the line, i merely
            // passes argc and the loop stops.
            if (argument.find('=') == std::string_view::npos) ++i;
            continue;
        }
        kept.push_back(argv[i]);
    }
    return kept;
}

std::optional<int> ParseWindowCommandLine(int argc, const char* const* argv,
                                          std::vector<std::string>& files, std::ostream& out,
                                          std::ostream& err) {
    CLI::App app{Tr("照度差ステレオのデスクトッププログラムです。光源方向の分かった写真の組から"
                    "法線とアルベドを推定し、反復計算で更新して、画像と法線ファイルに保存します。"),
                 "tevra"};
    AddInfoOptions(app, "tevra");
    app.add_option("FILE", files,
                   Tr("画像ファイルと光源ファイル。開くダイアログで一緒に選んだものとして読み込み"
                      "ます。無ければ空のウィンドウで始まります"));
    app.footer(
        Tr("Qt の標準のオプション（-platform、-style など）も使えます。\n"
           "終了ステータス: 0 ウィンドウを閉じて終わったとき、1 作業領域のメモリが足りずに"
           "始められなかったとき、2 使い方の誤り（知らないオプション）"));
    // Kept in a named variable because ParseOrExit receives a bare pointer to its data, which must
    // stay valid throughout the call.
    const std::vector<const char*> arguments = WithoutQtOptions(argc, argv);
    return ParseOrExit(app, static_cast<int>(arguments.size()), arguments.data(), out, err);
}

}  // namespace tevra::apps
