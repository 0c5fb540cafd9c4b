// Every mnemonic of the main window works with one press: no two controls
// that can be reached at the same time share a letter, and the letters of
// the clashes that used to be (Alt+P, Alt+H) do what their captions show.

#include "mainformfixture.h"
#include "mnemonic.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace tavolin::test {
namespace {

// Who answers each letter in the window as it stands: the menu bar's
// titles, and the buttons, check boxes, group boxes and labels with a buddy
// on screen (the hidden pages' controls do not answer).
QMultiMap<QChar, QString> Owners(const QMainWindow &window) {
  QMultiMap<QChar, QString> owners;
  const auto add = [&](const QString &caption, const QString &who) {
    if (const QChar letter = Mnemonic(caption); !letter.isNull())
      owners.insert(letter, who + u' ' + caption);
  };
  for (const QAction *menu : window.menuBar()->actions())
    add(menu->text(), QStringLiteral("menu"));
  for (const QWidget *w : window.centralWidget()->findChildren<QWidget *>()) {
    if (!w->isVisible())
      continue;
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
      add(button->text(), w->objectName());
    else if (const auto *group = qobject_cast<const QGroupBox *>(w))
      add(group->title(), w->objectName());
    else if (const auto *label = qobject_cast<const QLabel *>(w); label && label->buddy())
      add(label->text(), w->objectName());
  }
  return owners;
}

TEST_F(MainFormTest, NoTwoControlsShareAMnemonicOnAnyPage) {
  Open();
  auto *pages = W<QTabWidget>("OutPutTab");
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    const QMultiMap<QChar, QString> owners = Owners(*form);
    for (const QChar letter : owners.uniqueKeys())
      EXPECT_EQ(owners.count(letter), 1)
          << "Alt+" << QString(letter).toStdString() << " on page " << page << ": "
          << QStringList(owners.values(letter)).join(u", ").toStdString();
    // The menus, the three check boxes and the two buttons at least.
    EXPECT_GE(owners.size(), 8) << "page " << page;
  }
}

TEST_F(MainFormTest, AltPPreviewsAndAltDTogglesTheEdges) {
  Open({"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0", "BMP", "a.bmp", "32", "64",
        "48"});
  Activate();
  QImage blank(form->PreviewPicture().size(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  ASSERT_EQ(form->PreviewPicture().convertToFormat(QImage::Format_RGB32), blank);
  // A mnemonic clicks its button as the mouse would, a moment later.
  QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
  QTRY_VERIFY2(form->PreviewPicture().convertToFormat(QImage::Format_RGB32) != blank,
               "one press of Alt+P draws the preview");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  auto *edges = W<QCheckBox>("chkDrawHex");
  ASSERT_TRUE(edges->isChecked());
  QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
  QTRY_VERIFY(!edges->isChecked());
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

TEST_F(MainFormTest, AltHAndAltJOpenTheirMenus) {
  Open();
  Activate();
  const struct {
    Qt::Key key;
    const char *menu;
  } rows[] = {{Qt::Key_H, "Help1"}, {Qt::Key_J, "P1"}, {Qt::Key_F, "File1"}};
  for (const auto &row : rows) {
    QTest::keyClick(form.get(), row.key, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << row.menu;
    EXPECT_EQ(popup->objectName(), row.menu);
    popup->close();
  }
}

} // namespace
} // namespace tavolin::test
