<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Bitmap</name>
    <message>
        <source>BMPの幅と高さは1ピクセル以上にしてください</source>
        <translation>The BMP width and height must be at least 1 pixel</translation>
    </message>
</context>
<context>
    <name>Calibration</name>
    <message>
        <source>使い方: tavolin --calibrate プリンタ [横の長さ 縦の長さ | reset]、tavolin --calibration-page プリンタ</source>
        <translation>Usage: tavolin --calibrate QUEUE [ACROSS DOWN | reset] or tavolin --calibration-page QUEUE</translation>
    </message>
    <message>
        <source>%1: 測った長さ 横 %2 mm、縦 %3 mm（補正 %4）</source>
        <translation>%1: measured across %2 mm, down %3 mm (scaled %4)</translation>
    </message>
    <message>
        <source>プリンタ %1 はありません</source>
        <translation>There is no printer %1</translation>
    </message>
    <message>
        <source>%1: 補正なし</source>
        <translation>%1: not calibrated</translation>
    </message>
    <message>
        <source>%1: 補正を解除しました</source>
        <translation>%1: calibration removed</translation>
    </message>
    <message>
        <source>長さ「%1」は数値ではありません</source>
        <translation>The length &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>長さ %1 mm は 150 mm との差が 10 % を超えています（135～165 mm）</source>
        <translation>The length %1 mm differs from 150 mm by more than 10 % (135 to 165 mm)</translation>
    </message>
    <message>
        <source>横 %1 %、縦 %2 %</source>
        <translation>across %1 %, down %2 %</translation>
    </message>
    <message>
        <source>%1。較正せずに印刷します</source>
        <translation>%1. Printing without calibration</translation>
    </message>
    <message>
        <source>較正の設定ファイル %1 を読めません（%2）</source>
        <translation>Cannot read the calibration file %1 (%2)</translation>
    </message>
    <message>
        <source>較正の設定ファイル %1 を書き込めません（%2）</source>
        <translation>Cannot write the calibration file %1 (%2)</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>大きすぎます</source>
        <translation>Too large</translation>
    </message>
    <message>
        <source>テキストではありません</source>
        <translation>Not a text file</translation>
    </message>
    <message>
        <source>フォルダ %1 は他のユーザーのものです</source>
        <translation>The folder %1 belongs to another user</translation>
    </message>
    <message>
        <source>較正の設定ファイル %1 のプリンタ %2 の値が正しくありません</source>
        <translation>The calibration file %1 has invalid lengths for the printer %2</translation>
    </message>
</context>
<context>
    <name>CalibrationDialog</name>
    <message>
        <source>プリンタの較正</source>
        <translation>Printer Calibration</translation>
    </message>
    <message>
        <source>プリンタ %1 の印刷の伸び縮みを補正します。
較正ページを印刷し、横と縦の 150 mm の目盛りを定規で測って、
その長さを mm で入力してください。</source>
        <translation>Corrects how much printer %1 stretches or shrinks what it prints.
Print the calibration page, measure its 150 mm scales across and
down with a ruler, and enter the lengths you measured in mm.</translation>
    </message>
    <message>
        <source>較正ページを印刷</source>
        <translation>Print Calibration Page</translation>
    </message>
    <message>
        <source>横の長さ (mm)</source>
        <translation>Across (mm)</translation>
    </message>
    <message>
        <source>縦の長さ (mm)</source>
        <translation>Down (mm)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>プリンタ %1 はありません</source>
        <translation>There is no printer %1</translation>
    </message>
    <message>
        <source>補正の設定を読めません（補正なしで印刷）</source>
        <translation>Cannot read the calibration (printing without correction)</translation>
    </message>
    <message>
        <source>補正: 設定を読めません</source>
        <translation>Calibration unreadable</translation>
    </message>
    <message>
        <source>補正なし</source>
        <translation>Not calibrated (no correction)</translation>
    </message>
    <message>
        <source>補正なし</source>
        <comment>brief</comment>
        <translation>Not calibrated</translation>
    </message>
    <message>
        <source>補正あり: %1</source>
        <translation>Calibrated: %1</translation>
    </message>
    <message>
        <source>横%1% 縦%2%</source>
        <translation>X %1%  Y %2%</translation>
    </message>
    <message>
        <source>較正(&amp;K)...</source>
        <translation>Cali&amp;brate...</translation>
    </message>
    <message>
        <source>デフォルト プリンタが存在しません</source>
        <translation>There is no default printer</translation>
    </message>
