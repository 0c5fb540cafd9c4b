#include "tickerlines.h"

namespace tavolin {

namespace {

// The command line.
constexpr const char *kCommandLine[3] = {
    "コマンドラインで設定を渡せます",
    "/EXEC なら作成して自動で終了",
    "詳しくは man tavolin をどうぞ",
};

// True-size printing, and the file kinds the name's ending picks (as the
// file outputs choose them).
constexpr const char *kOutputs[6] = {
    "プリンタへは実寸で印刷します",
    "間隔はミリか1/100インチで指定",
    ".emf は EMF、.pdf は PDF、.svg は SVG",
    "ほかの名前のメタファイルは WMF",
    "画像は .png なら PNG、ほかは BMP",
    "使い方はヘルプの「使用法」へ",
};

// Reports from the users.
constexpr const char *kReports[4] = {
    "不具合に気づいたら",
    "ぜひお知らせください",
    "設定のコピーを添えると助かります",
    "連絡先は /usr/share/doc/tavolin/README.md に",
};

std::array<QString, kTickerLineCount> BuildLines() {
  std::array<QString, kTickerLineCount> lines;
  for (int k = 0; k < 3; ++k) {
    lines[k] = QString::fromUtf8(kCommandLine[k]);
    lines[11 + k] = lines[k];
  }
  for (int k = 0; k < 6; ++k) {
    lines[4 + k] = QString::fromUtf8(kOutputs[k]);
    lines[15 + k] = lines[4 + k];
  }
  for (int k = 0; k < 4; ++k)
    lines[25 + k] = QString::fromUtf8(kReports[k]);
  return lines;
}

} // namespace

const std::array<QString, kTickerLineCount> &TickerLines() {
  static const std::array<QString, kTickerLineCount> lines = BuildLines();
  return lines;
}

} // namespace tavolin
