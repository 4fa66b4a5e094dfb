<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CAboutDlg</name>
    <message>
        <location filename="../about_dlg.cpp" line="15"/>
        <source>バージョン情報</source>
        <translation>About Tevra</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <location filename="../main_frame.cpp" line="60"/>
        <source>シェーディング画像(&amp;1)</source>
        <translation>&amp;1 Shading picture</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="61"/>
        <source>推定されたアルベド(&amp;2)</source>
        <translation>&amp;2 Estimated albedo</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="62"/>
        <source>推定された天頂角θ(&amp;3)</source>
        <translation>&amp;3 Estimated zenith angle θ</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="63"/>
        <source>推定された方位角φ(&amp;4)</source>
        <translation>&amp;4 Estimated azimuth angle φ</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="64"/>
        <source>推定されたニードルマップ(&amp;5)</source>
        <translation>&amp;5 Estimated needle map</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="65"/>
        <source>更新されたアルベド(&amp;6)</source>
        <translation>&amp;6 Updated albedo</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="66"/>
        <source>更新された天頂角θ(&amp;7)</source>
        <translation>&amp;7 Updated zenith angle θ</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="67"/>
        <source>更新された方位角φ(&amp;8)</source>
        <translation>&amp;8 Updated azimuth angle φ</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="68"/>
        <source>更新されたニードルマップ(&amp;9)</source>
        <translation>&amp;9 Updated needle map</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="69"/>
        <source>レンダリング画像(&amp;0)</source>
        <translation>&amp;0 Rendered picture</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="167"/>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="168"/>
        <source>開く...	Ctrl+O(&amp;O)</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="172"/>
        <source>フォルダーを開く...(&amp;D)	Ctrl+Shift+O</source>
        <translation>Open &amp;folder...	Ctrl+Shift+O</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="175"/>
        <source>保存...	Ctrl+S(&amp;S)</source>
        <translation>&amp;Save...	Ctrl+S</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="179"/>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="181"/>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="195"/>
        <source>カラー(&amp;C)</source>
        <translation>&amp;Colour</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="201"/>
        <source>ツール バー(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="206"/>
        <source>ステータス バー(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="211"/>
        <source>情報パネル(&amp;P)</source>
        <translation>Information &amp;panel</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="222"/>
        <source>推定された法線の信頼度(&amp;E)</source>
        <translation>&amp;Expected error of the estimated normals</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="229"/>
        <source>更新された法線の信頼度(&amp;U)</source>
        <translation>Expected error of the &amp;updated normals</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="237"/>
        <source>拡大(&amp;I)	Ctrl++</source>
        <translation>Zoom &amp;in	Ctrl++</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="242"/>
        <source>縮小(&amp;O)	Ctrl+-</source>
        <translation>Zoom &amp;out	Ctrl+-</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="245"/>
        <source>実寸(&amp;A)	Ctrl+0</source>
        <translation>&amp;Actual size	Ctrl+0</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="249"/>
        <source>ウィンドウに合わせる(&amp;F)	Ctrl+F</source>
        <translation>&amp;Fit to window	Ctrl+F</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="260"/>
        <source>計算(&amp;C)</source>
        <translation>&amp;Compute</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="261"/>
        <source>計算(&amp;1)</source>
        <translation>&amp;1 Compute</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="262"/>
        <source>中央値の三つ組（計算）</source>
        <translation>median triple (Compute)</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="264"/>
        <source>反復計算(&amp;2)</source>
        <translation>&amp;2 Iterate</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="267"/>
        <source>反復計算</source>
        <translation>Iterate</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="269"/>
        <source>ロバスト推定(&amp;3)</source>
        <translation>&amp;3 Robust estimate</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="278"/>
        <source>ロバスト推定</source>
        <translation>robust estimate</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="278"/>
        <source>ロバスト推定の近傍による仕上げ</source>
        <translation>robust refinement by the neighbours</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="280"/>
        <source>最小二乗(&amp;4)</source>
        <translation>&amp;4 Least squares</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="283"/>
        <source>最小二乗（全部の光源）</source>
        <translation>least squares (every light)</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="286"/>
        <source>設定(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="287"/>
        <source>設定(&amp;O)...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="290"/>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="291"/>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About Tevra...</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="296"/>
        <source>ツール バー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="320"/>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="322"/>
        <source>反復計算をこの反復の後で終えます (Esc)</source>
        <translation>End Iterate after this iteration (Esc)</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="489"/>
        <source>入力の組を収めたフォルダーを開きます</source>
        <translation>Open the folder of an input set</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="547"/>
        <source>全精度の組（光源 %1 個）: 計算と反復計算は 8 ビットの 3〜10 組だけを使います。ロバスト推定か最小二乗で全部の光源を使ってください</source>
        <translation>A full-precision set (%1 lights): Compute and Iterate take 8-bit sets of 3 to 10 pairs only. Use the robust method or least squares on every light</translation>
    </message>
    <message>
        <location filename="../main_frame.cpp" line="558"/>
        <source>最小二乗は全精度の組（データセットのフォルダーや一覧のファイル）で使えます</source>
        <translation>Least squares runs on full-precision sets (a data set's folder or list file)</translation>
    </message>
</context>
<context>
    <name>DlgOption</name>
    <message>
        <location filename="../dlg_option.cpp" line="16"/>
        <source>整数を入力してください。</source>
        <translation>Enter a whole number.</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="17"/>
        <source>数値を入力してください。</source>
        <translation>Enter a number.</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="24"/>
        <source>設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="46"/>
        <source>滑らかさの重み</source>
        <translation>Smoothness weights</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="53"/>
        <source>アルベドのメディアンの重み（整数）(&amp;1):</source>
        <translation>Albedo median weight (whole number) &amp;1:</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="54"/>
        <source>アルベドの平均の重み（実数）(&amp;2):</source>
        <translation>Albedo mean weight (real) &amp;2:</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="56"/>
        <source>法線のメディアンの重み（整数）(&amp;3):</source>
        <translation>Normal median weight (whole number) &amp;3:</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="57"/>
        <source>法線の平均の重み（実数）(&amp;4):</source>
        <translation>Normal mean weight (real) &amp;4:</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="73"/>
        <source>画像のサイズ</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="76"/>
        <source>サイズの変更には今のところ対応していません</source>
        <translation>The size cannot be changed yet</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="80"/>
        <source>横のサイズ(&amp;X):</source>
        <translation>&amp;Width:</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="83"/>
        <source>縦のサイズ(&amp;Y):</source>
        <translation>&amp;Height:</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="90"/>
        <source>反復回数(&amp;I):</source>
        <translation>&amp;Iterations:</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="98"/>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../dlg_option.cpp" line="188"/>
        <source>%1 から %2 までの整数を入力してください。</source>
        <translation>Enter a whole number from %1 to %2.</translation>
    </message>
</context>
<context>
    <name>SidePanel</name>
    <message>
        <location filename="../side_panel.cpp" line="52"/>
        <source>名前: %1
大きさ: %2 × %3
光源: %4</source>
        <translation>Name: %1
Size: %2 × %3
Lights: %4</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="58"/>
        <source>入力の組はまだ開かれていません</source>
        <translation>No input set is open yet</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="60"/>
        <source>
推定: %1</source>
        <translation>
Estimate: %1</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="62"/>
        <source>
仕上げ: %1</source>
        <translation>
Refinement: %1</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="67"/>
        <source>光源 %1 個
全体の条件数 %2
最悪の三つ組 (%3, %4, %5) の条件数 %6
光源の無い最大の円錐 半角 %7°
光源の長さの比 %8</source>
        <translation>%1 lights
Condition number of the set %2
Condition number of the worst triple (%3, %4, %5) %6
Largest cone without a light: half-angle %7°
Ratio of the light lengths %8</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="83"/>
        <source>問題なし</source>
        <translation>No problem found</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="101"/>
        <source>位置 (%1, %2)</source>
        <translation>Position (%1, %2)</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="107"/>
        <source>更新された法線 </source>
        <translation>Updated normal </translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="108"/>
        <source>推定された法線 </source>
        <translation>Estimated normal </translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="110"/>
        <source>アルベド </source>
        <translation>Albedo </translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="114"/>
        <source>予想される角度誤差 %1°</source>
        <translation>Expected angular error %1°</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="120"/>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="127"/>
        <source>入力の組</source>
        <translation>Input set</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="128"/>
        <source>光源の確認</source>
        <translation>Light-set check</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="129"/>
        <source>ポインターの下の画素</source>
        <translation>Pixel under the pointer</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="130"/>
        <source>信頼度の凡例</source>
        <translation>Confidence legend</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="131"/>
        <source>最後の報告</source>
        <translation>Last report</translation>
    </message>
    <message>
        <location filename="../side_panel.cpp" line="153"/>
        <source>予想される角度誤差: 0° 黒、青、水色、緑、黄、30° 以上 赤</source>
        <translation>Expected angular error: 0° black, blue, cyan, green, yellow, 30° and more red</translation>
    </message>
</context>
<context>
    <name>Tevra</name>
    <message>
        <location filename="../command_ids.cpp" line="10"/>
        <source>計算する
計算</source>
        <translation>Compute the normals and the albedo
Compute</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="11"/>
        <source>シェーディング画像を表示
シェーディング</source>
        <translation>Show the shading picture
Shading</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="12"/>
        <source>推定されたアルベド画像を表示
アルベド</source>
        <translation>Show the estimated albedo
Albedo</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="13"/>
        <source>推定された天頂角θを表示
天頂角</source>
        <translation>Show the estimated zenith angle θ
Zenith angle</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="14"/>
        <source>推定された方位角φを表示
方位角</source>
        <translation>Show the estimated azimuth angle φ
Azimuth angle</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="16"/>
        <source>推定されたニードルマップを表示
ニードルマップ</source>
        <translation>Show the estimated needle map
Needle map</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="17"/>
        <source>カラー表示/白黒表示の切り替え
カラー/白黒</source>
        <translation>Switch between colour and black and white
Colour/black and white</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="18"/>
        <source>設定画面を開く
設定</source>
        <translation>Open the options
Options</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="19"/>
        <source>反復計算する
反復計算</source>
        <translation>Refine the results iteratively
Iterate</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="21"/>
        <source>ロバスト推定で計算し、近傍で仕上げる
ロバスト推定</source>
        <translation>Compute with the robust estimate and finish with the neighbours
Robust estimate</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="23"/>
        <source>全部の光源を重みの無い最小二乗で計算する
最小二乗</source>
        <translation>Compute with every light by unweighted least squares
Least squares</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="24"/>
        <source>更新されたアルベド画像を表示
アルベド</source>
        <translation>Show the updated albedo
Albedo</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="25"/>
        <source>更新された天頂角θを表示
天頂角</source>
        <translation>Show the updated zenith angle θ
Zenith angle</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="26"/>
        <source>更新された方位角φを表示
方位角</source>
        <translation>Show the updated azimuth angle φ
Azimuth angle</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="28"/>
        <source>更新されたニードルマップを表示
ニードルマップ</source>
        <translation>Show the updated needle map
Needle map</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="29"/>
        <source>レンダリングする
レンダリング</source>
        <translation>Render
Render</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="30"/>
        <source>レンダリング画像を表示
レンダリング</source>
        <translation>Show the rendered picture
Rendering</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="32"/>
        <source>推定された法線の予想される角度誤差を表示
推定された法線の信頼度</source>
        <translation>Show the expected angular error of the estimated normals
Confidence of the estimated normals</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="35"/>
        <source>更新された法線の予想される角度誤差を表示
更新された法線の信頼度</source>
        <translation>Show the expected angular error of the updated normals
Confidence of the updated normals</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="37"/>
        <source>画像を拡大して表示
拡大</source>
        <translation>Show the picture larger
Zoom in</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="38"/>
        <source>画像を縮小して表示
縮小</source>
        <translation>Show the picture smaller
Zoom out</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="39"/>
        <source>画像を実寸（1:1）で表示
実寸</source>
        <translation>Show the picture at its actual size (1:1)
Actual size</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="41"/>
        <source>画像をウィンドウに合わせて表示
ウィンドウに合わせる</source>
        <translation>Fit the picture to the window
Fit to window</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="43"/>
        <source>情報パネルの 表示/非表示
情報パネルの表示切り替え</source>
        <translation>Show or hide the information panel
Toggle information panel</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="44"/>
        <source>ファイルを開く
開く</source>
        <translation>Open files
Open</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="46"/>
        <source>入力の組を 1 つ収めたフォルダーを開く
フォルダーを開く</source>
        <translation>Open a folder that holds one input set
Open folder</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="47"/>
        <source>ファイルを保存
保存</source>
        <translation>Save the results
Save</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="49"/>
        <source>プログラム情報、バージョン、著作権を表示します。
バージョン情報</source>
        <translation>Show the program&apos;s information, version and copyright.
About</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="51"/>
        <source>アプリケーションを終了
終了</source>
        <translation>Quit the application
Exit</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="57"/>
        <source>ツール バーの 表示/非表示
ツール バーの表示切り替え</source>
        <translation>Show or hide the toolbar
Toggle the toolbar</translation>
    </message>
    <message>
        <location filename="../command_ids.cpp" line="59"/>
        <source>ステータス バーの 表示/非表示
ステータス バーの表示切り替え</source>
        <translation>Show or hide the status bar
Toggle the status bar</translation>
    </message>
    <message>
        <location filename="../command_ids.h" line="49"/>
        <source>無題 - Tevra</source>
        <translation>Untitled - Tevra</translation>
    </message>
    <message>
        <location filename="../command_ids.h" line="50"/>
        <source>Tevra 開発チーム</source>
        <translation>The Tevra developers</translation>
    </message>
</context>
</TS>