</context>
<context>
    <name>CalibrationPage</name>
    <message>
        <source>用紙の印刷できる範囲（%1 × %2 mm）が小さすぎて、150 mm の目盛りが入りません（%3 × %4 mm 必要）。A4 以上の用紙で印刷してください（lpoptions -p %5 -o media=A4 の後でもう一度、またはウィンドウの［プリンタ］ページの［設定］で用紙を選んでから［較正(K)...］で）。補正はどの用紙にも使われます</source>
        <translation>The printable area of the paper (%1 × %2 mm) is too small for the 150 mm rulers (%3 × %4 mm are needed). Print the page on A4 or larger paper: run lpoptions -p %5 -o media=A4 and try again, or in the window choose the paper with [Setup] on the [Printer] page, then use [Calibrate...]. The calibration applies to every paper</translation>
    </message>
    <message>
        <source>Tavolin 較正ページ（プリンタ %1）</source>
        <translation>Tavolin calibration page (printer %1)</translation>
    </message>
    <message>
        <source>横</source>
        <translation>across</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>down</translation>
    </message>
    <message>
        <source>1. 横の目盛りと縦の目盛りの 0 から 150 までの長さを、
   それぞれ定規で 0.1 mm まで測ってください。</source>
        <translation>1. With a ruler, measure the across and the down scale
   from 0 to 150, each to 0.1 mm.</translation>
    </message>
    <message>
        <source>2. 測った長さ（mm）を入力してください：
   tavolin --calibrate %1 横の長さ 縦の長さ
   （例: tavolin --calibrate %1 151.5 148.5）
   ウィンドウでは［プリンタ］ページの［較正(K)...］から入力できます。</source>
        <translation>2. Enter the measured lengths (mm):
   tavolin --calibrate %1 ACROSS DOWN
   (for example: tavolin --calibrate %1 151.5 148.5)
   or, in the window, with [Calibrate...] on the [Printer] page.</translation>
    </message>
    <message>
        <source>3. これからこのプリンタに印刷するシートは、その長さで補正されます。
   補正をやめるには: tavolin --calibrate %1 reset</source>
        <translation>3. From then on, sheets printed on this printer are corrected
   by those lengths. To stop it: tavolin --calibrate %1 reset</translation>
    </message>
    <message>
        <source>このページ自体は補正せずに印刷されます。</source>
        <translation>This page itself is printed without correction.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>引数%1 &quot;%2&quot;: %3</source>
        <translation>Argument %1 &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>引数%1 &quot;%2&quot;: %3。代わりに %4 を使います</source>
        <translation>Argument %1 &quot;%2&quot;: %3; using %4 instead</translation>
    </message>
    <message>
        <source>%1〜%2 の範囲の外です</source>
        <translation>outside the range %1 to %2</translation>
    </message>
    <message>
        <source>整数ではありません</source>
        <translation>not a whole number</translation>
    </message>
    <message>
        <source>1/100インチ</source>
        <translation>hundredths of an inch</translation>
    </message>
    <message>
        <source>ミリ</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>数ではありません</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>0〜100 の範囲の外です</source>
        <translation>outside the range 0 to 100</translation>
    </message>
    <message>
        <source>0.1 より細かい値は丸めます</source>
        <translation>rounded to tenths</translation>
    </message>
    <message>
        <source>この文字列を名前に含むプリンタがありません</source>
        <translation>no printer has this in its name</translation>
    </message>
    <message>
        <source>現在のプリンタ &quot;%1&quot;</source>
        <translation>the current printer &quot;%1&quot;</translation>
    </message>
    <message>
        <source>現在のプリンタ</source>
        <translation>the current printer</translation>
    </message>
    <message>
        <source>%1 台のプリンタの名前に含まれます</source>
        <translation>%1 printers have this in their names</translation>
    </message>
    <message>
        <source>一覧の最後のもの &quot;%1&quot;</source>
        <translation>the last one listed, &quot;%1&quot;</translation>
    </message>
    <message>
        <source>末尾の %1 は単位ではありません（1/100インチは i）</source>
        <translation>the %1 at the end is no unit (i stands for hundredths of an inch)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>既定値 25（ミリ）</source>
        <translation>the default 25 (mm)</translation>
    </message>
    <message>
        <source>プリンタの既定値 間隔 25（ミリ）、0 列 0 行（1 ページいっぱい）</source>
        <translation>the printer&apos;s defaults (pitch 25 mm, 0 columns, 0 rows: one page filled)</translation>
    </message>
    <message>
        <source>メタファイルの既定値 間隔 25（ミリ）、20 列、26 行</source>
        <translation>the metafile&apos;s defaults (pitch 25 mm, 20 columns, 26 rows)</translation>
    </message>
    <message>
        <source>ビットマップの既定値 間隔 32、幅 640、高さ 480（ピクセル）</source>
        <translation>the bitmap&apos;s defaults (pitch 32, width 640, height 480 pixels)</translation>
    </message>
    <message>
        <source>今の大きさ %1</source>
        <translation>the current size %1</translation>
    </message>
    <message>
        <source>小文字の i（斜体）と b（太字）のほかは読みません</source>
        <translation>only lower-case i (italic) and b (bold) are read</translation>
    </message>
    <message>
        <source>標準の書体</source>
        <translation>the regular style</translation>
    </message>
    <message>
        <source>18 番目より後の引数は読みません</source>
        <translation>arguments after the 18th are not read</translation>
    </message>
    <message>
        <source>引数%1 &quot;%2&quot;: プリンタの列数は %3〜%4 の整数で指定してください（0 0 で 1 ページいっぱい）。何も印刷しません</source>
        <translation>Argument %1 &quot;%2&quot;: the printer&apos;s columns must be a whole number from %3 to %4 (0 0 fills one page). Nothing is printed</translation>
    </message>
    <message>
        <source>引数%1 &quot;%2&quot;: プリンタの行数は %3〜%4 の整数で指定してください（0 0 で 1 ページいっぱい）。何も印刷しません</source>
        <translation>Argument %1 &quot;%2&quot;: the printer&apos;s rows must be a whole number from %3 to %4 (0 0 fills one page). Nothing is printed</translation>
    </message>
    <message>
        <source>知らない語です</source>
        <translation>unknown word</translation>
    </message>
    <message>
        <source>T か F ではありません</source>
        <translation>neither T nor F</translation>
    </message>
    <message>
        <source>番号の種類にない語です</source>
        <translation>not a number type</translation>
    </message>
    <message>
        <source>0、1、2、3 のどれでもありません</source>
        <translation>none of 0, 1, 2 and 3</translation>
    </message>
    <message>
        <source>0（マークなし）</source>
        <translation>0 (no mark)</translation>
    </message>
    <message>
        <source>PRN、WMF、EMF、BMP のどれでもないので、引数12〜15 も読みません</source>
        <translation>none of PRN, WMF, EMF and BMP, so arguments 12 to 15 are not read either</translation>
    </message>
    <message>
        <source>今の出力先 BMP</source>
        <translation>the current target BMP</translation>
    </message>
    <message>
        <source>今の出力先 WMF</source>
        <translation>the current target WMF</translation>
    </message>
    <message>
        <source>今の出力先 PRN</source>
        <translation>the current target PRN</translation>
    </message>
    <message>
        <source>--hexes=%1x%2 の大きさを使います</source>
        <translation>the size --hexes=%1x%2 makes is used</translation>
    </message>
    <message>
        <source>--dpi と --hexes はビットマップ（BMP）のときだけ指定できます</source>
        <translation>--dpi and --hexes can only be given for a bitmap (BMP)</translation>
    </message>
    <message>
        <source>--pitch は、引数11 の出力先が PRN、WMF、EMF、BMP のどれかのときだけ指定できます</source>
        <translation>--pitch can only be given when argument 11 names PRN, WMF, EMF or BMP as the output</translation>
    </message>
