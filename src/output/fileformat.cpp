/*
 * Chooses an output format from the end of a file name: both format functions try their endings
 * through EndsWithNoCase and fall back to Wmf or Bmp when none fits.
 */
#include "fileformat.h"

namespace tavolin {

bool EndsWithNoCase(const QString &fileName, std::string_view ending) {
  const qsizetype n = qsizetype(ending.size());
  if (fileName.size() < n)
    return false;
  for (qsizetype i = 0; i < n; ++i) {
    char16_t c = fileName[fileName.size() - n + i].unicode();
    // Only the name is folded to lower case, so an ending passed as ".PNG" would match no name.
    if (c >= u'A' && c <= u'Z')
      c = char16_t(c - u'A' + u'a');
    if (c != char16_t(ending[std::size_t(i)]))
      return false;
  }
  return true;
}

MetafileFormat MetafileFormatOf(const QString &fileName) {
  if (EndsWithNoCase(fileName, ".emf"))
    return MetafileFormat::Emf;
  if (EndsWithNoCase(fileName, ".pdf"))
    return MetafileFormat::Pdf;
  if (EndsWithNoCase(fileName, ".svg"))
    return MetafileFormat::Svg;
  return MetafileFormat::Wmf;
}

BitmapFormat BitmapFormatOf(const QString &fileName) {
  return EndsWithNoCase(fileName, ".png") ? BitmapFormat::Png : BitmapFormat::Bmp;
}

} // namespace tavolin
