/*
 * Rebuilds a font as a smaller TrueType file in which the dropped glyphs are empty. The glyphs in
 * use are first joined by the parts their composites name, then glyf and loca are written anew and
 * other tables copied. Directory and checksums follow, since they depend on the finished tables.
 */
#include "truetypesubset.h"

#include <map>
#include <vector>

namespace tavolin {

namespace {

quint32 Be16(const QByteArray &b, qsizetype at) {
  return (quint32(uchar(b[at])) << 8) | uchar(b[at + 1]);
}
quint32 Be32(const QByteArray &b, qsizetype at) {
  return (Be16(b, at) << 16) | Be16(b, at + 2);
}
void Put16(QByteArray &b, quint32 v) {
  b += char(v >> 8);
  b += char(v);
}
void Put32(QByteArray &b, quint32 v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}
void Set32(QByteArray &b, qsizetype at, quint32 v) {
  b[at] = char(v >> 24);
  b[at + 1] = char(v >> 16);
  b[at + 2] = char(v >> 8);
  b[at + 3] = char(v);
}

// Sums big-endian 32-bit words, the last filled up with zeros; overflow wraps, as the format
// expects.
quint32 CheckSum(const QByteArray &table) {
  quint32 sum = 0;
  QByteArray padded = table;
  while (padded.size() % 4)
    padded += '\0';
  for (qsizetype i = 0; i < padded.size(); i += 4)
    sum += Be32(padded, i);
  return sum;
}

// The glyphs a composite glyph is made of.
std::vector<quint32> Components(const QByteArray &glyph) {
  std::vector<quint32> parts;
  // A negative contour count marks a composite; simple and empty glyphs have no parts.
  if (glyph.size() < 10 || qint16(Be16(glyph, 0)) >= 0)
    return parts;
  constexpr quint32 kWords = 0x1, kScale = 0x8, kMore = 0x20, kXyScale = 0x40, kTwoByTwo = 0x80;
  qsizetype at = 10;
  quint32 flags = kMore;
  while ((flags & kMore) && at + 4 <= glyph.size()) {
    flags = Be16(glyph, at);
    parts.push_back(Be16(glyph, at + 2));
    // Flags 0x29 make a record of 4 + 4 + 2 = 10 bytes, so after one at 10 the next starts at 20.
    at += 4 + ((flags & kWords) ? 4 : 2);
    if (flags & kScale)
      at += 2;
    else if (flags & kXyScale)
      at += 4;
    else if (flags & kTwoByTwo)
      at += 8;
  }
  return parts;
}

} // namespace

bool HasTrueTypeOutlines(const QRawFont &font) {
  return font.isValid() && !font.fontTable("glyf").isEmpty() &&
         !font.fontTable("loca").isEmpty() && font.fontTable("head").size() >= 54 &&
         font.fontTable("maxp").size() >= 6;
}

std::optional<QByteArray> SubsetTrueType(const QRawFont &font, const std::set<quint32> &used) {
  if (!HasTrueTypeOutlines(font))
    return std::nullopt;
  QByteArray head = font.fontTable("head");
  const QByteArray loca = font.fontTable("loca"), glyf = font.fontTable("glyf");
  const quint32 count = Be16(font.fontTable("maxp"), 4);
  const bool longOffsets = Be16(head, 50) != 0;
  // A glyph ends where the next begins, so loca needs count + 1 entries: 100 glyphs take 202 or
  // 404 bytes.
  if (loca.size() < qsizetype(count + 1) * (longOffsets ? 4 : 2))
    return std::nullopt;
  const auto offset = [&](quint32 g) -> qsizetype {
    return longOffsets ? qsizetype(Be32(loca, g * 4)) : qsizetype(Be16(loca, g * 2)) * 2;
  };
  const auto glyph = [&](quint32 g) -> QByteArray {
    const qsizetype from = offset(g), to = offset(g + 1);
    if (from < 0 || to < from || to > glyf.size())
      return QByteArray();
    return glyf.mid(from, to - from);
  };

  // The glyphs used, with .notdef and the parts of composites.
  std::set<quint32> keep{0};
  std::vector<quint32> open(used.begin(), used.end());
  while (!open.empty()) {
    const quint32 g = open.back();
    open.pop_back();
    // The range test keeps glyph(g) inside loca; the failed insert stops composites that name each
    // other from looping forever.
    if (g >= count || !keep.insert(g).second)
      continue;
    for (const quint32 part : Components(glyph(g)))
      open.push_back(part);
  }
  if (!Components(glyph(0)).empty())
    for (const quint32 part : Components(glyph(0)))
      keep.insert(part);

  QByteArray newGlyf, newLoca;
  for (quint32 g = 0; g < count; ++g) {
    // A dropped glyph shares its offset with the next one, which gives it zero length.
    Put32(newLoca, quint32(newGlyf.size()));
    if (keep.count(g)) {
      newGlyf += glyph(g);
      while (newGlyf.size() % 4)
        newGlyf += '\0';
    }
  }
  Put32(newLoca, quint32(newGlyf.size()));
  head[50] = 0; // long offsets
  head[51] = 1;
  Set32(head, 8, 0); // checkSumAdjustment, set below

  // The map sorts the tags by bytes, as the directory requires: OS/2 before glyf.
  std::map<QByteArray, QByteArray> tables{{"head", head}, {"loca", newLoca}, {"glyf", newGlyf}};
  for (const char *tag : {"hhea", "hmtx", "maxp", "OS/2", "post"}) {
    const QByteArray t = font.fontTable(tag);
    if (!t.isEmpty())
      tables.emplace(tag, t);
  }
  if (!tables.count("hhea") || !tables.count("hmtx"))
    return std::nullopt;

  const quint32 n = quint32(tables.size());
  // Values for a binary search of the directory: 7 tables give power 4 and log2 2, so 64, 2 and
  // 112 - 64 = 48 are written.
  quint32 power = 1, log2 = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log2;
  }
  QByteArray out;
  Put32(out, 0x00010000);
  Put16(out, n);
  Put16(out, power * 16);
  Put16(out, log2);
  Put16(out, n * 16 - power * 16);
  quint32 at = 12 + 16 * n;
  qsizetype headAt = 0;
  for (const auto &[tag, data] : tables) {
    out += tag;
    Put32(out, CheckSum(data));
    Put32(out, at);
    Put32(out, quint32(data.size()));
    if (tag == "head")
      headAt = at;
    // Rounds up just as the padding below does, 54 bytes to 56, or the offsets would miss their
    // tables.
    at += quint32((data.size() + 3) / 4 * 4);
  }
  for (const auto &entry : tables) {
    out += entry.second;
    while (out.size() % 4)
      out += '\0';
  }
  // Must come last: the sum takes in the whole file while this field is zero, as it was for head's
  // own checksum.
  Set32(out, headAt + 8, 0xB1B0AFBA - CheckSum(out));
  return out;
}

} // namespace tavolin
