/*
 * Works out the date a PDF carries and puts it into the writer's bytes as they pass. The
 * environment is read once, when a PdfHeadDate is made, and decides whether Write gathers bytes in
 * held_ or hands them straight on. Finish releases what was gathered and ends the holding for
 * good.
 */
#include "pdfdate.h"

#include <QTimeZone>
#include <cstdlib>
#include <utility>

namespace tavolin {

std::optional<QDateTime> SourceDate() {
  const char *value = std::getenv("SOURCE_DATE_EPOCH");
  if (value == nullptr)
    return std::nullopt;
  bool ok = false;
  const qint64 seconds = QByteArray(value).toLongLong(&ok);
  constexpr qint64 kLast = 253402300799; // 9999-12-31 23:59:59 UTC
  // toLongLong skips blanks around the digits, so " 5" would parse; the comparison with the
  // trimmed text turns it down.
  if (!ok || seconds < 0 || seconds > kLast || QByteArray(value).trimmed() != value)
    return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

QDateTime PdfCreationTime() {
  return SourceDate().value_or(QDateTime::currentDateTimeUtc());
}

QByteArray PdfDateText(const QDateTime &time) {
  return "D:" + time.toUTC().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + 'Z';
}

bool SetCreationDate(QByteArray &head, const QDateTime &time) {
  static const QByteArray kKey = "/CreationDate (";
  const qsizetype key = head.indexOf(kKey);
  if (key < 0)
    return false;
  const qsizetype open = key + kKey.size();
  const qsizetype close = head.indexOf(')', open);
  if (close < 0)
    return false;
  const QByteArray date = PdfDateText(time);
  // An old text of 23 characters takes the 17 of D:20231114221320Z, and six blanks then follow the
  // parenthesis.
  if (date.size() > close - open)
    return false;
  // ")" follows the date at once; blanks between objects' tokens are free.
  head.replace(open, close + 1 - open,
               date + ')' + QByteArray(close - open - date.size(), ' '));
  return true;
}

PdfHeadDate::PdfHeadDate(Out out)
    : out_(std::move(out)), date_(SourceDate()), holding_(date_.has_value()) {}

void PdfHeadDate::Write(const char *data, qint64 size) {
  if (!holding_) {
    out_(data, size);
    return;
  }
  held_.append(data, size);
  // The search covers everything held, since the marker may be split between two calls.
  if (held_.indexOf("endobj") >= 0 || held_.size() > kWindow) {
    SetCreationDate(held_, *date_);
    Finish();
  }
}

void PdfHeadDate::Finish() {
  holding_ = false;
  if (held_.isEmpty())
    return;
  // Emptied before the call, so that a second Finish hands on nothing.
  const QByteArray held = std::exchange(held_, QByteArray());
  out_(held.constData(), held.size());
}

} // namespace tavolin
