// The English of every text marked for translation (translation.h), keyed by its Japanese
// source. The same printf conversions in the same order; numbers, file names and formats stay.
#include <cstddef>

namespace tevra {

struct CatalogEntry {
    const char* japanese;
    const char* english;
};

extern const CatalogEntry kEnglishCatalog[];
extern const std::size_t kEnglishCatalogSize;

const CatalogEntry kEnglishCatalog[] = {
    // Fixed messages.
    {"メモリが足りません", "Not enough memory"},
    {"光源方向がおかしなことになっています", "The light directions are not usable"},
    {"プログラムにバグがあります", "The program has a bug"},
    {"0以上の値を設定してください", "Enter a value of 0 or more"},
    // Completion reports and the refinement's progress.
    {"計算が終了しました\n\n", "The computation has finished\n\n"},
    {"開始時刻: ", "Started: "},
    {"終了時刻: ", "Ended: "},
    {"経過時間: ", "Elapsed time: "},
    {"経過時間: %u［ミリ秒］\n", "Elapsed time: %u [milliseconds]\n"},
    {"反復回数: %d \n", "Iterations: %d \n"},
    {"%d 回の反復の後で中断しました\n", "Stopped after %d iterations\n"},
    {"ループ%d アルベドの更新%f 法線の更新%f", "Loop %d  albedo change %f  normal change %f"},
    // Files.
    {"ファイル「", "File \""},
    {"」: ", "\": "},
    {"ファイルが見つかりません", "file not found"},
    {"アクセスが拒否されました", "permission denied"},
    {"フォルダーです", "is a folder"},
    {"ディスクの空き容量が足りません", "no space left on the disk"},
    {"ディスク使用量の上限を超えました", "disk quota exceeded"},
    {"読み取り専用のファイルシステムです", "read-only file system"},
    {"シンボリックリンクが循環しています", "too many levels of symbolic links"},
    {"ファイル名が長すぎます", "file name too long"},
    {"パスの途中がフォルダーではありません", "a part of the path is not a folder"},
    {"入出力エラーが発生しました", "input/output error"},
    {"そのようなデバイスまたはアドレスはありません", "no such device or address"},
    {"ファイルが大きすぎます", "file too large"},
    {"システムエラー: ", "system error: "},
    {"開けません（", "cannot be opened ("},
    {"読み込めません（", "cannot be read ("},
    {"）", ")"},
    {"通常のファイルではありません", "is not a regular file"},
    {"画像ファイルが短すぎます（", "the picture file is too short ("},
    {"ファイルが短すぎます（", "the file is too short ("},
    {" バイトが必要ですが、", " bytes are needed, but it has only "},
    {" バイトしかありません）", " bytes)"},
    // Open and save dialogs.
    {"光源ファイルと画像ファイルを開きます", "Open the light files and the picture files"},
    {"読み込むべきファイル", "Files to load"},
    {"全てのTevraファイル", "All Tevra files"},
    {"全てのファイル", "All files"},
    {"画像ファイル (*.bmp)|*.bmp|全てのファイル (*.*)|*.*||",
     "Picture files (*.bmp)|*.bmp|All files (*.*)|*.*||"},
    {"透明Tevraファイル (*.tev)|*.tev|全てのファイル (*.*)|*.*||",
     "Transparent Tevra files (*.tev)|*.tev|All files (*.*)|*.*||"},
    {"アルベド画像ファイルを保存します", "Save the albedo picture"},
    {"天頂角θ画像ファイルを保存します", "Save the zenith angle θ picture"},
    {"方位角φ画像ファイルを保存します", "Save the azimuth angle φ picture"},
    {"ニードルマップ画像ファイルを保存します", "Save the needle map picture"},
    {"更新されたアルベド画像ファイルを保存します", "Save the updated albedo picture"},
    {"更新された天頂角θ画像ファイルを保存します", "Save the updated zenith angle θ picture"},
    {"更新された方位角φ画像ファイルを保存します", "Save the updated azimuth angle φ picture"},
    {"更新されたニードルマップ画像ファイルを保存します", "Save the updated needle map picture"},
    {"法線ファイルを保存します", "Save the normal file"},
    {"更新された法線ファイルを保存します", "Save the updated normal file"},
    {"レンダリング画像ファイルを保存します", "Save the rendered picture"},
};

const std::size_t kEnglishCatalogSize = sizeof kEnglishCatalog / sizeof kEnglishCatalog[0];

}  // namespace tevra
