// The English of every text marked for translation (translation.h), keyed by its Japanese
// source. The same printf conversions in the same order; numbers, file names and formats stay.
#include <cstddef>

namespace tevra {

// Pairs one Japanese text, the key, with its English wording; the table below is an array of these
// pairs, exported together with its length. Both members are plain pointers that own nothing: they
// point at string literals, which live as long as the program, so an entry is never freed and
// copying one copies two addresses. Finding an entry means comparing characters, because equal
// literals in two places need not share an address. Entries are filled in by position, so the
// Japanese must stay first: swapping the two members would compile without an error and reverse
// the catalog.
struct CatalogEntry {
    // The key has to equal the marked text byte for byte, including leading and trailing spaces,
    // newlines and full-width brackets. A changed source text therefore needs the same change
    // here. Near matches are separate keys: "書き出すフォルダー（無ければ作ります）" and "書き出すフォルダー（なければ作ります）" differ
    // in one word's spelling and both have an entry with the same English. Many keys are fragments
    // of a sentence, and nothing but the text tells entries apart, so a fragment used in two
    // messages needs an English wording that suits both.
    const char* japanese;
    // An empty string here is a real translation, not a gap: the Japanese fragment has no
    // counterpart at that place. With the numbers 12 and 10, "ファイルが ", " 個選ばれました。一度に選べるのは " and "
    // 個までです" give "" + 12 + " files were chosen. At most " + 10 + " can be chosen at once". The
    // numbers stay in Japanese order, so the English is worded around them, and its spaces belong
    // to the fragments. In formats, each conversion takes the next argument, so reordering %d and
    // %f would read the wrong types; %% stays doubled.
    const char* english;
};

// A const object at namespace scope has internal linkage in C++ unless it is declared extern. This
// declaration comes before the definition and gives the table external linkage; without it the
// definition below would be private to this source file, and code elsewhere that declares the
// array would not link. The bound is left open, so entries can be added without touching any
// declaration. The type is incomplete until the initializer below supplies the bound.
extern const CatalogEntry kEnglishCatalog[];
// Needed beside the array because a declaration with an open bound cannot be measured with sizeof.
// It counts entries, not bytes, and it is the only mark of the table's end: the last element is an
// ordinary text, with no null pair after it, so a loop must stop at index kEnglishCatalogSize - 1.
// The extern serves the same purpose as on the array, since this is a const object too.
extern const std::size_t kEnglishCatalogSize;

// Entries are grouped by where the texts are used, not sorted by key, so a binary search directly
// on this array would miss entries. Adjacent literals are joined before the array is built, so a
// long text split over several lines is one string, and the split points have no meaning. The
// comma between the two texts matters: without it {"A" "B"} becomes the single key "AB" with a
// null english pointer, and it still compiles. When rewrapping a long entry, check that exactly
// one comma separates the Japanese from the English.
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
    {"3D ツール用にも書き出すフォルダー: 法線マップ（16 ビット PNG、32 ビット浮動小数点 TIFF と "
     "OpenEXR）、アルベド（16 ビット PNG、TIFF と OpenEXR）、画像とレンダリング（PNG）",
     "Folder to write for 3D tools as well: normal maps (16-bit PNG, 32-bit floating-point TIFF "
     "and OpenEXR), albedo (16-bit PNG, TIFF and OpenEXR), pictures and renderings (PNG)"},
    {"書き出す法線の y の向き: down（Tevra と DirectX 系のツール）または up（OpenGL 系: "
     "Blender、Unity など）",
     "Direction of y in the written normals: down (Tevra and DirectX tools) or up (OpenGL tools: "
     "Blender, Unity and others)"},
    {"書き出しフォルダー「", "The export folder \""},
    {"写真の大きさ ", "Written back at the photographs' size "},
    {"×", "×"},
    {" に戻して書き出しました\n", "\n"},
    {"3D ツール用に書き出したファイル: ", "Files written for 3D tools: "},
    {"光源ファイル「%s」の %s 行目に数が 2 つ以上あります。各行の最初の数だけが読まれます"
     "（x、y、z は 1 行に 1 つずつ書きます）",
     "The light file \"%s\" has more than one number on line %s. Only the first number of each "
     "line is read (write x, y and z one to a line)"},
    {"光源ファイル「%s」は %s 行しかありません。無い行の値は 0 と読まれます",
     "The light file \"%s\" has only %s lines. The missing lines are read as 0"},
    {"フォルダー「%s」には真の法線ファイルが %s 個あるので、誤差はどれでも測りません"
     "（--ground-truth で選んでください）",
     "The folder \"%s\" holds %s true-normal files, so the error is measured against none of "
     "them (choose one with --ground-truth)"},
    {"フォルダー「%s」にはマスクファイルが %s 個あるので、どれも使いません（--mask で選んで"
     "ください）",
     "The folder \"%s\" holds %s mask files, so none of them is used (choose one with --mask)"},
    {"--error-pictures には真の法線が要ります（--ground-truth か、真の法線ファイルの一つある"
     "フォルダー）",
     "--error-pictures needs true normals (--ground-truth, or a folder holding one true-normal "
     "file)"},
    {"光源ファイル「%s」の %s 行目が空です。その値は 0 と読まれます",
     "The light file \"%s\", line %s: the line is empty. Its value is read as 0"},
    {"光源ファイル「%s」の %s 行目「%s」は数ではありません。その値は 0 と読まれます",
     "The light file \"%s\", line %s: \"%s\" is not a number. Its value is read as 0"},
    {"光源ファイル「%s」の %s 行目「%s」は数のあとに数でない文字が続きます。初めの数だけが"
     "読まれます",
     "The light file \"%s\", line %s: \"%s\" goes on after its number with text that is not "
     "one. Only the number is read"},
    {"光源ファイル「%s」の %s 行目の値「%s」は大きすぎて、光源方向の計算が溢れます",
     "The light file \"%s\", line %s: the value \"%s\" is too large; the computations with "
     "the light direction overflow"},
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
     "順。tevra-import のマスクと真の法線があれば誤差も表示します）"
     "。浮動小数点の組のフォルダー、データセット（DiLiGenT 形式のフォルダー、一覧ファイル、.lp "
     "ファイル、--lights 付きの写真）なら全部の光源をそのまま使います",
     "Picture files and light files (as chosen in the open dialog), or the folder that holds them "
     "(in name order; with the mask and true normals of tevra-import the error is shown as well)"
     ". A folder of a float set, or a data set (a DiLiGenT-style folder, a list file, a .lp file, "
     "photographs with --lights), runs on every light as it is"},
    {"書き出すフォルダー（無ければ作ります）", "Folder to write into (made when missing)"},
    {"反復回数（--method robust では仕上げの回数の上限。既定はその方法の 150）",
     "Number of iterations (with --method robust the most sweeps of its refinement; by default "
     "that method's 150)"},
    {"予想される角度誤差: 0° 黒、%s° 青、%s° 水色、%s° 緑、%s° 黄、%s° 以上 赤"
     "（この値以下の誤差が、測った組では 10 画素に 9 画素ほど）",
     "Expected angular error: 0° black, %s° blue, %s° cyan, %s° green, %s° yellow, %s° and more "
     "red (about 9 pixels in 10 of the measured sets err by this value or less)"},
    {"1 × 1 の画像には近傍の画素が無いので、反復計算はできません。--no-iterate で推定"
     "だけを書き出すか、--method robust を使ってください",
     "A 1 × 1 picture has no neighbouring pixel, so Iterate cannot run. Write the estimate only "
     "with --no-iterate, or use --method robust"},
    {" は --method robust には使えません（ロバスト推定の仕上げに反復計算の重みはありません）",
     " cannot be used with --method robust (its refinement has no weights of Iterate)"},
    {" は --method least-squares には使えません（最小二乗に仕上げはありません）",
     " cannot be used with --method least-squares (it has no refinement)"},
    {"アルベドのメディアンの重み", "Albedo median weight"},
    {"アルベドの平均の重み", "Albedo mean weight"},
    {"法線のメディアンの重み", "Normal median weight"},
    {"法線の平均の重み", "Normal mean weight"},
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
    {"開けませんでした: ", "Not opened: "},
    {" が選択全体を無効にします（番号が 0〜",
     " make the whole selection invalid (a number not within 0 to "},
    {" の範囲にないか、縦のサイズが ", ", or a picture whose height is not "},
    {" でない画像）。", "). "},
    {" は画像とも光源とも見なしませんでした。", " taken for neither pictures nor lights. "},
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
    {"積分の方法: poisson（物体の領域だけで最小二乗）または "
     "fc（Frankot–Chellappa、画面全体をフーリエ変換で）",
     "Integration method: poisson (least squares over the object only) or fc (Frankot–Chellappa, a "
     "Fourier transform of the whole picture)"},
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
    // The import tool: help, messages and its report.
    {"データセット: "
     "filenames.txt、light_directions.txt、light_intensities.txt、mask.png、Normal_gt.mat "
     "のあるフォルダー（DiLiGenT 形式）、または画像の一覧ファイル（1 行目が枚数。横に "
     "lights.txt、OBJ/OBJ.mask.tga）。光源の y は上向きとして読みます",
     "Data set: a folder with filenames.txt, light_directions.txt, light_intensities.txt, mask.png "
     "and Normal_gt.mat (DiLiGenT layout), or a list file of pictures (first line the count; "
     "lights.txt and OBJ/OBJ.mask.tga beside it). The lights' y is read as pointing up"},
    {"よく散らばった K "
     "個の光源だけを使います（視線に最も近い光源から始め、選んだ光源との最小の角が最も大きい光源を"
     "順に加えます）",
     "Use only K well spread lights (starting from the light nearest the viewing axis, then adding "
     "the light whose smallest angle to those chosen is largest)"},
    {"物体のマスク画像（どの形式でも。0 以外が内側）",
     "Mask picture of the object (any format; nonzero is inside)"},
    {"真の法線（.mat、.npy、浮動小数点 TIFF、16 ビット法線 PNG、法線ファイル）。画像と同じ配置で "
     "PREFIX.W.H.gtnormal.tev に書き出します",
     "True normals (.mat, .npy, floating-point TIFF, 16-bit normal PNG, normal file), written as "
     "PREFIX.W.H.gtnormal.tev with the pictures' placement"},
    {"真の法線の y の向き: up または down（既定: データセットは up、ほかは down）",
     "Direction of y in the true normals: up or down (default: up for data sets, else down)"},
    {"セットの大きさ: WxH（収まるなら切り抜きと余白だけ、収まらないときだけ縮小）または "
     "native（写真の大きさのまま、--crop の後）",
     "Size of the set: WxH (cropped and padded when the object fits, reduced only when it does "
     "not) or native (the photographs' size, after --crop)"},
    {"鏡面球の画像（または画像の一覧ファイル）から光源方向を求めて --out-lights に書きます",
     "Find the light directions from pictures of a mirror sphere (or a list file of them) and "
     "write them to --out-lights"},
    {"鏡面球のマスク画像（中心と半径を求めます）",
     "Mask picture of the mirror sphere (gives its centre and radius)"},
    {"求めた光源方向を書くファイル（1 行に「x y z」、Tevra の軸: y 下向き）",
     "File to write the light directions found to (\"x y z\" a line, Tevra's axes: y down)"},
    {"--dataset を使うときは画像を並べないでください", "Do not list pictures with --dataset"},
    {"--lights の光源方向 ", "The "},
    {" 個とデータセットの画像 ", " light directions of --lights and the "},
    {" 枚の数が合いません", " pictures of the data set do not match"},
    {"データセット（", "Data set ("},
    {"）: 画像 ", "): pictures "},
    {" 枚", ""},
    {"、マスク", ", mask"},
    {"、真の法線", ", true normals"},
    {"、色ごとの光源の強さ", ", light intensities per colour"},
    {"--size は native または 幅x高さ（例 640x480）で指定してください（「",
     "Give --size as native or WIDTHxHEIGHT (for example 640x480) (\""},
    {"」）", "\")"},
    {"光源方向が ", "There are "},
    {" 個ありますが、画像は ", " light directions but "},
    {" 枚です（1 枚に 1 つの光源方向が必要です）",
     " pictures (each picture needs one light direction)"},
    {"選んだ画像 ", "Chosen pictures: "},
    {" 枚（", " (of "},
    {" 枚から）:\n", "):\n"},
    {"--calibrate-sphere には --sphere-mask と --out-lights が必要です",
     "--calibrate-sphere needs --sphere-mask and --out-lights"},
    {"\t光点 ", "\thighlight "},
    {"\t光源 ", "\tlight "},
    {"光源方向 ", "Wrote "},
    {" 個を書き出しました: ", " light directions: "},
    {"写真（PNG、JPEG、TIFF、TGA、PNM。8 または 16 ビット、32 ビット浮動小数点 "
     "TIFF、グレーまたはカラー、任意の大きさ）と光源方向から、Tevra の入力セット "
     "PREFIX.INDEX.W.H.uchar.img.tev と PREFIX.INDEX.light.tev、配置ファイル PREFIX.placement.txt "
     "を書き出します（マスクと真の法線があれば PREFIX.mask.W.H.uchar と PREFIX.W.H.gtnormal.tev "
     "も）。\n光源方向は --lights（1 行に「x y z」を画像の順に）、--lp（1 行目が枚数、続いて 1 "
     "行に「ファイル名 x y z」。画像は .lp ファイルと同じフォルダーから探します）、または "
     "--light-files（画像 1 枚に 1 "
     "つのファイル）のどれかで与えます。\n物体（マスクの外接矩形、マスクがなければ画像全体）が "
     "640×480（--"
     "size）に収まるときは拡大縮小せずに切り抜いて余白を黒にし、収まらないときだけ縮小します（面積"
     "平均）。--crop で先に切り抜けます。\n明るさ: "
     "照度差ステレオには光に比例した値が必要です。普通のカメラやスマートフォンの 8 ビット "
     "JPEG・PNG は sRGB で符号化されているので --linearize srgb を付けてください。RAW "
     "現像で線形に書き出した 16 ビットの TIFF・PNG "
     "や、光に比例した値の計測データには付けません（既定 none）。\n16 "
     "ビットの画像はセット全体で共通の 1 つの係数で 8 "
     "ビットにします（画像どうしの明るさの比は保たれます）。既定ではセットの最も明るい 0.1 % "
     "の値が 255 になる係数、--white で指定もできます。",
     "Writes a Tevra input set PREFIX.INDEX.W.H.uchar.img.tev and PREFIX.INDEX.light.tev and the "
     "placement file PREFIX.placement.txt from photographs (PNG, JPEG, TIFF, TGA, PNM; 8 or 16 "
     "bits, 32-bit floating-point TIFF, grey or colour, any size) and their light directions (with "
     "a mask and true normals also PREFIX.mask.W.H.uchar and PREFIX.W.H.gtnormal.tev).\nGive the "
     "light directions with one of --lights (\"x y z\" a line, in the order of the pictures), --lp "
     "(first line the count, then \"file name x y z\" a line; the pictures are looked for in the "
     "folder of the .lp file) or --light-files (one file for each picture).\nWhen the object (the "
     "bounding box of the mask, without a mask the whole picture) fits into 640×480 (--size) it is "
     "cropped without scaling and the margin is black; only when it does not fit is it reduced "
     "(area average). --crop crops first.\nBrightness: photometric stereo needs values "
     "proportional to the light. The 8-bit JPEG and PNG of ordinary cameras and phones are sRGB "
     "encoded: add --linearize srgb. Leave it out for 16-bit TIFF and PNG developed linearly from "
     "RAW and for measured values proportional to the light (default none).\n16-bit pictures "
     "become 8 bits with one factor common to the whole set (the brightness ratios between the "
     "pictures stay). By default the factor makes the brightest 0.1 percent of the set 255; "
     "--white sets "
     "it."},
    {"画像ファイル（光源方向と同じ順に。--lp のときは不要）",
     "Picture files (in the order of the light directions; not with --lp)"},
    {"光源方向のテキストファイル: 1 行に「x y z」を画像の順に（1 "
     "行目に数だけがあれば枚数）。--dataset の光源方向の代わりにもなります（Tevra の軸で）",
     "Text file of light directions: \"x y z\" a line in the order of the pictures (a first line "
     "with a count alone is the count). Also replaces the light directions of --dataset (in "
     "Tevra's axes)"},
    {".lp ファイル: 1 行目が枚数、続いて 1 行に「ファイル名 x y z」",
     ".lp file: first line the count, then \"file name x y z\" a line"},
    {"画像 1 枚に 1 つの光源方向ファイル（x y z の 3 つの数）を画像の順に",
     "One light direction file (three numbers x y z) for each picture, in the order of the "
     "pictures"},
    {"光源の強さのテキストファイル: 1 行に 1 つの正の数（光源ベクトルの長さに掛けます）または「r g "
     "b」の 3 つ（画像の各色をその値で割ります）を画像の順に",
     "Text file of light intensities: one positive number a line (multiplies the light vector's "
     "length) or three \"r g b\" (divide each colour of the picture by them), in the order of the "
     "pictures"},
    {"光源方向の y の符号を反転します（y が上向きのデータセット用。Tevra は y が下向き）",
     "Flip the sign of the lights' y (for data sets whose y points up; Tevra's y points down)"},
    {"光源方向を長さ 1 にしてから強さを掛けます",
     "Make the light directions unit length before applying the intensities"},
    {"明るさの符号化を戻します: none（値が光に比例）、srgb（普通の 8 ビット "
     "JPEG・PNG）、または数値のガンマ（例 2.2: 線形値 = 値^2.2）",
     "Undo the brightness encoding: none (values proportional to the light), srgb (ordinary 8-bit "
     "JPEG and PNG) or a gamma number (for example 2.2: linear = value^2.2)"},
    {"255 にする画素値（画像自身の単位: 8 ビットは 0〜255、16 ビットは 0〜65535、浮動小数点は 1.0 "
     "が白）。既定は 8 ビットでは 255、16 ビットと浮動小数点では最も明るい 0.1 "
     "%（マスクがあればその内側）が 255 になる値"
     "。ただし物体の明るい 5 % の値の 1.5 倍を超えません（つやのある物体ではハイライトが 255 で"
     "飽和し、陰影の階調が残ります）。物体の明るい 5 % が 64 階調に届かないときは警告します",
     "Pixel value that becomes 255 (in the picture's own units: 0 to 255 for 8 bits, 0 to 65535 "
     "for 16 bits, 1.0 is white for floating point). Default 255 for 8 bits; for 16 bits and "
     "floating point the value that makes the brightest 0.1 % (inside the mask, if any) 255"
     "; but no higher than 1.5 times the value of the object's brightest 5 % (on a shiny "
     "object the highlights then clip at 255 and the shading keeps its grey levels). A warning is "
     "given when the object's brightest 5 % (of its values) stay below 64 grey levels"},
    {"物体の明るい 5 % の値が 8 ビットで ",
     "The object's brightest 5 % (of its values) reach only "},
    {" にしか届かず、陰影が少ない階調に詰まります。--white で小さな白の値を指定するか、"
     "--precision float で浮動小数点のセットにしてください",
     " in 8 bits, so the shading is squeezed into few grey levels. Give a smaller white value "
     "with --white, or make a float set with --precision float"},
    {"先に切り抜く範囲 X,Y,幅,高さ（元の画像の画素で）",
     "Area to crop first X,Y,WIDTH,HEIGHT (in pixels of the original pictures)"},
    {"書き出すフォルダー（なければ作ります）", "Folder to write into (made when missing)"},
    {"書き出すファイル名の PREFIX", "PREFIX of the written file names"},
    {"スレッド数（0 はプロセッサーの数。結果は変わりません）",
     "Number of threads (0 is the number of processors; the results do not change)"},
    {"結果を表示しません", "Do not print the results"},
    {"--linearize には none、srgb または正のガンマ値を指定してください（「",
     "Give --linearize none, srgb or a positive gamma (\""},
    {"--crop は X,Y,幅,高さ の 4 つの整数で指定してください（「",
     "Give --crop as four integers X,Y,WIDTH,HEIGHT (\""},
    {"--lp を使うときは画像を並べないでください（画像は .lp ファイルから読みます）",
     "Do not list pictures with --lp (the pictures are read from the .lp file)"},
    {"」に書かれた画像が見つかりません", "\" names a picture that is not found"},
    {"光源方向を --lights、--lp、--light-files のどれかで指定してください",
     "Give the light directions with one of --lights, --lp and --light-files"},
    {"画像 ", "Pictures "},
    {"）の (", ") from ("},
    {") から ", ") size "},
    {" を ", " placed in "},
    {" の (", " at ("},
    {") に置きました", ")"},
    {"（物体が収まらないので ", " (reduced to "},
    {" に縮小しました）", " as the object does not fit)"},
    {"（拡大縮小なし）", " (no scaling)"},
    {"係数: 8 ビット値 = 線形値（白 = 1）× ", "Factor: 8-bit value = linear value (white = 1) × "},
    {"、255 に達した値 ", ", values that reached 255: "},
    {"前の書き出しの残りを削除しました: ", "Removed what an earlier run left: "},
    // The full-precision set.
    {"浮動小数点の画像の組が 2 つ以上あります（",
     "The folder holds more than one set of float pictures ("},
    {"）。1 つのフォルダーには 1 組だけ置いてください", "); keep one set in a folder"},
    {"浮動小数点の画像は ", "A float set takes "},
    {" 枚あります", " are there"},
    {"この組の画像がありません（番号は 0 から続けてください）",
     "this picture of the set is missing (the indices run from 0 without a gap)"},
    {"画像「", "the light file of picture \""},
    {"」の光源ファイルがありません", "\" is missing"},
    {"負の値か数でない値があります", "holds a negative value or one that is not a number"},
    {"（--select 10 で 10 枚を選ぶか、--precision float "
     "で全部の光源の浮動小数点の組にしてください）",
     " (choose 10 with --select 10, or keep every light in a float set with --precision float)"},
    {"書き出すセットの精度: 8bit（3〜10 枚の 8 "
     "ビットのセット。中央値の三つ組の計算と反復に使えます）"
     "または float（光源の数に制限のない 32 ビット浮動小数点のセット "
     "PREFIX.INDEX.W.H.float.img.tev。"
     "ロバスト推定と最小二乗用。--size を付けなければ写真の大きさのまま）。既定: 画像が（--select "
     "の後で）"
     "10 枚以下なら 8bit、11 枚以上なら float",
     "Precision of the set written: 8bit (an 8-bit set of 3 to 10 pictures, for the median triple "
     "and Iterate) or float (a set of 32-bit floats with any number of lights, "
     "PREFIX.INDEX.W.H.float.img.tev, for the robust method and least squares; at the photographs' "
     "size unless --size is given). Default: 8bit for 10 pictures or fewer (after --select), float "
     "for 11 or more"},
    {"浮動小数点のセット: 画像 ", "Float set: "},
    {" 枚、大きさ ", " pictures, size "},
    {"、線形値（白 = 1）\n", ", linear values (white = 1)\n"},
    {"tevra-import: メモリが足りません\n", "tevra-import: not enough memory\n"},
    {"tevra-import: 標準出力に書き込めません", "tevra-import: cannot write to standard output"},
    // Pictures, data sets, reference files and surfaces.
    {"ファイルの大きさが違います（", "the file has the wrong size ("},
    {" バイトのはずですが、", " bytes expected, "},
    {" バイトあります）", " bytes found)"},
    {"ファイルが ", ""},
    {" 個選ばれました。一度に選べるのは ", " files were chosen. At most "},
    {" 個までです", " can be chosen at once"},
    {"」の画像 ", "\": the "},
    {" 枚と「", " pictures and the \""},
    {"」の", "\" "},
    {" 個の数が合いません", " entries do not match"},
    {"光源方向", "light directions"},
    {"光源の強さ", "light intensities"},
    {"」の 1 行目は画像の数でなければなりません",
     "\": the first line must be the number of pictures"},
    {"」の 1 行目は ", "\": the first line says "},
    {" 枚ですが、画像の行は ", " pictures, but there are "},
    {" 行です", " picture lines"},
    {"」の光源ファイルが見つかりません", "\": its light file is not found"},
    {"」はデータセットの形式ではありません（filenames.txt と light_directions.txt "
     "のあるフォルダー、または画像の一覧ファイルを指定してください）",
     "\" is not a data set (give a folder with filenames.txt and light_directions.txt, or a list "
     "file of pictures)"},
    {"データセットが見つかりません", "data set not found"},
    {"切り抜く範囲 ", "The crop area "},
    {" が画像（", " reaches outside the picture ("},
    {"）からはみ出しています", ")"},
    {"画像は ", "From "},
    {" 枚から ", " to "},
    {" 枚まで使えますが、", " pictures can be used, but "},
    {" 枚が指定されました", " were given"},
    {"白の値は正の数でなければなりません", "The white value must be a positive number"},
    {"PREFIX「", "The PREFIX \""},
    {"」は使えません（ファイル名の一部なので、空、「.」、「..」や「/"
     "」を含むものは使えません。書き出す場所は -o で指定します）",
     "\" cannot be used (it is part of file names, so it cannot be empty, \".\", \"..\" or contain "
     "\"/\"; give the place to write to with -o)"},
    {"光源の強さが ", "There are "},
    {" 枚です", " pictures"},
    {"画像の大きさがそろっていません: 「%s」は %s、「%s」は %s です",
     "The pictures differ in size: \"%s\" is %s, \"%s\" is %s"},
    {" です", ""},
    {"マスク「", "The mask \""},
    {"」の大きさ ", "\" has the size "},
    {" が画像の大きさ ", ", not the pictures' size "},
    {" と違います", ""},
    {"」に内側の画素がありません", "\" has no pixel inside"},
    {"（「", " (\""},
    {"」などは ", "\" and the others have "},
    {" 画素で、1 枚を読むだけで約 ", " pixels; reading one takes about "},
    {" MB 要ります）", " MB)"},
    {"」の大きさが読み込み中に変わりました", "\" changed its size while it was read"},
    {"フォルダーを作れません（", "the folder cannot be made ("},
    {"「%s」の %s 行目に「x y z」の 3 つの数がありません",
     "\"%s\", line %s: no three numbers \"x y z\""},
    {"「%s」の 1 行目は光源 %s 個ですが、光源の行は %s 行です",
     "\"%s\": the first line says %s lights, but there are %s light lines"},
    {"「%s」の %s 行目に「ファイル名 x y z」がありません",
     "\"%s\", line %s: no \"file name x y z\""},
    {"「%s」の 1 行目は %s 枚ですが、画像の行は %s 行です",
     "\"%s\": the first line says %s pictures, but there are %s picture lines"},
    {"「%s」の 1 行目は画像の数でなければなりません",
     "\"%s\": the first line must be the number of pictures"},
    {"「%s」の初めに光源方向 x y z の 3 つの数がありません",
     "\"%s\" does not begin with the three numbers x y z of a light direction"},
    {"「%s」の %s 行目に数が %s つあります（光源の強さは 1 行に 1 つ、または赤 緑 青の 3 つを"
     "どの行も同じ数だけ書きます）",
     "\"%s\", line %s: %s numbers (write one intensity a line, or three for red, green and "
     "blue, the same on every line)"},
    {"「%s」の %s 行目の光源の強さ %s は最も強いもの（%s）の 1000 分の 1 より弱く、ほかの画像が"
     "すべて黒くなります",
     "\"%s\", line %s: the light intensity %s is weaker than a thousandth of the strongest "
     "(%s); every other picture would be black"},
    {"「%s」の %s 行目の「%s」は正の数ではありません",
     "\"%s\", line %s: \"%s\" is not a positive number"},
    {"」は色ごとの強さです（ここでは画像 1 枚に 1 つの数が必要です）",
     "\" holds intensities per colour (one number for each picture is needed here)"},
    {" 個ありますが、光源は ", " intensities, but "},
    {" 個です", " lights"},
    {" 番目の光源方向が 0 ベクトルです", ": this light direction is the zero vector"},
    {"MATLAB のファイルとして読めません", "cannot be read as a MATLAB file"},
    {"」に変数「", "\" has no variable \""},
    {"」がありません", "\""},
    {"」の変数「", "\": the variable \""},
    {"」は 高さ×幅×3 の実数の配列ではありません", "\" is not a real array of height×width×3"},
    {"NumPy の見出しが壊れています", "the NumPy header is broken"},
    {"」は C 順の float32 か float64 の NumPy 配列ではありません",
     "\" is not a NumPy array of float32 or float64 in C order"},
    {"」の形が 高さ×幅×3 ではありません", "\" is not of the shape height×width×3"},
    {"NumPy のデータが短すぎます", "the NumPy data is too short"},
    {"」は 3 成分の浮動小数点 TIFF ではありません",
     "\" is not a floating-point TIFF with 3 components"},
    {"」は 16 ビット RGB の法線 PNG ではありません", "\" is not a 16-bit RGB normal PNG"},
    {"」は .mat、.npy、浮動小数点 TIFF、16 ビット PNG でなく、",
     "\" is not .mat, .npy, floating-point TIFF or 16-bit PNG, nor a "},
    {" の法線ファイル（", " normal file ("},
    {" バイト）でもありません（", " bytes) (it has "},
    {" バイト）", " bytes)"},
    {"球のマスク「", "The sphere mask \""},
    {"」の球の中に明るい画素がありません", "\": no bright pixel inside the sphere"},
    {" が球のマスクの大きさ ", ", not the sphere mask's size "},
    {"配置ファイルの大きさ（", "The size of the placement file ("},
    {"）が結果の大きさと違います", ") differs from the size of the results"},
    {"空のファイルです", "the file is empty"},
    {"対応していない画像形式です（PNG、JPEG、TIFF、TGA、PNM が読めます）",
     "unsupported picture format (PNG, JPEG, TIFF, TGA and PNM can be read)"},
    {"PNG ではありません", "not a PNG"},
    {"TIFF ではありません", "not a TIFF"},
    {"JPEG として読めません（", "cannot be read as JPEG ("},
    {"CMYK の JPEG には対応していません（RGB で保存してください）",
     "CMYK JPEG is not supported (save it as RGB)"},
    {"JPEG として読めません（画像の大きさに対してデータが足りません）",
     "cannot be read as JPEG (too little data for the picture's size)"},
    {"PNG として読めません（チャンクがファイルに収まりません）",
     "cannot be read as PNG (a chunk does not fit into the file)"},
    {"PNG として読めません（", "cannot be read as PNG ("},
    {"PNG として読めません（画像の大きさに対してデータが足りません）",
     "cannot be read as PNG (too little data for the picture's size)"},
    {"配置ファイルに「", "The placement file has no \""},
    {"」の行がありません", "\" line"},
    {"配置ファイルの「", "The placement file's \""},
    {"」の値がおかしいです", "\" value is wrong"},
    {"配置ファイルの範囲が画像に収まっていません",
     "The placement file's area does not fit into the picture"},
    {"画像が壊れています（", "the picture is broken ("},
    {"画像の大きさがファイルの長さに合いません（壊れています）",
     "the picture's size does not match the file's length (it is broken)"},
    {"画像が壊れています（PNM の見出しの数が大きすぎます）",
     "the picture is broken (a number in its PNM header is too large)"},
    {"見出しが読めません", "its header cannot be read"},
    {"読めません", "it cannot be read"},
    {"画像が壊れています（幅か高さが 0 です）", "the picture is broken (its width or height is 0)"},
    {"画像のデータが途中で切れています（ファイルが短すぎます）",
     "the picture's data ends early (the file is too short)"},
    {"MATLAB のファイルが途中で切れています（要素がファイルに収まりません）",
     "the MATLAB file ends early (an element does not fit into the file)"},
    {"MATLAB のファイルの配列「", "the MATLAB file's array \""},
    {"」のデータが大きさより短くなっています（壊れています）",
     "\" holds less data than its dimensions say (it is broken)"},
    {"通常のファイルではありません（フォルダー、FIFO、デバイスやその先のないリンク）",
     "not a regular file (a folder, a FIFO, a device or a link to nothing)"},
    {"」に Normal_gt.mat も Normal_gt.npy もありません",
     "\" holds neither Normal_gt.mat nor Normal_gt.npy"},
    {"真の法線はありません（", "No true normals ("},
    {"tevra-import: 警告: ", "tevra-import: warning: "},
    {"画像ファイル「", "The image file \""},
    {"」の名前の幅か高さが大きすぎて読めません",
     "\" has a width or height in its name too large to read"},
    {"tevra-import: 警告: --select が選んだ「",
     "tevra-import: warning: the light --select chose for \""},
    {"」の光源はカメラの方を向いていません（z が 0 以下）\n",
     "\" does not face the camera (z is 0 or less)\n"},
    {"tevra-import: 警告: 「", "tevra-import: warning: the light of \""},
    {"」の光源は球の後ろから照らしています（z が 0 "
     "以下。光点が縁にあるか、マスクが球ではありません）\n",
     "\" comes from behind the sphere (z is 0 or less: the highlight is at the rim, or the mask is "
     "not the sphere's)\n"},
    {"フォルダーを開けません（", "cannot open the folder ("},
    {"フォルダー「", "The folder \""},
    {"」には別の tevra-import が書き出しています。終わってからやり直してください",
     "\" is being written by another tevra-import; try again when it has finished"},
    {" の枠の画像 ", " frames for "},
    {" 枚に約 ", " pictures need about "},
    {" MB 要りますが、使えるのは約 ", " MB, but about "},
    {" MB です）", " MB can be used)"},
    {"真の法線「", "The true normals \""},
    {"」で数でない値（NaN か無限大）の画素 ", "\" are not numbers (NaN or infinite) at "},
    {" 個を未知 (0, 0, 0) として書き出します", " pixels, which are written as unknown (0, 0, 0)"},
    {"TIFF として読めません（", "cannot be read as TIFF ("},
    {"壊れています", "it is broken"},
    {"TIFF の大きさがおかしくなっています", "the TIFF's size is wrong"},
    {"浮動小数点の TIFF には対応していません（8 または 16 ビットで保存してください）",
     "floating-point TIFF is not supported here (save it with 8 or 16 bits)"},
    {"対応していない TIFF です（", "unsupported TIFF ("},
    {"32 ビット浮動小数点の TIFF ではありません", "not a 32-bit floating-point TIFF"},
    {"高さを求める画素がありません（物体の領域が空です）",
     "No pixel to find a height for (the object is empty)"},
    {"視点の方を向いた法線がありません（すべての画素で n_z が 0 以下です）",
     "No normal faces the viewer (n_z is 0 or less at every pixel)"},
    {"法線とマスクの大きさが合いません", "The normals and the mask differ in size"},
    {"画素の大きさは 0 より大きく 10 億以下の値にしてください",
     "Give the pixel size a value above 0 and at most one billion"},
    {"法線がまだありません（先に計算してください）", "There are no normals yet (compute first)"},
    {"高さの連立方程式を解けませんでした", "The equations of the heights could not be solved"},
    // The batch tool's method, memory check and confidence options.
    {"推定の方法: median-triple（メディアン 3 組と反復計算、既定）または robust"
     "（影と飽和を除き、外れ値の見える組では Tukey の重みで再重み付けした最小二乗と、"
     "その近傍による仕上げ）"
     "、least-squares（全部の測定の重み無しの最小二乗。浮動小数点の組とデータセット"
     "だけ）。浮動小数点の組（PREFIX.INDEX.W.H.float.img.tev のフォルダー）や"
     "データセット（DiLiGenT 形式のフォルダー、一覧ファイル、.lp ファイル、"
     "--lights 付きの写真）では robust が既定です",
     "The method: median-triple (the median triple and the refinement, the default) or robust "
     "(least squares without shadows and saturation, reweighted with Tukey's weights in a set "
     "that shows outliers, finished with its neighbours), or least-squares (unweighted least "
     "squares of every measurement; float sets and data sets only). On a float set (a folder of "
     "PREFIX.INDEX.W.H.float.img.tev) or a data set (a DiLiGenT-style folder, a list file, a .lp "
     "file, photographs with --lights) robust is the default"},
    {"写真（PNG、TIFF など）を FILE に並べたときの光源方向のファイル: 1 行に"
     "「x y z」を写真の順に（Tevra の軸: y 下向き）。写真は線形の値として、"
     "浮動小数点のまま読みます",
     "The light directions of photographs (PNG, TIFF and others) given as FILE: one \"x y z\" "
     "line per photograph, in their order (Tevra's axes: y down). The photographs are read as "
     "linear values, at full precision"},
    {" の画像 ", " pictures, "},
    {" 枚には約 ", " of them, need about "},
    {" です（1 画素 1 光源に ", " (a pixel and light takes "},
    {" バイト、ほかに 1 画素に ", " bytes, and a pixel besides "},
    {"」は全部で ", "\" holds "},
    {"中央値の三つ組の計算は 3 枚から 10 枚の 8 ビットのセットだけを使います。「",
     "The median triple takes only 8-bit sets of 3 to 10 pictures. \""},
    {" 枚の組で、8 ビットのセットではありません。--method robust か least-squares で全部の光源を"
     "使うか、tevra-import --select 10 で 8 ビットのセットを作ってください",
     " pictures and no 8-bit set. Use every light with --method robust or least-squares, or make "
     "an 8-bit set with tevra-import --select 10"},
    {"--method least-squares は浮動小数点の組とデータセットだけに使えます",
     "--method least-squares takes float sets and data sets only"},
    {"方法: 最小二乗（浮動小数点の %d 枚すべて、重み無し）\n",
     "Method: least squares (all %d pictures at full precision, unweighted)\n"},
    {"方法: ロバスト推定（浮動小数点の %d 枚すべて、陰影の指数 γ %.2f）\n",
     "Method: robust estimate (all %d pictures at full precision, shading exponent γ %.2f)\n"},
    {"計算の前のメモリの見積もりを省きます（見積もりは控えめです。足りなくなれば、その"
     "ときに「メモリが足りません」で終わります）",
     "Skips the estimate of the memory before computing (the estimate errs on the safe side; "
     "a run that runs out then ends with \"Not enough memory\")"},
    {"法線の信頼度（画素ごとの予想される角度誤差、度）を BASE-confidence.tif（32 "
     "ビット浮動小数点）と BASE-confidence.png（誤差の画像と同じ色、凡例はテキスト"
     "情報）に、更新された法線は BASE-new-confidence.* に書き出します（--export "
     "でも書き出します）",
     "Writes how far the normals can be trusted (the expected angular error of each pixel, in "
     "degrees) as BASE-confidence.tif (32-bit floating point) and BASE-confidence.png (the "
     "colours of the error pictures, the legend in its text entries), for the updated normals "
     "as BASE-new-confidence.* (also written by --export)"},
    // The check of the light set.
    {"光源の確認（", "Light check ("},
    {" 個）: 全体の条件数 ", " lights): overall condition number "},
    {"、最悪の三つ組 ", ", worst triple "},
    {" の条件数 ", " with condition number "},
    {"、光源の無い最大の円錐 半角 ", ", widest cone without lights, half-angle "},
    {"°、光源の長さの比 ", "°, ratio of the light lengths "},
    {"  退化した三つ組 ", "  Degenerate triple "},
    {": 計算はこの組を選んだ画素で「光源方向がおかしなことになっています」で止まり、"
     "反復計算は始まりません。同じ平面に無い位置に光源を移してください。\n",
     ": the computation stops with \"The light directions are not usable\" at the pixels that "
     "choose this triple, and the iterations do not start. Move the lights to positions that are "
     "not in one plane.\n"},
    {"  光源 ", "  Light "},
    {" は長さが 0 か、カメラの側を向いていません: その画像は物体を照らさない"
     "測定として扱われます。光源の値を確かめてください。\n",
     " has length 0 or does not face the camera's side: its image is treated as a measurement "
     "that does not light the object. Check the light's values.\n"},
    {" と ", " and "},
    {" はほぼ同じ方向です（", " point in almost the same direction (less than "},
    {"° 未満）: 2 枚目は新しい情報をほとんど加えず、この二つを含む三つ組の法線は雑音に"
     "弱くなります。一方を別の方向へ移してください。\n",
     "° apart): the second adds hardly any new information, and the normals of the triples that "
     "hold both are sensitive to noise. Move one of them to another direction.\n"},
    {"  全体の条件数が大きく（", "  The overall condition number is large ("},
    {"）、光源がほぼ一つの平面か一つの方向に集まっています: 法線の一つの向きが"
     "ほとんど決まりません。高さの違う位置の光源を加えてください。\n",
     "): the lights lie nearly in one plane or in one direction, so one direction of the normal "
     "is hardly determined. Add lights at positions of different heights.\n"},
    {"  三つ組 ", "  Triple "},
    {" の条件数が大きく（", " has a large condition number ("},
    {"）: この組を使う画素の法線は雑音で大きく振れます。光源を増やすか、散らして"
     "ください。\n",
     "): the normals of the pixels that use this triple swing widely with noise. Add lights or "
     "spread them out.\n"},
    {"  方向 (", "  Around the direction ("},
    {") のまわり半角 ", ") there is no light within a half-angle of "},
    {"° に光源がありません: その側を向く面は影になる測定が多く、法線が不確かに"
     "なります。その方向に光源を加えてください。\n",
     "°: surfaces that face that side have many shadowed measurements, and their normals become "
     "uncertain. Add lights in that direction.\n"},
    {"  光源の長さ（強さ）が ", "  The light lengths (strengths) differ by a factor of "},
    {" 倍違います: アルベドは長さで割られますが、弱い光源の画像は暗く、量子化と"
     "雑音の影響が大きくなります。強さをそろえるか、長さが本当に強さの比か確かめて"
     "ください。\n",
     ": the albedo is divided by the length, but the images of weak lights are dark, and "
     "quantisation and noise weigh more. Even out the strengths, or check that the lengths "
     "really are the ratio of the strengths.\n"},
    {"  問題は見つかりませんでした。\n", "  No problems found.\n"},
    {"光源の確認: 条件数 ", "Light check: condition number "},
    {"、空の円錐 ", ", empty cone "},
    {" — 退化した三つ組 ", " — degenerate triple "},
    {": 計算が止まることがあります", ": the computation may stop"},
    {" — 光源 ", " — light "},
    {" がカメラの側を向いていません", " does not face the camera's side"},
    {" がほぼ同じ方向です", " point in almost the same direction"},
    {" — 光源がほぼ一つの平面にあります: 高さの違う光源を加えてください",
     " — the lights lie nearly in one plane: add lights of different heights"},
    {" — 条件の悪い三つ組があります: 光源を散らしてください",
     " — a triple is ill-conditioned: spread the lights out"},
    {" — 光源の無い方向があります: その側に光源を加えてください",
     " — a direction has no lights: add lights on that side"},
    {" — 光源の強さが大きく違います", " — the light strengths differ widely"},
    {" — 問題なし", " — no problems"},
    {"法線の信頼度（予想される角度誤差）: 0° 黒、青、水色、緑、黄、30° 以上 赤 — 2° 未満 ",
     "normals' confidence (expected angular error): 0° black, blue, cyan, green, yellow, 30° and "
     "more red — under 2° "},
    // The robust estimate's completion report.
    {"方法: ロバスト推定（影と飽和の除外、Tukey の重みによる再重み付け最小二乗）\n",
     "Method: robust estimate (shadows and saturation left out, least squares reweighted with "
     "Tukey's weights)\n"},
    {"方法: ロバスト推定（影と飽和の除外、外れ値の見えない組なので重みの無い最小二乗）\n",
     "Method: robust estimate (shadows and saturation left out, plain least squares: the set "
     "shows no outliers)\n"},
    {"仕上げ: ロバスト推定の近傍による仕上げ（輪郭を保つ平滑化）\n",
     "Finish: the robust estimate's neighbourhood finish (smoothing that keeps the outlines)\n"},
    // The batch tool's steps, memory check, confidence summary and picture sizes.
    {" 残り最大 ", " at most "},
    {"読み込み", "Loading"},
    {"計算", "Computing"},
    {"保存", "Saving"},
    {" の画像には約 ", " pictures need about "},
    {" が必要ですが、使えるメモリは ", ", but the usable memory is "},
    {"信頼度のファイル: ", "Confidence files: "},
    {"信頼度（推定された法線）: 予想誤差 1° 未満 ",
     "Confidence (estimated normals): expected error under 1° "},
    {"信頼度（更新された法線）: 予想誤差 1° 未満 ",
     "Confidence (updated normals): expected error under 1° "},
    {" %、2° 未満 ", " %, under 2° "},
    {" %、5° 未満 ", " %, under 5° "},
    {" %（物体の画素 ", " % (object pixels "},
    {"）\n", ")\n"},
    {"3 組では反復計算は新しい根拠を加えず、法線を悪くすることがあります。"
     "--method robust をお勧めします",
     "With 3 pairs the iterations add no new evidence and may make the normals worse. "
     "--method robust is recommended"},
    {"画像ファイルの大きさがそろっていません。1 組の画像はどれも同じ大きさでなければ"
     "なりません:",
     "The picture files differ in size. All pictures of one set must have the same size:"},
    {" 個）:", " files):"},
    // Writing a file in place.
    {"開けません", "cannot be opened"},
    {"作成できません", "cannot be created"},
    {"書き込めません", "cannot be written"},
    {"置き換えられません", "cannot be replaced"},
    // Every command line: the help's layout, values in words, the parser's usage errors.
    {"使い方:", "Usage:"},
    {"引数:", "Arguments:"},
    {"オプション", "Options"},
    {"。", "; "},
    {"、", ", "},
    {"既定: %s", "default: %s"},
    {"%s と一緒に", "only with %s"},
    {"%s とは一緒に使えません", "not with %s"},
    // Values in words.
    {"整数", "a whole number"},
    {"%s 以上の整数", "a whole number of %s or more"},
    {"%s より大きい整数", "a whole number above %s"},
    {"%s 以下の整数", "a whole number of %s or less"},
    {"%s から %s までの整数", "a whole number from %s to %s"},
    {"%s より大きく %s 以下の整数", "a whole number above %s and at most %s"},
    {"数", "a number"},
    {"%s 以上の数", "a number of %s or more"},
    {"%s より大きい数", "a number above %s"},
    {"%s 以下の数", "a number of %s or less"},
    {"%s から %s までの数", "a number from %s to %s"},
    {"%s より大きく %s 以下の数", "a number above %s and at most %s"},
    {"%s のどれか", "one of: %s"},
    {"既存のファイル", "an existing file"},
    {"既存のフォルダー", "an existing folder"},
    {"既存のファイルかフォルダー", "an existing file or folder"},
    // Usage errors.
    {"知らないオプションです: %s", "unknown option: %s"},
    {"余分な引数です: %s", "unexpected argument: %s"},
    {"%s には%sを指定してください（「%s」）", "%s takes %s (\"%s\")"},
    {"%s を指定してください", "%s is required"},
    {"%s は値をとりません", "%s takes no value"},
    {"%s には値が要ります", "%s needs a value"},
    {"%s の値が多すぎます", "too many values for %s"},
    {"%s は %s と一緒に指定してください", "%s needs %s"},
    {"%s と %s は一緒に指定できません", "%s cannot be given with %s"},
    {"詳しくは --help を付けて実行してください。", "Run with --help for more information."},
    // tevra.
    {"照度差ステレオのデスクトッププログラムです。光源方向の分かった写真の組から法線とアルベドを"
     "推定し、反復計算で更新して、画像と法線ファイルに保存します。",
     "The desktop program of photometric stereo: estimates normals and albedo from a set of "
     "photographs with known light directions, refines them iteratively, and saves them as "
     "pictures and normal files."},
    {"画像ファイルと光源ファイル。開くダイアログで一緒に選んだものとして読み込みます。無ければ空の"
     "ウィンドウで始まります",
     "Picture files and light files, loaded as if chosen together in the open dialog; without "
     "them the window starts empty"},
    {"Qt の標準のオプション（-platform、-style など）も使えます。\n"
     "終了ステータス: 0 ウィンドウを閉じて終わったとき、1 作業領域のメモリが足りずに始められな"
     "かったとき、2 使い方の誤り（知らないオプション）",
     "Qt's standard options (-platform, -style and others) work as well.\n"
     "Exit status: 0 when the window was closed, 1 when the workspace could not get its memory, "
     "2 a usage error (an unknown option)"},
    // tevra-make-scene.
    {"照度差ステレオの合成の入力セット（球と傾いた平面）を、真の法線と物体のマスクとともに書き出し"
     "ます。",
     "Writes a synthetic photometric stereo input set (spheres and a tilted plane) with its true "
     "normals and object mask."},
    {"光源方向のゆらぎと雑音の種", "Seed of the light jitter and the noise"},
    {"雑音の標準偏差（階調値）", "Standard deviation of the noise in grey levels"},
    {"鏡面反射のハイライトを加えます", "Add specular highlights"},
    {"ハイライトの最大値（255 に対する割合）", "Peak highlight as a fraction of 255"},
    {"光源と視線の間の最大の角度（度）",
     "Largest angle in degrees between a light and the viewing axis"},
    {"光源の数（3 から 96。--layout diligent では 1000 まで）",
     "Number of lights (3 to 96; up to 1000 with --layout diligent)"},
    {"tevra: 8 ビットの入力セット。diligent: 光源の色の違う 16 ビットの線形 PNG、mask.png と "
     "Normal_gt.npy の DiLiGenT 形式のデータセット",
     "tevra: the 8-bit input set; diligent: a DiLiGenT-style data set of 16-bit linear PNGs with "
     "unequal lamp colours, mask.png and Normal_gt.npy"},
    {"tevra-make-scene: 入力セットの光源は 3 から 96 個です",
     "tevra-make-scene: the input set takes 3 to 96 lights"},
    {"書き出す光源方向を、その画像を照らした方向から回す角度（度）",
     "Degrees by which each written light is turned from the one that shaded its picture"},
    {"各画像の光源の明るさを、書き出す値から変える最大の割合",
     "Largest share by which each picture's lamp is brighter or darker than written"},
    {"陰影を cos の何乗で弱めるか（1: ランバート）",
     "Power of the cosine the shading falls off as (1: Lambertian)"},
    {"周りからの光（アルベドに対する割合）",
     "Light from the surroundings as a share of the albedo"},
    {"画像の幅", "Picture width"},
    {"画像の高さ", "Picture height"},
    {"何も表示しません", "Print nothing"},
    {"tevra-make-scene: 標準出力に書き込めません",
     "tevra-make-scene: cannot write to standard output"},
};

// Total bytes divided by the bytes of one entry gives the number of entries: with 8-byte pointers
// an entry takes 16 bytes, so a table of three would give 48 / 16 = 3. The count follows additions
// and removals by itself. This line has to stay below the table, because only there is the array's
// type complete; above it, sizeof would not compile. Both the table and this count are
// constant-initialized, so they are ready before any dynamic initializer of another source file
// runs and can be used from one.
const std::size_t kEnglishCatalogSize = sizeof kEnglishCatalog / sizeof kEnglishCatalog[0];

}  // namespace tevra
