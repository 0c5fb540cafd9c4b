/*
 * Talks to the local CUPS server about queues and jobs, turning its answers into plain structs in
 * dots per inch and points. The attribute queries build an IPP request, name its target by URI and
 * pass it to Ask, which hands back an owned response or null; missing answers become default
 * values or nullopt, so callers must read those as "unknown". SubmitJob alone reports failure by
 * throwing: it creates a job, streams the file into it and cancels the job again if the transfer
 * breaks. The id it returns is what QueryJob and CancelJob take afterwards.
 */
#include "cupsjobs.h"

#include "output/outputerror.h"
#include "printserver.h"
#include "settings/language.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cups/cups.h>
#include <memory>
#include <vector>

namespace tavolin::cups {

namespace {

struct IppDeleter {
  void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// The queue name is percent-encoded into the path, so a queue "a b" gives "/printers/a%20b".
// Returning a QByteArray copies the text out of the local buffer.
QByteArray QueueUri(const QString &queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr,
                   "localhost", ippPort(), "/printers/%s",
                   queue.toUtf8().constData());
  return uri;
}

QByteArray JobUri(int jobId) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr,
                   "localhost", ippPort(), "/jobs/%d", jobId);
  return uri;
}

// Sends the request with the given attributes asked for; null when the
// server answers with an error or not at all.
Ipp Ask(ipp_t *request, std::initializer_list<const char *> wanted) {
  std::vector<const char *> names(wanted);
  // The callers have already added the target URI, which IPP wants directly after the charset and
  // language that ippNewRequest puts in; the user name therefore comes after it.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME,
               "requesting-user-name", nullptr, cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
                "requested-attributes", int(names.size()), nullptr,
                names.data());
  // cupsDoRequest frees the request whatever the outcome, so neither Ask nor its callers may touch
  // or delete it afterwards; only the response is owned here.
  Ipp response(cupsDoRequest(BoundedServer(), request, "/"));
  // The success codes of IPP run up to this one; a higher status, such as "not found" (0x0406),
  // counts as no answer even though a response came back.
  if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
    return nullptr;
  return response;
}

// All values of a keyword or text attribute, joined by commas.
QString Values(ipp_t *ipp, const char *name) {
  // IPP_TAG_ZERO matches a value of any type, so keywords and texts are both found; values that
  // are not strings are skipped below.
  ipp_attribute_t *attr = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
  if (!attr)
    return {};
  QStringList values;
  for (int i = 0; i < ippGetCount(attr); ++i)
    if (const char *v = ippGetString(attr, i, nullptr))
      values << QString::fromUtf8(v);
  return values.join(QLatin1Char(','));
}

} // namespace

Resolution ParseResolution(const QString &text) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d+)(?:x(\\d+))?(dpi|dpcm)$"));
  const QRegularExpressionMatch m = form.match(text.trimmed());
  if (!m.hasMatch())
    return {};
  // "600dpi" gives 600 by 600, "600x300dpi" 600 by 300. A number too large for an int converts to
  // 0, which means unknown.
  int x = m.captured(1).toInt();
  int y = m.captured(2).isEmpty() ? x : m.captured(2).toInt();
  if (m.captured(3) == QLatin1String("dpcm")) {
    // Adding 0.5 before the cut rounds to the nearest whole number: 118 dpcm is 299.72 dpi and
    // becomes 300.
    x = int(x * 2.54 + 0.5);
    y = int(y * 2.54 + 0.5);
  }
  return {x, y};
}

Resolution DefaultResolution(const QString &queue) {
  ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri",
               nullptr, QueueUri(queue).constData());
  const Ipp response = Ask(request, {"printer-resolution-default"});
  if (!response)
    return {};
  ipp_attribute_t *attr = ippFindAttribute(
      response.get(), "printer-resolution-default", IPP_TAG_RESOLUTION);
  if (!attr)
    return {};
  int y = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  int x = ippGetResolution(attr, 0, &y, &units);
  if (units == IPP_RES_PER_CM) {
    x = int(x * 2.54 + 0.5);
    y = int(y * 2.54 + 0.5);
  }
  return {x, y};
}

std::optional<Medium> MediumOf(const QString &queue, const QString &paper) {
  const QByteArray name = paper.toUtf8();
  // The dialog's name is first mapped to the standard PWG name, by which the queue is asked below:
  // "A4" becomes "iso_a4_210x297mm". Older IPP names are tried second.
  const pwg_media_t *pwg = pwgMediaForPPD(name.constData());
  if (!pwg)
    pwg = pwgMediaForLegacy(name.constData());
  if (!pwg)
    return std::nullopt;
  cups_dest_t *dest = cupsGetNamedDest(BoundedServer(), queue.toUtf8().constData(), nullptr);
  if (!dest)
    return std::nullopt;
  cups_dinfo_t *info = cupsCopyDestInfo(BoundedServer(), dest);
  cups_size_t size{};
  const bool found = info && cupsGetDestMediaByName(BoundedServer(), dest, info, pwg->pwg,
                                                    CUPS_MEDIA_FLAGS_DEFAULT, &size);
  // The size was copied into a local struct, so it outlives the destination and its info, which
  // are released here before any return that follows.
  cupsFreeDestInfo(info);
  cupsFreeDests(1, dest);
  if (!found || size.width <= 0 || size.length <= 0)
    return std::nullopt;
  // The service measures in hundredths of a millimetre.
  const auto points = [](int hundredthsMm) { return hundredthsMm * 72.0 / 2540.0; };
  // A4 is 21000 by 29700 in the service's units, which gives about 595.28 by 841.89 points.
  return Medium{points(size.width), points(size.length), points(size.left),
                points(size.right), points(size.top),   points(size.bottom)};
}

