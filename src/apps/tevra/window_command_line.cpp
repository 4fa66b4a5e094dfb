#include "apps/tevra/window_command_line.h"

#include <string_view>

#include "tevra_version.h"
#include "workspace/translation.h"

namespace tevra::ui {

namespace {

// Laid out like the help of the command-line tools, so that help2man reads all four alike.
constexpr const char* kHelp = TEVRA_TEXT(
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
    "かったとき\n");

}  // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            out << Tr(kHelp);
            return 0;
        }
        if (argument == "--version") {
            out << "tevra " << TEVRA_VERSION << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace tevra::ui