</context>
<context>
    <name>CreatedReport</name>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
    </message>
    <message numerus="yes">
        <source>、%1 ページ</source>
        <translation>
            <numerusform>, %1 page</numerusform>
            <numerusform>, %1 pages</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 を作成しました（%2）</source>
        <translation>Created %1 (%2)</translation>
    </message>
    <message>
        <source>ジョブ %1、</source>
        <translation>job %1, </translation>
    </message>
    <message numerus="yes">
        <source>プリンタ %1 に送りました（%2%3 ページ）</source>
        <translation>
            <numerusform>Sent to printer %1 (%2%3 page)</numerusform>
            <numerusform>Sent to printer %1 (%2%3 pages)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>フォルダです</source>
        <translation>Is a folder</translation>
    </message>
    <message>
        <source>ブロックデバイスには書き込みません</source>
        <translation>Block devices are not written to</translation>
    </message>
    <message>
        <source>ソケットには書き込めません</source>
        <translation>Cannot write to a socket</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>FIFO を読むプロセスが %1 秒待っても現れません</source>
        <translation>No process opened the FIFO for reading within %1 seconds</translation>
    </message>
    <message>
        <source>書き込みの間にファイルが入れ替わりました</source>
        <translation>The file was replaced while it was being written</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>標準</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>太字</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>太字 斜体</source>
        <translation>Bold Italic</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>欧文</source>
        <translation>Western</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>AaBbYyZz あア亜</source>
        <translation>AaBbYyZz 0123</translation>
    </message>
    <message>
        <source>フォント名(&amp;F):</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>スタイル(&amp;Y):</source>
        <translation>St&amp;yle:</translation>
    </message>
    <message>
        <source>サイズ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>文字セット(&amp;R):</source>
        <translation>Sc&amp;ript:</translation>
    </message>
</context>
<context>
    <name>HexCountRow</name>
    <message>
        <source>ヘクス数で指定(&amp;M)</source>
        <translation>In he&amp;xes:</translation>
    </message>
    <message>
        <source>列</source>
        <translation>columns</translation>
    </message>
    <message>
        <source>行</source>
        <translation>rows</translation>
    </message>
</context>
<context>
    <name>MarkSize</name>
    <message>
        <source>浮動小数点数のオーバーフロー</source>
        <translation>Floating-point overflow</translation>
    </message>
