// Every text the window and its dialogs show, walked in the language the
// process runs in (textwalk_main.cpp). In English no Japanese character may
// be left; in Japanese no English text may stand where the window speaks
// Japanese. Only user data is let through: font and printer names, file
// names. In both languages no two controls a window can reach at once share
// a mnemonic, and no caption runs into the control beside it.

#include "../mainformfixture.h"
#include "../mnemonic.h"
#include "../../privateconfig.h"
#include "aboutdlg.h"
#include "calibrationdialog.h"
#include "createdreport.h"
#include "fontdialog.h"
#include "helpwindow.h"
#include "marksize.h"
#include "output/poster/posterlayout.h"
#include "output/poster/posterpdf.h"
#include "pagecount.h"
#include "printersetup.h"
#include "savedialog.h"
#include "spinedit.h"
#include "settings/language.h"
#include "styledialog.h"
#include "tickerlines.h"
#include "usagetext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <stdexcept>

namespace tavolin::test {
namespace {

bool InEnglish() { return CurrentLanguage() == Language::English; }

// Hiragana, katakana, CJK ideographs, full-width forms.
bool HasJapanese(const QString &text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
        (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// Texts that read the same in both languages: names, units, paper sizes,
// and the file kinds Qt's file dialog shows by their own names.
const QStringList kSameInBoth = {
    "Tavolin", "Version 2.1", "Tavolin project", "© Tavolin project (GPL-2.0-or-later)",
    "E-mail:", "Letter", "Legal", "PDF (*.pdf)", "SVG (*.svg)", "PNG (*.png)"};

// A text in English words: one of three letters or more with a small letter
// in it, and nothing Japanese ("XY", "mm", "9pt.", "01,02..." and a colour
// "#ffffff" are not).
bool IsEnglishText(const QString &text) {
  static const QRegularExpression kColour(QStringLiteral("#[0-9a-fA-F]{6,8}\\b"));
  static const QRegularExpression kWord(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
  if (HasJapanese(text))
    return false;
  for (const QRegularExpressionMatch &word : kWord.globalMatch(QString(text).remove(kColour)))
    if (word.capturedLength() >= 3)
      return true;
  return false;
}

struct Text {
  QString where;
  QString text;
};

// Widgets whose texts are the user's or the system's: font families and the
// face chosen, printer and queue names, file names and folders.
bool IsUserData(const QWidget *widget) {
  static const QStringList kNames = {
      "lblSample",    "faceList",     "PrinterCombo", "wmfFileName", "BMPFileName",
      "lookInCombo",  "fileNameEdit", "printers",     "location",    "type",
      "lOutput",      "filename"};
  for (const QWidget *w = widget; w; w = w->parentWidget())
    if (kNames.contains(w->objectName()))
      return true;
  return false;
}

class TextWalk {
public:
  void Add(const QString &where, const QString &text) {
    if (!text.trimmed().isEmpty())
      texts << Text{where, text};
  }

  void Widget(QWidget *root) {
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : std::as_const(widgets)) {
      if (IsUserData(w))
        continue;
      const QString where = Name(w);
      if (w->isWindow())
        Add(where + " title", w->windowTitle());
      Add(where + " tooltip", w->toolTip());
      if (auto *label = qobject_cast<QLabel *>(w))
        Add(where, label->text());
      else if (auto *button = qobject_cast<QAbstractButton *>(w))
        Add(where, button->text());
      else if (auto *group = qobject_cast<QGroupBox *>(w))
        Add(where, group->title());
      else if (auto *list = qobject_cast<QComboBox *>(w))
        for (int k = 0; k < list->count(); ++k)
          Add(where + " item", list->itemText(k));
      else if (auto *items = qobject_cast<QListWidget *>(w))
        for (int k = 0; k < items->count(); ++k)
          Add(where + " item", items->item(k)->text());
      else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        Add(where, plain->toPlainText());
      else if (auto *rich = qobject_cast<QTextEdit *>(w))
        Add(where, rich->toPlainText());
      else if (auto *tabs = qobject_cast<QTabWidget *>(w))
        for (int k = 0; k < tabs->count(); ++k) {
          Add(where + " tab", tabs->tabText(k));
          Add(where + " tab tooltip", tabs->tabToolTip(k));
        }
      if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        Add(where + " placeholder", edit->placeholderText());
        // A spin box's field shows its number; its unit is the suffix.
        if (!qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
          Add(where, edit->text());
      }
      if (auto *spin = qobject_cast<QDoubleSpinBox *>(w))
        Add(where + " suffix", spin->suffix() + spin->prefix());
      if (auto *spin = qobject_cast<QSpinBox *>(w))
        Add(where + " suffix", spin->suffix() + spin->prefix());
      if (auto *bar = qobject_cast<QMenuBar *>(w))
        for (QAction *menu : bar->actions())
          Action(where, menu);
    }
  }

  void Action(const QString &where, QAction *action) {
    Add(where + " action", action->text());
    Add(where + " action tooltip", action->toolTip() == QString(action->text()).remove(u'&')
                                       ? QString()
                                       : action->toolTip());
    if (QMenu *menu = action->menu())
      for (QAction *item : menu->actions())
        Action(where + "/" + menu->objectName(), item);
  }

  static QString Name(const QWidget *w) {
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
  }

  QList<Text> texts;
};

// The language's rule over every text walked.
void ExpectInLanguage(const TextWalk &walk) {
  ASSERT_FALSE(walk.texts.isEmpty());
  for (const Text &t : walk.texts) {
    if (InEnglish())
      EXPECT_FALSE(HasJapanese(t.text)) << t.where.toStdString() << ": " << t.text.toStdString();
    else
      EXPECT_FALSE(IsEnglishText(t.text) && !kSameInBoth.contains(t.text))
          << t.where.toStdString() << ": " << t.text.toStdString();
  }
}

void ExpectInLanguage(const QString &where, const QString &text) {
  TextWalk walk;
  walk.Add(where, text);
  ExpectInLanguage(walk);
}

// No letter is claimed twice among the controls on screen in `window` (and
// its menu bar's titles), nor among the items of any of its menus.
void ExpectDistinctMnemonics(QWidget *window, const QString &state) {
  QMultiMap<QChar, QString> owners;
  const auto add = [&](QMultiMap<QChar, QString> &to, const QString &caption) {
    if (const QChar letter = Mnemonic(caption); !letter.isNull())
      to.insert(letter, caption);
  };
  for (QWidget *w : window->findChildren<QWidget *>()) {
    if (!w->isVisibleTo(window) || w->isWindow())
      continue;
    if (auto *button = qobject_cast<QAbstractButton *>(w))
      add(owners, button->text());
    else if (auto *group = qobject_cast<QGroupBox *>(w))
      add(owners, group->title());
    else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
      add(owners, label->text());
    else if (auto *bar = qobject_cast<QMenuBar *>(w))
      for (QAction *menu : bar->actions()) {
        add(owners, menu->text());
        if (menu->menu()) {
          QMultiMap<QChar, QString> items;
          for (QAction *item : menu->menu()->actions())
            add(items, item->text());
          for (const QChar letter : items.uniqueKeys())
            EXPECT_EQ(items.count(letter), 1)
                << "menu " << menu->text().toStdString() << ": "
                << QStringList(items.values(letter)).join(", ").toStdString();
        }
      }
  }
  for (const QChar letter : owners.uniqueKeys())
    EXPECT_EQ(owners.count(letter), 1)
        << state.toStdString() << ": "
        << QStringList(owners.values(letter)).join(", ").toStdString();
}

// Every caption on screen in `page` has its text clear of the controls
// beside it.
void ExpectCaptionsClear(QWidget *page, const QString &state) {
  for (QLabel *label : page->findChildren<QLabel *>()) {
    if (!label->isVisibleTo(page) || label->text().isEmpty() || IsUserData(label))
      continue;
    const QString shown = QString(label->text()).remove(QRegularExpression("&(?!&)"));
    const QRect text = QStyle::alignedRect(
        Qt::LeftToRight, label->alignment(),
        QSize(label->fontMetrics().horizontalAdvance(shown), label->fontMetrics().height()),
        label->geometry());
    for (QWidget *sibling : label->parentWidget()->findChildren<QWidget *>(
             QString(), Qt::FindDirectChildrenOnly))
      if (sibling != label && sibling->isVisibleTo(page) && !qobject_cast<QLabel *>(sibling))
        EXPECT_FALSE(text.intersects(sibling->geometry()))
            << state.toStdString() << ": " << label->text().toStdString() << " runs into "
            << TextWalk::Name(sibling).toStdString();
  }
}

// The main window as it opens, with the numbers and marks on, on each page.
TEST_F(MainFormTest, EveryPageOfTheWindowSpeaksTheLanguage) {
  printers = FakePrinters({"Laser"}, 0);
  Open({"/SET", "T", "T", "XY", "D", "01", "01", "-", "1", "50", "PRN", "Laser", "25", "0",
        "0"});
  auto *pages = W<QTabWidget>("OutPutTab");
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    const QString state = QStringLiteral("page %1").arg(pages->tabText(page));
    TextWalk walk;
    walk.Widget(form.get());
    ExpectInLanguage(walk);
    ExpectDistinctMnemonics(form.get(), state);
    ExpectCaptionsClear(pages->currentWidget(), state);
    ExpectCaptionsClear(W<QWidget>("UseNumGroup"), state);
    ExpectCaptionsClear(W<QWidget>("StarMarkGroup"), state);
  }
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

// A PDF poster's page count and its tooltip, and a printer poster that
// cannot be laid out (no printer).
TEST_F(MainFormTest, PageCountsSpeakTheLanguage) {
  Open({"--paper=A4", "/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0", "WMF", "p.pdf",
        "25", "40", "30"});
  auto *pdfPages = W<QLabel>("lblPdfPages");
  EXPECT_FALSE(pdfPages->toolTip().isEmpty());
  ExpectInLanguage("PDF page count", pdfPages->text());
  ExpectInLanguage("PDF page count tooltip", pdfPages->toolTip());
  W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>("PrinterTab"));
  W<SpinEdit>("PrtXSize")->setValue(40);
  auto *printerPages = W<QLabel>("lblPages");
  ExpectInLanguage("printer page count", printerPages->text());
  ExpectInLanguage("printer page count tooltip", printerPages->toolTip());
  EXPECT_NE(printerPages->toolTip(), pdfPages->toolTip());
}

// What Create says: the status bar's line, the question before a poster of
// too many pages, the missing file name.
TEST_F(MainFormTest, CreateSpeaksTheLanguage) {
  ScratchDirectory scratch;
  Open({"/SET", "T", "T", "XY", "D", "01", "01", "-", "1", "50", "BMP", "a.bmp", "32", "64",
        "48"});
  W<QPushButton>("btnExecute")->click();
  ASSERT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
  ExpectInLanguage("status bar", form->statusBar()->currentMessage());

  W<QLineEdit>("BMPFileName")->clear();
  W<QPushButton>("btnExecute")->click();
  ASSERT_EQ(reports.texts.size(), 1);
  ExpectInLanguage("missing file name", reports.texts.front());

  // 320 × 320 hexes on A5 are far more pages than a PDF poster may have
  // unasked.
  W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>("WMFTab"));
  W<QLineEdit>("wmfFileName")->setText(scratch.Path("big.pdf"));
  W<SpinEdit>("wmfXSize")->setValue(320);
  W<SpinEdit>("WMFYSize")->setValue(320);
  W<QComboBox>("cmbPaper")->setCurrentText("A5");
  // The paper is named by the poster's layout, outside the window: the
  // box's own words are checked here.
  QString paper;
  try {
    LayOutPosterPdf(form->ReadSettings());
  } catch (const PosterPageBoundError &e) {
    paper = e.Paper();
  }
  ASSERT_FALSE(paper.isEmpty());
  bool asked = false;
  AnswerModal<QMessageBox>([&](QMessageBox *box) {
    asked = true;
    ASSERT_TRUE(box->text().contains(paper));
    box->setText(QString(box->text()).replace(paper, QStringLiteral("A5")));
    TextWalk walk;
    walk.Widget(box);
    ExpectInLanguage(walk);
    box->button(QMessageBox::No)->click();
  });
  W<QPushButton>("btnExecute")->click();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(QFile::exists(scratch.Path("big.pdf")));
}

TEST(DialogTextsTest, StyleDialogAndItsColourPicker) {
  StyleDialog dialog(SheetStyle(), nullptr);
  dialog.show();
  TextWalk walk;
  walk.Widget(&dialog);
  ExpectInLanguage(walk);
  ExpectDistinctMnemonics(&dialog, "style dialog");
  bool picked = false;
  AnswerModal<QColorDialog>([&](QColorDialog *colours) {
    picked = true;
    TextWalk qt;
    qt.Widget(colours);
    ExpectInLanguage(qt);
    colours->reject();
  });
  dialog.ColourButton(0)->click();
  EXPECT_TRUE(picked);
}

TEST(DialogTextsTest, FontDialog) {
  FontDialog dialog;
  FontSpec font;
  font.face = QStringLiteral("DejaVu Sans");
  dialog.SetFont(font);
  AnswerModal<FontDialog>([](FontDialog *shown) {
    TextWalk walk;
    walk.Widget(shown);
    ExpectInLanguage(walk);
    ExpectDistinctMnemonics(shown, "font dialog");
    shown->reject();
  });
  dialog.Execute();
}

TEST(DialogTextsTest, CalibrationDialogAndItsLines) {
  const PrivateConfig config;
  CalibrationDialog dialog(QStringLiteral("q"), nullptr);
  dialog.show();
  TextWalk walk;
  walk.Widget(&dialog);
  ExpectInLanguage(walk);
  for (const QString &text : {DescribeCalibration("q").whole, DescribeCalibration("q").brief})
    ExpectInLanguage("calibration", text);
}

TEST(DialogTextsTest, AboutBoxAndItsTicker) {
  auto *box = new TAbout;
  box->show();
  TextWalk walk;
  walk.Widget(box);
  for (const QString &line : TickerLines())
    walk.Add("ticker", line);
  ExpectInLanguage(walk);
  delete box;
}

TEST(DialogTextsTest, UsageWindowShowsTheLanguagesText) {
  ScratchDirectory scratch;
  const UsageTextFile file = UsageTextFileFor(CurrentLanguage());
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVOLIN_SOURCE_DIR "/") + file.name, file.name));
  auto *window = new THelpWindow;
  window->show();
  const QStringList lines =
      LoadUsageText(QStringLiteral(TAVOLIN_SOURCE_DIR "/") + file.name, file.encoding);
  ASSERT_GT(lines.size(), 50);
  EXPECT_FALSE(lines.join(u'\n').contains(QChar::ReplacementCharacter));
  EXPECT_EQ(window->Memo1->toPlainText(), lines.join(u'\n'));
  TextWalk walk;
  walk.Widget(window);
  ExpectInLanguage(walk);
  window->close();
}

