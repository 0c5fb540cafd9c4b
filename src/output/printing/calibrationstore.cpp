#include "calibrationstore.h"

#include "output/files/atomicfile.h"
#include "output/files/targetresolve.h"
#include "output/outputerror.h"
#include "settings/language.h"
#include "settings/nativetext.h"
#include "settings/quotedtext.h"

#include <QDir>
#include <QLocale>
#include <QStringDecoder>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolin {

namespace {

const QString kAcross = QStringLiteral("across");
const QString kDown = QStringLiteral("down");

// An instance of a queue ("queue/instance") prints on the queue's printer.
QString Key(const QString &queue) { return queue.section(QLatin1Char('/'), 0, 0); }

// A kept length, or none when the text is no measurement.
std::optional<double> Length(const QString &text) {
  try {
    return ParseMeasuredLength(text);
  } catch (const OutputError &) {
    return std::nullopt;
  }
}

QString LengthText(double mm) {
  return QLocale::c().toString(mm, 'g', QLocale::FloatingPointShortest);
}

OutputError ReadFailure(const QString &file, const QString &why) {
  return OutputError(
      Tr("Calibration", "較正の設定ファイル %1 を読めません（%2）").arg(QuotedText(file), why));
}

OutputError WriteFailure(const QString &file, const QString &why) {
  return OutputError(Tr("Calibration", "較正の設定ファイル %1 を書き込めません（%2）")
                         .arg(QuotedText(file), why));
}

// Reads the whole of fd, at most limit bytes; false with errno set.
bool ReadAll(int fd, QByteArray &bytes, qint64 limit) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      return true;
    if (bytes.size() + n > limit) {
      errno = EFBIG;
      return false;
    }
    bytes.append(buffer, n);
  }
}

// The file's lines as the user wrote them; none for a file not there yet.
// Throws OutputError saying why the file cannot be used.
QStringList ReadLines(const QString &file) {
  const std::optional<QByteArray> name = EncodeNative(file);
  if (!name || name->isEmpty())
    throw ReadFailure(file, SystemReason(name ? ENOENT : EILSEQ));
  ResolvedTarget target;
  if (const int error = ResolveTarget(*name, target)) {
    if (error == ENOENT)
      return {}; // no folder yet
    throw ReadFailure(file, SystemReason(error));
  }
  if (!target.file.Valid())
    return {};
  if (!S_ISREG(target.st.st_mode))
    throw ReadFailure(file, Tr("Calibration", "通常のファイルではありません"));
  // The file that was looked at, reopened through its descriptor (or its
  // name, kept only when it is still that file): whatever takes the name
  // meanwhile is never read, nor waited on.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const UniqueFd fd(DescriptorPathsWork()
                        ? ::open(DescriptorPath(target.file.Get()).constData(), flags)
                        : ::openat(target.folder.Get(), target.name.constData(),
                                   flags | O_NOFOLLOW));
  if (!fd.Valid())
    throw ReadFailure(file, SystemReason(errno));
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != target.st.st_dev ||
      st.st_ino != target.st.st_ino)
    throw ReadFailure(file, Tr("Calibration", "通常のファイルではありません"));
  QByteArray bytes;
  if (!ReadAll(fd.Get(), bytes, CalibrationStore::kMaxFileSize))
    throw ReadFailure(file, errno == EFBIG ? Tr("Calibration", "大きすぎます") : SystemReason(errno));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError() || text.contains(QChar(u'\0')))
    throw ReadFailure(file, Tr("Calibration", "テキストではありません"));
  if (text.startsWith(QChar(0xFEFF)))
    text.remove(0, 1);
  if (text.endsWith(u'\n'))
    text.chop(1);
  QStringList lines = text.split(u'\n');
  for (QString &line : lines)
    if (line.endsWith(u'\r'))
      line.chop(1);
  if (lines.size() == 1 && lines.front().isEmpty())
    lines.clear();
  return lines;
}

// The section a line opens, decoded; nullopt for any other line.
std::optional<QString> SectionOf(const QString &line) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[') || !t.endsWith(u']'))
    return std::nullopt;
  // A malformed name stands for no queue, but still ends the section before.
  return ParseIniSectionName(QStringView(t).mid(1, t.size() - 2)).value_or(QStringLiteral("\n"));
}

// The key of a "key=value" line, and its value.
bool KeyValue(const QString &line, QString &key, QString &value) {
  const QString t = line.trimmed();
  if (t.startsWith(u';') || t.startsWith(u'#'))
    return false;
  const qsizetype eq = t.indexOf(u'=');
  if (eq <= 0)
    return false;
  key = t.left(eq).trimmed();
  value = t.mid(eq + 1).trimmed();
  if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
    value = value.mid(1, value.size() - 2);
  return true;
}

// The lines of a queue's section: from its header to the next header.
struct Section {
  qsizetype header = -1, end = -1;
  bool Found() const { return header >= 0; }
};

Section Find(const QStringList &lines, const QString &key) {
  Section section;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const std::optional<QString> name = SectionOf(lines[i]);
    if (!name)
      continue;
    if (section.Found()) {
      section.end = i;
      return section;
    }
    if (*name == key)
      section.header = i;
  }
  if (section.Found())
    section.end = lines.size();
  return section;
}

