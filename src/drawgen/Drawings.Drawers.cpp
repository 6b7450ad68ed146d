#include "drawgen/Drawings.Drawers.h"

#include <sstream>
#include <vector>

#include "base/Draw2DState.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerState.h"
#include "dimensions/RazmerText.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawings/core/Drawings.Classes.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"

namespace orv {

namespace {

// TekStructur comes back at the end of the scope, also on an exception.
class TStructurGuard {
public:
  TStructurGuard() : FSaved(Gpr().TekStructur) {}
  ~TStructurGuard() { Gpr().TekStructur = FSaved; }
  TStructurGuard(const TStructurGuard&) = delete;
  TStructurGuard& operator=(const TStructurGuard&) = delete;

private:
  TOblBufer* FSaved;
};

// The text height setting comes back at the end of the scope.
class TTextHeightGuard {
public:
  TTextHeightGuard() : FSaved(Gpr().ParRazRis.VysTxt) {}
  ~TTextHeightGuard() { Gpr().ParRazRis.VysTxt = FSaved; }
  TTextHeightGuard(const TTextHeightGuard&) = delete;
  TTextHeightGuard& operator=(const TTextHeightGuard&) = delete;

private:
  double FSaved;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The length of a text at the current slant and text height.
double CurrentTextLength(const std::string& text) {
  const TGprDat& g = Gpr();
  return GetTextLength(g.ParRazRis.NaklSim, text, 1, g.ParRazRis.VysTxt);
}

bool NewCurrentText(TOblBufer* list, const Pnt& P, const std::string& text) {
  TGprDat& g = Gpr();
  return NewTextEl(list, g.TablColor[2], g.ParRazRis.NaklSim, 0, g.ParRazRis.VysTxt, 1, 0, 0, P, text);
}

// Steps 1 to 5 of a linear dimension; Value replaces the measured length
// of a parallel one.
void DrawLinear(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, bool parallel, int8_t nzw,
                const double* Value) {
  TGprDat& g = Gpr();
  TStructurGuard structur;
  g.TipRazm = 1;
  g.PodtipRazm = 0;
  g.PdopRazm = 0;
  RazmerState().RazmParal = parallel;
  g.TekParRaz.Kwalitet.clear();
  g.TekParRaz.polka = false;

  TRazmer* R = NewRazmer(AOblBufer);
  if (!R) return;
  RazmPnts()[1] = p1;
  RazmPnts()[2] = p2;
  RazmPnts()[3] = p3;
  RazmPrim().MIN = 0;
  BuildLineRazmer(true, 0, 2, 2);

  const double value = Value ? *Value : RazmPrim().MIN;
  const std::string text = MakeRazmerText(1, "", 0, value, 0, 0, nzw, false, "", "", "");
  Primitiv& t1 = RazmTxt1();
  Primitiv& t2 = RazmTxt2();
  t1.tt.txt = text;
  t2.tt.txt.clear();
  t1.MIN = CurrentTextLength(t1.tt.txt);
  t2.MIN = CurrentTextLength(t2.tt.txt);

  LIN line = RazmPrim().L;
  bool steep = false;
  RazmerTextAngle(line, steep);
  RazmerTextsOnLine(line);

  SetParamRazmer(R, 1, 0, false, nzw, 0, "", value, 0, 0, "", "", "");
  R->gde_nadp = 1;
  R->podtip = 0;
  R->paral = false;
  RazmerState().RazmParal = false;
}

} // namespace

void TTextDrawer::DrawText(TOblBufer* AOblBufer, const std::string& Text, const T2DPoint& Center, double TxtHeight,
                           TAlignment HorizAlign, TAlign VertAlign) {
  if (Text.empty()) return;
  TGprDat& g = Gpr();
  const double L = GetTextLength(90, Text, 1, TxtHeight);
  const double h = TxtHeight / g.TekMstb;
  Pnt P{Center.x, Center.y};
  if (HorizAlign == taRightJustify) {
    P.xp -= L;
  } else if (HorizAlign == taCenter) {
    P.xp -= L / 2;
  }
  if (VertAlign == alTop) {
    P.yp -= h;
  } else if (VertAlign == alClient) {
    P.yp -= h / 2;
  }
  NewTextEl(AOblBufer, g.TablColor[2], 90, 0, TxtHeight, 1, 0, 0, P, Text);
}

void TSPCDrawer::Draw(TOblBufer* AOblBufer, const TDrillHoleList& HoleList, const Pnt& Center, TSizedGroup Group) {
  if (HoleList.Count() == 0) return;
  TGprDat& g = Gpr();
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 47, Center)) return;
  TOblBufer* list = g.TekStructur;
  const TDrilledHole& first = *HoleList[0];
  const std::string text = TDrawingCalc::GetHolesText(first, HoleList.Count(), true, true);
  const double d = Group == sRight ? 1 : -1;
  const double gap = 2 / g.TekMstb;
  const TPColor color = g.TablColor[2];
  const double L = CurrentTextLength(text);
  const Pnt shelfEnd{Center.xp + (gap + L) * d, Center.yp};
  const Pnt left = Group == sRight ? Center : shelfEnd;
  bool firstHole = true;
  for (const TDrilledHole* hole : HoleList) {
    NewLin(list, color, 2, 0, 1, -1, LIN::Of(Center, Pnt{hole->Position().x, hole->Position().y}));
    if (!firstHole) continue;
    // The shelf and the text follow the first hole's leader.
    firstHole = false;
    NewLin(list, color, 2, 0, 0, -1, LIN::Of(Center, shelfEnd));
    NewCurrentText(list, Pnt{left.xp + gap, left.yp + gap}, text);
  }
}

