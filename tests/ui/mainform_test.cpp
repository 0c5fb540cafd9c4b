/*
 * Drives the main window through its controls and compares it with its design: places and texts,
 * menus, Tab order, start state, typed values and the dialogs it opens. Controls are fetched by
 * object name. Create() makes the window without showing it, which matters because the first show
 * fills in the start values; Open() gives a window ready for use, and tests that depend on the
 * focus call Activate() as well. A modal dialog blocks the click that opens it, so its answer is
 * handed to AnswerModal before that click. The last test needs no window and checks the rule for
 * file name endings alone.
 */
#include "fontdialog.h"
#include "mainformfixture.h"
#include "output/raster/textfont.h"
#include "savedialog.h"
#include "spinedit.h"
#include "updown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolButton>

namespace tavolin::test {
namespace {

TEST_F(MainFormTest, ControlsSitWhereTheDesignPutsThem) {
  // The places are set when the window is made, so it need not be shown.
  Create();
  struct Row {
    const char *name, *parent;
    int x, y, w, h; // w = 0: sized to its text
  } rows[] = {
      // The unit lists are widened where their longest item needs it.
      {"chkDrawHex", "ScrollBox1Contents", 8, 8, 105, 17},
      {"chkUseNum", "ScrollBox1Contents", 8, 28, 177, 17},
      {"UseNumGroup", "ScrollBox1Contents", 6, 52, 281, 129},
      {"chkStar", "ScrollBox1Contents", 8, 184, 193, 17},
      {"StarMarkGroup", "ScrollBox1Contents", 8, 200, 281, 73},
      // The pages have two rows more than the design: the printer's columns
      // and rows, and the poster's overlap and paper.
      {"OutPutTab", "ScrollBox1Contents", 8, 280, 289, 165},
      {"btnPreview", "ScrollBox1Contents", 64, 460, 97, 25},
      {"btnExecute", "ScrollBox1Contents", 192, 460, 97, 25},
      {"Label3", "UseNumGroup", 8, 16, 0, 0},
      {"cmbXYFlg", "UseNumGroup", 40, 16, 41, 20},
      {"Label6", "UseNumGroup", 8, 40, 0, 0},
      {"cmbUDFlg", "UseNumGroup", 40, 40, 57, 20},
      {"Label4", "UseNumGroup", 104, 16, 0, 0},
      {"cmbXtype", "UseNumGroup", 144, 16, 129, 20},
      {"Label5", "UseNumGroup", 104, 40, 0, 0},
      {"cmbYType", "UseNumGroup", 144, 40, 129, 20},
      {"cmbSep", "UseNumGroup", 144, 64, 41, 20},
      {"FontSet", "UseNumGroup", 8, 96, 65, 25},
      {"lblSample", "UseNumGroup", 80, 88, 153, 33},
      {"lblSize", "UseNumGroup", 248, 101, 0, 0},
      {"cmbStarType", "StarMarkGroup", 8, 16, 105, 20},
      {"Label1", "StarMarkGroup", 16, 40, 0, 0},
      {"StarSize", "StarMarkGroup", 176, 40, 57, 20},
      {"StarUpDown", "StarMarkGroup", 232, 40, 17, 20},
      {"PrinterCombo", "PrinterTab", 8, 8, 257, 20},
      {"btnPrinterSetUp", "PrinterTab", 216, 32, 49, 17},
      {"Label7", "PrinterTab", 8, 64, 0, 0},
      {"PrtSize", "PrinterTab", 136, 56, 57, 21},
      {"cmbPrtUnit", "PrinterTab", 192, 56, 0, 20},
      {"Label14", "PrinterTab", 8, 84, 0, 0},
      {"PrtXSize", "PrinterTab", 56, 80, 49, 21},
      {"Label15", "PrinterTab", 112, 84, 0, 0},
      {"PrtYSize", "PrinterTab", 160, 80, 49, 21},
      {"lblPages", "PrinterTab", 216, 84, 65, 17},
      {"lblOverlap", "PrinterTab", 8, 111, 0, 0},
      {"Overlap", "PrinterTab", 80, 108, 81, 21},
      {"wmfFileName", "WMFTab", 8, 8, 249, 20},
      {"btnFileSelect", "WMFTab", 256, 8, 17, 17},
      {"Label2", "WMFTab", 8, 32, 0, 0},
      {"wmfSize", "WMFTab", 136, 32, 57, 21},
      {"cmbWMFunit", "WMFTab", 192, 32, 0, 20},
      {"Label13", "WMFTab", 32, 64, 0, 0},
      {"wmfXSize", "WMFTab", 80, 64, 65, 21},
      {"Label12", "WMFTab", 152, 64, 0, 0},
      {"WMFYSize", "WMFTab", 200, 64, 65, 21},
      {"lblPaper", "WMFTab", 8, 95, 0, 0},
      {"cmbPaper", "WMFTab", 56, 92, 81, 20},
      {"PaperWidth", "WMFTab", 140, 92, 65, 21},
      {"lblPdfOverlap", "WMFTab", 8, 119, 0, 0},
      {"PdfOverlap", "WMFTab", 80, 116, 81, 21},
      {"lblPdfPages", "WMFTab", 168, 119, 105, 17},
      {"BMPFileName", "BMPTab", 8, 8, 249, 20},
      {"Button2", "BMPTab", 256, 8, 17, 17},
      {"Label8", "BMPTab", 8, 32, 0, 0},
      {"BMPHexSize", "BMPTab", 136, 32, 57, 21},
      {"Label9", "BMPTab", 200, 32, 0, 0},
      {"Label10", "BMPTab", 32, 64, 0, 0},
      {"BMPXSize", "BMPTab", 80, 64, 65, 21},
      {"Label11", "BMPTab", 152, 64, 0, 0},
      {"BMPYSize", "BMPTab", 200, 64, 65, 21},
  };
  for (const Row &row : rows) {
    const QWidget *control = W<QWidget>(row.name);
    // A position counts from the parent's corner, so it means nothing unless the parent is the
    // right one.
    EXPECT_EQ(control->parentWidget()->objectName(), row.parent) << row.name;
    EXPECT_EQ(control->pos(), QPoint(row.x, row.y)) << row.name;
    // The size of a control fitted to its text depends on the font, so for w = 0 it just has to
    // have some width; the row's height is not compared then.
    if (row.w > 0)
      EXPECT_EQ(control->size(), QSize(row.w, row.h)) << row.name;
    else
      EXPECT_GT(control->width(), 0) << row.name;
  }
  // The separator's label is the one control without a name.
  int unnamed = 0;
  // Without a name this label cannot stand in the table above, so it is found by its missing name
  // and checked here.
  for (const QLabel *label : W<QWidget>("UseNumGroup")->findChildren<QLabel *>())
    if (label->objectName().isEmpty()) {
      ++unnamed;
      EXPECT_EQ(label->text(), "セパレータ");
      EXPECT_EQ(label->pos(), QPoint(88, 64));
    }
  EXPECT_EQ(unnamed, 1);
}

TEST_F(MainFormTest, WindowClientAreaAndMenus) {
  Open();
  EXPECT_EQ(form->objectName(), "MainForm");
  EXPECT_EQ(form->windowTitle(), "Tavolin");
  const QWidget *client = form->centralWidget();
  EXPECT_EQ(client->size(), QSize(668, 494));
  EXPECT_EQ(W<QScrollArea>("ScrollBox1")->geometry(), QRect(0, 0, 313, 494));
  // The preview begins where the scroll box ends and fills the rest: 313 + 355 = 668.
  EXPECT_EQ(W<QWidget>("Image1")->geometry(), QRect(313, 0, 355, 494));
  // The buttons end at 460 + 25 = 485, less than the 494 of the scroll box, so the design needs no
  // vertical scrolling.
  EXPECT_EQ(W<QWidget>("ScrollBox1Contents")->height(), 485);
  EXPECT_EQ(QFontInfo(form->font()).pixelSize(), 12);
  for (const char *name : {"cmbPrtUnit", "cmbWMFunit"}) {
    const QComboBox *units = W<QComboBox>(name);
    QStyleOptionComboBox option;
    option.initFrom(units);
    // The part of the list box left for text once the style has taken its frame and arrow; the
    // longest unit must fit in there, not just in the box.
    const QRect field = units->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, units);
    EXPECT_GE(units->width(), 81) << name;
    EXPECT_GE(field.width(), units->fontMetrics().horizontalAdvance("1/100インチ")) << name;
    // QRect::right() is the last column inside, hence the + 1: a list at 192 with a width of 81
    // has its right at 272 and needs a page 273 wide.
    EXPECT_LE(units->geometry().right() + 1, W<QTabWidget>("OutPutTab")->currentWidget()->width()) << name;
  }

