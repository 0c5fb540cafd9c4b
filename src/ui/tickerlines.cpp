/*
 * Builds the ticker's lines from three tables of translatable text and hands out the same array on
 * every call. The first two groups are each stored a second time 11 places further on. The places
 * that no loop writes stay empty strings, which make the blank pauses.
 */
#include "tickerlines.h"

#include "settings/language.h"

namespace tavolin {

namespace {

// The command line.
constexpr const char *kCommandLine[3] = {
    QT_TRANSLATE_NOOP("Ticker", "コマンドラインで設定を渡せます"),
    QT_TRANSLATE_NOOP("Ticker", "/EXEC なら作成して自動で終了"),
    QT_TRANSLATE_NOOP("Ticker", "詳しくは man tavolin をどうぞ"),
};

// True-size printing, and the file kinds the name's ending picks (as the
// file outputs choose them).
constexpr const char *kOutputs[6] = {
    QT_TRANSLATE_NOOP("Ticker", "プリンタへは実寸で印刷します"),
    QT_TRANSLATE_NOOP("Ticker", "間隔はミリか1/100インチで指定"),
    QT_TRANSLATE_NOOP("Ticker", ".emf は EMF、.pdf は PDF、.svg は SVG"),
    QT_TRANSLATE_NOOP("Ticker", "ほかの名前のメタファイルは WMF"),
    QT_TRANSLATE_NOOP("Ticker", "画像は .png なら PNG、ほかは BMP"),
    QT_TRANSLATE_NOOP("Ticker", "使い方はヘルプの「使用法」へ"),
};

// Reports from the users.
constexpr const char *kReports[4] = {
    QT_TRANSLATE_NOOP("Ticker", "不具合に気づいたら"),
    QT_TRANSLATE_NOOP("Ticker", "ぜひお知らせください"),
    QT_TRANSLATE_NOOP("Ticker", "設定のコピーを添えると助かります"),
    QT_TRANSLATE_NOOP("Ticker", "連絡先は /usr/share/doc/tavolin/README.md に"),
};

std::array<QString, kTickerLineCount> BuildLines() {
  std::array<QString, kTickerLineCount> lines;
  for (int k = 0; k < 3; ++k) {
    lines[k] = Tr("Ticker", kCommandLine[k]);
    lines[11 + k] = lines[k];
  }
  for (int k = 0; k < 6; ++k) {
    lines[4 + k] = Tr("Ticker", kOutputs[k]);
    lines[15 + k] = lines[4 + k];
  }
  for (int k = 0; k < 4; ++k)
    lines[25 + k] = Tr("Ticker", kReports[k]);
  return lines;
}

} // namespace

const std::array<QString, kTickerLineCount> &TickerLines() {
  // Translated on the first call and then kept, so a later change of language does not reach these
  // lines.
  static const std::array<QString, kTickerLineCount> lines = BuildLines();
  return lines;
}

} // namespace tavolin