void TSPCDrawer::DrawAssembly(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos, const std::string& Txt) {
  TGprDat& g = Gpr();
  std::vector<std::string> lines = SplitLines(Txt);
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 19, Center)) return;
  TTextHeightGuard height;
  g.ParRazRis.VysTxt *= 2;
  BuildGroupPozic(true, Center, SpcPos, lines);
}

void TSPCDrawer::DrawAssembly(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos, const TObject3D* Obj) {
  if (!Obj) return;
  std::string text = Obj->ArtPos();
  if (const auto* panel = dynamic_cast<const TFurnPanel*>(Obj)) {
    if (const TFurnPlasticList* plastics = panel->Plastics()) {
      for (int32_t i = 0; i < plastics->Count(); ++i)
        text += "\n" + Obj->ArtPos() + TDrawingCalc::GetSymbolAlfavit(i + 1, false);
    }
  }
  DrawAssembly(AOblBufer, Center, SpcPos, text);
}

void TSPCDrawer::DrawAssemblyCircle(TOblBufer* AOblBufer, const Pnt& Center, const std::string& Txt) {
  TGprDat& g = Gpr();
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 52, Center)) return;
  TOblBufer* list = g.TekStructur;
  const double r = g.ParRazRis.VysTxt / g.TekMstb;
  NewOkr(list, g.TablColor[1], 1, -1, OKR{Center.xp, Center.yp, r});
  const double L = CurrentTextLength(Txt);
  NewCurrentText(list, Pnt{Center.xp - L / 2, Center.yp - r / 2}, Txt);
}

void TSPCDrawer::DrawAssemblyShelfCircle(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos,
                                         const std::string& Txt) {
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 36, Center)) return;
  BuildPozicLeader(36, true, Center, "", "", Txt, SpcPos);
}

void TSizeDrawer::DrawLineRazmer(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, bool zw) {
  DrawLinear(AOblBufer, p1, p2, p3, false, zw ? 0 : -1, nullptr);
}

void TSizeDrawer::DrawParallelRazmer(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, double Value) {
  DrawLinear(AOblBufer, p1, p2, p3, true, -1, &Value);
}

} // namespace orv