// The folders from the configuration's top down to the file's, when the
// program runs as root: one of another user's could lead root's write
// anywhere that user chose. Throws naming the folder.
void RefuseAnotherUsersFolder(const QString &file) {
  if (::geteuid() != 0)
    return;
  for (QString folder = QFileInfo(file).absolutePath();; folder = QFileInfo(folder).path()) {
    struct stat st;
    const std::optional<QByteArray> name = EncodeNative(folder);
    if (name && ::lstat(name->constData(), &st) == 0 && st.st_uid != 0)
      throw WriteFailure(file, Tr("Calibration", "フォルダ %1 は他のユーザーのものです")
                                   .arg(QuotedText(folder)));
    if (folder == QDir::rootPath() || QFileInfo(folder).path() == folder)
      return;
  }
}

// The folders the file needs, made private to the user as XDG asks.
void MakeFolders(const QString &file) {
  const QString folder = QFileInfo(file).absolutePath();
  QStringList missing;
  for (QString f = folder; !QFileInfo::exists(f) && QFileInfo(f).path() != f;
       f = QFileInfo(f).path())
    missing.prepend(f);
  for (const QString &f : missing) {
    const std::optional<QByteArray> name = EncodeNative(f);
    if (!name || (::mkdir(name->constData(), 0700) != 0 && errno != EEXIST))
      throw WriteFailure(QDir(folder).filePath(QFileInfo(file).fileName()),
                         SystemReason(name ? errno : EILSEQ));
  }
}

void Save(const QString &file, const QStringList &lines) {
  RefuseAnotherUsersFolder(file);
  MakeFolders(file);
  QByteArray bytes;
  for (const QString &line : lines)
    bytes += line.toUtf8() + '\n';
  AtomicFile out(file);
  if (out.IsStream())
    throw WriteFailure(file, Tr("Calibration", "通常のファイルではありません"));
  out.Write(bytes);
  out.Commit();
}

} // namespace

QString IniSectionName(const QString &name) {
  QString out;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool edge = (i == 0 || i == name.size() - 1) && c.isSpace();
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || edge ||
        QStringView(u"[]/%=;#\\\"").contains(c))
      out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
    else
      out += c;
  }
  return out;
}

std::optional<QString> ParseIniSectionName(QStringView section) {
  QString out;
  for (qsizetype i = 0; i < section.size(); ++i) {
    if (section[i] != u'%') {
      out += section[i];
      continue;
    }
    const bool wide = i + 1 < section.size() && section[i + 1] == u'U';
    const qsizetype digits = wide ? 4 : 2, from = i + 1 + (wide ? 1 : 0);
    bool ok = false;
    const uint code = section.mid(from, digits).toUInt(&ok, 16);
    if (!ok || from + digits > section.size())
      return std::nullopt;
    out += QChar(char16_t(code));
    i = from + digits - 1;
  }
  return out;
}

QString CalibrationStore::UserFile() {
  // The XDG rules: a relative XDG_CONFIG_HOME is invalid and ignored.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base))
    base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/Tavolin/calibration.ini");
}

CalibrationStore::CalibrationStore(QString file) : file_(std::move(file)) {}

CalibrationStore::Reading CalibrationStore::Read(const QString &queue) const {
  Reading reading;
  QStringList lines;
  try {
    lines = ReadLines(file_);
  } catch (const OutputError &e) {
    reading.warning = e.Message();
    return reading;
  }
  const Section section = Find(lines, Key(queue));
  if (!section.Found())
    return reading;
  std::optional<QString> across, down;
  for (qsizetype i = section.header + 1; i < section.end; ++i) {
    QString key, value;
    if (!KeyValue(lines[i], key, value))
      continue;
    if (key == kAcross)
      across = value;
    else if (key == kDown)
      down = value;
  }
  if (!across && !down)
    return reading;
  const std::optional<double> x = Length(across.value_or(QString()));
  const std::optional<double> y = Length(down.value_or(QString()));
  if (!x || !y) {
    reading.warning = Tr("Calibration", "較正の設定ファイル %1 のプリンタ %2 の値が正しくありません")
                          .arg(QuotedText(file_), QuotedText(queue));
    return reading;
  }
  reading.kept = Calibration{*x, *y};
  return reading;
}

void CalibrationStore::Keep(const QString &queue, const Calibration &calibration) const {
  QStringList lines = ReadLines(file_);
  const QString key = Key(queue);
  const QString across = kAcross + u'=' + LengthText(calibration.across);
  const QString down = kDown + u'=' + LengthText(calibration.down);
  Section section = Find(lines, key);
  if (!section.Found()) {
    if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
      lines << QString();
    lines << u'[' + IniSectionName(key) + u']' << across << down;
    Save(file_, lines);
    return;
  }
  // The section's own lines change; the user's others stay where they are.
  bool haveAcross = false, haveDown = false;
  qsizetype lastKey = section.header;
  for (qsizetype i = section.header + 1; i < section.end; ++i) {
    QString k, value;
    if (!KeyValue(lines[i], k, value))
      continue;
    lastKey = i;
    if (k == kAcross) {
      lines[i] = haveAcross ? QString() : across;
      haveAcross = true;
    } else if (k == kDown) {
      lines[i] = haveDown ? QString() : down;
      haveDown = true;
    }
  }
  if (!haveDown)
    lines.insert(lastKey + 1, down);
  if (!haveAcross)
    lines.insert(lastKey + 1, across);
  Save(file_, lines);
}

bool CalibrationStore::Remove(const QString &queue) const {
  QStringList lines = ReadLines(file_);
  const Section section = Find(lines, Key(queue));
  if (!section.Found())
    return false;
  lines.remove(section.header, section.end - section.header);
  Save(file_, lines);
  return true;
}

} // namespace tavolin
