/*
 * Turns command ids into the texts shown for them. CommandString looks an id up in one table and
 * translates the entry; CommandPrompt and CommandTooltip cut that result at its first line break,
 * so both take their part from the same translated text. WebAddress supplies the address that
 * IdleMessage shows.
 */
#include "ui/command_ids.h"

#include <QCoreApplication>
#include <map>

namespace tevra::ui {

QString CommandString(int id) {
    // Built once, on the first call, and holds source texts, not translations: QT_TRANSLATE_NOOP
    // only marks a literal for the catalog. The context "Tevra" has to be the same here and in the
    // translate call below, or a marked entry is not found. A translation has to keep the line
    // break, since the prompt and the tooltip are split there.
    static const std::map<int, const char*> table = {
        {ID_COMPUTE, QT_TRANSLATE_NOOP("Tevra", "計算する\n計算")},
        {ID_VIEW_SHADING, QT_TRANSLATE_NOOP("Tevra", "シェーディング画像を表示\nシェーディング")},
        {ID_VIEW_ALBEDO, QT_TRANSLATE_NOOP("Tevra", "推定されたアルベド画像を表示\nアルベド")},
        {ID_VIEW_ZENITH, QT_TRANSLATE_NOOP("Tevra", "推定された天頂角θを表示\n天頂角")},
        {ID_VIEW_AZIMUTH, QT_TRANSLATE_NOOP("Tevra", "推定された方位角φを表示\n方位角")},
        {ID_VIEW_NEEDLE,
         QT_TRANSLATE_NOOP("Tevra", "推定されたニードルマップを表示\nニードルマップ")},
        {ID_VIEW_COLOR, QT_TRANSLATE_NOOP("Tevra", "カラー表示/白黒表示の切り替え\nカラー/白黒")},
        {ID_SETTINGS, QT_TRANSLATE_NOOP("Tevra", "設定画面を開く\n設定")},
        {ID_COMPUTE_ITERATE, QT_TRANSLATE_NOOP("Tevra", "反復計算する\n反復計算")},
        {ID_COMPUTE_ROBUST,
         QT_TRANSLATE_NOOP("Tevra", "ロバスト推定で計算し、近傍で仕上げる\nロバスト推定")},
        {ID_COMPUTE_LEAST_SQUARES,
         QT_TRANSLATE_NOOP("Tevra", "全部の光源を重みの無い最小二乗で計算する\n最小二乗")},
        {ID_VIEW_ALBEDO_NEW, QT_TRANSLATE_NOOP("Tevra", "更新されたアルベド画像を表示\nアルベド")},
        {ID_VIEW_ZENITH_NEW, QT_TRANSLATE_NOOP("Tevra", "更新された天頂角θを表示\n天頂角")},
        {ID_VIEW_AZIMUTH_NEW, QT_TRANSLATE_NOOP("Tevra", "更新された方位角φを表示\n方位角")},
        {ID_VIEW_NEEDLE_NEW,
         QT_TRANSLATE_NOOP("Tevra", "更新されたニードルマップを表示\nニードルマップ")},
        {ID_RENDER, QT_TRANSLATE_NOOP("Tevra", "レンダリングする\nレンダリング")},
        {ID_VIEW_RENDER, QT_TRANSLATE_NOOP("Tevra", "レンダリング画像を表示\nレンダリング")},
        {ID_VIEW_CONFIDENCE,
         QT_TRANSLATE_NOOP("Tevra",
                           "推定された法線の予想される角度誤差を表示\n推定された法線の信頼度")},
        {ID_VIEW_CONFIDENCE_NEW,
         QT_TRANSLATE_NOOP("Tevra",
                           "更新された法線の予想される角度誤差を表示\n更新された法線の信頼度")},
        {ID_VIEW_ZOOM_IN, QT_TRANSLATE_NOOP("Tevra", "画像を拡大して表示\n拡大")},
        {ID_VIEW_ZOOM_OUT, QT_TRANSLATE_NOOP("Tevra", "画像を縮小して表示\n縮小")},
        {ID_VIEW_ZOOM_ACTUAL, QT_TRANSLATE_NOOP("Tevra", "画像を実寸（1:1）で表示\n実寸")},
        {ID_VIEW_ZOOM_FIT,
         QT_TRANSLATE_NOOP("Tevra", "画像をウィンドウに合わせて表示\nウィンドウに合わせる")},
        {ID_VIEW_PANEL,
         QT_TRANSLATE_NOOP("Tevra", "情報パネルの 表示/非表示\n情報パネルの表示切り替え")},
        {ID_FILE_OPEN, QT_TRANSLATE_NOOP("Tevra", "ファイルを開く\n開く")},
        {ID_FILE_OPEN_FOLDER,
         QT_TRANSLATE_NOOP("Tevra", "入力の組を 1 つ収めたフォルダーを開く\nフォルダーを開く")},
        {ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("Tevra", "ファイルを保存\n保存")},
        {ID_APP_ABOUT,
         QT_TRANSLATE_NOOP("Tevra",
                           "プログラム情報、バージョン、著作権を表示します。\nバージョン情報")},
        {ID_APP_EXIT, QT_TRANSLATE_NOOP("Tevra", "アプリケーションを終了\n終了")},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_IMAGE, kImagePaneWidthText},
        {ID_VIEW_TOOLBAR,
         QT_TRANSLATE_NOOP("Tevra", "ツール バーの 表示/非表示\nツール バーの表示切り替え")},
        {ID_VIEW_STATUS_BAR,
         QT_TRANSLATE_NOOP("Tevra",
                           "ステータス バーの 表示/非表示\nステータス バーの表示切り替え")},
    };
    // The translation is made at each call, so a translator installed after the table was built
    // still takes effect. An id without an entry gives a null QString, from which prompt and
    // tooltip come out empty as well.
    const auto found = table.find(id);
    return found == table.end() ? QString() : QCoreApplication::translate("Tevra", found->second);
}

QString CommandPrompt(int id) { return CommandString(id).section(QLatin1Char('\n'), 0, 0); }

// Takes all that follows the first line break: ID_VIEW_ZOOM_IN gives "拡大". An entry without a
// break, such as "CAP", gives an empty tooltip, while CommandPrompt returns it whole.
QString CommandTooltip(int id) { return CommandString(id).section(QLatin1Char('\n'), 1); }

QString WebAddress() { return QString::fromUtf8(TEVRA_WEB_ADDRESS); }

QString IdleMessage() { return QStringLiteral("See: ") + WebAddress(); }

}  // namespace tevra::ui