</context>
<context>
    <name>Metafile</name>
    <message>
        <source>シートが大きすぎて EMF ファイルに書けません (4 GB を超えます)。列や行を減らすか、区切り文字を短くしてください</source>
        <translation>The sheet is too large for an EMF file (over 4 GB). Use fewer columns or rows, or a shorter separator</translation>
    </message>
    <message>
        <source>番号の文字列が長すぎて WMF ファイルに書けません。ファイル名の拡張子を .EMF にしてください</source>
        <translation>The hex numbers are too long for a WMF file. Give the file name the extension .EMF instead</translation>
    </message>
    <message>
        <source>シートが大きすぎて WMF ファイルに書けません。ファイル名の拡張子を .EMF にしてください</source>
        <translation>The sheet is too large for a WMF file. Give the file name the extension .EMF instead</translation>
    </message>
    <message>
        <source>シートが大きすぎて WMF ファイルに書けません (8 GB を超えます)。列や行を減らすか、区切り文字を短くしてください</source>
        <translation>The sheet is too large for a WMF file (over 8 GB). Use fewer columns or rows, or a shorter separator</translation>
    </message>
</context>
<context>
    <name>NamedOptions</name>
    <message>
        <source>MM（0～50、小数点は . か地域の記号）</source>
        <translation>MM (0 to 50, with . or the locale&apos;s decimal separator)</translation>
    </message>
    <message>
        <source>N（1～100000）</source>
        <translation>N (1 to 100000)</translation>
    </message>
    <message>
        <source>N（10～4800）</source>
        <translation>N (10 to 4800)</translation>
    </message>
    <message>
        <source>COLUMNSxROWS（1～9999）</source>
        <translation>COLUMNSxROWS (1 to 9999)</translation>
    </message>
    <message>
        <source>不明なオプション %1 です</source>
        <translation>Unknown option %1</translation>
    </message>
    <message>
        <source>オプション --%1 には値が必要です（--%1=%2）</source>
        <translation>The option --%1 needs a value (--%1=%2)</translation>
    </message>
    <message>
        <source>オプション %1 の値が正しくありません（--%2=%3）</source>
        <translation>Invalid value in the option %1 (--%2=%3)</translation>
    </message>
    <message>
        <source>オプション --%1 に違う値が重ねて指定されています（%2 と %3）</source>
        <translation>The option --%1 is given twice with different values (%2 and %3)</translation>
    </message>
    <message>
        <source>オプション --%1 が 2 回以上あります。最後の値を使います</source>
        <translation>The option --%1 is given more than once; the last value is used</translation>
    </message>
    <message>
        <source>--overlap と --max-pages はポスター（プリンタの列数か行数が 0 でないとき、または --paper 付きの PDF）にだけ使います。この出力には使いません</source>
        <translation>--overlap and --max-pages apply only to posters (printed with columns or rows other than 0, or a PDF with --paper); they are ignored for this output</translation>
    </message>
</context>
<context>
    <name>NoDisplay</name>
    <message>
        <source>ディスプレイがないため、ウィンドウを開けません</source>
        <translation>Cannot open the window: there is no display</translation>
    </message>
    <message>
        <source>ディスプレイ %1 に接続できないため、ウィンドウを開けません</source>
        <translation>Cannot open the window: cannot connect to the display %1</translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM=%1 ではウィンドウを開けません（使えるのは xcb と wayland です）</source>
        <translation>Cannot open the window with QT_QPA_PLATFORM=%1 (xcb and wayland can be used)</translation>
    </message>
    <message>
        <source>設定のコマンドラインには %1 を含めて15個以上の引数が必要です（%2個しかありません）。%3</source>
        <translation>A settings command line needs at least 15 arguments, %1 included (there are only %2). %3</translation>
    </message>
    <message>
        <source>%1。/SET の代わりに /EXEC を使うと、ウィンドウなしで出力を作ります</source>
        <translation>%1. With /EXEC in place of /SET, the output is made without a window</translation>
    </message>
    <message>
        <source>%1。ウィンドウなしで使えるのは &quot;/EXEC 設定...&quot; の一括実行だけです（man tavolin を参照）</source>
        <translation>%1. Without a window, only a batch run (&quot;/EXEC settings...&quot;) can be used (see man tavolin)</translation>
    </message>