  const QMenuBar *bar = W<QMenuBar>("MainMenu1");
  QStringList seen;
  for (const QAction *menu : bar->actions()) {
    // Each menu is followed by its own items, so the list below checks names, texts and order in
    // one comparison.
    seen << menu->menu()->objectName() + u'=' + menu->text();
    for (const QAction *item : menu->menu()->actions()) {
      seen << item->objectName() + u'=' + (item->isSeparator() ? QStringLiteral("-") : item->text());
      EXPECT_TRUE(item->shortcut().isEmpty()) << item->objectName().toStdString();
    }
  }
  EXPECT_EQ(seen, QStringList({"File1=ファイル(&F)", "N1=プレビュー(&P)", "N2=作成(&E)",
                               "N3=-", "Exit1=終了(&X)", "P1=プロジェクト(&J)",
                               "C1=コマンドラインオプションをコピー(&C)",
                               "StyleAction=スタイル(&S)...", "Help1=ヘルプ(&H)",
                               "U1=使用法(&U)", "N4=-", "About1=バージョン情報(&A)"}));
}

// The control of the design that holds the focus: a spin edit's or an
// editable list's field and the page control's tabs count as their control;
// anything else is named by its class and name.
QString FocusStop(const QStringList &design) {
  QWidget *focus = QApplication::focusWidget();
  // The focus often sits on an inner line edit, so the search climbs from it to the nearest
  // ancestor that the design names.
  for (QWidget *w = focus; w; w = w->parentWidget())
    if (design.contains(w->objectName()))
      return w->objectName();
  // A stray stop gets a name that no design list holds, so the comparison fails and shows which
  // widget it was.
  return focus ? QStringLiteral("<%1 %2>").arg(focus->metaObject()->className(),
                                                focus->objectName())
               : QStringLiteral("<none>");
}

// Each stop after pressing Tab (or Shift+Tab) `count` times.
QStringList Walk(const QStringList &design, bool backwards, int count) {
  QStringList stops;
  for (int i = 0; i < count; ++i) {
    // The key goes to whatever holds the focus at that moment, so the widget is asked for again at
    // each press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    stops << FocusStop(design);
  }
  return stops;
}

// The cycle that Tab walks from the first control, twice round.
QStringList Cycle(const QStringList &order, bool backwards) {
  QStringList stops;
  const int n = int(order.size());
  // With n = 13, k = 1 gives stop 1 forwards and stop 12 backwards. At k = 13 the backwards index
  // is 13 - 0, and the outer remainder brings it back to 0.
  for (int k = 1; k <= 2 * n; ++k)
    stops << order[backwards ? ((n - k % n) % n) : k % n];
  return stops;
}

TEST_F(MainFormTest, TabCyclesThroughTheDesignsControlsOnly) {
  Open();
  Activate();
  const QStringList design = {
      "chkDrawHex", "chkUseNum", "cmbXYFlg", "cmbUDFlg", "cmbXtype",
      "cmbYType", "cmbSep", "FontSet", "chkStar", "cmbStarType", "StarSize",
      "StarUpDown", "OutPutTab", "PrinterCombo", "btnPrinterSetUp", "PrtSize",
      "cmbPrtUnit", "PrtXSize", "PrtYSize", "Overlap", "btnPreview", "btnExecute"};
  // At start-up the two groups are disabled, and their controls no stops.
  EXPECT_EQ(FocusStop(design), "chkDrawHex");
  // The 22 controls of the design less the nine inside the two disabled groups leave 13.
  const QStringList startUp = {"chkDrawHex", "chkUseNum", "chkStar",
                               "OutPutTab", "PrinterCombo", "btnPrinterSetUp",
                               "PrtSize", "cmbPrtUnit", "PrtXSize", "PrtYSize",
                               "Overlap", "btnPreview", "btnExecute"};
  // Two full rounds end on the control they began with, so the backwards walk can start without
  // setting the focus again.
  EXPECT_EQ(Walk(design, false, 2 * int(startUp.size())), Cycle(startUp, false));
  EXPECT_EQ(Walk(design, true, 2 * int(startUp.size())), Cycle(startUp, true));

  // With both groups enabled, every control of the design, and each shows
  // that it has the focus.
  W<QCheckBox>("chkUseNum")->click();
  W<QCheckBox>("chkStar")->click();
  // The walk has to begin at the first control, as Cycle() counts from there.
  W<QWidget>("chkDrawHex")->setFocus(Qt::TabFocusReason);
  QMap<QString, QImage> focused;
  QStringList stops;
  for (int i = 0; i < 2 * int(design.size()); ++i) {
    stops << Walk(design, false, 1);
    // The picture is taken at the first visit, while the control holds the focus, for the
    // comparison further down.
    if (design.contains(stops.last()) && !focused.contains(stops.last()))
      focused[stops.last()] = W<QWidget>(qPrintable(stops.last()))->grab().toImage();
  }
  EXPECT_EQ(stops, Cycle(design, false));
  EXPECT_EQ(Walk(design, true, 2 * int(design.size())), Cycle(design, true));
  W<QWidget>("chkDrawHex")->setFocus(Qt::TabFocusReason);
  for (const QString &name : design) {
    // This control holds the focus during the second round of pictures, so it has no unfocused one
    // to compare with.
    if (name == "chkDrawHex")
      continue;
    const QImage unfocused = W<QWidget>(qPrintable(name))->grab().toImage();
    // Equal pictures would mean that a user walking with Tab cannot see where the focus is.
    EXPECT_NE(focused.value(name), unfocused) << name.toStdString() << " shows no focus";
  }
}

TEST_F(MainFormTest, StartStateBeforeAndAfterShowing) {
  Create();
  const char *lists[] = {"cmbXYFlg", "cmbUDFlg", "cmbXtype", "cmbYType",
                         "cmbStarType", "cmbWMFunit", "cmbPrtUnit"};
  // Before the first show the lists have no choice at all; index -1 is Qt's value for that.
  for (const char *list : lists)
    EXPECT_EQ(W<QComboBox>(list)->currentIndex(), -1) << list;
  EXPECT_EQ(W<QLabel>("lblSize")->text(), "    ");
  EXPECT_EQ(W<QLabel>("lblSample")->text(), "");
  EXPECT_EQ(W<QComboBox>("cmbXtype")->count(), 7);
  EXPECT_EQ(W<QComboBox>("cmbXtype")->itemText(6), "00,01...09,0A,0B...0F,10...");
  EXPECT_EQ(W<QComboBox>("cmbStarType")->itemText(2), "＊　星");
  EXPECT_EQ(W<QComboBox>("cmbSep")->count(), 7);

  // Showing the window is what sets the start values, so the same lists are read again after it.
  form->show();
  for (const char *list : lists)
    EXPECT_EQ(W<QComboBox>(list)->currentIndex(), 0) << list;
  EXPECT_TRUE(W<QCheckBox>("chkDrawHex")->isChecked());
  EXPECT_EQ(W<QTabWidget>("OutPutTab")->currentWidget()->objectName(), "PrinterTab");
  EXPECT_EQ(W<QLineEdit>("StarSize")->text(), "0.0");
  EXPECT_EQ(W<QLabel>("lblSample")->text(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(W<QLabel>("lblSize")->text(), "9pt.");
  EXPECT_EQ(form->FntD()->Font().size, -9);
  // The settings read from the controls must equal a default SheetSettings with just the font size
  // changed, so a control that starts with another value shows up here.
  EXPECT_EQ(form->ReadSettings(), [] {
    SheetSettings s;
    s.FntD.size = -9;
    return s;
  }()) << "every control holds its design value";
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

TEST_F(MainFormTest, CheckBoxesEnableTheirWholeGroup) {
  Open();
  struct Group {
    const char *check, *group;
    // The 13 are the twelve named controls of the group in the design table and the separator's
    // label without a name.
    int children;
  } groups[] = {{"chkUseNum", "UseNumGroup", 13}, {"chkStar", "StarMarkGroup", 4}};
  for (const Group &g : groups) {
    auto *group = W<QGroupBox>(g.group);
    // Direct children only, otherwise the inner parts of lists and fields would be counted too.
    const QList<QWidget *> children =
        group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.size(), g.children) << g.group;
    const auto enabledCount = [&] {
      return std::count_if(children.begin(), children.end(),
                           [](const QWidget *c) { return c->isEnabled(); });
    };
    EXPECT_EQ(enabledCount(), 0) << g.group << " starts disabled";
    QTest::mouseClick(W<QCheckBox>(g.check), Qt::LeftButton);
    EXPECT_EQ(enabledCount(), g.children) << g.group;
    EXPECT_TRUE(group->isEnabled());
    QTest::mouseClick(W<QCheckBox>(g.check), Qt::LeftButton);
    EXPECT_EQ(enabledCount(), 0) << g.group;
    // Were the box itself disabled, its children would be too, whatever their own state; the
    // window switches the children and leaves the box alone.
    EXPECT_TRUE(group->isEnabled()) << "the group box itself stays enabled";
  }
}

TEST_F(MainFormTest, MarkArrowsStepByTenthsThenWholePercents) {
  Open();
  QTest::mouseClick(W<QCheckBox>("chkStar"), Qt::LeftButton);
  auto *updown = W<UpDown>("StarUpDown");
  auto *size = W<QLineEdit>("StarSize");
  const auto up = [&](int clicks) {
    for (int k = 0; k < clicks; ++k)
      QTest::mouseClick(updown->UpButton(), Qt::LeftButton);
  };
  // Positions are tenths of a percent. Up to and including 100 a click adds one, so a hundred
  // clicks from 0 make 10.0 %.
  up(100);
  EXPECT_EQ(updown->position(), 100);
  EXPECT_EQ(size->text(), "10.0");
  up(1);
  EXPECT_EQ(size->text(), "10.1");
  // From 101 on a click adds ten: 101 becomes 111, and 88 more clicks reach 111 + 880 = 991.
  up(1);
  EXPECT_EQ(updown->position(), 111);
  EXPECT_EQ(size->text(), "11.1");
  up(88);
  EXPECT_EQ(updown->position(), 991);
  // 991 + 10 would be 1001, so the last step is cut to the upper limit of 1000.
  up(1);
  EXPECT_EQ(size->text(), "100.0");
  EXPECT_EQ(updown->position(), 1000);

  size->setText("10.1");
  // Text set by the program does not leave the field, so the handler is called by hand; without it
  // the arrows would go on from 1000.
  form->StarSizeExit();
  // The step depends on the position before the click: 101 still goes down by ten, to 91, and from
  // there by one.
  QTest::mouseClick(updown->DownButton(), Qt::LeftButton);
  EXPECT_EQ(updown->position(), 91);
  EXPECT_EQ(size->text(), "9.1");
  QTest::mouseClick(updown->DownButton(), Qt::LeftButton);
  EXPECT_EQ(updown->position(), 90) << "below 10 % the step is a tenth again";
}

TEST_F(MainFormTest, TypedMarkSizeTakesEffectWhenTheFieldIsLeft) {
  Open();
  Activate();
  QTest::mouseClick(W<QCheckBox>("chkStar"), Qt::LeftButton);
  auto *updown = W<UpDown>("StarUpDown");
  auto *size = W<QLineEdit>("StarSize");
  struct Row {
    const char *typed, *text;
    // The rows build on each other. Numbers out of range are cut to 0 or 1000. 12.25 shows as 12.3
    // while the position becomes 122; "abc" and the empty text then leave that position alone and
    // the field is written anew from it, as 12.2.
    int position, increment;
  } rows[] = {{"-3", "0.0", 0, 1},       {"250", "100.0", 1000, 10},
              {"7", "7.0", 70, 1},       {"10.1", "10.1", 101, 10},
              {"12.25", "12.3", 122, 10}, {"abc", "12.2", 122, 10},
              {"", "12.2", 122, 10}};
  for (const Row &row : rows) {
    size->setFocus();
    size->setText(QString::fromUtf8(row.typed));
    QTest::keyClick(size, Qt::Key_Tab); // leaves the field
    EXPECT_FALSE(size->hasFocus());
    EXPECT_EQ(size->text(), row.text) << row.typed;
    EXPECT_EQ(updown->position(), row.position) << row.typed;
    // The step follows a typed value as well: one at 70, ten at 101.
    EXPECT_EQ(updown->increment(), row.increment) << row.typed;
  }
  EXPECT_TRUE(reports.texts.isEmpty());

  // Beyond a double: reported, and neither the text nor the position moves.
  size->setFocus();
  size->setText("1e400");
  QTest::keyClick(size, Qt::Key_Tab);
  // 1e400 is a number in form but larger than a double holds, so it is an error and not a value to
  // be cut to 100.
  EXPECT_EQ(reports.texts, QStringList{"浮動小数点数のオーバーフロー."});
  EXPECT_EQ(size->text(), "1e400");
  EXPECT_EQ(updown->position(), 122);
}

TEST_F(MainFormTest, SeparatorTakesTwoBytesWhenTyped) {
  Open();
  QTest::mouseClick(W<QCheckBox>("chkUseNum"), Qt::LeftButton);
  auto *edit = W<QComboBox>("cmbSep")->lineEdit();
  const auto typed = [&](const QString &keys) {
    // The limit counts what the field already holds, so each trial starts from an empty one.
    edit->clear();
    TypeText(edit, keys);
    return edit->text();
  };
  // One byte for each Latin letter leaves room for two, while "あ" takes both bytes. After "a" the
  // same "あ" would make three, so it is refused whole and not cut.
  EXPECT_EQ(typed("abc"), "ab");
  EXPECT_EQ(typed("あい"), "あ");
  EXPECT_EQ(typed("aあ"), "a");
  EXPECT_EQ(typed("::"), "::");
  // Counted as the metafile receives them: "〜" is two bytes, "é" ("?") one.
  EXPECT_EQ(typed("〜a"), "〜");
  // Three signs of one byte each: the third is refused by count, although each of them takes two
  // bytes in UTF-8.
  EXPECT_EQ(typed("éèê"), "éè");
  // A longer text from the command line stays and can only be shortened.
  SheetSettings settings = form->ReadSettings();
  // Settings written by the program pass by the limit, which applies to typing.
  settings.cmbSep = "abcd";
  form->WriteSettings(settings);
  EXPECT_EQ(edit->text(), "abcd");
  QTest::keyClick(edit, Qt::Key_End);
  TypeText(edit, "e");
  EXPECT_EQ(edit->text(), "abcd");
  // Three bytes are still above the limit, yet the change is accepted because it makes the text
  // shorter.
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "abc");
  EXPECT_EQ(form->ReadSettings().cmbSep, "abc");
}

TEST_F(MainFormTest, FontChosenInTheDialogKeepsANegativeSize) {
  Open();
  QTest::mouseClick(W<QCheckBox>("chkUseNum"), Qt::LeftButton);
  AnswerModal<FontDialog>([](FontDialog *dialog) {
    // The user types a positive size; the window stores it as -12, the sign that makes the whole
    // character cell fit the height.
    Child<QComboBox>(*dialog, "sizeCombo")->setEditText("12");
    dialog->accept();
  });
  QTest::mouseClick(W<QPushButton>("FontSet"), Qt::LeftButton);
  EXPECT_EQ(form->FntD()->Font().size, -12);
  EXPECT_EQ(form->ReadSettings().FntD.size, -12);
  EXPECT_EQ(W<QLabel>("lblSize")->text(), "12pt.");
  const auto *sample = W<QLabel>("lblSample");
  EXPECT_EQ(sample->text(), "ＭＳ Ｐゴシック");
  // The sample uses the same conversion as the output, at 96 dots per inch, so it shows the font
  // that the sheet will get.
  EXPECT_EQ(sample->font(), QtFontFor(form->FntD()->Font(), 96));
  EXPECT_EQ(sample->size(), QSize(153, 33)) << "the sample keeps its box";
}

TEST_F(MainFormTest, AppliedFontStaysAfterCancel) {
  Open();
  QTest::mouseClick(W<QCheckBox>("chkUseNum"), Qt::LeftButton);
  bool appliedWhileOpen = false;
  AnswerModal<FontDialog>([&](FontDialog *dialog) {
    auto *faces = Child<QListWidget>(*dialog, "faceList");
    const QList<QListWidgetItem *> ipa = faces->findItems("IPAGothic", Qt::MatchExactly);
    if (ipa.isEmpty()) {
      ADD_FAILURE() << "IPAGothic is not offered";
      // The dialog has to be closed on this path too, or the click that opened it would never
      // return.
      dialog->reject();
      return;
    }
    faces->setCurrentItem(ipa.front());
    // The fourth style stands for bold and italic together, as the checks after the dialog show.
    Child<QComboBox>(*dialog, "styleCombo")->setCurrentIndex(3);
    Child<QComboBox>(*dialog, "sizeCombo")->setEditText("14");
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->click();
    // Noted while the dialog is still open, since a check after it closes could not tell Apply
    // from a later change.
    appliedWhileOpen = dialog->isVisible() && form->FntD()->Font().size == -14;
    // A change after Apply that is then cancelled: 30 must be lost, while the applied 14 stays.
    Child<QComboBox>(*dialog, "sizeCombo")->setEditText("30");
    dialog->reject();
  });
  QTest::mouseClick(W<QPushButton>("FontSet"), Qt::LeftButton);
  EXPECT_TRUE(appliedWhileOpen);
  const FontSpec font = form->FntD()->Font();
  EXPECT_EQ(font.face, "IPAGothic");
  EXPECT_EQ(font.size, -14);
  EXPECT_TRUE(font.bold);
  EXPECT_TRUE(font.italic);
  EXPECT_EQ(W<QLabel>("lblSample")->text(), "IPAGothic");
  EXPECT_EQ(W<QLabel>("lblSize")->text(), "14pt.");
}

TEST_F(MainFormTest, PrinterListFollowsTheCurrentPrinter) {
  // Set before the window is opened, as its list is filled from these printers; the 1 makes the
  // second one current.
  printers = FakePrinters({"office", "office-color", "plotter"}, 1);
  Open();
  auto *combo = W<QComboBox>("PrinterCombo");
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(printers.CurrentIndex(), 1);
  combo->setCurrentIndex(2);
  // setCurrentIndex() alone does not raise this signal, which Qt keeps for choices made by the
  // user.
  emit combo->activated(2); // what a choice of the user's raises
  EXPECT_EQ(printers.CurrentIndex(), 2);
  EXPECT_EQ(form->ReadSettings().PrinterCombo, 2);
}

// The set-up dialog offers the printer, its properties and the copies: no
// page range, no odd or even pages, and neither pages per sheet nor page
// margins (which would change nothing) in the printer's properties.
TEST_F(MainFormTest, PrinterSetUpOffersNeitherPageRangeNorPagesPerSheet) {
  Open();
  QStringList shown;
  bool propertiesSeen = false;
  const auto visible = [&shown](QWidget *dialog, const char *name) {
    // isHidden() asks whether the control itself was hidden, so it also works for one on a page
    // that is not in front. A name that is not found counts as not shown.
    if (auto *w = dialog->findChild<QWidget *>(QLatin1String(name)); w && !w->isHidden())
      shown << QLatin1String(name);
  };
  AnswerModal<QPrintDialog>([&](QPrintDialog *dialog) {
    for (const char *name : {"gbPrintRange", "pageSetCombo"})
      visible(dialog, name);
    auto *properties = dialog->findChild<QAbstractButton *>(QStringLiteral("properties"));
    if (properties == nullptr || !properties->isEnabled()) { // no CUPS queue
      dialog->reject();
      return;
    }
    // The properties dialog runs its own loop: answered from inside it.
    auto *poll = new QTimer(dialog);
    // The click on the button below does not return until the properties dialog is closed, so this
    // timer does its work from within that dialog's loop, and the local variables it refers to are
    // still alive.
    QObject::connect(poll, &QTimer::timeout, [&, dialog, poll] {
      for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() &&
            qstrcmp(window->metaObject()->className(), "QPrintPropertiesDialog") == 0) {
          // Stopped first, so that a later tick does not answer the same dialog again.
          poll->stop();
          propertiesSeen = true;
          visible(window, "pagesPerSheetButtonGroup");
          // isVisibleTo() tells whether a field would show if the window did.
          for (const char *name : {"topMargin", "leftMargin", "rightMargin", "bottomMargin"})
            if (auto *w = window->findChild<QWidget *>(QLatin1String(name));
                w && w->isVisibleTo(window))
              shown << QLatin1String(name);
          // The inner dialog is closed before the outer one that waits for it.
          static_cast<QDialog *>(window)->reject();
          dialog->reject();
        }
    });
    poll->start(10);
    properties->click();
  });
  QTest::mouseClick(W<QPushButton>("btnPrinterSetUp"), Qt::LeftButton);
  // Without a printer that has properties the list covers the main dialog alone, and the note
  // below says so in the test's output.
  EXPECT_EQ(shown, QStringList());
  if (!propertiesSeen)
    std::printf("[ note     ] no printer with properties: only the main dialog was checked\n");
}

TEST_F(MainFormTest, SaveDialogsFillTheNameField) {
  ScratchDirectory scratch;
  Open();
  W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>("BMPTab"));
  auto *name = W<QLineEdit>("BMPFileName");
  // A value that the dialog cannot offer, so that an empty name is known to have come from it.
  QString offered = "unset";
  QStringList filters;
  AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
    offered = Child<QLineEdit>(*dialog, "fileNameEdit")->text();
    filters = dialog->nameFilters();
    // Typed without an extension. (selectFile() leaves a focused field alone.)
    Child<QLineEdit>(*dialog, "fileNameEdit")->setText("sheet");
    // QFileDialog makes accept() protected, while QDialog has it public; the cast reaches the same
    // virtual function.
    static_cast<QDialog *>(dialog)->accept(); // as the Save button does
  });
  QTest::mouseClick(W<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_EQ(offered, "");
  EXPECT_EQ(filters, QStringList({"BMPファイル(*.bmp)", "すべてのファイル (*)", "PNG (*.png)"}));
  EXPECT_EQ(name->text(), scratch.Path("sheet.bmp"));

  AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
    offered = Child<QLineEdit>(*dialog, "fileNameEdit")->text();
    dialog->reject();
  });
  QTest::mouseClick(W<QPushButton>("Button2"), Qt::LeftButton);
  // The second dialog starts from the name in the field, without its folder.
  EXPECT_EQ(offered, "sheet.bmp");
  EXPECT_EQ(name->text(), scratch.Path("sheet.bmp")) << "Cancel keeps the field";

  // The metafile dialog follows the filter entry chosen for the extension.
  W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>("WMFTab"));
  AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
    filters = dialog->nameFilters();
    dialog->selectNameFilter(filters.value(0));
    // Selecting a filter from code does not raise this signal, so it is sent by hand as a user's
    // choice would.
    emit dialog->filterSelected(filters.value(0));
    Child<QLineEdit>(*dialog, "fileNameEdit")->setText("map");
    static_cast<QDialog *>(dialog)->accept(); // as the Save button does
  });
  QTest::mouseClick(W<QPushButton>("btnFileSelect"), Qt::LeftButton);
  EXPECT_EQ(filters, QStringList({"Windowsメタファイル(*.wmf)", "拡張Windowsメタファイル(*.emf)",
                                  "すべてのファイル (*)", "PDF (*.pdf)", "SVG (*.svg)"}));
  EXPECT_EQ(W<QLineEdit>("wmfFileName")->text(), scratch.Path("map.wmf"));

  // The added entries give their own extensions, which choose the format;
  // a specific entry's ending is added to a name whose dot is no ending of it.
  const struct {
    const char *button, *field;
    // An index into the filter lists checked above: for metafiles 0 is WMF, 1 EMF, 2 all files, 3
    // PDF and 4 SVG; for bitmaps 0 is BMP, 1 all files and 2 PNG.
    int entry;
    const char *typed, *expected;
  } rows[] = {
      {"btnFileSelect", "wmfFileName", 3, "map", "map.pdf"},
      {"btnFileSelect", "wmfFileName", 4, "map", "map.svg"},
      {"btnFileSelect", "wmfFileName", 3, "plan v1.2", "plan v1.2.pdf"},
      {"btnFileSelect", "wmfFileName", 1, "map.EMF", "map.EMF"},
      {"btnFileSelect", "wmfFileName", 0, "map.emf", "map.emf.wmf"},
      {"btnFileSelect", "wmfFileName", 2, "plan v1.2", "plan v1.2"},
      {"Button2", "BMPFileName", 2, "map", "map.png"},
      {"Button2", "BMPFileName", 2, "shot.bmp", "shot.bmp.png"},
      {"Button2", "BMPFileName", 0, "scan.", "scan.bmp"},
  };
  for (const auto &row : rows) {
    // The button can be clicked only while its page is in front.
    W<QTabWidget>("OutPutTab")
        ->setCurrentWidget(W<QWidget>(QString(row.field) == "BMPFileName" ? "BMPTab" : "WMFTab"));
    AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
      const QString chosen = dialog->nameFilters().value(row.entry);
      dialog->selectNameFilter(chosen);
      emit dialog->filterSelected(chosen);
      auto *typed = Child<QLineEdit>(*dialog, "fileNameEdit");
      typed->setFocus(); // as while typing: selectFile() leaves the field alone
      typed->setText(QString::fromUtf8(row.typed));
      static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(W<QPushButton>(row.button), Qt::LeftButton);
    // The case of an ending does not matter, so "map.EMF" stays. "map.emf" under the WMF entry
    // becomes "map.emf.wmf", and the dot at the end of "scan." is used, not doubled.
    EXPECT_EQ(W<QLineEdit>(row.field)->text(), scratch.Path(row.expected)) << row.typed;
  }
}

