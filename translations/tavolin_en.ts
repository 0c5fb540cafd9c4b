<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
    <name>CreatedReport</name>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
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
        <source>、%1 ページ</source>
        <translation>
            <numerusform>, %1 page</numerusform>
            <numerusform>, %1 pages</numerusform>
        </translation>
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