</context>
<context>
    <name>OutputError</name>
    <message>
        <source>ファイル %1 を作成できません</source>
        <translation>Cannot create the file %1</translation>
    </message>
    <message>
        <source>ファイル %1 を作成できません（%2）</source>
        <translation>Cannot create the file %1 (%2)</translation>
    </message>
    <message>
        <source>メモリが不足しています</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>PageCount</name>
    <message numerus="yes">
        <source>%1 ページ</source>
        <translation>
            <numerusform>%1 page</numerusform>
            <numerusform>%1 pages</numerusform>
        </translation>
    </message>
    <message>
        <source>横 %1 × 縦 %2 ページ、用紙 %3 × %4 mm（%5）、のりしろ %6 mm、シート %7 × %8 mm</source>
        <translation>Pages: %1 across × %2 down; paper %3 × %4 mm (%5); overlap %6 mm; sheet %7 × %8 mm</translation>
    </message>
    <message>
        <source>横向き</source>
        <translation>landscape</translation>
    </message>
    <message>
        <source>縦向き</source>
        <translation>portrait</translation>
    </message>
    <message>
        <source>用紙 %1 で %2 ページ: 上限を超えるため、作成するときに確かめます</source>
        <translation>%2 pages of %1: over the limit, so Create asks first</translation>
    </message>
    <message>
        <source>? ページ</source>
        <translation>? pages</translation>
    </message>
    <message>
        <source>0 列 0 行: 1 ページいっぱいに印刷します</source>
        <translation>0 columns, 0 rows: the hexes fill one page</translation>
    </message>
    <message>
        <source>デフォルト プリンタが存在しません</source>
        <translation>There is no default printer</translation>
    </message>
    <message>
        <source>用紙なし: シートの大きさの 1 ページです</source>
        <translation>No paper: one page the size of the sheet</translation>
    </message>
    <message>
        <source>ポスターは用紙 %1 で %2 ページになります。%2 ページを%3しますか？</source>
        <translation>The poster takes %2 pages of %1. Do you want to %3 all %2 pages?</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>print</translation>
    </message>
    <message>
        <source>書き出</source>
        <translation>write</translation>
    </message>
</context>
<context>
    <name>Pdf</name>
    <message>
        <source>PDFのページを作成できません</source>
        <translation>Cannot create a PDF page</translation>
    </message>
</context>
<context>
    <name>PdfFonts</name>
    <message>
        <source>フォント「%1 %2」はPDFに埋め込めない形式のため、文字を「%3 %4」(%5) で描きます</source>
        <translation>The font &quot;%1 %2&quot; cannot be embedded in a PDF; its characters are drawn in &quot;%3 %4&quot; (%5)</translation>
    </message>
    <message>
        <source>フォント「%1 %2」はPDFに埋め込めない形式のため、言語 %3 の文字を「%4 %5」(%6) で描きます</source>
        <translation>The font &quot;%1 %2&quot; cannot be embedded in a PDF; its characters of the language %3 are drawn in &quot;%4 %5&quot; (%6)</translation>
    </message>
    <message>
        <source>フォント「%1」にも代わりのフォントにも、PDFに埋め込める文字 U+%2 がありません</source>
        <translation>Neither the font &quot;%1&quot; nor any fallback font has the character U+%2 in a form a PDF can embed</translation>
    </message>
    <message>
        <source>フォント「%1」をPDFに埋め込めません</source>
        <translation>Cannot embed the font &quot;%1&quot; in the PDF</translation>
    </message>
</context>
<context>
    <name>Poster</name>
    <message>
        <source>%1 横向き</source>
        <translation>%1 landscape</translation>
    </message>
    <message>
        <source>%1 縦向き</source>
        <translation>%1 portrait</translation>
    </message>
    <message>
        <source>ポスターは %1 ページ（用紙 %2）になり、%3 ページを超えます。このまま出力するには --max-pages=%1 を指定してください</source>
        <translation>The poster would take %1 pages (paper %2), more than %3. To make it anyway, add --max-pages=%1</translation>
    </message>
    <message>
        <source>重なり %1 mm が %2～%3 mm の範囲にありません</source>
        <translation>The overlap of %1 mm is outside the range %2 to %3 mm</translation>
    </message>
    <message>
        <source>用紙の倍率 %1 × %2 が正しくありません</source>
        <translation>The paper scale %1 × %2 is not valid</translation>
    </message>
    <message>
        <source>ポスターのシートの大きさが正しくありません</source>
        <translation>The poster&apos;s sheet size is not valid</translation>
    </message>
    <message>
        <source>用紙 %1 × %2 mm が小さすぎて、ポスターのページを描けません</source>
        <translation>The paper, %1 × %2 mm, is too small for a poster page</translation>
    </message>
    <message>
        <source>重なり %1 mm が、ページに描ける範囲 %2 × %3 mm に対して大きすぎます（ページの送りが %4 mm 未満になります）</source>
        <translation>The overlap of %1 mm is too large for the printable area of %2 × %3 mm (each page would add less than %4 mm)</translation>
    </message>
    <message>
        <source>ポスターは %1 ページ（用紙 %2）になり、出力できる %3 ページを超えます。ピッチ、列数、行数を確かめてください</source>
        <translation>The poster would take %1 pages (paper %2), more than the %3 pages that can be made. Check the pitch, columns and rows</translation>
    </message>
    <message>
        <source>行 %1/%2&#x3000;列 %3/%4&#x3000;ページ %5/%6</source>
        <translation>Row %1/%2   Column %3/%4   Page %5/%6</translation>
    </message>
    <message>
        <source>ポスターの %1 ページ目を始められません</source>
        <translation>Cannot start page %1 of the poster</translation>
    </message>
    <message>
        <source>--paper=%1 は、名前が .pdf で終わるメタファイルの出力先にだけ使えます</source>
        <translation>--paper=%1 can only be used with a metafile target whose name ends in .pdf</translation>
    </message>
