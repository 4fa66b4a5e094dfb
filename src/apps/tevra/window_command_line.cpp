#include "apps/tevra/window_command_line.h"

#include <CLI/CLI.hpp>

#include "apps/command_line/parse_or_exit.h"
#include "workspace/translation.h"

namespace tevra::apps {

namespace {

// Laid out like the help of the command-line tools, so that help2man reads all four alike; the
// parser's own layout would show Qt's options nowhere.
constexpr Message kHelp = TEVRA_TEXT(
    "照度差ステレオのデスクトッププログラムです。光源方向の分かった写真の組から法線とアルベドを"
    "推定し、反復計算で更新して、画像と法線ファイルに保存します。\n"
    "Usage: tevra [OPTIONS] [FILE...]\n"
    "\n"
    "Positionals:\n"
    "  FILE ...                    画像ファイルと光源ファイル。開くダイアログで一緒に選んだものとし"
    "て読み込みます。無ければ空のウィンドウで始まります\n"
    "\n"
    "Options:\n"
    "  -h,--help                   この説明を表示して終わります\n"
    "  --version                   版を表示して終わります\n"
    "\n"
    "Qt の標準のオプション（-platform、-style など）も使えます。\n"
    "\n"
    "終了ステータス: 0 ウィンドウを閉じて終わったとき、1 作業領域のメモリが足りずに始められな"
    "かったとき、2 使い方の誤り（知らないオプション）\n");

// FILE..., --help and --version, with the help above.
void DescribeCommandLine(CLI::App& app, std::vector<std::string>& files) {
    AddInfoOptions(app, "tevra");
    app.formatter_fn([](const CLI::App*, std::string, CLI::AppFormatMode) { return Tr(kHelp); });
    app.add_option("FILE", files);
}

}  // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
    std::vector<std::string> files;
    CLI::App app{"", "tevra"};
    DescribeCommandLine(app, files);
    // Qt's options are not known yet: everything else passes to the second parse.
    app.allow_extras();
    return ParseOrExit(app, argc, argv, out, err);
}

std::optional<int> ParseWindowCommandLine(int argc, const char* const* argv,
                                          std::vector<std::string>& files, std::ostream& out,
                                          std::ostream& err) {
    CLI::App app{"", "tevra"};
    DescribeCommandLine(app, files);
    return ParseOrExit(app, argc, argv, out, err);
}

}  // namespace tevra::apps