// "10000" in a pitch field shows whole, not scrolled to "|0000"; the field
// overlaps the control to its right no more than the design's one pixel.
TEST_F(MainFormTest, PitchFieldsShowTheirLargestValueWhole) {
  Open();
  const struct {
    const char *field, *page, *right;
  } rows[] = {{"PrtSize", "PrinterTab", "cmbPrtUnit"},
              {"wmfSize", "WMFTab", "cmbWMFunit"},
              {"BMPHexSize", "BMPTab", "Label9"}};
  for (const auto &row : rows) {
    W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>(row.page));
    auto *field = W<SpinEdit>(row.field);
    // The largest value has five digits, which is why the cursor goes to position 5 below.
    field->setValue(10000);
    auto *edit = field->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // The line edit scrolls when it paints: the cursor at the end shows
    // where the text's start has gone.
    edit->setCursorPosition(0);
    edit->repaint();
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->setCursorPosition(5);
    edit->repaint();
    const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // If the text did not fit, moving to its end would scroll it left and the two cursor places
    // would lie closer together than the text is wide.
    EXPECT_EQ(end - start, edit->fontMetrics().horizontalAdvance("10000")) << row.field;
    // right() is the last column inside, so equality means one shared column: a field at 136 with
    // a width of 57 ends in column 192, where the unit list begins.
    EXPECT_LE(field->geometry().right(), W<QWidget>(row.right)->x()) << row.field;
    EXPECT_LE(W<QWidget>(row.right)->geometry().right(), W<QWidget>(row.page)->width())
        << row.right;
  }
}

TEST(SaveDialogEnding, OnlyASpecificFilterAddsItsEnding) {
  const SaveFilter pdf{"PDF (*.pdf)", "*.pdf", "pdf"};
  // No ending of its own, so a name typed under this entry is left as it is.
  const SaveFilter all{"すべてのファイル", "*", QString()};
  const struct {
    const char *name;
    // A reference, so the two filters above have to outlive the rows.
    const SaveFilter &filter;
    const char *expected;
  } rows[] = {{"plan v1.2", pdf, "plan v1.2.pdf"}, {"plan.PDF", pdf, "plan.PDF"},
              {"/tmp/a.b/plan", pdf, "/tmp/a.b/plan.pdf"}, {"plan.", pdf, "plan.pdf"},
              {".pdf", pdf, ".pdf"}, {"plan v1.2", all, "plan v1.2"}, {"", pdf, ""}};
  // The dot in the folder "a.b" is no ending of the file, so "plan" still gets one. A bare ".pdf"
  // already ends as wanted, and an empty name stays empty instead of turning into ".pdf".
  for (const auto &row : rows)
    EXPECT_EQ(WithFilterEnding(row.name, row.filter), QString(row.expected)) << row.name;
}

} // namespace
} // namespace tavolin::test
