<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
    <name>TAbout</name>
    <message>
        <source>Tavolin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 2.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavolin project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© Tavolin project (GPL-2.0-or-later)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>man tavolin をご覧ください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連絡先と最新の情報は配布物の README.md をご覧ください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Tavolin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>へクスを描く(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>へクスの番号を表示する(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>順序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中央</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>セパレータ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォント</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>へクス中央のマークをつける(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サイズ（へクスに対する割合%）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プリンタ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>へクスの中心間の距離</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ミリ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/100インチ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xサイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yサイズ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 ページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WMF/EMF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BMP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピクセル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プレビュー(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作成(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プロジェクト(&amp;J)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コマンドラインオプションをコピー(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用法(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