</context>
<context>
    <name>PosterFields</name>
    <message>
        <source>のりしろ(&amp;O)</source>
        <translation>&amp;Overlap</translation>
    </message>
    <message>
        <source>ポスターの隣り合うページが重ねて印刷する幅（0～50 mm）</source>
        <translation>How far neighbouring pages of a poster overlap, printed on both (0–50 mm)</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>寸法指定</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>PDF をこの用紙のページに分けて作ります（ポスター）。「なし」はシートの大きさの 1 ページです</source>
        <translation>Splits the PDF into pages of this paper (a poster). &quot;None&quot; makes one page the size of the sheet</translation>
    </message>
    <message>
        <source>用紙(&amp;A)</source>
        <translation>P&amp;aper</translation>
    </message>
    <message>
        <source>用紙の幅（mm、50～5000）</source>
        <translation>Paper width (mm, 50–5000)</translation>
    </message>
    <message>
        <source>用紙の高さ（mm、50～5000）</source>
        <translation>Paper height (mm, 50–5000)</translation>
    </message>
</context>
<context>
    <name>PrinterSetUp</name>
    <message>
        <source>プリンタの設定</source>
        <translation>Printer Setup</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>プリンタ %1 は印刷ジョブを受け付けませんでした（%2）</source>
        <translation>The printer %1 did not accept the print job (%2)</translation>
    </message>
    <message>
        <source>印刷データを読めません（%1）</source>
        <translation>Cannot read the print data (%1)</translation>
    </message>
    <message>
        <source>プリンタ %1 は停止しています（%3）。印刷ジョブ %2 は待機しています。再開するには cupsenable %1、取り消すには cancel %2</source>
        <translation>The printer %1 is stopped (%3). Print job %2 is waiting; run cupsenable %1 to start the printer again, or cancel %2 to cancel the job</translation>
    </message>
    <message>
        <source>プリンタ %1 の印刷ジョブ %2 は印刷されませんでした（%3）</source>
        <translation>Print job %2 on printer %1 was not printed (%3)</translation>
    </message>
    <message>
        <source>プリンタ %1 の印刷ジョブ %2 は完了しましたが、印刷されたページがありません（%3）</source>
        <translation>Print job %2 on printer %1 has completed, but no pages were printed (%3)</translation>
    </message>
    <message>
        <source>プリンタ %1 の印刷ジョブ %2 は完了しましたが、%3 ページのうち %4 ページしか印刷されていません（%5）</source>
        <translation>Print job %2 on printer %1 has completed, but only %4 of %3 pages were printed (%5)</translation>
    </message>
    <message>
        <source>プリンタ %1 の印刷ジョブ %2 は保留されています（%3）。印刷するには lp -i %2 -H resume、取り消すには cancel %2</source>
        <translation>Print job %2 on printer %1 is held (%3); run lp -i %2 -H resume to print it, or cancel %2 to cancel it</translation>
    </message>
    <message>
        <source>プリンタ %1 の印刷ジョブ %2 はまだ終わっていません（%3）</source>
        <translation>Print job %2 on printer %1 has not finished yet (%3)</translation>
    </message>
    <message>
        <source>デフォルト プリンタが存在しません</source>
        <translation>There is no default printer</translation>
    </message>
    <message>
        <source>応答がありません</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>印刷サーバー %1 に接続できません（%2）</source>
        <translation>Cannot connect to the print server %1 (%2)</translation>
    </message>
    <message>
        <source>選択したプリンタは有効ではありません</source>
        <translation>The selected printer is not valid</translation>
    </message>
    <message>
        <source>印刷中</source>
        <translation>Already printing</translation>
    </message>
    <message>
        <source>印刷データのファイルを作成できません（%1）</source>
        <translation>Cannot create the print data file (%1)</translation>
    </message>
    <message>
        <source>%1 ページ目を始められません</source>
        <translation>Cannot start page %1</translation>
    </message>
    <message>
        <source>印刷を中止しました（%1）</source>
        <translation>Printing stopped (%1)</translation>
    </message>
    <message>
        <source>印刷を中止しました</source>
        <translation>Printing stopped</translation>
    </message>
    <message>
        <source>印刷データを書き込めませんでした</source>
        <translation>Could not write the print data</translation>
    </message>
    <message>
        <source>プリンタ %1 の印刷ジョブ %2 は送信済みです。取り消すには cancel %2</source>
        <translation>Print job %2 on printer %1 has already been sent; run cancel %2 to cancel it</translation>
    </message>
