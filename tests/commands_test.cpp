// The Create command without a preview (a run without a window) makes the
// same files as with one.

#include "output/commands.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavolin {
namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so a missing file differs
// from an empty one.
QByteArray ReadAll(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return "<missing>";
  return f.readAll();
}

TEST(CreateCommand, WithoutAPreviewWritesTheSameFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SheetSettings s;
  s.chkUseNum = true;
  s.cmbSep = QStringLiteral("-");
  s.chkStar = true;
  s.StarUpDown = 400;
  s.wmfXSize = 6;
  s.WMFYSize = 5;
  s.BMPXSize = 300;
  s.BMPYSize = 200;
  const OutputContext context{96, nullptr};
  const struct {
    OutputTarget target;
    // Both metafile rows use the same target and differ only in the file name's extension.
    const char *name;
  } files[] = {{OutputTarget::Bitmap, "sheet.bmp"},
               {OutputTarget::Metafile, "sheet.emf"},
               {OutputTarget::Metafile, "sheet.wmf"}};
  for (const auto &f : files) {
    s.OutPutTab = f.target;
    // Both name fields get the same path, so reading BMPFileName below finds the output for either
    // target.
    s.BMPFileName = s.wmfFileName = dir.filePath(f.name);
    QImage preview(355, 442, QImage::Format_RGB32);
    CreateCommand(s, preview, context);
    QImage white(preview.size(), preview.format());
    white.fill(Qt::white);
    EXPECT_NE(preview, white) << f.name << ": the window's preview shows the sheet";
    const QByteArray withPreview = ReadAll(s.BMPFileName);
    // Removal succeeds only if the first run made the file, and it keeps the second read from
    // finding that run's leftover bytes.
    ASSERT_TRUE(QFile::remove(s.BMPFileName));
    CreateCommand(s, context);
    EXPECT_EQ(ReadAll(s.BMPFileName), withPreview) << f.name;
  }
}

} // namespace
} // namespace tavolin
