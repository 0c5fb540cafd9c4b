/*
 * Writes a PDF front to back by reserving object numbers before their content exists, so that the
 * catalog and the pages can name a page tree and resources that follow later. Drawing the pages
 * fills the font table and the set of used forms and opacities, and WriteResources turns these
 * into objects at the end. WriteStreamedPdf is the case of one page, sized from the frame.
 */
#include "streamedpdf.h"

#include "pdfcontentsurface.h"
#include "pdfdate.h"
#include "pdffonts.h"
#include "pdfnumber.h"
#include "pdfobjects.h"


namespace tavolin {

namespace {

// An indirect reference with generation 0: object 7 gives "7 0 R".
QByteArray Ref(int object) { return QByteArray::number(object) + " 0 R"; }

// The resources every page names: the fonts, a form for each run of one
// glyph and for each ellipse, and a graphics state for each opacity the
// pages used.
void WriteResources(PdfObjects &file, int resources, PdfFonts &fonts,
                    const PdfContentSurface::Resources &used) {
  // The position in this list is the font's index, the same one that run.font holds, so the names
  // in the forms below match the dictionary.
  const std::vector<int> fontObjects = fonts.WriteFonts(file);
  QByteArray fontResources = "/Font <<";
  for (std::size_t i = 0; i < fontObjects.size(); ++i)
    fontResources += ' ' + PdfFonts::Resource(int(i)) + ' ' + Ref(fontObjects[i]);
  fontResources += " >>";
  // A run of one glyph: the text at the form's origin, on the baseline.
  QByteArray res = "<< " + fontResources + " /XObject <<";
  for (const auto &[run, number] : used.runs) {
    const int form = file.Reserve();
    const QByteArray size = fonts.Size(run.font);
    const QByteArray code = PdfFonts::Code(run.glyph);
    // The matrix's -1 turns the glyphs over, for a space whose y runs downwards. With 0.3 a point
    // 10 above the baseline moves 3 to the right, which slants a face that has no italic of its
    // own.
    QByteArray text = "BT\n" + PdfFonts::Resource(run.font) + ' ' + size + " Tf\n1 0 " +
                      (fonts.SyntheticItalic(run.font) ? "0.3" : "0") + " -1 0 0 Tm\n(";
    // Room for all the codes and the 8 closing bytes, so that the loop need not reallocate.
    text.reserve(text.size() + code.size() * run.count + 16);
    for (int i = 0; i < run.count; ++i)
      text += code;
    text += ") Tj\nET\n";
    // Wide enough for any glyph of the size, however it is slanted.
    const double em = size.toDouble();
    // At size 10 a run 50 wide gets the box -20 -20 70 20: two ems to spare at either end, above
    // and below.
    const double width = fonts.RunWidth(run.font, run.glyph, run.count);
    file.WriteStream(form,
                     " /Type /XObject /Subtype /Form /BBox [" + PdfNumber(-2 * em) + ' ' +
                         PdfNumber(-2 * em) + ' ' + PdfNumber(width + 2 * em) + ' ' + PdfNumber(2 * em) +
                         "] /Resources << " + fontResources + " >>",
                     text);
    res += " /R" + QByteArray::number(number) + ' ' + Ref(form);
  }
  // An ellipse's path, in the state of the page where it is placed.
  for (const auto &[shape, number] : used.ellipses) {
    const int form = file.Reserve();
    file.WriteStream(form,
                     " /Type /XObject /Subtype /Form /BBox [" +
                         PdfContentSurface::EllipseBox(shape) + "]",
                     PdfContentSurface::EllipseContent(shape));
    res += " /E" + QByteArray::number(number) + ' ' + Ref(form);
  }
  res += " >> /ExtGState <<";
  // Opacities are kept in thousandths, stroke first and fill second: the pair 500, 1000 gives /CA
  // 0.5 and /ca 1.
  for (const auto &[opacity, number] : used.opacities)
    res += " /GS" + QByteArray::number(number) + " << /CA " + PdfNumber(opacity.first / 1000.0) +
           " /ca " + PdfNumber(opacity.second / 1000.0) + " >>";
  res += " >> >>";
  file.Write(resources, res);
}

} // namespace

void WriteStreamedPdfPages(const std::function<void(const char *, qint64)> &sink,
                           int pages, const QSizeF &sizePt, int dpi,
                           const std::function<void(int, PdfContentSurface &)> &drawPage) {
  PdfObjects file(sink);
  // Reserved ahead of the pages, since each page names pageTree and resources in its own
  // dictionary.
  const int info = file.Reserve(), catalog = file.Reserve(), pageTree = file.Reserve(),
            resources = file.Reserve();
  file.Write(info, "<< /Creator (Tavolin) /Producer (Tavolin) /CreationDate (" +
                       PdfDateText(PdfCreationTime()) + ") >>");
  file.Write(catalog, "<< /Type /Catalog /Pages " + Ref(pageTree) + " >>");

  // One font table and one resource set serve all pages, because every page points to the same
  // resources object.
  PdfFonts fonts(dpi);
  PdfContentSurface::Resources used;
  QByteArray kids;
  for (int index = 0; index < pages; ++index) {
    const int page = file.Reserve(), contents = file.Reserve();
    file.Write(page, "<< /Type /Page /Parent " + Ref(pageTree) + " /MediaBox [0 0 " +
                         PdfNumber(sizePt.width()) + ' ' + PdfNumber(sizePt.height()) +
                         "] /Contents " + Ref(contents) + " /Resources " + Ref(resources) +
                         " >>");
    kids += (index > 0 ? " " : "") + Ref(page);
    // The surface's callback refers to content, so content is declared first and outlives it.
    const std::unique_ptr<PdfObjects::StreamArray> content = file.BeginStreamArray(contents);
    PdfContentSurface surface([&](PdfBuffer &piece) { content->Add(piece); }, fonts, dpi,
                              sizePt.height(), used);
    drawPage(index, surface);
    // Finish comes before End because the surface may still hold a piece that belongs in this
    // page's array.
    surface.Finish();
    content->End();
  }
  // The tree is flat, so /Count equals the number of kids. It is written here because the page
  // numbers are known only after the loop.
  file.Write(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                           QByteArray::number(pages) + " >>");
  // Has to follow the last page: until then drawing can still add glyphs, runs, ellipses and
  // opacities.
  WriteResources(file, resources, fonts, used);
  file.Finish(catalog, info);
}

void WriteStreamedPdf(const std::function<void(const char *, qint64)> &sink,
                      const SheetDrawing &draw, const MetafileFrame &frame,
                      const SheetStyle &background) {
  const QSizeF sizePt(frame.widthHmm * kPointsPerHmm, frame.heightHmm * kPointsPerHmm);
  WriteStreamedPdfPages(sink, 1, sizePt, frame.dpi, [&](int, PdfContentSurface &surface) {
    // The fill comes before the drawing, which then lies on top of it.
    if (!background.transparent && background.background != kWhite)
      surface.FillPage(background.background, frame.width, frame.height);
    draw(surface);
  });
}

} // namespace tavolin
