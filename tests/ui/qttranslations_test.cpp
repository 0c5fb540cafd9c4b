#include "qttranslations.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace tavolin::test {
namespace {

// Qt's standard buttons, which its file, print and font dialogs use, speak
// Japanese once the translations are installed.
TEST(QtTranslationsTest, StandardButtonsSpeakJapanese) {
  QTranslator *texts = InstallQtTranslations(*qApp);
  ASSERT_NE(texts, nullptr) << "Qt's translations are not installed "
                               "(Debian package qt6-translations-l10n)";
  QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
  const QString save = buttons.button(QDialogButtonBox::Save)->text();
  QApplication::removeTranslator(texts);
  delete texts;
  EXPECT_TRUE(cancel.contains(QStringLiteral("キャンセル"))) << cancel.toStdString();
  EXPECT_TRUE(save.contains(QStringLiteral("保存"))) << save.toStdString();
}

// Texts that Qt's own translation leaves English, asked as Qt asks them.
TEST(QtTranslationsTest, QtsUntranslatedDialogTextsAreJapanese) {
  QTranslator *texts = InstallQtTranslations(*qApp);
  struct Case {
    const char *context, *english, *japanese;
  };
  const Case cases[] = {
      {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
      {"QPrintSettingsOutput", "Off", "オフ"},
      {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
      {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
      {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
      {"QAbstractFileIconProvider", "Folder", "フォルダー"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(QCoreApplication::translate(c.context, c.english),
              QString::fromUtf8(c.japanese))
        << c.english;
  // What the file dialog shows as a folder's type.
  QTemporaryDir dir;
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())),
            QStringLiteral("フォルダー"));
  // The layout direction is a setting Qt reads through translation: Qt's own
  // answer stands.
  EXPECT_EQ(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"),
            QStringLiteral("LTR"));
  if (texts) {
    QApplication::removeTranslator(texts);
    delete texts;
  }
}

// The print dialog's duplex choices, as built by Qt.
TEST(QtTranslationsTest, ThePrintDialogsDuplexChoicesAreJapanese) {
  QTranslator *texts = InstallQtTranslations(*qApp);
  QStringList english, japanese;
  {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    for (const auto *button : dialog.findChildren<QAbstractButton *>())
      (button->text().contains(QStringLiteral("binding")) ? english : japanese)
          << button->text();
    for (const auto *group : dialog.findChildren<QGroupBox *>())
      if (group->title().contains(QStringLiteral("Double")))
        english << group->title();
      else
        japanese << group->title();
  }
  if (texts) {
    QApplication::removeTranslator(texts);
    delete texts;
  }
  EXPECT_EQ(english, QStringList());
  EXPECT_TRUE(japanese.contains(QStringLiteral("長辺綴じ"))) << japanese.join(u'|').toStdString();
  EXPECT_TRUE(japanese.contains(QStringLiteral("両面印刷"))) << japanese.join(u'|').toStdString();
}

} // namespace
} // namespace tavolin::test
