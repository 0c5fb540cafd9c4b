#include "streamedpdf.h"

#include "pdfcontentsurface.h"
#include "pdfdate.h"
#include "pdffonts.h"
#include "pdfnumber.h"
#include "pdfobjects.h"


namespace tavolin {

void WriteStreamedPdf(const std::function<void(const char *, qint64)> &sink,
                      const SheetDrawing &draw, const MetafileFrame &frame,
                      const SheetStyle &background) {
  PdfObjects file(sink);
  const int info = file.Reserve(), catalog = file.Reserve(), pages = file.Reserve(),
            page = file.Reserve(), contents = file.Reserve(), resources = file.Reserve();
  const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };
  file.Write(info, "<< /Creator (Tavolin) /Producer (Tavolin) /CreationDate (" +
                       PdfDateText(PdfCreationTime()) + ") >>");
  file.Write(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
  file.Write(pages, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
  const double heightPt = frame.heightHmm * kPointsPerHmm;
  file.Write(page, "<< /Type /Page /Parent " + ref(pages) + " /MediaBox [0 0 " +
                       PdfNumber(frame.widthHmm * kPointsPerHmm) + ' ' + PdfNumber(heightPt) +
                       "] /Contents " + ref(contents) + " /Resources " + ref(resources) + " >>");

  PdfFonts fonts(frame.dpi);
  const std::unique_ptr<PdfObjects::Stream> content = file.BeginStream(contents, QByteArray());
  PdfContentSurface surface([&](const QByteArray &piece) { content->Add(piece); }, fonts,
                            frame.dpi, heightPt);
  if (!background.transparent && background.background != kWhite)
    surface.FillPage(background.background, frame.width, frame.height);
  draw(surface);
  surface.Finish();
  content->End();

  const std::vector<int> fontObjects = fonts.WriteFonts(file);
  QByteArray fontResources = "/Font <<";
  for (std::size_t i = 0; i < fontObjects.size(); ++i)
    fontResources += ' ' + PdfFonts::Resource(int(i)) + ' ' + ref(fontObjects[i]);
  fontResources += " >>";
  // A run of one glyph: the text at the form's origin, on the baseline.
  QByteArray res = "<< " + fontResources + " /XObject <<";
  for (const auto &[run, number] : surface.Runs()) {
    const int form = file.Reserve();
    const QByteArray size = fonts.Size(run.font);
    const QByteArray code = PdfFonts::Code(run.glyph);
    QByteArray text = "BT\n" + PdfFonts::Resource(run.font) + ' ' + size + " Tf\n1 0 " +
                      (fonts.SyntheticItalic(run.font) ? "0.3" : "0") + " -1 0 0 Tm\n(";
    text.reserve(text.size() + code.size() * run.count + 16);
    for (int i = 0; i < run.count; ++i)
      text += code;
    text += ") Tj\nET\n";
    // Wide enough for any glyph of the size, however it is slanted.
    const double em = size.toDouble();
    const double width = fonts.RunWidth(run.font, run.glyph, run.count);
    file.WriteStream(form,
                     " /Type /XObject /Subtype /Form /BBox [" + PdfNumber(-2 * em) + ' ' +
                         PdfNumber(-2 * em) + ' ' + PdfNumber(width + 2 * em) + ' ' + PdfNumber(2 * em) +
                         "] /Resources << " + fontResources + " >>",
                     text);
    res += " /R" + QByteArray::number(number) + ' ' + ref(form);
  }
  res += " >> /ExtGState <<";
  for (const auto &[opacity, number] : surface.Opacities())
    res += " /GS" + QByteArray::number(number) + " << /CA " + PdfNumber(opacity.first / 1000.0) +
           " /ca " + PdfNumber(opacity.second / 1000.0) + " >>";
  res += " >> >>";
  file.Write(resources, res);
  file.Finish(catalog, info);
}

} // namespace tavolin
