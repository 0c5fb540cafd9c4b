#include "qttranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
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

} // namespace
} // namespace tavolin::test
