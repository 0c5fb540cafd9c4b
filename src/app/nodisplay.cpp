/*
 * Builds the message main prints before it ends with status 2: first the reason no window can
 * open, then advice that depends on the first positional argument.
 */
#include "nodisplay.h"

#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "cmdline/numtype.h"
#include "settings/language.h"
#include "settings/quotedtext.h"

namespace tavolin {

QString NoDisplayMessage(const QStringList &line, const QString &tried,
                         const QString &platform) {
  // Named options ahead of position 1 do not count among the arguments.
  const QStringList args = PositionalArguments(line);
  // A display that was tried and did not answer takes precedence over an unusable platform; this
  // general text stays when neither is given.
  QString noWindow = Tr("NoDisplay", "ディスプレイがないため、ウィンドウを開けません");
  if (!tried.isEmpty())
    noWindow = Tr("NoDisplay", "ディスプレイ %1 に接続できないため、ウィンドウを開けません")
                   .arg(QuotedText(tried));
  else if (!platform.isEmpty())
    noWindow = Tr("NoDisplay", "QT_QPA_PLATFORM=%1 ではウィンドウを開けません"
                               "（使えるのは xcb と wayland です）")
                   .arg(QuotedText(platform));
  const QString command = args.isEmpty() ? QString() : Capitalised(args[0]);
  // Too few arguments: "/EXEC T T" reports 3. A non-empty command also means args[0] exists.
  if (!IsSettingsCommandLine(args) && (command == u"/EXEC" || command == u"/SET"))
    return Tr("NoDisplay", "設定のコマンドラインには %1 を含めて15個以上の引数が必要です"
                           "（%2個しかありません）。%3")
        .arg(args[0])
        .arg(args.size())
        .arg(noWindow);
  // Only a complete /SET line gets here, as short ones returned above.
  if (command == u"/SET")
    return Tr("NoDisplay", "%1。/SET の代わりに /EXEC を使うと、ウィンドウなしで出力を作ります")
        .arg(noWindow);
  return Tr("NoDisplay", "%1。ウィンドウなしで使えるのは "
                         "\"/EXEC 設定...\" の一括実行だけです（man tavolin を参照）")
      .arg(noWindow);
}

} // namespace tavolin