</context>
<context>
    <name>Sizes</name>
    <message>
        <source>%1〜%2 %3</source>
        <translation>%1 to %2 %3</translation>
    </message>
    <message>
        <source>--pitch の値をミリやインチで指定するときは --dpi も指定してください（ビットマップの間隔はピクセル）</source>
        <translation>A --pitch in millimetres or inches needs --dpi as well (a bitmap&apos;s pitch is in pixels)</translation>
    </message>
    <message>
        <source>--pitch の値はビットマップでは %1 にしてください</source>
        <translation>For a bitmap, --pitch must be %1</translation>
    </message>
    <message>
        <source>ピクセル</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>--pitch の値はプリンタとメタファイルでは mm か in で指定してください</source>
        <translation>For the printer and metafiles, give --pitch in mm or in</translation>
    </message>
    <message>
        <source>--pitch の値は %1 か %2 にしてください</source>
        <translation>--pitch must be %1 or %2</translation>
    </message>
    <message>
        <source>ミリ</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>%1〜%2 インチ</source>
        <translation>%1 to %2 inches</translation>
    </message>
    <message>
        <source>%1 列 %2 行のヘクスは %3 x %4 ピクセルで、ビットマップの上限 %5 ピクセルを超えます</source>
        <translation>%1 columns and %2 rows of hexes take %3 x %4 pixels, more than a bitmap&apos;s limit of %5 pixels</translation>
    </message>
</context>
<context>
    <name>Style</name>
    <message>
        <source>この形式には透明な背景がないため、背景は白のままです</source>
        <translation>This format has no transparent background, so the background stays white</translation>
    </message>
    <message>
        <source>この形式は色の透明度を持てないため、半透明の色は白い紙と背景に重ねた色で描きます</source>
        <translation>This format cannot hold translucent colours, so they are drawn as they look over white paper and the background</translation>
    </message>
    <message>
        <source>%1。%2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>スタイルの「最初の列の番号」</source>
        <translation>the style&apos;s &quot;First column number&quot;</translation>
    </message>
    <message>
        <source>スタイルの「最初の行の番号」</source>
        <translation>the style&apos;s &quot;First row number&quot;</translation>
    </message>
    <message>
        <source>番号の種類 %1 では最初の番号 %2 を表せません（%3）</source>
        <translation>The number type %1 cannot show the first number %2 (%3)</translation>
    </message>
    <message>
        <source>線の幅 %1 がへクスの中心間の距離より大きくなっています</source>
        <translation>The line width %1 is larger than the distance between hex centres</translation>
    </message>
</context>
<context>
    <name>StyleDialog</name>
    <message>
        <source>既定（最も細い線）</source>
        <translation>Default (thinnest line)</translation>
    </message>
    <message>
        <source>線の色</source>
        <translation>Line colour</translation>
    </message>
    <message>
        <source>番号の色</source>
        <translation>Number colour</translation>
    </message>
    <message>
        <source>マークの色</source>
        <translation>Mark colour</translation>
    </message>
    <message>
        <source>背景の色</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>上辺が平ら・奇数列を半分下げる</source>
        <translation>Flat top, odd columns half a hex down</translation>
    </message>
    <message>
        <source>上辺が平ら・偶数列を半分下げる</source>
        <translation>Flat top, even columns half a hex down</translation>
    </message>
    <message>
        <source>上が尖る・奇数行を半分右へ</source>
        <translation>Pointy top, odd rows half a hex right</translation>
    </message>
    <message>
        <source>上が尖る・偶数行を半分右へ</source>
        <translation>Pointy top, even rows half a hex right</translation>
    </message>
    <message>
        <source>スタイル</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>ヘクスの並べ方</source>
        <translation>Hex layout</translation>
    </message>
    <message>
        <source>線の太さ</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>なし（透明）</source>
        <translation>None (transparent)</translation>
    </message>
    <message>
        <source>指定する</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>最初の列の番号</source>
        <translation>First column number</translation>
    </message>
    <message>
        <source>最初の行の番号</source>
        <translation>First row number</translation>
    </message>
