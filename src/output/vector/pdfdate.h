#pragma once
// The creation date a PDF file carries. With SOURCE_DATE_EPOCH set (seconds
// since 1970-01-01 UTC, as reproducible builds set it) it is that time, so
// that the same sheet gives the same bytes on every run; otherwise the
// current time.
//
// Qt's PDF writer puts the current time into the info dictionary, the first
// object of the file, and offers no way to set it: PdfHeadDate sits between
// the writer and the file and sets the date there as the bytes pass.

#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <optional>

namespace tavolin {

// The time SOURCE_DATE_EPOCH gives; nothing when it is unset, or not a
// whole number of seconds from 0 to 253402300799 (the year 9999's end).
std::optional<QDateTime> SourceDate();

// The creation date: SourceDate(), else now, in UTC.
QDateTime PdfCreationTime();

// A date as a PDF date string's text, in UTC: "D:20231114221320Z".
QByteArray PdfDateText(const QDateTime &time);

// Sets the date of the first "/CreationDate (D:…)" in head to `time`,
// without moving any later byte: the new text (always the shortest form) is
// followed by blanks up to the old one's length. False when head holds no
// whole creation date, or the old one is shorter.
bool SetCreationDate(QByteArray &head, const QDateTime &time);

// Passes a writer's bytes on to `out`. With SourceDate() set, the bytes are
// held back until the info dictionary has passed (its "endobj", or the
// first kWindow bytes), its date is set (SetCreationDate) and everything is
// handed on; without it they pass at once.
class PdfHeadDate {
public:
  using Out = std::function<void(const char *data, qint64 size)>;
  static constexpr qsizetype kWindow = 4096;

  explicit PdfHeadDate(Out out);
  void Write(const char *data, qint64 size);
  // Hands on what is still held; call when the writer has ended.
  void Finish();

private:
  Out out_;
  std::optional<QDateTime> date_;
  bool holding_;
  QByteArray held_;
};

} // namespace tavolin
