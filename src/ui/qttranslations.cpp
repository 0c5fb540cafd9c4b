/*
 * Supplies Japanese for Qt's texts from two translators stacked in the application: Qt's own
 * qtbase translation, and behind it one that answers from a fixed table keyed by the English
 * bytes. Qt asks the translator installed last first and moves on when the answer is a null
 * string, so the order of installing decides whose wording wins. FallbackJapanese reads the same
 * table directly, for texts that do not pass through a translator.
 */
#include "qttranslations.h"

#include "settings/language.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavolin {

namespace {

// Texts of Qt's print, print-properties and file dialogs that Qt's Japanese
// translation leaves English, and the common texts of printer descriptions
// that the print dialog shows untranslated, with the terms Japanese printer
// dialogs use.
const QHash<QByteArray, QString> &Table() {
  // Built on the first call and shared from then on. If a key stood here twice, the later entry
  // would win.
  static const QHash<QByteArray, QString> table = {
      // Output settings of the print dialog.
      {"Double Sided Printing", QStringLiteral("両面印刷")},
      {"Off", QStringLiteral("オフ")},
      {"Long side binding", QStringLiteral("長辺綴じ")},
      {"Short side binding", QStringLiteral("短辺綴じ")},
      {"Pages", QStringLiteral("ページ")},
      {"Specify pages or ranges separated by commas. Ranges are specified by "
       "two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, "
       "7 and 9.",
       QStringLiteral("ページまたは範囲をカンマで区切って指定します。範囲は 2 つの"
                      "数字をハイフンでつなぎます。例: 3,5-7,9 は 3、5、6、7、9 "
                      "ページを印刷します。")},
      // The printer's properties.
      {"Advanced", QStringLiteral("詳細設定")},
      {"There are conflicts in some options. Please fix them.",
       QStringLiteral("競合しているオプションがあります。修正してください。")},
      // The file dialog: the type column, and the root's drives.
      {"Folder", QStringLiteral("フォルダー")},
      {"Drive", QStringLiteral("ドライブ")},
      // Printer descriptions: groups, options and choices.
      {"General", QStringLiteral("全般")},
      {"Installable Options", QStringLiteral("取り付け可能なオプション")},
      {"Resolution", QStringLiteral("解像度")},
      {"Media Source", QStringLiteral("給紙方法")},
      {"Paper Source", QStringLiteral("給紙方法")},
      {"Printer Default", QStringLiteral("プリンタの既定値")},
      {"Auto Select", QStringLiteral("自動選択")},
      {"Manual Feed", QStringLiteral("手差し")},
      {"Media Size", QStringLiteral("用紙サイズ")},
      {"Page Size", QStringLiteral("用紙サイズ")},
      {"Media Type", QStringLiteral("用紙の種類")},
      {"Plain Paper", QStringLiteral("普通紙")},
      {"2-Sided Printing", QStringLiteral("両面印刷")},
      {"Double-Sided Printing", QStringLiteral("両面印刷")},
      {"Duplex", QStringLiteral("両面印刷")},
      {"Off (1-Sided)", QStringLiteral("オフ（片面）")},
      {"Long-Edge (Portrait)", QStringLiteral("長辺綴じ（縦）")},
      {"Short-Edge (Landscape)", QStringLiteral("短辺綴じ（横）")},
      {"Long-Edge binding", QStringLiteral("長辺綴じ")},
      {"Short-Edge binding", QStringLiteral("短辺綴じ")},
      {"Color", QStringLiteral("カラー")},
      {"Color Mode", QStringLiteral("カラーモード")},
      {"Grayscale", QStringLiteral("グレースケール")},
      {"Print Quality", QStringLiteral("印刷品質")},
      {"Output Mode", QStringLiteral("出力モード")},
      {"Draft", QStringLiteral("ドラフト")},
      {"Normal", QStringLiteral("標準")},
      {"High", QStringLiteral("高品質")},
      {"Output Bin", QStringLiteral("排紙トレイ")},
      {"Manual Feed of Paper", QStringLiteral("手差し給紙")},
      {"Manual duplex", QStringLiteral("手動両面")},
      {"Resolution Enhancement", QStringLiteral("解像度補正")},
      {"Borderless Printing", QStringLiteral("フチなし印刷")},
      {"Edge to edge", QStringLiteral("端まで印刷")},
      {"Job Offset", QStringLiteral("ジョブのずらし排紙")},
      {"On low supplies", QStringLiteral("消耗品が少ないとき")},
      {"Continue", QStringLiteral("続行")},
      {"Stop", QStringLiteral("停止")},
      {"Not Set", QStringLiteral("未設定")},
      {"On", QStringLiteral("オン")},
      {"Yes", QStringLiteral("はい")},
      {"No", QStringLiteral("いいえ")},
      {"None", QStringLiteral("なし")},
  };
  return table;
}

// Asked after Qt's own translator, so it answers only what that one lacks.
class FallbackTranslator : public QTranslator {
public:
  using QTranslator::QTranslator;
  QString translate(const char *, const char *sourceText, const char *,
                    int) const override {
    return FallbackJapanese(sourceText);
  }
  // No file is loaded into this translator, so the base class would report it empty; installing it
  // would then return false and send no LanguageChange event.
  bool isEmpty() const override { return false; }
};

} // namespace

// A miss gives a null string, which is what makes Qt go on to the next translator or to the
// English itself. The match is exact, including case and hyphens: "Double Sided Printing" and
// "Double-Sided Printing" need an entry each, and "off" finds nothing although "Off" does.
QString FallbackJapanese(const char *english) {
  return english ? Table().value(QByteArray(english)) : QString();
}

QTranslator *InstallQtTranslations(QCoreApplication &app) {
  if (CurrentLanguage() != Language::Japanese)
    return nullptr;
  // Installed first, so asked last.
  app.installTranslator(new FallbackTranslator(&app));
  auto *texts = new QTranslator(&app);
  // The name is put together from the prefix, the separator and the locale, so the search covers
  // names such as qtbase_ja_JP and the shorter qtbase_ja.
  if (!texts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                   QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // This translator was not installed yet, so it can go at once; the fallback stays installed
    // and keeps answering from the table.
    delete texts;
    return nullptr;
  }
  // Installing this one before the fallback would let the table override Qt's wording for every
  // text that both know.
  app.installTranslator(texts);
  return texts;
}

} // namespace tavolin
