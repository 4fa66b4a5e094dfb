<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<!-- The English of the catalog of src/basics/english_catalog.cpp, kept a second time in Qt
     Linguist's format: the catalog test holds every entry there to its entry here, so that a
     text given another's English fails. Add each new entry to both. -->
<context>
    <name>tevra</name>
    <message>
        <source>3D ツール用にも書き出すフォルダー: 法線マップ（16 ビット PNG、32 ビット浮動小数点 TIFF と OpenEXR）、アルベド（16 ビット PNG、TIFF と OpenEXR）、画像とレンダリング（PNG）</source>
        <translation>Folder to write for 3D tools as well: normal maps (16-bit PNG, 32-bit floating-point TIFF and OpenEXR), albedo (16-bit PNG, TIFF and OpenEXR), pictures and renderings (PNG)</translation>
    </message>
    <message>
        <source>書き出す法線の y の向き: down（Tevra と DirectX 系のツール）または up（OpenGL 系: Blender、Unity など）</source>
        <translation>Direction of y in the written normals: down (Tevra and DirectX tools) or up (OpenGL tools: Blender, Unity and others)</translation>
    </message>
    <message>
        <source>アルベドのメディアンの重み</source>
        <translation>Albedo median weight</translation>
    </message>
    <message>
        <source>アルベドの平均の重み</source>
        <translation>Albedo mean weight</translation>
    </message>
    <message>
        <source>法線のメディアンの重み</source>
        <translation>Normal median weight</translation>
    </message>
    <message>
        <source>法線の平均の重み</source>
        <translation>Normal mean weight</translation>
    </message>
    <message>
        <source>積分の方法: poisson（物体の領域だけで最小二乗）または fc（Frankot–Chellappa、画面全体をフーリエ変換で）</source>
        <translation>Integration method: poisson (least squares over the object only) or fc (Frankot–Chellappa, a Fourier transform of the whole picture)</translation>
    </message>
    <message>
        <source>セットの大きさ: WxH（収まるなら切り抜きと余白だけ、収まらないときだけ縮小）または native（写真の大きさのまま、--crop の後）</source>
        <translation>Size of the set: WxH (cropped and padded when the object fits, reduced only when it does not) or native (the photographs' size, after --crop)</translation>
    </message>
    <message>
        <source>明るさの符号化を戻します: none（値が光に比例）、srgb（普通の 8 ビット JPEG・PNG）、または数値のガンマ（例 2.2: 線形値 = 値^2.2）</source>
        <translation>Undo the brightness encoding: none (values proportional to the light), srgb (ordinary 8-bit JPEG and PNG) or a gamma number (for example 2.2: linear = value^2.2)</translation>
    </message>
    <message>
        <source>書き出すフォルダー（なければ作ります）</source>
        <translation>Folder to write into (made when missing)</translation>
    </message>
    <message>
        <source>書き出すファイル名の PREFIX</source>
        <translation>PREFIX of the written file names</translation>
    </message>
    <message>
        <source>使い方:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>引数:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>。</source>
        <translation>; </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>既定: %s</source>
        <translation>default: %s</translation>
    </message>
    <message>
        <source>%s と一緒に</source>
        <translation>only with %s</translation>
    </message>
    <message>
        <source>%s とは一緒に使えません</source>
        <translation>not with %s</translation>
    </message>
    <message>
        <source>整数</source>
        <translation>a whole number</translation>
    </message>
    <message>
        <source>%s 以上の整数</source>
        <translation>a whole number of %s or more</translation>
    </message>
    <message>
        <source>%s より大きい整数</source>
        <translation>a whole number above %s</translation>
    </message>
    <message>
        <source>%s 以下の整数</source>
        <translation>a whole number of %s or less</translation>
    </message>
    <message>
        <source>%s から %s までの整数</source>
        <translation>a whole number from %s to %s</translation>
    </message>
    <message>
        <source>%s より大きく %s 以下の整数</source>
        <translation>a whole number above %s and at most %s</translation>
    </message>
    <message>
        <source>数</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>%s 以上の数</source>
        <translation>a number of %s or more</translation>
    </message>
    <message>
        <source>%s より大きい数</source>
        <translation>a number above %s</translation>
    </message>
    <message>
        <source>%s 以下の数</source>
        <translation>a number of %s or less</translation>
    </message>
    <message>
        <source>%s から %s までの数</source>
        <translation>a number from %s to %s</translation>
    </message>
    <message>
        <source>%s より大きく %s 以下の数</source>
        <translation>a number above %s and at most %s</translation>
    </message>
    <message>
        <source>%s のどれか</source>
        <translation>one of: %s</translation>
    </message>
    <message>
        <source>既存のファイル</source>
        <translation>an existing file</translation>
    </message>
    <message>
        <source>既存のフォルダー</source>
        <translation>an existing folder</translation>
    </message>
    <message>
        <source>既存のファイルかフォルダー</source>
        <translation>an existing file or folder</translation>
    </message>
    <message>
        <source>知らないオプションです: %s</source>
        <translation>unknown option: %s</translation>
    </message>
    <message>
        <source>余分な引数です: %s</source>
        <translation>unexpected argument: %s</translation>
    </message>
    <message>
        <source>%s には%sを指定してください（「%s」）</source>
        <translation>%s takes %s ("%s")</translation>
    </message>
    <message>
        <source>%s を指定してください</source>
        <translation>%s is required</translation>
    </message>
    <message>
        <source>%s は値をとりません</source>
        <translation>%s takes no value</translation>
    </message>
    <message>
        <source>%s には値が要ります</source>
        <translation>%s needs a value</translation>
    </message>
    <message>
        <source>%s の値が多すぎます</source>
        <translation>too many values for %s</translation>
    </message>
    <message>
        <source>%s は %s と一緒に指定してください</source>
        <translation>%s needs %s</translation>
    </message>
    <message>
        <source>%s と %s は一緒に指定できません</source>
        <translation>%s cannot be given with %s</translation>
    </message>
    <message>
        <source>詳しくは --help を付けて実行してください。</source>
        <translation>Run with --help for more information.</translation>
    </message>
    <message>
        <source>照度差ステレオのデスクトッププログラムです。光源方向の分かった写真の組から法線とアルベドを推定し、反復計算で更新して、画像と法線ファイルに保存します。</source>
        <translation>The desktop program of photometric stereo: estimates normals and albedo from a set of photographs with known light directions, refines them iteratively, and saves them as pictures and normal files.</translation>
    </message>
    <message>
        <source>画像ファイルと光源ファイル。開くダイアログで一緒に選んだものとして読み込みます。無ければ空のウィンドウで始まります</source>
        <translation>Picture files and light files, loaded as if chosen together in the open dialog; without them the window starts empty</translation>
    </message>
    <message>
        <source>Qt の標準のオプション（-platform、-style など）も使えます。
終了ステータス: 0 ウィンドウを閉じて終わったとき、1 作業領域のメモリが足りずに始められなかったとき、2 使い方の誤り（知らないオプション）</source>
        <translation>Qt's standard options (-platform, -style and others) work as well.
Exit status: 0 when the window was closed, 1 when the workspace could not get its memory, 2 a usage error (an unknown option)</translation>
    </message>
    <message>
        <source>照度差ステレオの合成の入力セット（球と傾いた平面）を、真の法線と物体のマスクとともに書き出します。</source>
        <translation>Writes a synthetic photometric stereo input set (spheres and a tilted plane) with its true normals and object mask.</translation>
    </message>
    <message>
        <source>光源方向のゆらぎと雑音の種</source>
        <translation>Seed of the light jitter and the noise</translation>
    </message>
    <message>
        <source>雑音の標準偏差（階調値）</source>
        <translation>Standard deviation of the noise in grey levels</translation>
    </message>
    <message>
        <source>鏡面反射のハイライトを加えます</source>
        <translation>Add specular highlights</translation>
    </message>
    <message>
        <source>ハイライトの最大値（255 に対する割合）</source>
        <translation>Peak highlight as a fraction of 255</translation>
    </message>
    <message>
        <source>光源と視線の間の最大の角度（度）</source>
        <translation>Largest angle in degrees between a light and the viewing axis</translation>
    </message>
    <message>
        <source>光源の数（3 から 96。--layout diligent では 1000 まで）</source>
        <translation>Number of lights (3 to 96; up to 1000 with --layout diligent)</translation>
    </message>
    <message>
        <source>tevra: 8 ビットの入力セット。diligent: 光源の色の違う 16 ビットの線形 PNG、mask.png と Normal_gt.npy の DiLiGenT 形式のデータセット</source>
        <translation>tevra: the 8-bit input set; diligent: a DiLiGenT-style data set of 16-bit linear PNGs with unequal lamp colours, mask.png and Normal_gt.npy</translation>
    </message>
    <message>
        <source>tevra-make-scene: 入力セットの光源は 3 から 96 個です</source>
        <translation>tevra-make-scene: the input set takes 3 to 96 lights</translation>
    </message>
    <message>
        <source>書き出す光源方向を、その画像を照らした方向から回す角度（度）</source>
        <translation>Degrees by which each written light is turned from the one that shaded its picture</translation>
    </message>
    <message>
        <source>各画像の光源の明るさを、書き出す値から変える最大の割合</source>
        <translation>Largest share by which each picture&apos;s lamp is brighter or darker than written</translation>
    </message>
    <message>
        <source>陰影を cos の何乗で弱めるか（1: ランバート）</source>
        <translation>Power of the cosine the shading falls off as (1: Lambertian)</translation>
    </message>
    <message>
        <source>周りからの光（アルベドに対する割合）</source>
        <translation>Light from the surroundings as a share of the albedo</translation>
    </message>
    <message>
        <source>画像の幅</source>
        <translation>Picture width</translation>
    </message>
    <message>
        <source>画像の高さ</source>
        <translation>Picture height</translation>
    </message>
    <message>
        <source>何も表示しません</source>
        <translation>Print nothing</translation>
    </message>
    <message>
        <source>tevra-make-scene: 標準出力に書き込めません</source>
        <translation>tevra-make-scene: cannot write to standard output</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>光源方向がおかしなことになっています</source>
        <translation>The light directions are not usable</translation>
    </message>
    <message>
        <source>プログラムにバグがあります</source>
        <translation>The program has a bug</translation>
    </message>
    <message>
        <source>0以上の値を設定してください</source>
        <translation>Enter a value of 0 or more</translation>
    </message>
    <message>
        <source>計算が終了しました

</source>
        <translation>The computation has finished

</translation>
    </message>
    <message>
        <source>開始時刻: </source>
        <translation>Started: </translation>
    </message>
    <message>
        <source>終了時刻: </source>
        <translation>Ended: </translation>
    </message>
    <message>
        <source>経過時間: </source>
        <translation>Elapsed time: </translation>
    </message>
    <message>
        <source>経過時間: %u［ミリ秒］
</source>
        <translation>Elapsed time: %u [milliseconds]
</translation>
    </message>
    <message>
        <source>反復回数: %d 
</source>
        <translation>Iterations: %d 
</translation>
    </message>
    <message>
        <source>%d 回の反復の後で中断しました
</source>
        <translation>Stopped after %d iterations
</translation>
    </message>
    <message>
        <source>ループ%d アルベドの更新%f 法線の更新%f</source>
        <translation>Loop %d  albedo change %f  normal change %f</translation>
    </message>
    <message>
        <source>ファイル「</source>
        <translation>File &quot;</translation>
    </message>
    <message>
        <source>」: </source>
        <translation>&quot;: </translation>
    </message>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>アクセスが拒否されました</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>フォルダーです</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>ディスク使用量の上限を超えました</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>シンボリックリンクが循環しています</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>パスの途中がフォルダーではありません</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>入出力エラーが発生しました</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>そのようなデバイスまたはアドレスはありません</source>
        <translation>no such device or address</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>システムエラー: </source>
        <translation>system error: </translation>
    </message>
    <message>
        <source>開けません（</source>
        <translation>cannot be opened (</translation>
    </message>
    <message>
        <source>読み込めません（</source>
        <translation>cannot be read (</translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>画像ファイルが短すぎます（</source>
        <translation>the picture file is too short (</translation>
    </message>
    <message>
        <source>ファイルが短すぎます（</source>
        <translation>the file is too short (</translation>
    </message>
    <message>
        <source> バイトが必要ですが、</source>
        <translation> bytes are needed, but it has only </translation>
    </message>
    <message>
        <source> バイトしかありません）</source>
        <translation> bytes)</translation>
    </message>
    <message>
        <source>光源ファイルと画像ファイルを開きます</source>
        <translation>Open the light files and the picture files</translation>
    </message>
    <message>
        <source>読み込むべきファイル</source>
        <translation>Files to load</translation>
    </message>
    <message>
        <source>全てのTevraファイル</source>
        <translation>All Tevra files</translation>
    </message>
    <message>
        <source>全てのファイル</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>画像ファイル (*.bmp)|*.bmp|全てのファイル (*.*)|*.*||</source>
        <translation>Picture files (*.bmp)|*.bmp|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>透明Tevraファイル (*.tev)|*.tev|全てのファイル (*.*)|*.*||</source>
        <translation>Transparent Tevra files (*.tev)|*.tev|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>アルベド画像ファイルを保存します</source>
        <translation>Save the albedo picture</translation>
    </message>
    <message>
        <source>天頂角θ画像ファイルを保存します</source>
        <translation>Save the zenith angle θ picture</translation>
    </message>
    <message>
        <source>方位角φ画像ファイルを保存します</source>
        <translation>Save the azimuth angle φ picture</translation>
    </message>
    <message>
        <source>ニードルマップ画像ファイルを保存します</source>
        <translation>Save the needle map picture</translation>
    </message>
    <message>
        <source>更新されたアルベド画像ファイルを保存します</source>
        <translation>Save the updated albedo picture</translation>
    </message>
    <message>
        <source>更新された天頂角θ画像ファイルを保存します</source>
        <translation>Save the updated zenith angle θ picture</translation>
    </message>
    <message>
        <source>更新された方位角φ画像ファイルを保存します</source>
        <translation>Save the updated azimuth angle φ picture</translation>
    </message>
    <message>
        <source>更新されたニードルマップ画像ファイルを保存します</source>
        <translation>Save the updated needle map picture</translation>
    </message>
    <message>
        <source>法線ファイルを保存します</source>
        <translation>Save the normal file</translation>
    </message>
    <message>
        <source>更新された法線ファイルを保存します</source>
        <translation>Save the updated normal file</translation>
    </message>
    <message>
        <source>レンダリング画像ファイルを保存します</source>
        <translation>Save the rendered picture</translation>
    </message>
    <message>
        <source> のスレッド数 </source>
        <translation> thread count </translation>
    </message>
    <message>
        <source> は使えません。0〜</source>
        <translation> cannot be used. Give 0 to </translation>
    </message>
    <message>
        <source>（プロセッサーの数の 4 倍まで、最大 1024。0 はプロセッサーの数）で指定してください</source>
        <translation> (up to 4 times the number of processors, at most 1024; 0 is the number of processors)</translation>
    </message>
    <message>
        <source>誤差を測れる画素がありません（真の法線が全て 0 です）</source>
        <translation>No pixel to measure the error on (every true normal is 0)</translation>
    </message>
    <message>
        <source>誤差を測れる画素がありません（マスクの内側に、長さのある有限の真の法線がありません）</source>
        <translation>No pixel to measure the error on (no finite true normal of nonzero length inside the mask)</translation>
    </message>
    <message>
        <source>推定された法線</source>
        <translation>Estimated normals</translation>
    </message>
    <message>
        <source>更新された法線</source>
        <translation>Updated normals</translation>
    </message>
    <message>
        <source>角度誤差（度）: </source>
        <translation>Angular error (degrees): </translation>
    </message>
    <message>
        <source>背景以外の画素</source>
        <translation>pixels other than the background</translation>
    </message>
    <message>
        <source>マスクの内側</source>
        <translation>inside the mask</translation>
    </message>
    <message>
        <source>%s: 平均 %.3f  中央値 %.3f  90%%点 %.3f  （%zu 画素）
</source>
        <translation>%s: mean %.3f  median %.3f  90th percentile %.3f  (%zu pixels)
</translation>
    </message>
    <message>
        <source>出力フォルダー「</source>
        <translation>The output folder &quot;</translation>
    </message>
    <message>
        <source>」を用意できません: </source>
        <translation>&quot; cannot be made ready: </translation>
    </message>
    <message>
        <source>書き出したファイル: </source>
        <translation>Files written: </translation>
    </message>
    <message>
        <source> 個
</source>
        <translation>
</translation>
    </message>
    <message>
        <source>誤差を測れる画素がありません（推定された法線がありません）</source>
        <translation>No pixel to measure the error on (there are no estimated normals)</translation>
    </message>
    <message>
        <source>真の法線ファイル「</source>
        <translation>In the true normal file &quot;</translation>
    </message>
    <message>
        <source>」で、誤差を測る </source>
        <translation>&quot;, </translation>
    </message>
    <message>
        <source> 画素の法線の長さが 1 ではありません</source>
        <translation> of the measured pixels have normals whose length is not 1</translation>
    </message>
    <message>
        <source>計算の結果がありません</source>
        <translation>There are no results of the computation</translation>
    </message>
    <message>
        <source>tevra-batch: 警告: </source>
        <translation>tevra-batch: warning: </translation>
    </message>
    <message>
        <source>書き出しフォルダー「</source>
        <translation>The export folder &quot;</translation>
    </message>
    <message>
        <source>写真の大きさ </source>
        <translation>Written back at the photographs&apos; size </translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source> に戻して書き出しました
</source>
        <translation>
</translation>
    </message>
    <message>
        <source>3D ツール用に書き出したファイル: </source>
        <translation>Files written for 3D tools: </translation>
    </message>
    <message>
        <source>。組になった 3 つの光源ファイル:</source>
        <translation>. The three light files of the triple:</translation>
    </message>
    <message>
        <source>1 組の画像ファイルと光源ファイルから法線とアルベドを計算し、反復計算で更新して、保存コマンドと同じ名前で全ての結果を書き出します。</source>
        <translation>Computes the normals and the albedo from one set of picture files and light files, refines them iteratively and writes every result under the names of the Save command.</translation>
    </message>
    <message>
        <source>この説明を表示して終わります</source>
        <translation>Print this help and exit</translation>
    </message>
    <message>
        <source>版を表示して終わります</source>
        <translation>Print the version and exit</translation>
    </message>
    <message>
        <source>終了ステータス: 0 成功、1 処理の失敗（光源方向、メモリ、ファイル）、2 使い方の誤り、受け付けられない入力ファイル、負の設定値、自分の入力ファイルを上書きする実行</source>
        <translation>Exit status: 0 success, 1 failure of the processing (light directions, memory, files), 2 usage error, input files that are not accepted, a negative setting, a run that would overwrite its own input files</translation>
    </message>
    <message>
        <source>画像ファイルと光源ファイル（開くダイアログで選ぶもの）、またはそれらのあるフォルダー（名前の順。tevra-import のマスクと真の法線があれば誤差も表示します）。浮動小数点の組のフォルダー、データセット（DiLiGenT 形式のフォルダー、一覧ファイル、.lp ファイル、--lights 付きの写真）なら全部の光源をそのまま使います</source>
        <translation>Picture files and light files (as chosen in the open dialog), or the folder that holds them (in name order; with the mask and true normals of tevra-import the error is shown as well). A folder of a float set, or a data set (a DiLiGenT-style folder, a list file, a .lp file, photographs with --lights), runs on every light as it is</translation>
    </message>
    <message>
        <source>書き出すフォルダー（無ければ作ります）</source>
        <translation>Folder to write into (made when missing)</translation>
    </message>
    <message>
        <source>反復回数（--method robust では仕上げの回数の上限。既定はその方法の 150）</source>
        <translation>Number of iterations (with --method robust the most sweeps of its refinement; by default that method&apos;s 150)</translation>
    </message>
    <message>
        <source> は --method robust には使えません（ロバスト推定の仕上げに反復計算の重みはありません）</source>
        <translation> cannot be used with --method robust (its refinement has no weights of Iterate)</translation>
    </message>
    <message>
        <source> は --method least-squares には使えません（最小二乗に仕上げはありません）</source>
        <translation> cannot be used with --method least-squares (it has no refinement)</translation>
    </message>
    <message>
        <source>反復計算をせず、推定の結果だけを書き出します</source>
        <translation>Do not iterate; write the estimated results only</translation>
    </message>
    <message>
        <source>スレッド数（0 はプロセッサーの数。最大はその 4 倍、1024 まで）</source>
        <translation>Number of threads (0 is the number of processors; at most 4 times that, up to 1024)</translation>
    </message>
    <message>
        <source>真の法線ファイル（保存される法線ファイルと同じ形式）: 角度誤差の平均、中央値、90%点を表示します</source>
        <translation>True normal file (in the format of the saved normal files): prints the mean, median and 90th percentile of the angular error</translation>
    </message>
    <message>
        <source>誤差を測る画素のマスク（1 画素 1 バイト、0 以外が内側）; 無ければ背景以外の画素</source>
        <translation>Mask of the pixels to measure (one byte a pixel, nonzero inside); without it the pixels other than the background</translation>
    </message>
    <message>
        <source>誤差の画像 BASE-error.bmp と BASE-errornew.bmp を書き出します（0° 黒から青、水色、緑、黄を経て --error-scale 以上は赤）</source>
        <translation>Write the error pictures BASE-error.bmp and BASE-errornew.bmp (0° black, through blue, cyan, green and yellow, to red at --error-scale and above)</translation>
    </message>
    <message>
        <source>誤差の画像で赤になる角度（度）</source>
        <translation>Angle that is red in the error pictures (degrees)</translation>
    </message>
    <message>
        <source>エラー、警告と角度誤差のほかは何も表示しません</source>
        <translation>Print nothing but errors, warnings and the angular error</translation>
    </message>
    <message>
        <source>--error-scale には正の有限の角度を指定してください</source>
        <translation>Give --error-scale a positive finite angle</translation>
    </message>
    <message>
        <source>tevra-batch: 標準出力に書き込めません</source>
        <translation>tevra-batch: cannot write to standard output</translation>
    </message>
    <message>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <source>反復 </source>
        <translation>Iteration </translation>
    </message>
    <message>
        <source>] アルベドの更新 </source>
        <translation>] albedo change </translation>
    </message>
    <message>
        <source> 法線の更新 </source>
        <translation> normal change </translation>
    </message>
    <message>
        <source> 経過 </source>
        <translation> elapsed </translation>
    </message>
    <message>
        <source>入力ファイル「</source>
        <translation>The input file &quot;</translation>
    </message>
    <message>
        <source>」は、この実行が書き出すファイル「</source>
        <translation>&quot; is the same file as &quot;</translation>
    </message>
    <message>
        <source>」と同じファイルです（読む前に置き換えられてしまいます）</source>
        <translation>&quot;, which this run writes (it would be replaced before it is read)</translation>
    </message>
    <message>
        <source>「</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>」に書き出せません: フォルダーです</source>
        <translation>&quot; cannot be written: it is a folder</translation>
    </message>
    <message>
        <source>」に書き出せません: フォルダー「</source>
        <translation>&quot; cannot be written: folder &quot;</translation>
    </message>
    <message>
        <source>」（</source>
        <translation>&quot; (</translation>
    </message>
    <message>
        <source>。次のファイルが読まれずに残ります:</source>
        <translation>. These files would be left unread:</translation>
    </message>
    <message>
        <source>〜</source>
        <translation> to </translation>
    </message>
    <message>
        <source>入力ファイルの組になりません。画像ファイル </source>
        <translation>The files are not an input set. Recognised </translation>
    </message>
    <message>
        <source> 個、光源ファイル </source>
        <translation> picture files and </translation>
    </message>
    <message>
        <source> 個を認識しました</source>
        <translation> light files</translation>
    </message>
    <message>
        <source>（どちらも </source>
        <translation> (both must be </translation>
    </message>
    <message>
        <source> 個で、同じ数でなければなりません）。</source>
        <translation> and the same number).</translation>
    </message>
    <message>
        <source>が、番号のそろった画像と光源の組は </source>
        <translation>, but only </translation>
    </message>
    <message>
        <source> 組だけです（</source>
        <translation> pairs of a picture and a light with matching numbers (</translation>
    </message>
    <message>
        <source> 組以上必要です）。</source>
        <translation> or more are needed).</translation>
    </message>
    <message>
        <source>
番号が 0〜</source>
        <translation>
Files whose number is not within 0 to </translation>
    </message>
    <message>
        <source> の範囲になく、選択全体を無効にするファイル（縦のサイズが </source>
        <translation>, which make the whole selection invalid (as do pictures whose height is not </translation>
    </message>
    <message>
        <source> でない画像もこれに当たります）:</source>
        <translation>):</translation>
    </message>
    <message>
        <source>
画像とも光源とも見なさなかったファイル:</source>
        <translation>
Files taken for neither pictures nor lights:</translation>
    </message>
    <message>
        <source>開けませんでした: </source>
        <translation>Not opened: </translation>
    </message>
    <message>
        <source> が選択全体を無効にします（番号が 0〜</source>
        <translation> make the whole selection invalid (a number not within 0 to </translation>
    </message>
    <message>
        <source> の範囲にないか、縦のサイズが </source>
        <translation>, or a picture whose height is not </translation>
    </message>
    <message>
        <source> でない画像）。</source>
        <translation>). </translation>
    </message>
    <message>
        <source> は画像とも光源とも見なしませんでした。</source>
        <translation> taken for neither pictures nor lights. </translation>
    </message>
    <message>
        <source>高さマップとメッシュ</source>
        <translation>Height map and mesh</translation>
    </message>
    <message>
        <source>高さマップ（BASE-height.tif、BASE-height.png）とメッシュ（BASE-mesh.ply）を出力フォルダーに書き出します（反復計算の結果は BASE-new-…）</source>
        <translation>Write the height map (BASE-height.tif, BASE-height.png) and the mesh (BASE-mesh.ply) into the output folder (those of the iteration as BASE-new-…)</translation>
    </message>
    <message>
        <source>高さマップを 32 ビット浮動小数点 TIFF で書き出すパス</source>
        <translation>Path to write the height map to as a 32-bit floating-point TIFF</translation>
    </message>
    <message>
        <source>高さマップの 16 ビット PNG プレビューを書き出すパス</source>
        <translation>Path to write a 16-bit PNG preview of the height map to</translation>
    </message>
    <message>
        <source>色付きメッシュを PLY（バイナリ）で書き出すパス</source>
        <translation>Path to write the coloured mesh to as PLY (binary)</translation>
    </message>
    <message>
        <source>メッシュでの 1 画素の大きさ</source>
        <translation>Size of one pixel in the mesh</translation>
    </message>
    <message>
        <source>物体の領域を決めるマスクファイル（1 画素 1 バイト、0 以外が物体）。無ければアルベドが 0 でない画素</source>
        <translation>Mask file that sets the object (one byte a pixel, nonzero is the object); without it the pixels whose albedo is not 0</translation>
    </message>
    <message>
        <source>積分の方法「</source>
        <translation>There is no integration method &quot;</translation>
    </message>
    <message>
        <source>」はありません（fc か poisson）</source>
        <translation>&quot; (fc or poisson)</translation>
    </message>
    <message>
        <source>高さマップ: </source>
        <translation>Height map: </translation>
    </message>
    <message>
        <source>更新された</source>
        <translation>updated </translation>
    </message>
    <message>
        <source>推定された</source>
        <translation>estimated </translation>
    </message>
    <message>
        <source>法線から </source>
        <translation>from the normals, </translation>
    </message>
    <message>
        <source> で </source>
        <translation> with </translation>
    </message>
    <message>
        <source> 画素、高さ </source>
        <translation> pixels, heights </translation>
    </message>
    <message>
        <source> … </source>
        <translation> … </translation>
    </message>
    <message>
        <source> 画素</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>、傾きを制限した画素 </source>
        <translation>, pixels with limited slope </translation>
    </message>
    <message>
        <source>、使えない法線 </source>
        <translation>, unusable normals </translation>
    </message>
    <message>
        <source>、メッシュ </source>
        <translation>, mesh </translation>
    </message>
    <message>
        <source> 頂点 </source>
        <translation> vertices </translation>
    </message>
    <message>
        <source> 三角形</source>
        <translation> triangles</translation>
    </message>
    <message>
        <source>データセット: filenames.txt、light_directions.txt、light_intensities.txt、mask.png、Normal_gt.mat のあるフォルダー（DiLiGenT 形式）、または画像の一覧ファイル（1 行目が枚数。横に lights.txt、OBJ/OBJ.mask.tga）。光源の y は上向きとして読みます</source>
        <translation>Data set: a folder with filenames.txt, light_directions.txt, light_intensities.txt, mask.png and Normal_gt.mat (DiLiGenT layout), or a list file of pictures (first line the count; lights.txt and OBJ/OBJ.mask.tga beside it). The lights&apos; y is read as pointing up</translation>
    </message>
    <message>
        <source>よく散らばった K 個の光源だけを使います（視線に最も近い光源から始め、選んだ光源との最小の角が最も大きい光源を順に加えます）</source>
        <translation>Use only K well spread lights (starting from the light nearest the viewing axis, then adding the light whose smallest angle to those chosen is largest)</translation>
    </message>
    <message>
        <source>物体のマスク画像（どの形式でも。0 以外が内側）</source>
        <translation>Mask picture of the object (any format; nonzero is inside)</translation>
    </message>
    <message>
        <source>真の法線（.mat、.npy、浮動小数点 TIFF、16 ビット法線 PNG、法線ファイル）。画像と同じ配置で PREFIX.W.H.gtnormal.tev に書き出します</source>
        <translation>True normals (.mat, .npy, floating-point TIFF, 16-bit normal PNG, normal file), written as PREFIX.W.H.gtnormal.tev with the pictures&apos; placement</translation>
    </message>
    <message>
        <source>真の法線の y の向き: up または down（既定: データセットは up、ほかは down）</source>
        <translation>Direction of y in the true normals: up or down (default: up for data sets, else down)</translation>
    </message>
    <message>
        <source>鏡面球の画像（または画像の一覧ファイル）から光源方向を求めて --out-lights に書きます</source>
        <translation>Find the light directions from pictures of a mirror sphere (or a list file of them) and write them to --out-lights</translation>
    </message>
    <message>
        <source>鏡面球のマスク画像（中心と半径を求めます）</source>
        <translation>Mask picture of the mirror sphere (gives its centre and radius)</translation>
    </message>
    <message>
        <source>求めた光源方向を書くファイル（1 行に「x y z」、Tevra の軸: y 下向き）</source>
        <translation>File to write the light directions found to (&quot;x y z&quot; a line, Tevra&apos;s axes: y down)</translation>
    </message>
    <message>
        <source>--dataset を使うときは画像を並べないでください</source>
        <translation>Do not list pictures with --dataset</translation>
    </message>
    <message>
        <source>--lights の光源方向 </source>
        <translation>The </translation>
    </message>
    <message>
        <source> 個とデータセットの画像 </source>
        <translation> light directions of --lights and the </translation>
    </message>
    <message>
        <source> 枚の数が合いません</source>
        <translation> pictures of the data set do not match</translation>
    </message>
    <message>
        <source>データセット（</source>
        <translation>Data set (</translation>
    </message>
    <message>
        <source>）: 画像 </source>
        <translation>): pictures </translation>
    </message>
    <message>
        <source> 枚</source>
        <translation></translation>
    </message>
    <message>
        <source>、マスク</source>
        <translation>, mask</translation>
    </message>
    <message>
        <source>、真の法線</source>
        <translation>, true normals</translation>
    </message>
    <message>
        <source>、色ごとの光源の強さ</source>
        <translation>, light intensities per colour</translation>
    </message>
    <message>
        <source>--size は native または 幅x高さ（例 640x480）で指定してください（「</source>
        <translation>Give --size as native or WIDTHxHEIGHT (for example 640x480) (&quot;</translation>
    </message>
    <message>
        <source>」）</source>
        <translation>&quot;)</translation>
    </message>
    <message>
        <source>光源方向が </source>
        <translation>There are </translation>
    </message>
    <message>
        <source> 個ありますが、画像は </source>
        <translation> light directions but </translation>
    </message>
    <message>
        <source> 枚です（1 枚に 1 つの光源方向が必要です）</source>
        <translation> pictures (each picture needs one light direction)</translation>
    </message>
    <message>
        <source>選んだ画像 </source>
        <translation>Chosen pictures: </translation>
    </message>
    <message>
        <source> 枚（</source>
        <translation> (of </translation>
    </message>
    <message>
        <source> 枚から）:
</source>
        <translation>):
</translation>
    </message>
    <message>
        <source>--calibrate-sphere には --sphere-mask と --out-lights が必要です</source>
        <translation>--calibrate-sphere needs --sphere-mask and --out-lights</translation>
    </message>
    <message>
        <source>	光点 </source>
        <translation>	highlight </translation>
    </message>
    <message>
        <source>	光源 </source>
        <translation>	light </translation>
    </message>
    <message>
        <source>光源方向 </source>
        <translation>Wrote </translation>
    </message>
    <message>
        <source> 個を書き出しました: </source>
        <translation> light directions: </translation>
    </message>
    <message>
        <source>写真（PNG、JPEG、TIFF、TGA、PNM。8 または 16 ビット、32 ビット浮動小数点 TIFF、グレーまたはカラー、任意の大きさ）と光源方向から、Tevra の入力セット PREFIX.INDEX.W.H.uchar.img.tev と PREFIX.INDEX.light.tev、配置ファイル PREFIX.placement.txt を書き出します（マスクと真の法線があれば PREFIX.mask.W.H.uchar と PREFIX.W.H.gtnormal.tev も）。
光源方向は --lights（1 行に「x y z」を画像の順に）、--lp（1 行目が枚数、続いて 1 行に「ファイル名 x y z」。画像は .lp ファイルと同じフォルダーから探します）、または --light-files（画像 1 枚に 1 つのファイル）のどれかで与えます。
物体（マスクの外接矩形、マスクがなければ画像全体）が 640×480（--size）に収まるときは拡大縮小せずに切り抜いて余白を黒にし、収まらないときだけ縮小します（面積平均）。--crop で先に切り抜けます。
明るさ: 照度差ステレオには光に比例した値が必要です。普通のカメラやスマートフォンの 8 ビット JPEG・PNG は sRGB で符号化されているので --linearize srgb を付けてください。RAW 現像で線形に書き出した 16 ビットの TIFF・PNG や、光に比例した値の計測データには付けません（既定 none）。
16 ビットの画像はセット全体で共通の 1 つの係数で 8 ビットにします（画像どうしの明るさの比は保たれます）。既定ではセットの最も明るい 0.1 % の値が 255 になる係数、--white で指定もできます。</source>
        <translation>Writes a Tevra input set PREFIX.INDEX.W.H.uchar.img.tev and PREFIX.INDEX.light.tev and the placement file PREFIX.placement.txt from photographs (PNG, JPEG, TIFF, TGA, PNM; 8 or 16 bits, 32-bit floating-point TIFF, grey or colour, any size) and their light directions (with a mask and true normals also PREFIX.mask.W.H.uchar and PREFIX.W.H.gtnormal.tev).
Give the light directions with one of --lights (&quot;x y z&quot; a line, in the order of the pictures), --lp (first line the count, then &quot;file name x y z&quot; a line; the pictures are looked for in the folder of the .lp file) or --light-files (one file for each picture).
When the object (the bounding box of the mask, without a mask the whole picture) fits into 640×480 (--size) it is cropped without scaling and the margin is black; only when it does not fit is it reduced (area average). --crop crops first.
Brightness: photometric stereo needs values proportional to the light. The 8-bit JPEG and PNG of ordinary cameras and phones are sRGB encoded: add --linearize srgb. Leave it out for 16-bit TIFF and PNG developed linearly from RAW and for measured values proportional to the light (default none).
16-bit pictures become 8 bits with one factor common to the whole set (the brightness ratios between the pictures stay). By default the factor makes the brightest 0.1 percent of the set 255; --white sets it.</translation>
    </message>
    <message>
        <source>画像ファイル（光源方向と同じ順に。--lp のときは不要）</source>
        <translation>Picture files (in the order of the light directions; not with --lp)</translation>
    </message>
    <message>
        <source>光源方向のテキストファイル: 1 行に「x y z」を画像の順に（1 行目に数だけがあれば枚数）。--dataset の光源方向の代わりにもなります（Tevra の軸で）</source>
        <translation>Text file of light directions: &quot;x y z&quot; a line in the order of the pictures (a first line with a count alone is the count). Also replaces the light directions of --dataset (in Tevra&apos;s axes)</translation>
    </message>
    <message>
        <source>.lp ファイル: 1 行目が枚数、続いて 1 行に「ファイル名 x y z」</source>
        <translation>.lp file: first line the count, then &quot;file name x y z&quot; a line</translation>
    </message>
    <message>
        <source>画像 1 枚に 1 つの光源方向ファイル（x y z の 3 つの数）を画像の順に</source>
        <translation>One light direction file (three numbers x y z) for each picture, in the order of the pictures</translation>
    </message>
    <message>
        <source>光源の強さのテキストファイル: 1 行に 1 つの正の数（光源ベクトルの長さに掛けます）または「r g b」の 3 つ（画像の各色をその値で割ります）を画像の順に</source>
        <translation>Text file of light intensities: one positive number a line (multiplies the light vector&apos;s length) or three &quot;r g b&quot; (divide each colour of the picture by them), in the order of the pictures</translation>
    </message>
    <message>
        <source>光源方向の y の符号を反転します（y が上向きのデータセット用。Tevra は y が下向き）</source>
        <translation>Flip the sign of the lights&apos; y (for data sets whose y points up; Tevra&apos;s y points down)</translation>
    </message>
    <message>
        <source>光源方向を長さ 1 にしてから強さを掛けます</source>
        <translation>Make the light directions unit length before applying the intensities</translation>
    </message>
    <message>
        <source>255 にする画素値（画像自身の単位: 8 ビットは 0〜255、16 ビットは 0〜65535、浮動小数点は 1.0 が白）。既定は 8 ビットでは 255、16 ビットと浮動小数点では最も明るい 0.1 %（マスクがあればその内側）が 255 になる値。ただし物体の明るい 5 % の値の 1.5 倍を超えません（つやのある物体ではハイライトが 255 で飽和し、陰影の階調が残ります）。物体の明るい 5 % が 64 階調に届かないときは警告します</source>
        <translation>Pixel value that becomes 255 (in the picture&apos;s own units: 0 to 255 for 8 bits, 0 to 65535 for 16 bits, 1.0 is white for floating point). Default 255 for 8 bits; for 16 bits and floating point the value that makes the brightest 0.1 % (inside the mask, if any) 255; but no higher than 1.5 times the value of the object's brightest 5 % (on a shiny object the highlights then clip at 255 and the shading keeps its grey levels). A warning is given when the object's brightest 5 % (of its values) stay below 64 grey levels</translation>
    </message>
    <message>
        <source>先に切り抜く範囲 X,Y,幅,高さ（元の画像の画素で）</source>
        <translation>Area to crop first X,Y,WIDTH,HEIGHT (in pixels of the original pictures)</translation>
    </message>
    <message>
        <source>スレッド数（0 はプロセッサーの数。結果は変わりません）</source>
        <translation>Number of threads (0 is the number of processors; the results do not change)</translation>
    </message>
    <message>
        <source>結果を表示しません</source>
        <translation>Do not print the results</translation>
    </message>
    <message>
        <source>--linearize には none、srgb または正のガンマ値を指定してください（「</source>
        <translation>Give --linearize none, srgb or a positive gamma (&quot;</translation>
    </message>
    <message>
        <source>--crop は X,Y,幅,高さ の 4 つの整数で指定してください（「</source>
        <translation>Give --crop as four integers X,Y,WIDTH,HEIGHT (&quot;</translation>
    </message>
    <message>
        <source>--lp を使うときは画像を並べないでください（画像は .lp ファイルから読みます）</source>
        <translation>Do not list pictures with --lp (the pictures are read from the .lp file)</translation>
    </message>
    <message>
        <source>」に書かれた画像が見つかりません</source>
        <translation>&quot; names a picture that is not found</translation>
    </message>
    <message>
        <source>光源方向を --lights、--lp、--light-files のどれかで指定してください</source>
        <translation>Give the light directions with one of --lights, --lp and --light-files</translation>
    </message>
    <message>
        <source>画像 </source>
        <translation>Pictures </translation>
    </message>
    <message>
        <source>）の (</source>
        <translation>) from (</translation>
    </message>
    <message>
        <source>) から </source>
        <translation>) size </translation>
    </message>
    <message>
        <source> を </source>
        <translation> placed in </translation>
    </message>
    <message>
        <source> の (</source>
        <translation> at (</translation>
    </message>
    <message>
        <source>) に置きました</source>
        <translation>)</translation>
    </message>
    <message>
        <source>（物体が収まらないので </source>
        <translation> (reduced to </translation>
    </message>
    <message>
        <source> に縮小しました）</source>
        <translation> as the object does not fit)</translation>
    </message>
    <message>
        <source>（拡大縮小なし）</source>
        <translation> (no scaling)</translation>
    </message>
    <message>
        <source>係数: 8 ビット値 = 線形値（白 = 1）× </source>
        <translation>Factor: 8-bit value = linear value (white = 1) × </translation>
    </message>
    <message>
        <source>、255 に達した値 </source>
        <translation>, values that reached 255: </translation>
    </message>
    <message>
        <source>前の書き出しの残りを削除しました: </source>
        <translation>Removed what an earlier run left: </translation>
    </message>
    <message>
        <source>浮動小数点の画像の組が 2 つ以上あります（</source>
        <translation>The folder holds more than one set of float pictures (</translation>
    </message>
    <message>
        <source>）。1 つのフォルダーには 1 組だけ置いてください</source>
        <translation>); keep one set in a folder</translation>
    </message>
    <message>
        <source>浮動小数点の画像は </source>
        <translation>A float set takes </translation>
    </message>
    <message>
        <source> 枚あります</source>
        <translation> are there</translation>
    </message>
    <message>
        <source>この組の画像がありません（番号は 0 から続けてください）</source>
        <translation>this picture of the set is missing (the indices run from 0 without a gap)</translation>
    </message>
    <message>
        <source>画像「</source>
        <translation>the light file of picture &quot;</translation>
    </message>
    <message>
        <source>」の光源ファイルがありません</source>
        <translation>&quot; is missing</translation>
    </message>
    <message>
        <source>負の値か数でない値があります</source>
        <translation>holds a negative value or one that is not a number</translation>
    </message>
    <message>
        <source>（--select 10 で 10 枚を選ぶか、--precision float で全部の光源の浮動小数点の組にしてください）</source>
        <translation> (choose 10 with --select 10, or keep every light in a float set with --precision float)</translation>
    </message>
    <message>
        <source>書き出すセットの精度: 8bit（3〜10 枚の 8 ビットのセット。中央値の三つ組の計算と反復に使えます）または float（光源の数に制限のない 32 ビット浮動小数点のセット PREFIX.INDEX.W.H.float.img.tev。ロバスト推定と最小二乗用。--size を付けなければ写真の大きさのまま）。既定: 画像が（--select の後で）10 枚以下なら 8bit、11 枚以上なら float</source>
        <translation>Precision of the set written: 8bit (an 8-bit set of 3 to 10 pictures, for the median triple and Iterate) or float (a set of 32-bit floats with any number of lights, PREFIX.INDEX.W.H.float.img.tev, for the robust method and least squares; at the photographs&apos; size unless --size is given). Default: 8bit for 10 pictures or fewer (after --select), float for 11 or more</translation>
    </message>
    <message>
        <source>浮動小数点のセット: 画像 </source>
        <translation>Float set: </translation>
    </message>
    <message>
        <source> 枚、大きさ </source>
        <translation> pictures, size </translation>
    </message>
    <message>
        <source>、線形値（白 = 1）
</source>
        <translation>, linear values (white = 1)
</translation>
    </message>
    <message>
        <source>tevra-import: メモリが足りません
</source>
        <translation>tevra-import: not enough memory
</translation>
    </message>
    <message>
        <source>tevra-import: 標準出力に書き込めません</source>
        <translation>tevra-import: cannot write to standard output</translation>
    </message>
    <message>
        <source>ファイルの大きさが違います（</source>
        <translation>the file has the wrong size (</translation>
    </message>
    <message>
        <source> バイトのはずですが、</source>
        <translation> bytes expected, </translation>
    </message>
    <message>
        <source> バイトあります）</source>
        <translation> bytes found)</translation>
    </message>
    <message>
        <source>ファイルが </source>
        <translation></translation>
    </message>
    <message>
        <source> 個選ばれました。一度に選べるのは </source>
        <translation> files were chosen. At most </translation>
    </message>
    <message>
        <source> 個までです</source>
        <translation> can be chosen at once</translation>
    </message>
    <message>
        <source>」の画像 </source>
        <translation>&quot;: the </translation>
    </message>
    <message>
        <source> 枚と「</source>
        <translation> pictures and the &quot;</translation>
    </message>
    <message>
        <source>」の</source>
        <translation>&quot; </translation>
    </message>
    <message>
        <source> 個の数が合いません</source>
        <translation> entries do not match</translation>
    </message>
    <message>
        <source>光源方向</source>
        <translation>light directions</translation>
    </message>
    <message>
        <source>光源の強さ</source>
        <translation>light intensities</translation>
    </message>
    <message>
        <source>」の 1 行目は画像の数でなければなりません</source>
        <translation>&quot;: the first line must be the number of pictures</translation>
    </message>
    <message>
        <source>」の 1 行目は </source>
        <translation>&quot;: the first line says </translation>
    </message>
    <message>
        <source> 枚ですが、画像の行は </source>
        <translation> pictures, but there are </translation>
    </message>
    <message>
        <source> 行です</source>
        <translation> picture lines</translation>
    </message>
    <message>
        <source>」の光源ファイルが見つかりません</source>
        <translation>&quot;: its light file is not found</translation>
    </message>
    <message>
        <source>」はデータセットの形式ではありません（filenames.txt と light_directions.txt のあるフォルダー、または画像の一覧ファイルを指定してください）</source>
        <translation>&quot; is not a data set (give a folder with filenames.txt and light_directions.txt, or a list file of pictures)</translation>
    </message>
    <message>
        <source>データセットが見つかりません</source>
        <translation>data set not found</translation>
    </message>
    <message>
        <source>切り抜く範囲 </source>
        <translation>The crop area </translation>
    </message>
    <message>
        <source> が画像（</source>
        <translation> reaches outside the picture (</translation>
    </message>
    <message>
        <source>）からはみ出しています</source>
        <translation>)</translation>
    </message>
    <message>
        <source>画像は </source>
        <translation>From </translation>
    </message>
    <message>
        <source> 枚から </source>
        <translation> to </translation>
    </message>
    <message>
        <source> 枚まで使えますが、</source>
        <translation> pictures can be used, but </translation>
    </message>
    <message>
        <source> 枚が指定されました</source>
        <translation> were given</translation>
    </message>
    <message>
        <source>白の値は正の数でなければなりません</source>
        <translation>The white value must be a positive number</translation>
    </message>
    <message>
        <source>PREFIX「</source>
        <translation>The PREFIX &quot;</translation>
    </message>
    <message>
        <source>」は使えません（ファイル名の一部なので、空、「.」、「..」や「/」を含むものは使えません。書き出す場所は -o で指定します）</source>
        <translation>&quot; cannot be used (it is part of file names, so it cannot be empty, &quot;.&quot;, &quot;..&quot; or contain &quot;/&quot;; give the place to write to with -o)</translation>
    </message>
    <message>
        <source>光源の強さが </source>
        <translation>There are </translation>
    </message>
    <message>
        <source> 枚です</source>
        <translation> pictures</translation>
    </message>
    <message>
        <source> です</source>
        <translation></translation>
    </message>
    <message>
        <source>マスク「</source>
        <translation>The mask &quot;</translation>
    </message>
    <message>
        <source>」の大きさ </source>
        <translation>&quot; has the size </translation>
    </message>
    <message>
        <source> が画像の大きさ </source>
        <translation>, not the pictures&apos; size </translation>
    </message>
    <message>
        <source> と違います</source>
        <translation></translation>
    </message>
    <message>
        <source>」に内側の画素がありません</source>
        <translation>&quot; has no pixel inside</translation>
    </message>
    <message>
        <source>（「</source>
        <translation> (&quot;</translation>
    </message>
    <message>
        <source>」などは </source>
        <translation>&quot; and the others have </translation>
    </message>
    <message>
        <source> 画素で、1 枚を読むだけで約 </source>
        <translation> pixels; reading one takes about </translation>
    </message>
    <message>
        <source> MB 要ります）</source>
        <translation> MB)</translation>
    </message>
    <message>
        <source>」の大きさが読み込み中に変わりました</source>
        <translation>&quot; changed its size while it was read</translation>
    </message>
    <message>
        <source>フォルダーを作れません（</source>
        <translation>the folder cannot be made (</translation>
    </message>
    <message>
        <source>」は色ごとの強さです（ここでは画像 1 枚に 1 つの数が必要です）</source>
        <translation>&quot; holds intensities per colour (one number for each picture is needed here)</translation>
    </message>
    <message>
        <source> 個ありますが、光源は </source>
        <translation> intensities, but </translation>
    </message>
    <message>
        <source> 個です</source>
        <translation> lights</translation>
    </message>
    <message>
        <source> 番目の光源方向が 0 ベクトルです</source>
        <translation>: this light direction is the zero vector</translation>
    </message>
    <message>
        <source>MATLAB のファイルとして読めません</source>
        <translation>cannot be read as a MATLAB file</translation>
    </message>
    <message>
        <source>」に変数「</source>
        <translation>&quot; has no variable &quot;</translation>
    </message>
    <message>
        <source>」がありません</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>」の変数「</source>
        <translation>&quot;: the variable &quot;</translation>
    </message>
    <message>
        <source>」は 高さ×幅×3 の実数の配列ではありません</source>
        <translation>&quot; is not a real array of height×width×3</translation>
    </message>
    <message>
        <source>NumPy の見出しが壊れています</source>
        <translation>the NumPy header is broken</translation>
    </message>
    <message>
        <source>」は C 順の float32 か float64 の NumPy 配列ではありません</source>
        <translation>&quot; is not a NumPy array of float32 or float64 in C order</translation>
    </message>
    <message>
        <source>」の形が 高さ×幅×3 ではありません</source>
        <translation>&quot; is not of the shape height×width×3</translation>
    </message>
    <message>
        <source>NumPy のデータが短すぎます</source>
        <translation>the NumPy data is too short</translation>
    </message>
    <message>
        <source>」は 3 成分の浮動小数点 TIFF ではありません</source>
        <translation>&quot; is not a floating-point TIFF with 3 components</translation>
    </message>
    <message>
        <source>」は 16 ビット RGB の法線 PNG ではありません</source>
        <translation>&quot; is not a 16-bit RGB normal PNG</translation>
    </message>
    <message>
        <source>」は .mat、.npy、浮動小数点 TIFF、16 ビット PNG でなく、</source>
        <translation>&quot; is not .mat, .npy, floating-point TIFF or 16-bit PNG, nor a </translation>
    </message>
    <message>
        <source> の法線ファイル（</source>
        <translation> normal file (</translation>
    </message>
    <message>
        <source> バイト）でもありません（</source>
        <translation> bytes) (it has </translation>
    </message>
    <message>
        <source> バイト）</source>
        <translation> bytes)</translation>
    </message>
    <message>
        <source>球のマスク「</source>
        <translation>The sphere mask &quot;</translation>
    </message>
    <message>
        <source>」の球の中に明るい画素がありません</source>
        <translation>&quot;: no bright pixel inside the sphere</translation>
    </message>
    <message>
        <source> が球のマスクの大きさ </source>
        <translation>, not the sphere mask&apos;s size </translation>
    </message>
    <message>
        <source>配置ファイルの大きさ（</source>
        <translation>The size of the placement file (</translation>
    </message>
    <message>
        <source>）が結果の大きさと違います</source>
        <translation>) differs from the size of the results</translation>
    </message>
    <message>
        <source>空のファイルです</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>対応していない画像形式です（PNG、JPEG、TIFF、TGA、PNM が読めます）</source>
        <translation>unsupported picture format (PNG, JPEG, TIFF, TGA and PNM can be read)</translation>
    </message>
    <message>
        <source>PNG ではありません</source>
        <translation>not a PNG</translation>
    </message>
    <message>
        <source>TIFF ではありません</source>
        <translation>not a TIFF</translation>
    </message>
    <message>
        <source>JPEG として読めません（</source>
        <translation>cannot be read as JPEG (</translation>
    </message>
    <message>
        <source>CMYK の JPEG には対応していません（RGB で保存してください）</source>
        <translation>CMYK JPEG is not supported (save it as RGB)</translation>
    </message>
    <message>
        <source>JPEG として読めません（画像の大きさに対してデータが足りません）</source>
        <translation>cannot be read as JPEG (too little data for the picture&apos;s size)</translation>
    </message>
    <message>
        <source>PNG として読めません（チャンクがファイルに収まりません）</source>
        <translation>cannot be read as PNG (a chunk does not fit into the file)</translation>
    </message>
    <message>
        <source>PNG として読めません（</source>
        <translation>cannot be read as PNG (</translation>
    </message>
    <message>
        <source>PNG として読めません（画像の大きさに対してデータが足りません）</source>
        <translation>cannot be read as PNG (too little data for the picture&apos;s size)</translation>
    </message>
    <message>
        <source>配置ファイルに「</source>
        <translation>The placement file has no &quot;</translation>
    </message>
    <message>
        <source>」の行がありません</source>
        <translation>&quot; line</translation>
    </message>
    <message>
        <source>配置ファイルの「</source>
        <translation>The placement file&apos;s &quot;</translation>
    </message>
    <message>
        <source>」の値がおかしいです</source>
        <translation>&quot; value is wrong</translation>
    </message>
    <message>
        <source>配置ファイルの範囲が画像に収まっていません</source>
        <translation>The placement file&apos;s area does not fit into the picture</translation>
    </message>
    <message>
        <source>画像が壊れています（</source>
        <translation>the picture is broken (</translation>
    </message>
    <message>
        <source>画像の大きさがファイルの長さに合いません（壊れています）</source>
        <translation>the picture&apos;s size does not match the file&apos;s length (it is broken)</translation>
    </message>
    <message>
        <source>画像が壊れています（PNM の見出しの数が大きすぎます）</source>
        <translation>the picture is broken (a number in its PNM header is too large)</translation>
    </message>
    <message>
        <source>見出しが読めません</source>
        <translation>its header cannot be read</translation>
    </message>
    <message>
        <source>読めません</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>画像が壊れています（幅か高さが 0 です）</source>
        <translation>the picture is broken (its width or height is 0)</translation>
    </message>
    <message>
        <source>画像のデータが途中で切れています（ファイルが短すぎます）</source>
        <translation>the picture&apos;s data ends early (the file is too short)</translation>
    </message>
    <message>
        <source>MATLAB のファイルが途中で切れています（要素がファイルに収まりません）</source>
        <translation>the MATLAB file ends early (an element does not fit into the file)</translation>
    </message>
    <message>
        <source>MATLAB のファイルの配列「</source>
        <translation>the MATLAB file&apos;s array &quot;</translation>
    </message>
    <message>
        <source>」のデータが大きさより短くなっています（壊れています）</source>
        <translation>&quot; holds less data than its dimensions say (it is broken)</translation>
    </message>
    <message>
        <source>通常のファイルではありません（フォルダー、FIFO、デバイスやその先のないリンク）</source>
        <translation>not a regular file (a folder, a FIFO, a device or a link to nothing)</translation>
    </message>
    <message>
        <source>」に Normal_gt.mat も Normal_gt.npy もありません</source>
        <translation>&quot; holds neither Normal_gt.mat nor Normal_gt.npy</translation>
    </message>
    <message>
        <source>真の法線はありません（</source>
        <translation>No true normals (</translation>
    </message>
    <message>
        <source>tevra-import: 警告: </source>
        <translation>tevra-import: warning: </translation>
    </message>
    <message>
        <source>真の法線「</source>
        <translation>The true normals &quot;</translation>
    </message>
    <message>
        <source>」で数でない値（NaN か無限大）の画素 </source>
        <translation>&quot; are not numbers (NaN or infinite) at </translation>
    </message>
    <message>
        <source> 個を未知 (0, 0, 0) として書き出します</source>
        <translation> pixels, which are written as unknown (0, 0, 0)</translation>
    </message>
    <message>
        <source>TIFF として読めません（</source>
        <translation>cannot be read as TIFF (</translation>
    </message>
    <message>
        <source>壊れています</source>
        <translation>it is broken</translation>
    </message>
    <message>
        <source>TIFF の大きさがおかしくなっています</source>
        <translation>the TIFF&apos;s size is wrong</translation>
    </message>
    <message>
        <source>浮動小数点の TIFF には対応していません（8 または 16 ビットで保存してください）</source>
        <translation>floating-point TIFF is not supported here (save it with 8 or 16 bits)</translation>
    </message>
    <message>
        <source>対応していない TIFF です（</source>
        <translation>unsupported TIFF (</translation>
    </message>
    <message>
        <source>32 ビット浮動小数点の TIFF ではありません</source>
        <translation>not a 32-bit floating-point TIFF</translation>
    </message>
    <message>
        <source>高さを求める画素がありません（物体の領域が空です）</source>
        <translation>No pixel to find a height for (the object is empty)</translation>
    </message>
    <message>
        <source>視点の方を向いた法線がありません（すべての画素で n_z が 0 以下です）</source>
        <translation>No normal faces the viewer (n_z is 0 or less at every pixel)</translation>
    </message>
    <message>
        <source>法線とマスクの大きさが合いません</source>
        <translation>The normals and the mask differ in size</translation>
    </message>
    <message>
        <source>画素の大きさは 0 より大きく 10 億以下の値にしてください</source>
        <translation>Give the pixel size a value above 0 and at most one billion</translation>
    </message>
    <message>
        <source>法線がまだありません（先に計算してください）</source>
        <translation>There are no normals yet (compute first)</translation>
    </message>
    <message>
        <source>高さの連立方程式を解けませんでした</source>
        <translation>The equations of the heights could not be solved</translation>
    </message>
    <message>
        <source>計算の前のメモリの見積もりを省きます（見積もりは控えめです。足りなくなれば、そのときに「メモリが足りません」で終わります）</source>
        <translation>Skips the estimate of the memory before computing (the estimate errs on the safe side; a run that runs out then ends with &quot;Not enough memory&quot;)</translation>
    </message>
    <message>
        <source>法線の信頼度（画素ごとの予想される角度誤差、度）を BASE-confidence.tif（32 ビット浮動小数点）と BASE-confidence.png（誤差の画像と同じ色、凡例はテキスト情報）に、更新された法線は BASE-new-confidence.* に書き出します（--export でも書き出します）</source>
        <translation>Writes how far the normals can be trusted (the expected angular error of each pixel, in degrees) as BASE-confidence.tif (32-bit floating point) and BASE-confidence.png (the colours of the error pictures, the legend in its text entries), for the updated normals as BASE-new-confidence.* (also written by --export)</translation>
    </message>
    <message>
        <source>光源の確認（</source>
        <translation>Light check (</translation>
    </message>
    <message>
        <source> 個）: 全体の条件数 </source>
        <translation> lights): overall condition number </translation>
    </message>
    <message>
        <source>、最悪の三つ組 </source>
        <translation>, worst triple </translation>
    </message>
    <message>
        <source> の条件数 </source>
        <translation> with condition number </translation>
    </message>
    <message>
        <source>、光源の無い最大の円錐 半角 </source>
        <translation>, widest cone without lights, half-angle </translation>
    </message>
    <message>
        <source>°、光源の長さの比 </source>
        <translation>°, ratio of the light lengths </translation>
    </message>
    <message>
        <source>  退化した三つ組 </source>
        <translation>  Degenerate triple </translation>
    </message>
    <message>
        <source>: 計算はこの組を選んだ画素で「光源方向がおかしなことになっています」で止まり、反復計算は始まりません。同じ平面に無い位置に光源を移してください。
</source>
        <translation>: the computation stops with &quot;The light directions are not usable&quot; at the pixels that choose this triple, and the iterations do not start. Move the lights to positions that are not in one plane.
</translation>
    </message>
    <message>
        <source>  光源 </source>
        <translation>  Light </translation>
    </message>
    <message>
        <source> は長さが 0 か、カメラの側を向いていません: その画像は物体を照らさない測定として扱われます。光源の値を確かめてください。
</source>
        <translation> has length 0 or does not face the camera&apos;s side: its image is treated as a measurement that does not light the object. Check the light&apos;s values.
</translation>
    </message>
    <message>
        <source> と </source>
        <translation> and </translation>
    </message>
    <message>
        <source> はほぼ同じ方向です（</source>
        <translation> point in almost the same direction (less than </translation>
    </message>
    <message>
        <source>° 未満）: 2 枚目は新しい情報をほとんど加えず、この二つを含む三つ組の法線は雑音に弱くなります。一方を別の方向へ移してください。
</source>
        <translation>° apart): the second adds hardly any new information, and the normals of the triples that hold both are sensitive to noise. Move one of them to another direction.
</translation>
    </message>
    <message>
        <source>  全体の条件数が大きく（</source>
        <translation>  The overall condition number is large (</translation>
    </message>
    <message>
        <source>）、光源がほぼ一つの平面か一つの方向に集まっています: 法線の一つの向きがほとんど決まりません。高さの違う位置の光源を加えてください。
</source>
        <translation>): the lights lie nearly in one plane or in one direction, so one direction of the normal is hardly determined. Add lights at positions of different heights.
</translation>
    </message>
    <message>
        <source>  三つ組 </source>
        <translation>  Triple </translation>
    </message>
    <message>
        <source> の条件数が大きく（</source>
        <translation> has a large condition number (</translation>
    </message>
    <message>
        <source>）: この組を使う画素の法線は雑音で大きく振れます。光源を増やすか、散らしてください。
</source>
        <translation>): the normals of the pixels that use this triple swing widely with noise. Add lights or spread them out.
</translation>
    </message>
    <message>
        <source>  方向 (</source>
        <translation>  Around the direction (</translation>
    </message>
    <message>
        <source>) のまわり半角 </source>
        <translation>) there is no light within a half-angle of </translation>
    </message>
    <message>
        <source>° に光源がありません: その側を向く面は影になる測定が多く、法線が不確かになります。その方向に光源を加えてください。
</source>
        <translation>°: surfaces that face that side have many shadowed measurements, and their normals become uncertain. Add lights in that direction.
</translation>
    </message>
    <message>
        <source>  光源の長さ（強さ）が </source>
        <translation>  The light lengths (strengths) differ by a factor of </translation>
    </message>
    <message>
        <source> 倍違います: アルベドは長さで割られますが、弱い光源の画像は暗く、量子化と雑音の影響が大きくなります。強さをそろえるか、長さが本当に強さの比か確かめてください。
</source>
        <translation>: the albedo is divided by the length, but the images of weak lights are dark, and quantisation and noise weigh more. Even out the strengths, or check that the lengths really are the ratio of the strengths.
</translation>
    </message>
    <message>
        <source>  問題は見つかりませんでした。
</source>
        <translation>  No problems found.
</translation>
    </message>
    <message>
        <source>光源の確認: 条件数 </source>
        <translation>Light check: condition number </translation>
    </message>
    <message>
        <source>、空の円錐 </source>
        <translation>, empty cone </translation>
    </message>
    <message>
        <source> — 退化した三つ組 </source>
        <translation> — degenerate triple </translation>
    </message>
    <message>
        <source>: 計算が止まることがあります</source>
        <translation>: the computation may stop</translation>
    </message>
    <message>
        <source> — 光源 </source>
        <translation> — light </translation>
    </message>
    <message>
        <source> がカメラの側を向いていません</source>
        <translation> does not face the camera&apos;s side</translation>
    </message>
    <message>
        <source> がほぼ同じ方向です</source>
        <translation> point in almost the same direction</translation>
    </message>
    <message>
        <source> — 光源がほぼ一つの平面にあります: 高さの違う光源を加えてください</source>
        <translation> — the lights lie nearly in one plane: add lights of different heights</translation>
    </message>
    <message>
        <source> — 条件の悪い三つ組があります: 光源を散らしてください</source>
        <translation> — a triple is ill-conditioned: spread the lights out</translation>
    </message>
    <message>
        <source> — 光源の無い方向があります: その側に光源を加えてください</source>
        <translation> — a direction has no lights: add lights on that side</translation>
    </message>
    <message>
        <source> — 光源の強さが大きく違います</source>
        <translation> — the light strengths differ widely</translation>
    </message>
    <message>
        <source> — 問題なし</source>
        <translation> — no problems</translation>
    </message>
    <message>
        <source>法線の信頼度（予想される角度誤差）: 0° 黒、青、水色、緑、黄、30° 以上 赤 — 2° 未満 </source>
        <translation>normals&apos; confidence (expected angular error): 0° black, blue, cyan, green, yellow, 30° and more red — under 2° </translation>
    </message>
    <message>
        <source>方法: ロバスト推定（影と飽和の除外、Tukey の重みによる再重み付け最小二乗）
</source>
        <translation>Method: robust estimate (shadows and saturation left out, least squares reweighted with Tukey&apos;s weights)
</translation>
    </message>
    <message>
        <source>方法: ロバスト推定（影と飽和の除外、外れ値の見えない組なので重みの無い最小二乗）
</source>
        <translation>Method: robust estimate (shadows and saturation left out, plain least squares: the set shows no outliers)
</translation>
    </message>
    <message>
        <source>仕上げ: ロバスト推定の近傍による仕上げ（輪郭を保つ平滑化）
</source>
        <translation>Finish: the robust estimate&apos;s neighbourhood finish (smoothing that keeps the outlines)
</translation>
    </message>
    <message>
        <source> 残り最大 </source>
        <translation> at most </translation>
    </message>
    <message>
        <source>読み込み</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>計算</source>
        <translation>Computing</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source> の画像には約 </source>
        <translation> pictures need about </translation>
    </message>
    <message>
        <source> が必要ですが、使えるメモリは </source>
        <translation>, but the usable memory is </translation>
    </message>
    <message>
        <source>信頼度のファイル: </source>
        <translation>Confidence files: </translation>
    </message>
    <message>
        <source>信頼度（推定された法線）: 予想誤差 1° 未満 </source>
        <translation>Confidence (estimated normals): expected error under 1° </translation>
    </message>
    <message>
        <source>信頼度（更新された法線）: 予想誤差 1° 未満 </source>
        <translation>Confidence (updated normals): expected error under 1° </translation>
    </message>
    <message>
        <source> %、2° 未満 </source>
        <translation> %, under 2° </translation>
    </message>
    <message>
        <source> %、5° 未満 </source>
        <translation> %, under 5° </translation>
    </message>
    <message>
        <source> %（物体の画素 </source>
        <translation> % (object pixels </translation>
    </message>
    <message>
        <source>）
</source>
        <translation>)
</translation>
    </message>
    <message>
        <source>3 組では反復計算は新しい根拠を加えず、法線を悪くすることがあります。--method robust をお勧めします</source>
        <translation>With 3 pairs the iterations add no new evidence and may make the normals worse. --method robust is recommended</translation>
    </message>
    <message>
        <source>画像ファイルの大きさがそろっていません。1 組の画像はどれも同じ大きさでなければなりません:</source>
        <translation>The picture files differ in size. All pictures of one set must have the same size:</translation>
    </message>
    <message>
        <source> 個）:</source>
        <translation> files):</translation>
    </message>
    <message>
        <source>開けません</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>作成できません</source>
        <translation>cannot be created</translation>
    </message>
    <message>
        <source>書き込めません</source>
        <translation>cannot be written</translation>
    </message>
    <message>
        <source>置き換えられません</source>
        <translation>cannot be replaced</translation>
    </message>
    <message>
        <source>tevra-import: 警告: --select が選んだ「</source>
        <translation>tevra-import: warning: the light --select chose for "</translation>
    </message>
    <message>
        <source>」の光源はカメラの方を向いていません（z が 0 以下）
</source>
        <translation>" does not face the camera (z is 0 or less)
</translation>
    </message>
    <message>
        <source>tevra-import: 警告: 「</source>
        <translation>tevra-import: warning: the light of "</translation>
    </message>
    <message>
        <source>」の光源は球の後ろから照らしています（z が 0 以下。光点が縁にあるか、マスクが球ではありません）
</source>
        <translation>" comes from behind the sphere (z is 0 or less: the highlight is at the rim, or the mask is not the sphere's)
</translation>
    </message>
    <message>
        <source>フォルダーを開けません（</source>
        <translation>cannot open the folder (</translation>
    </message>
    <message>
        <source>フォルダー「</source>
        <translation>The folder "</translation>
    </message>
    <message>
        <source>」には別の tevra-import が書き出しています。終わってからやり直してください</source>
        <translation>" is being written by another tevra-import; try again when it has finished</translation>
    </message>
    <message>
        <source> の枠の画像 </source>
        <translation> frames for </translation>
    </message>
    <message>
        <source> 枚に約 </source>
        <translation> pictures need about </translation>
    </message>
    <message>
        <source> MB 要りますが、使えるのは約 </source>
        <translation> MB, but about </translation>
    </message>
    <message>
        <source> MB です）</source>
        <translation> MB can be used)</translation>
    </message>
    <message>
        <source>」の名前の幅か高さが大きすぎて読めません</source>
        <translation>" has a width or height in its name too large to read</translation>
    </message>
    <message>
        <source>画像ファイル「</source>
        <translation>The image file "</translation>
    </message>
    <message>
        <source>推定の方法: median-triple（メディアン 3 組と反復計算、既定）または robust（影と飽和を除き、外れ値の見える組では Tukey の重みで再重み付けした最小二乗と、その近傍による仕上げ）、least-squares（全部の測定の重み無しの最小二乗。浮動小数点の組とデータセットだけ）。浮動小数点の組（PREFIX.INDEX.W.H.float.img.tev のフォルダー）やデータセット（DiLiGenT 形式のフォルダー、一覧ファイル、.lp ファイル、--lights 付きの写真）では robust が既定です</source>
        <translation>The method: median-triple (the median triple and the refinement, the default) or robust (least squares without shadows and saturation, reweighted with Tukey's weights in a set that shows outliers, finished with its neighbours), or least-squares (unweighted least squares of every measurement; float sets and data sets only). On a float set (a folder of PREFIX.INDEX.W.H.float.img.tev) or a data set (a DiLiGenT-style folder, a list file, a .lp file, photographs with --lights) robust is the default</translation>
    </message>
    <message>
        <source>写真（PNG、TIFF など）を FILE に並べたときの光源方向のファイル: 1 行に「x y z」を写真の順に（Tevra の軸: y 下向き）。写真は線形の値として、浮動小数点のまま読みます</source>
        <translation>The light directions of photographs (PNG, TIFF and others) given as FILE: one "x y z" line per photograph, in their order (Tevra's axes: y down). The photographs are read as linear values, at full precision</translation>
    </message>
    <message>
        <source> の画像 </source>
        <translation> pictures, </translation>
    </message>
    <message>
        <source> 枚には約 </source>
        <translation> of them, need about </translation>
    </message>
    <message>
        <source> です（1 画素 1 光源に </source>
        <translation> (a pixel and light takes </translation>
    </message>
    <message>
        <source> バイト、ほかに 1 画素に </source>
        <translation> bytes, and a pixel besides </translation>
    </message>
    <message>
        <source>」は全部で </source>
        <translation>" holds </translation>
    </message>
    <message>
        <source>中央値の三つ組の計算は 3 枚から 10 枚の 8 ビットのセットだけを使います。「</source>
        <translation>The median triple takes only 8-bit sets of 3 to 10 pictures. "</translation>
    </message>
    <message>
        <source> 枚の組で、8 ビットのセットではありません。--method robust か least-squares で全部の光源を使うか、tevra-import --select 10 で 8 ビットのセットを作ってください</source>
        <translation> pictures and no 8-bit set. Use every light with --method robust or least-squares, or make an 8-bit set with tevra-import --select 10</translation>
    </message>
    <message>
        <source>--method least-squares は浮動小数点の組とデータセットだけに使えます</source>
        <translation>--method least-squares takes float sets and data sets only</translation>
    </message>
    <message>
        <source>方法: 最小二乗（浮動小数点の %d 枚すべて、重み無し）
</source>
        <translation>Method: least squares (all %d pictures at full precision, unweighted)
</translation>
    </message>
    <message>
        <source>方法: ロバスト推定（浮動小数点の %d 枚すべて、陰影の指数 γ %.2f）
</source>
        <translation>Method: robust estimate (all %d pictures at full precision, shading exponent γ %.2f)
</translation>
    </message>
    <message>
        <source>物体の明るい 5 % の値が 8 ビットで </source>
        <translation>The object&apos;s brightest 5 % (of its values) reach only </translation>
    </message>
    <message>
        <source> にしか届かず、陰影が少ない階調に詰まります。--white で小さな白の値を指定するか、--precision float で浮動小数点のセットにしてください</source>
        <translation> in 8 bits, so the shading is squeezed into few grey levels. Give a smaller white value with --white, or make a float set with --precision float</translation>
    </message>
    <message>
        <source>予想される角度誤差: 0° 黒、%s° 青、%s° 水色、%s° 緑、%s° 黄、%s° 以上 赤（この値以下の誤差が、測った組では 10 画素に 9 画素ほど）</source>
        <translation>Expected angular error: 0° black, %s° blue, %s° cyan, %s° green, %s° yellow, %s° and more red (about 9 pixels in 10 of the measured sets err by this value or less)</translation>
    </message>
    <message>
        <source>1 × 1 の画像には近傍の画素が無いので、反復計算はできません。--no-iterate で推定だけを書き出すか、--method robust を使ってください</source>
        <translation>A 1 × 1 picture has no neighbouring pixel, so Iterate cannot run. Write the estimate only with --no-iterate, or use --method robust</translation>
    </message>
    <message>
        <source>「%s」の %s 行目に「x y z」の 3 つの数がありません</source>
        <translation>"%s", line %s: no three numbers "x y z"</translation>
    </message>
    <message>
        <source>「%s」の 1 行目は光源 %s 個ですが、光源の行は %s 行です</source>
        <translation>"%s": the first line says %s lights, but there are %s light lines</translation>
    </message>
    <message>
        <source>「%s」の %s 行目に「ファイル名 x y z」がありません</source>
        <translation>"%s", line %s: no "file name x y z"</translation>
    </message>
    <message>
        <source>「%s」の 1 行目は %s 枚ですが、画像の行は %s 行です</source>
        <translation>"%s": the first line says %s pictures, but there are %s picture lines</translation>
    </message>
    <message>
        <source>「%s」の 1 行目は画像の数でなければなりません</source>
        <translation>"%s": the first line must be the number of pictures</translation>
    </message>
    <message>
        <source>「%s」の初めに光源方向 x y z の 3 つの数がありません</source>
        <translation>"%s" does not begin with the three numbers x y z of a light direction</translation>
    </message>
    <message>
        <source>「%s」の %s 行目に数が %s つあります（光源の強さは 1 行に 1 つ、または赤 緑 青の 3 つをどの行も同じ数だけ書きます）</source>
        <translation>"%s", line %s: %s numbers (write one intensity a line, or three for red, green and blue, the same on every line)</translation>
    </message>
    <message>
        <source>「%s」の %s 行目の「%s」は正の数ではありません</source>
        <translation>"%s", line %s: "%s" is not a positive number</translation>
    </message>
    <message>
        <source>光源ファイル「%s」の %s 行目に数が 2 つ以上あります。各行の最初の数だけが読まれます（x、y、z は 1 行に 1 つずつ書きます）</source>
        <translation>The light file "%s" has more than one number on line %s. Only the first number of each line is read (write x, y and z one to a line)</translation>
    </message>
    <message>
        <source>光源ファイル「%s」は %s 行しかありません。無い行の値は 0 と読まれます</source>
        <translation>The light file "%s" has only %s lines. The missing lines are read as 0</translation>
    </message>
    <message>
        <source>光源ファイル「%s」の %s 行目が空です。その値は 0 と読まれます</source>
        <translation>The light file "%s", line %s: the line is empty. Its value is read as 0</translation>
    </message>
    <message>
        <source>光源ファイル「%s」の %s 行目「%s」は数ではありません。その値は 0 と読まれます</source>
        <translation>The light file "%s", line %s: "%s" is not a number. Its value is read as 0</translation>
    </message>
    <message>
        <source>光源ファイル「%s」の %s 行目「%s」は数のあとに数でない文字が続きます。初めの数だけが読まれます</source>
        <translation>The light file "%s", line %s: "%s" goes on after its number with text that is not one. Only the number is read</translation>
    </message>
    <message>
        <source>光源ファイル「%s」の %s 行目の値「%s」は大きすぎて、光源方向の計算が溢れます</source>
        <translation>The light file "%s", line %s: the value "%s" is too large; the computations with the light direction overflow</translation>
    </message>
    <message>
        <source>フォルダー「%s」には真の法線ファイルが %s 個あるので、誤差はどれでも測りません（--ground-truth で選んでください）</source>
        <translation>The folder "%s" holds %s true-normal files, so the error is measured against none of them (choose one with --ground-truth)</translation>
    </message>
    <message>
        <source>フォルダー「%s」にはマスクファイルが %s 個あるので、どれも使いません（--mask で選んでください）</source>
        <translation>The folder "%s" holds %s mask files, so none of them is used (choose one with --mask)</translation>
    </message>
    <message>
        <source>--error-pictures には真の法線が要ります（--ground-truth か、真の法線ファイルの一つあるフォルダー）</source>
        <translation>--error-pictures needs true normals (--ground-truth, or a folder holding one true-normal file)</translation>
    </message>
    <message>
        <source>「%s」の %s 行目の光源の強さ %s は最も強いもの（%s）の 1000 分の 1 より弱く、ほかの画像がすべて黒くなります</source>
        <translation>"%s", line %s: the light intensity %s is weaker than a thousandth of the strongest (%s); every other picture would be black</translation>
    </message>
    <message>
        <source>画像の大きさがそろっていません: 「%s」は %s、「%s」は %s です</source>
        <translation>The pictures differ in size: "%s" is %s, "%s" is %s</translation>
    </message>
</context>
</TS>
