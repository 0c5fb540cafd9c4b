// The creation date of a PDF: SOURCE_DATE_EPOCH's time when set, in Qt's
// writer and in the streamed one alike, so that the same sheet gives the
// same bytes; set in Qt's output without moving a byte.

#include "output/metafile/metafiledrawing.h"
#include "output/vector/pdfdate.h"
#include "output/vector/pdffile.h"
#include "output/vector/streamedpdf.h"

#include <QByteArray>
#include <QThread>
#include <QTimeZone>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace tavolin {
namespace {

// SOURCE_DATE_EPOCH set (or unset) for the object's lifetime.
class SourceDateEpoch {
public:
  explicit SourceDateEpoch(const char *value) {
    if (const char *old = std::getenv("SOURCE_DATE_EPOCH"))
      previous_ = QByteArray(old);
    if (value)
      setenv("SOURCE_DATE_EPOCH", value, 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }
  ~SourceDateEpoch() {
    if (previous_)
      setenv("SOURCE_DATE_EPOCH", previous_->constData(), 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }

private:
  std::optional<QByteArray> previous_;
};

TEST(PdfDate, SourceDateEpochIsWholeSecondsOrNothing) {
  const struct {
    const char *value;
    const char *date; // as a PDF date, or null for none
  } rows[] = {
      {"1700000000", "D:20231114221320Z"},
      {"0", "D:19700101000000Z"},
      {"253402300799", "D:99991231235959Z"},
      {nullptr, nullptr},
      {"", nullptr},
      {"-1", nullptr},
      {"17e8", nullptr},
      {" 1700000000", nullptr},
      {"1700000000.5", nullptr},
      {"253402300800", nullptr},
  };
  for (const auto &row : rows) {
    const SourceDateEpoch epoch(row.value);
    const std::optional<QDateTime> date = SourceDate();
    const char *shown = row.value ? row.value : "(unset)";
    ASSERT_EQ(date.has_value(), row.date != nullptr) << shown;
    if (date) {
      EXPECT_EQ(PdfDateText(*date), row.date) << shown;
    }
  }
}

TEST(PdfDate, SetInPlaceWithoutMovingLaterBytes) {
  const QDateTime time = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
  const struct {
    QByteArray head, expected;
    bool set;
  } rows[] = {
      // Qt's form in UTC, and with a local offset: the rest stays in place.
      {"<<\n/CreationDate (D:20261218041612Z)\n>>\nendobj",
       "<<\n/CreationDate (D:20231114221320Z)\n>>\nendobj", true},
      {"<<\n/CreationDate (D:20261218131612+09'00')\n>>\nendobj",
       "<<\n/CreationDate (D:20231114221320Z)      \n>>\nendobj", true},
      // Only the first date; none, or one too short to hold the new one.
      {"/CreationDate (D:20261218041612Z) /CreationDate (D:20261218041612Z)",
       "/CreationDate (D:20231114221320Z) /CreationDate (D:20261218041612Z)", true},
      {"<< /Producer (Qt) >>", "<< /Producer (Qt) >>", false},
      {"/CreationDate (D:2026)", "/CreationDate (D:2026)", false},
      {"/CreationDate (D:20261218041612Z", "/CreationDate (D:20261218041612Z", false},
  };
  for (const auto &row : rows) {
    QByteArray head = row.head;
    EXPECT_EQ(SetCreationDate(head, time), row.set) << row.head.constData();
    EXPECT_EQ(head, row.expected);
  }
}

// A small sheet: one line across.
QByteArray SheetPdf(bool streamed) {
  const MetafileFrame frame = MakeMetafileFrame(200, 100, 96);
  const SheetDrawing draw = [](Surface &surface) {
    surface.MoveTo(10, 10);
    surface.LineTo(190, 90);
  };
  if (!streamed)
    return BuildPdf(draw, frame, SheetStyle());
  QByteArray pdf;
  WriteStreamedPdf([&pdf](const char *data, qint64 size) { pdf.append(data, size); }, draw,
                   frame, SheetStyle());
  return pdf;
}

TEST(PdfDate, BothWritersTakeTheSourceDate) {
  for (const bool streamed : {false, true}) {
    const SourceDateEpoch epoch("1700000000");
    const QByteArray first = SheetPdf(streamed);
    ASSERT_TRUE(first.startsWith("%PDF-")) << streamed;
    EXPECT_TRUE(first.contains("/CreationDate (D:20231114221320Z)")) << streamed;
    EXPECT_TRUE(first.trimmed().endsWith("%%EOF")) << streamed;
    // A second later the same sheet is still the same file.
    QThread::msleep(1100);
    EXPECT_EQ(SheetPdf(streamed), first) << streamed;
  }
  // Without it, this year's date.
  const SourceDateEpoch unset(nullptr);
  const QByteArray today =
      "/CreationDate (" + PdfDateText(QDateTime::currentDateTimeUtc()).left(6);
  EXPECT_TRUE(SheetPdf(false).contains(today));
  EXPECT_TRUE(SheetPdf(true).contains(today));
}

} // namespace
} // namespace tavolin