int SubmitJob(const QString &queue, const QString &file, const QString &title,
              const JobOptions &options) {
  // The entries borrow the bytes held by `options` and own nothing, so `options` must stay
  // unchanged until the job is created. The const_casts only satisfy the C struct.
  std::vector<cups_option_t> list;
  list.reserve(options.size());
  for (const auto &[name, value] : options)
    list.push_back({const_cast<char *>(name.constData()),
                    const_cast<char *>(value.constData())});
  const QByteArray name = queue.toUtf8();
  const QByteArray titleText = title.toUtf8();
  const auto refused = [&queue] {
    return OutputError(
        Tr("Printing", "プリンタ %1 は印刷ジョブを受け付けませんでした（%2）")
            .arg(queue, QString::fromUtf8(cupsLastErrorString())));
  };
  // Opened before the job is created, so an unreadable file leaves no empty job in the queue.
  QFile document(file);
  if (!document.open(QIODevice::ReadOnly))
    throw OutputError(Tr("Printing", "印刷データを読めません（%1）")
                          .arg(document.errorString()));
  const int id = cupsCreateJob(BoundedServer(), name.constData(),
                               titleText.constData(), int(list.size()),
                               list.empty() ? nullptr : list.data());
  if (id <= 0)
    throw refused();
  // The document is named like the job: the service would otherwise record
  // the spool file's name.
  const bool started =
      cupsStartDocument(BoundedServer(), name.constData(), id,
                        titleText.constData(), CUPS_FORMAT_AUTO,
                        /*last_document=*/1) == HTTP_STATUS_CONTINUE;
  bool sent = started;
  while (sent && !document.atEnd()) {
    // Sent in pieces of at most 64 KiB, so a large document is never held in memory whole: 150000
    // bytes go as 65536, 65536 and 18928. An empty piece before the end means the read failed and
    // stops the transfer.
    const QByteArray chunk = document.read(64 * 1024);
    sent = !chunk.isEmpty() &&
           cupsWriteRequestData(BoundedServer(), chunk.constData(),
                                size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
  }
  // Called even after a failed write, because a started document has to be closed and the server's
  // answer collected before the connection serves another request.
  const bool finished =
      started && cupsFinishDocument(BoundedServer(), name.constData()) <=
                     IPP_STATUS_OK_EVENTS_COMPLETE;
  if (!sent || !finished) {
    // Built before cancelling: refused() reads the last CUPS error, which CancelJob's own request
    // would replace.
    const OutputError failure = refused();
    CancelJob(queue, id);
    throw failure;
  }
  return id;
}

JobStatus QueryJob(int jobId) {
  ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
               JobUri(jobId).constData());
  const Ipp response = Ask(
      request, {"job-state", "job-state-reasons", "job-printer-state-message",
                "job-impressions-completed", "job-media-sheets-completed"});
  // Without an answer the state stays Unknown and both counts stay -1; WatchJob stops watching on
  // Unknown.
  JobStatus status;
  if (!response)
    return status;
  // The cast works because JobState has the numbers of IPP's job-state, such as 9 for completed;
  // keep the two in step.
  if (ipp_attribute_t *state =
          ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM))
    status.state = JobState(ippGetInteger(state, 0));
  status.reasons = Values(response.get(), "job-state-reasons");
  status.printerMessage = Values(response.get(), "job-printer-state-message");
  // A missing count gives -1, distinct from a reported 0, which CheckCompleted may treat as
  // nothing printed.
  const auto count = [&response](const char *name) {
    ipp_attribute_t *attr = ippFindAttribute(response.get(), name, IPP_TAG_INTEGER);
    return attr ? ippGetInteger(attr, 0) : -1;
  };
  status.impressions = count("job-impressions-completed");
  status.sheets = count("job-media-sheets-completed");
  return status;
}

QueueStatus QueryQueue(const QString &queue) {
  ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri",
               nullptr, QueueUri(queue).constData());
  const Ipp response = Ask(request, {"printer-state", "printer-state-message",
                                     "printer-state-reasons",
                                     "printer-make-and-model"});
  // Without an answer the queue counts as running and as counting pages, so WatchJob goes on
  // polling.
  QueueStatus status;
  if (!response)
    return status;
  if (ipp_attribute_t *state =
          ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
    status.stopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
  status.message = Values(response.get(), "printer-state-message");
  const QString reasons = Values(response.get(), "printer-state-reasons");
  if (status.message.isEmpty())
    status.message = reasons;
  // The message is whoever spoke last, often a filter of the job that was
  // stopped; the reasons are the service's own.
  QStringList stop = reasons.split(QLatin1Char(','), Qt::SkipEmptyParts);
  // "none" is the keyword for having no reason. It is removed from stopReason only: with an empty
  // printer message, `message` still reads "none".
  stop.removeAll(QStringLiteral("none"));
  status.stopReason = stop.join(QLatin1Char(','));
  // The service's name for a queue without a printer description or filters.
  status.countsPages =
      Values(response.get(), "printer-make-and-model") != QLatin1String("Local Raw Printer");
  return status;
}

// The result is ignored, so a failed cancellation never hides the error that SubmitJob or WatchJob
// throws next. Purge 0 cancels the job without asking for its record to be erased.
void CancelJob(const QString &queue, int jobId) {
  cupsCancelJob2(BoundedServer(), queue.toUtf8().constData(), jobId,
                 /*purge=*/0);
}

} // namespace tavolin::cups