</context>
<context>
    <name>TAbout</name>
    <message>
        <source>man tavolin をご覧ください</source>
        <translation>See man tavolin</translation>
    </message>
    <message>
        <source>連絡先と最新の情報は配布物の README.md をご覧ください</source>
        <translation>For contacts and news, see README.md in the distribution</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>詳しくは %1</source>
        <translation>Details in %1</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>ヘルプ</source>
        <translation>Tavolin Usage</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>へクスを描く(&amp;D)</source>
        <translation>&amp;Draw hexes</translation>
    </message>
    <message>
        <source>へクスの番号を表示する(&amp;N)</source>
        <translation>Show hex &amp;numbers</translation>
    </message>
    <message>
        <source>順序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>中央</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>X番号</source>
        <translation>X style</translation>
    </message>
    <message>
        <source>Y番号</source>
        <translation>Y style</translation>
    </message>
    <message>
        <source>セパレータ</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>へクス中央のマークをつける(&amp;C)</source>
        <translation>Mark hex &amp;centres</translation>
    </message>
    <message>
        <source>サイズ（へクスに対する割合%）</source>
        <translation>Size (% of the hex)</translation>
    </message>
    <message>
        <source>プリンタ</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>へクスの中心間の距離</source>
        <translation>Hex pitch</translation>
    </message>
    <message>
        <source>ミリ</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>1/100インチ</source>
        <translation>1/100 inch</translation>
    </message>
    <message>
        <source>Xサイズ</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Yサイズ</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>1 ページ</source>
        <translation>1 page</translation>
    </message>
    <message>
        <source>ピクセル</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>プレビュー(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>作成(&amp;E)</source>
        <translation>Cr&amp;eate</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>プロジェクト(&amp;J)</source>
        <translation>Pro&amp;ject</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>コマンドラインオプションをコピー(&amp;C)</source>
        <translation>&amp;Copy Command Line</translation>
    </message>
    <message>
        <source>使用法(&amp;U)</source>
        <translation>&amp;Usage</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Tavolin</translation>
    </message>
    <message>
        <source>Xサイズ</source>
        <comment>pixels</comment>
        <translation>Width</translation>
    </message>
    <message>
        <source>Yサイズ</source>
        <comment>pixels</comment>
        <translation>Height</translation>
    </message>
    <message>
        <source>●&#x3000;黒丸</source>
        <translation>●  Dot</translation>
    </message>
    <message>
        <source>○&#x3000;白丸</source>
        <translation>○  Circle</translation>
    </message>
    <message>
        <source>＊&#x3000;星</source>
        <translation>*  Star</translation>
    </message>
    <message>
        <source>すべてのファイル</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Windowsメタファイル(*.wmf)</source>
        <translation>Windows Metafile (*.wmf)</translation>
    </message>
    <message>
        <source>拡張Windowsメタファイル(*.emf)</source>
        <translation>Enhanced Metafile (*.emf)</translation>
    </message>
    <message>
        <source>BMPファイル(*.bmp)</source>
        <translation>BMP image (*.bmp)</translation>
    </message>
    <message>
        <source>スタイル(&amp;S)...</source>
        <translation>&amp;Style...</translation>
    </message>
    <message>
        <source>ファイル名がありません。作成するファイルの名前を入力するか、「...」で選んでください</source>
        <translation>There is no file name. Type one, or choose it with &quot;...&quot;</translation>
    </message>
</context>
<context>
    <name>Ticker</name>
    <message>
        <source>コマンドラインで設定を渡せます</source>
        <translation>The command line sets it all</translation>
    </message>
    <message>
        <source>/EXEC なら作成して自動で終了</source>
        <translation>/EXEC creates, then quits</translation>
    </message>
    <message>
        <source>詳しくは man tavolin をどうぞ</source>
        <translation>More in man tavolin</translation>
    </message>
    <message>
        <source>プリンタへは実寸で印刷します</source>
        <translation>Printers print at true size</translation>
    </message>
    <message>
        <source>間隔はミリか1/100インチで指定</source>
        <translation>Pitch in mm or 1/100 inch</translation>
    </message>
    <message>
        <source>.emf は EMF、.pdf は PDF、.svg は SVG</source>
        <translation>.emf is EMF, .pdf PDF, .svg SVG</translation>
    </message>
    <message>
        <source>ほかの名前のメタファイルは WMF</source>
        <translation>Other metafile names: WMF</translation>
    </message>
    <message>
        <source>画像は .png なら PNG、ほかは BMP</source>
        <translation>Images: .png is PNG, else BMP</translation>
    </message>
    <message>
        <source>使い方はヘルプの「使用法」へ</source>
        <translation>How to use it: Help &gt; Usage</translation>
    </message>
    <message>
        <source>不具合に気づいたら</source>
        <translation>Found a bug?</translation>
    </message>
    <message>
        <source>ぜひお知らせください</source>
        <translation>Please let us know</translation>
    </message>
    <message>
        <source>設定のコピーを添えると助かります</source>
        <translation>A copied command line helps</translation>
    </message>
    <message>
        <source>連絡先は /usr/share/doc/tavolin/README.md に</source>
        <translation>Contacts in /usr/share/doc/tavolin/README.md</translation>
    </message>
</context>
<context>
    <name>UsageText</name>
    <message>
        <source>フォルダです</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>%1 MB を超えています</source>
        <translation>larger than %1 MB</translation>
    </message>
    <message>
        <source>ファイル %1 は開けません（%2）</source>
        <translation>Cannot open the file %1 (%2)</translation>
    </message>
</context>
</TS>