TEST(DialogTextsTest, SaveDialogsAndThePrintDialog) {
  ScratchDirectory scratch;
  FakePrinters printers;
  TMainForm form(printers, nullptr, 96, {});
  for (SaveDialog *save : {form.SaveDialogWMF(), form.SaveDialogBMP()}) {
    std::unique_ptr<QFileDialog> dialog(save->Build(nullptr, QString()));
    dialog->show();
    TextWalk walk;
    walk.Widget(dialog.get());
    for (const QString &filter : dialog->nameFilters())
      walk.Add("filter", filter);
    ExpectInLanguage(walk);
  }
  bool shown = false;
  AnswerModal<QPrintDialog>([&](QPrintDialog *dialog) {
    shown = true;
    TextWalk walk;
    walk.Widget(dialog);
    ExpectInLanguage(walk);
    dialog->reject();
  });
  RunPrinterSetUp(nullptr, printers);
  EXPECT_TRUE(shown);
}

// Texts made for boxes and lines rather than shown in a widget here.
TEST(MessageTextsTest, MessagesSpeakTheLanguage) {
  ExpectInLanguage("file made", FileMadeText("a.pdf", 1234567, 6));
  ExpectInLanguage("printed", PrintedText("Laser", 17, 1));
  for (const qint64 pages : {1, 2, 250000})
    ExpectInLanguage("pages", PagesText(pages));
  try {
    ReadTypedMarkSize(QString(400, u'9'), u'.');
    ADD_FAILURE() << "no overflow";
  } catch (const std::overflow_error &e) {
    ExpectInLanguage("mark size", QString::fromUtf8(e.what()));
  }
  ScratchDirectory scratch;
  QDir().mkdir("folder");
  try {
    LoadUsageText("folder");
    ADD_FAILURE() << "a folder was read";
  } catch (const std::runtime_error &e) {
    ExpectInLanguage("usage text", QString::fromUtf8(e.what()));
  }
}

// The counts choose their form in English; Japanese has one.
TEST(MessageTextsTest, PageCountsTakeTheirForm) {
  if (InEnglish()) {
    EXPECT_EQ(PagesText(1), "1 page");
    EXPECT_EQ(PagesText(3), "3 pages");
    EXPECT_EQ(PagesText(250000), "250000 pages");
    EXPECT_EQ(PrintedText("Laser", 17, 1), "Sent to printer Laser (job 17, 1 page)");
    EXPECT_EQ(FileMadeText("a.pdf", 1234567, 6), "Created a.pdf (1,234,567 bytes, 6 pages)");
  } else {
    EXPECT_EQ(PagesText(1), "1 ページ");
    EXPECT_EQ(PagesText(3), "3 ページ");
    EXPECT_EQ(PrintedText("Laser", 17, 1), "プリンタ Laser に送りました（ジョブ 17、1 ページ）");
    EXPECT_EQ(FileMadeText("a.pdf", 1234567, 6), "a.pdf を作成しました（1,234,567 バイト、6 ページ）");
  }
}

} // namespace
} // namespace tavolin::test
