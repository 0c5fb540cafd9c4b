#include "stylearguments.h"

#include "hex/hexgrid.h"
#include "hex/numbertype.h"
#include "scaling.h"

namespace tavolin {

StyleArguments StyleArgumentsOf(const SheetSettings &s) {
  StyleArguments a;
  a.HexPenStyle = s.chkDrawHex ? PenStyle::Solid : PenStyle::Clear;
  a.MarkRatio = double(s.StarUpDown) / 1000;
  if (s.chkStar) {
    const int item = s.cmbStarType >= 0 && s.cmbStarType < 3 ? s.cmbStarType : 0;
    a.MarkKind = QString::fromUtf8(kStarTypeItems[item]).left(1);
  }
  a.Separator = s.cmbSep;
  a.XType = NumberTypeDisplay(s.cmbXtype);
  a.YType = NumberTypeDisplay(s.cmbYType);
  a.YXOrder = s.cmbXYFlg != 0;
  a.NumberPos = s.chkUseNum ? s.cmbUDFlg + 1 : 0;
  a.NumberFont = s.FntD;
  return a;
}

void DrawSheet(Surface &surface, const StyleArguments &a, int maxCols,
               int maxRows, const Pitches &p, double limitX, double limitY) {
  DrawHexGrid(surface, maxCols, maxRows, p.ColPitch, p.RowPitch, limitX, limitY,
              a.NumberFont, a.NumberPos, a.YXOrder, a.XType, a.YType,
              a.Separator, a.ColBase, a.RowBase, a.MarkKind, a.MarkRatio,
              a.HexPenStyle);
}

} // namespace tavolin
