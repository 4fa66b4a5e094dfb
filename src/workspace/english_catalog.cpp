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
    // The batch tool: help, messages, warnings and its progress bar.
    {" のスレッド数 ", " thread count "},
    {" は使えません。0〜", " cannot be used. Give 0 to "},
    {"（プロセッサーの数の 4 倍まで、最大 1024。0 はプロセッサーの数）で指定してください",
     " (up to 4 times the number of processors, at most 1024; 0 is the number of processors)"},
    {"誤差を測れる画素がありません（真の法線が全て 0 です）",
     "No pixel to measure the error on (every true normal is 0)"},
    {"誤差を測れる画素がありません（マスクの内側に、長さのある有限の真の法線がありません）",
     "No pixel to measure the error on (no finite true normal of nonzero length inside the mask)"},
    {"推定された法線", "Estimated normals"},
    {"更新された法線", "Updated normals"},
    {"角度誤差（度）: ", "Angular error (degrees): "},
    {"背景以外の画素", "pixels other than the background"},
    {"マスクの内側", "inside the mask"},
    {"%s: 平均 %.3f  中央値 %.3f  90%%点 %.3f  （%zu 画素）\n",
     "%s: mean %.3f  median %.3f  90th percentile %.3f  (%zu pixels)\n"},
    {"出力フォルダー「", "The output folder \""},
    {"」を用意できません: ", "\" cannot be made ready: "},
    {"書き出したファイル: ", "Files written: "},
    {" 個\n", "\n"},
    {"誤差を測れる画素がありません（推定された法線がありません）",
     "No pixel to measure the error on (there are no estimated normals)"},
    {"真の法線ファイル「", "In the true normal file \""},
    {"」で、誤差を測る ", "\", "},
    {" 画素の法線の長さが 1 ではありません",
     " of the measured pixels have normals whose length is not 1"},
    {"計算の結果がありません", "There are no results of the computation"},
    {"tevra-batch: 警告: ", "tevra-batch: warning: "},
    {"3D ツール用にも書き出すフォルダー: 法線マップ（16 ビット PNG と 32 ビット浮動小数点 "
     "TIFF）、アルベド（16 ビット PNG と TIFF）、画像とレンダリング（PNG）",
     "Folder to write for 3D tools as well: normal maps (16-bit PNG and 32-bit floating-point "
     "TIFF), albedo (16-bit PNG and TIFF), pictures and renderings (PNG)"},
    {"書き出す法線の y の向き: down（既定。Tevra と DirectX 系のツール）または up（OpenGL 系: "
     "Blender、Unity など）",
     "Direction of y in the written normals: down (the default; Tevra and DirectX tools) or up "
     "(OpenGL tools: Blender, Unity and others)"},
    {"書き出しフォルダー「", "The export folder \""},
    {"写真の大きさ ", "Written back at the photographs' size "},
    {"×", "×"},
    {" に戻して書き出しました\n", "\n"},
    {"3D ツール用に書き出したファイル: ", "Files written for 3D tools: "},
    {"光源ファイル「", "The light file \""},
    {"」の ", "\" has more than one number on line "},
    {" 行目に数が 2 つ以上あります。各行の最初の数だけが読まれます（x、y、z は 1 行に 1 "
     "つずつ書きます）",
     ". Only the first number of each line is read (write x, y and z one to a line)"},
    {"」は ", "\" has only "},
    {" 行しかありません。無い行の値は 0 と読まれます", " lines. The missing lines are read as 0"},
    {"。組になった 3 つの光源ファイル:", ". The three light files of the triple:"},
    {"1 "
     "組の画像ファイルと光源ファイルから法線とアルベドを計算し、反復計算で更新して、保存コマンドと"
     "同じ名前で全ての結果を書き出します。",
     "Computes the normals and the albedo from one set of picture files and light files, refines "
     "them iteratively and writes every result under the names of the Save command."},
    {"この説明を表示して終わります", "Print this help and exit"},
    {"版を表示して終わります", "Print the version and exit"},
    {"終了ステータス: 0 成功、1 処理の失敗（光源方向、メモリ、ファイル）、2 "
     "使い方の誤り、受け付けられない入力ファイル、負の設定値、自分の入力ファイルを上書きする実行",
     "Exit status: 0 success, 1 failure of the processing (light directions, memory, files), 2 "
     "usage error, input files that are not accepted, a negative setting, a run that would "
     "overwrite its own input files"},
    {"画像ファイルと光源ファイル（開くダイアログで選ぶもの）、またはそれらのあるフォルダー（名前の"
     "順。tevra-import のマスクと真の法線があれば誤差も表示します）",
     "Picture files and light files (as chosen in the open dialog), or the folder that holds them "
     "(in name order; with the mask and true normals of tevra-import the error is shown as well)"},
    {"書き出すフォルダー（無ければ作ります）", "Folder to write into (made when missing)"},
    {"反復回数", "Number of iterations"},
    {"アルベドのメディアンの重み（整数）", "Albedo median weight (whole number)"},
    {"アルベドの平均の重み（実数）", "Albedo mean weight (real)"},
    {"法線のメディアンの重み（整数）", "Normal median weight (whole number)"},
    {"法線の平均の重み（実数）", "Normal mean weight (real)"},
    {"反復計算をせず、推定の結果だけを書き出します",
     "Do not iterate; write the estimated results only"},
    {"スレッド数（0 はプロセッサーの数。最大はその 4 倍、1024 まで）",
     "Number of threads (0 is the number of processors; at most 4 times that, up to 1024)"},
    {"真の法線ファイル（保存される法線ファイルと同じ形式）: "
     "角度誤差の平均、中央値、90%点を表示します",
     "True normal file (in the format of the saved normal files): prints the mean, median and 90th "
     "percentile of the angular error"},
    {"誤差を測る画素のマスク（1 画素 1 バイト、0 以外が内側）; 無ければ背景以外の画素",
     "Mask of the pixels to measure (one byte a pixel, nonzero inside); without it the pixels "
     "other than the background"},
    {"誤差の画像 BASE-error.bmp と BASE-errornew.bmp を書き出します（0° "
     "黒から青、水色、緑、黄を経て --error-scale 以上は赤）",
     "Write the error pictures BASE-error.bmp and BASE-errornew.bmp (0° black, through blue, cyan, "
     "green and yellow, to red at --error-scale and above)"},
    {"誤差の画像で赤になる角度（度）", "Angle that is red in the error pictures (degrees)"},
    {"エラー、警告と角度誤差のほかは何も表示しません",
     "Print nothing but errors, warnings and the angular error"},
    {"--error-scale には正の有限の角度を指定してください",
     "Give --error-scale a positive finite angle"},
    {"tevra-batch: 標準出力に書き込めません", "tevra-batch: cannot write to standard output"},
    {"（", " ("},
    {"反復 ", "Iteration "},
    {"] アルベドの更新 ", "] albedo change "},
    {" 法線の更新 ", " normal change "},
    {" 経過 ", " elapsed "},
    {"入力ファイル「", "The input file \""},
    {"」は、この実行が書き出すファイル「", "\" is the same file as \""},
    {"」と同じファイルです（読む前に置き換えられてしまいます）",
     "\", which this run writes (it would be replaced before it is read)"},
    {"「", "\""},
    {"」に書き出せません: フォルダーです", "\" cannot be written: it is a folder"},
    {"」に書き出せません: フォルダー「", "\" cannot be written: folder \""},
    {"」（", "\" ("},
    {"。次のファイルが読まれずに残ります:", ". These files would be left unread:"},
    {"〜", " to "},
    {"入力ファイルの組になりません。画像ファイル ", "The files are not an input set. Recognised "},
    {" 個、光源ファイル ", " picture files and "},
    {" 個を認識しました", " light files"},
    {"（どちらも ", " (both must be "},
    {" 個で、同じ数でなければなりません）。", " and the same number)."},
    {"が、番号のそろった画像と光源の組は ", ", but only "},
    {" 組だけです（", " pairs of a picture and a light with matching numbers ("},
    {" 組以上必要です）。", " or more are needed)."},
    {"\n番号が 0〜", "\nFiles whose number is not within 0 to "},
    {" の範囲になく、選択全体を無効にするファイル（縦のサイズが ",
     ", which make the whole selection invalid (as do pictures whose height is not "},
    {" でない画像もこれに当たります）:", "):"},
    {"\n画像とも光源とも見なさなかったファイル:", "\nFiles taken for neither pictures nor lights:"},
    {"高さマップとメッシュ", "Height map and mesh"},
    {"高さマップ（BASE-height.tif、BASE-height.png）とメッシュ（BASE-mesh."
     "ply）を出力フォルダーに書き出します（反復計算の結果は BASE-new-…）",
     "Write the height map (BASE-height.tif, BASE-height.png) and the mesh (BASE-mesh.ply) into "
     "the output folder (those of the iteration as BASE-new-…)"},
    {"高さマップを 32 ビット浮動小数点 TIFF で書き出すパス",
     "Path to write the height map to as a 32-bit floating-point TIFF"},
    {"高さマップの 16 ビット PNG プレビューを書き出すパス",
     "Path to write a 16-bit PNG preview of the height map to"},
    {"色付きメッシュを PLY（バイナリ）で書き出すパス",
     "Path to write the coloured mesh to as PLY (binary)"},
    {"積分の方法: poisson（物体の領域だけで最小二乗、既定）または "
     "fc（Frankot–Chellappa、画面全体をフーリエ変換で）",
     "Integration method: poisson (least squares over the object only, the default) or fc "
     "(Frankot–Chellappa, a Fourier transform of the whole picture)"},
    {"メッシュでの 1 画素の大きさ", "Size of one pixel in the mesh"},
    {"物体の領域を決めるマスクファイル（1 画素 1 バイト、0 以外が物体）。無ければアルベドが 0 "
     "でない画素",
     "Mask file that sets the object (one byte a pixel, nonzero is the object); without it the "
     "pixels whose albedo is not 0"},
    {"積分の方法「", "There is no integration method \""},
    {"」はありません（fc か poisson）", "\" (fc or poisson)"},
    {"高さマップ: ", "Height map: "},
    {"更新された", "updated "},
    {"推定された", "estimated "},
    {"法線から ", "from the normals, "},
    {" で ", " with "},
    {" 画素、高さ ", " pixels, heights "},
    {" … ", " … "},
    {" 画素", " pixels"},
    {"、傾きを制限した画素 ", ", pixels with limited slope "},
    {"、使えない法線 ", ", unusable normals "},
    {"、メッシュ ", ", mesh "},
    {" 頂点 ", " vertices "},
    {" 三角形", " triangles"},
    // The desktop program's help, answered before Qt starts.
    {"照度差ステレオのデスクトッププログラムです。光源方向の分かった写真の組から法線とアルベドを"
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
     "かったとき\n",
     "The desktop program for photometric stereo. Estimates the normals and the albedo from a set "
     "of photographs with known light directions, refines them iteratively and saves them as "
     "pictures and normal files.\n"
     "Usage: tevra [OPTIONS] [FILE...]\n"
     "\n"
     "Positionals:\n"
     "  FILE ...                    Picture files and light files, loaded as if chosen together "
     "in the open dialog. Without them the window starts empty\n"
     "\n"
     "Options:\n"
     "  -h,--help                   Print this help and exit\n"
     "  --version                   Print the version and exit\n"
     "\n"
     "Qt's standard options (-platform, -style and others) work as well.\n"
     "\n"
     "Exit status: 0 when the window was closed, 1 when the workspace could not get its memory "
     "to start\n"},
};

const std::size_t kEnglishCatalogSize = sizeof kEnglishCatalog / sizeof kEnglishCatalog[0];

}  // namespace tevra
