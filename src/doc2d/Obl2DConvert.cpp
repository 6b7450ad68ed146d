/*
 * Converts drawing elements to kernel geometry and back, and loads fragment files as kernel
 * geometry. Only shape survives the way to the kernel: line type and colour are dropped, and the
 * caller supplies one of each for the way back. Both directions recurse through containers, and
 * the way back flattens nested lists into a single layer. ReadFrgTo2DElemList reads into a drawing
 * buffer first, then uses the same conversion and shifts the result.
 */
#include "doc2d/Obl2DConvert.h"

#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

namespace {
T2DPoint P2(const Pnt& p) {
  return T2DPoint{p.xp, p.yp};
}
Pnt PD(const T2DPoint& p) {
  return Pnt{p.x, p.y};
}
} // namespace

std::unique_ptr<T2DLine> LinTo2DLine(const TLin& e) {
  return std::make_unique<T2DLine>(P2(e.Tli.pl1()), P2(e.Tli.pl2()));
}

std::unique_ptr<T2DCircle> OkrTo2DCircle(const TOkr& e) {
  auto c = std::make_unique<T2DCircle>(e.TOk.RO);
  c->Center = P2(e.TOk.pl1());
  return c;
}

// Points 1 and 2 are the ends and point 3 is the centre; any nonzero ORN becomes true, and comes
// back as 1.
std::unique_ptr<T2DArc> DugTo2DArc(const TDug& e) {
  return std::make_unique<T2DArc>(P2(e.Tdu.pl1()), P2(e.Tdu.pl2()), P2(e.Tdu.pl3()), e.Tdu.ORN != 0);
}

// Appends to out without clearing it. Elements of kinds not handled here are skipped silently.
void OblTo2DElemList(const TOblBufer& list, T2DElemList& out, bool nested, bool mainLinesOnly) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    TElement* e = list.Items(i);
    switch (e->nom) {
    case KindSpecznak:
    case KindRazmer:
    case KindSplain:
    case KindBlock:
      if (const TOblBufer* inner = e->InnerLayer()) {
        if (nested) {
          auto sub = std::make_unique<T2DElemList>();
          OblTo2DElemList(*inner, *sub, true, mainLinesOnly);
          out.Add(std::move(sub));
        } else {
          OblTo2DElemList(*inner, out, false, mainLinesOnly);
        }
      }
      // Containers leave before the line type test, so with mainLinesOnly a block of type 2 still
      // yields its inner lines of type 1.
      continue;
    default: break;
    }
    if (mainLinesOnly && e->tipl != 1) continue;
    if (e->nom == KindLin)
      out.Add(LinTo2DLine(static_cast<const TLin&>(*e)));
    else if (e->nom == KindOkr)
      out.Add(OkrTo2DCircle(static_cast<const TOkr&>(*e)));
    else if (e->nom == KindDug)
      out.Add(DugTo2DArc(static_cast<const TDug&>(*e)));
  }
}

namespace {
TPColor ColorFor(uint16_t lineType, uint32_t color) {
  if (color == LineTypeColorValue) {
    const auto& table = Gpr().TablColor;
    // A line type beyond the table gets a default colour instead of reading past its end.
    return lineType < table.size() ? table[lineType] : TPColor{};
  }
  return TPColor{color, false};
}
} // namespace

void Add2DElementToObl(TOblBufer* layer, const T2DElement& element, uint16_t lineType, uint32_t color) {
  if (!layer) return;
  const TPColor c = ColorFor(lineType, color);
  if (element.IsLine()) {
    const T2DLine& l = element.AsLine();
    NewLin(layer, c, lineType, 0, 0, -1.0, LIN::Of(PD(l.Pos1), PD(l.Pos2)));
  } else if (element.IsArc()) {
    const T2DArc& a = element.AsArc();
    DUGA d;
    d.ORN = a.ArcDir ? 1 : 0;
    d.SetPl1(PD(a.Pos1));
    d.SetPl2(PD(a.Pos2));
    d.SetPl3(PD(a.Center));
    NewDug(layer, c, lineType, 0, 0, -1.0, d);
  } else if (element.IsCircle()) {
    const T2DCircle& o = element.AsCircle();
    NewOkr(layer, c, lineType, 0, OKR{o.Center.x, o.Center.y, o.CirRadius});
  } else if (element.IsList()) {
    // The raw colour value is passed on, so each inner element resolves it again through ColorFor.
    Add2DElemListToObl(layer, element.AsList(), lineType, color);
  }
}

void Add2DElemListToObl(TOblBufer* layer, const T2DElemList& list, uint16_t lineType, uint32_t color) {
  for (int32_t i = 0; i < list.Count(); ++i)
    Add2DElementToObl(layer, *list.Objects(i), lineType, color);
}

bool ReadFrgTo2DElemList(const std::string& FileName, T2DElemList& out, bool mainLinesOnly) {
  // The current document, window, layer and layer table are global; they are saved before the
  // temporary document is made.
  TGprDat& g = Gpr();
  TOblOkn* prev = g.TekOkn;
  TOblWid* prevWid = g.TekWid;
  const uint16_t prevSloy = g.TekSloy;
  const auto prevTabl = g.TablSloev;
  bool ok = false;
  {
    std::unique_ptr<TOblOkn> doc = NewOknObl();
    // The selection buffer, or a drop layer of its own when there is none.
    TOblBufer own(ScratchLayerNumber);
    // When the selection buffer is used, its contents are lost, because it is emptied below
    // whether or not the read succeeded.
    TOblBufer* buffer = g.WydBufer ? g.WydBufer : &own;
    if (TRWFiles::ReadFrgFromFile(FileName, buffer)) {
      OblTo2DElemList(*buffer, out, false, mainLinesOnly);
      const Pnt& base = FragmentInsertionPoint();
      // With the base at (10, 5), a point (12, 9) becomes (2, 4). The whole of out is moved, so
      // elements it held before the call shift too.
      out.Move(T2DPoint{-base.xp, -base.yp});
      ok = true;
    }
    buffer->AllClear();
  }
  // Restored after the block closes, so changes made to these globals while the temporary document
  // is destroyed are overwritten as well.
  g.TekOkn = prev;
  g.TekWid = prevWid;
  g.TekSloy = prevSloy;
  g.TablSloev = prevTabl;
  return ok;
}

} // namespace orv
