/*
 * Writes the SVG header, the background, the drawing and the end tag in that order, and commits
 * the file as the last step, so an exception on the way skips the commit. The drawing goes through
 * a ForwardingSurface that joins the SVG surface with a separate measurer.
 */
#include "svgfile.h"

#include "hex/operationsurface.h"
#include "output/files/atomicfile.h"
#include "runmeasurer.h"
#include "settings/sheetstyle.h"
#include "svgsurface.h"

namespace tavolin {

namespace {

// Hundredths of a millimetre as millimetres, exactly.
QByteArray Millimetres(int hmm) {
  // 21005 gives "210.05mm"; without the padding to two digits it would read 210.5.
  QByteArray s = QByteArray::number(hmm / 100);
  if (hmm % 100 != 0)
    s += '.' + QByteArray::number(hmm % 100).rightJustified(2, '0');
  return s + "mm";
}

} // namespace

void WriteSvgFile(const QString &path, const SheetDrawing &draw,
                  const MetafileFrame &frame, const SheetStyle &background) {
  AtomicFile file(path);
  file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
             Millimetres(frame.widthHmm) + "\" height=\"" + Millimetres(frame.heightHmm) +
             "\" viewBox=\"0 0 " + QByteArray::number(frame.width) + ' ' +
             QByteArray::number(frame.height) +
             // Separators may be spaces, which text must keep.
             "\" xml:space=\"preserve\">\n"
             "<title>Tavolin</title>\n");
  // Only the first 7 characters of the colour's text are used, and its opacity gets an attribute
  // of its own: 128 of 255 gives 0.502.
  if (!background.transparent && background.background != kWhite)
    file.Write("<rect width=\"100%\" height=\"100%\" fill=\"" +
               ColourText(background.background).left(7).toLatin1() + '"' +
               (OpacityOf(background.background) < 255
                    ? " fill-opacity=\"" +
                          QByteArray::number(OpacityOf(background.background) / 255.0, 'g', 4) + '"'
                    : QByteArray()) +
               "/>\n");
  SvgSurface surface([&file](const QByteArray &piece) { file.Write(piece); }, frame.dpi);
  // Text is measured as the sheet's metafile measures it.
  const RunMeasurer measurer(frame.dpi);
  ForwardingSurface measured(measurer, surface);
  draw(measured);
  // The surface may still hold an open path, an open font group and unsent elements, which all
  // belong before the end tag.
  surface.Finish();
  file.Write("</svg>\n");
  file.Commit();
}

} // namespace tavolin
