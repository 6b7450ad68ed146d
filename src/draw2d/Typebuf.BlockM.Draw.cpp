// The drawing of the furniture panel block: its inner list Structur is
// rebuilt from the panel's data after every change. In a view of the
// panel's own plane, with the panel not turned, it is the contour with its
// grooves and fasteners; otherwise the projection of the panel's prism
// (Typebuf.Old3D.h). The same drawings, put into a named block with the
// position leader, make the panel's views on drawing sheets.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "draw2d/ContourServices2D.h"
#include "draw2d/Typebuf.BlockM.h"

#include "draw2d/Typebuf.Old3D.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"
#include <vector>

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int32_t MaxDrawNesting = 64;

double Scale() {
  const double m = Gpr().TekMstb;
  return m != 0 ? m : 1;
}

// The UTF-8 form of a code point of the Cyrillic block.
std::string Utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Stores the box of the inner list divided by the scale; an empty list leaves tn and tv at their
// former values.
void SetTnTv(TBlockM& b) {
  if (b.Structur->Count() == 0) return;
  Pnt lo, hi;
  b.Structur->Gabarit(lo, hi);
  b.tn = lo / Scale();
  b.tv = hi / Scale();
}

} // namespace

std::string PositionLetter(int32_t i) {
  // Letters from "а" on: the character 0xE0 + i of the sheets' code page.
  return Utf8(0x430u + static_cast<uint32_t>(std::max(0, i)));
}

// Adds view w of the panel to Obl without clearing it, so a caller that wants a fresh drawing
// empties the list first. The contour is used as it stands only when w is the panel's own plane
// and the panel is not turned.
void TBlockM::DrawPoworot(int32_t w, TOblBufer& Obl, bool eskr, bool smenat) {
  TGprGuard<TOblBufer*> structur(Gpr().TekStructur);
  if (w == PlanePaneli(Tip) && !EsPoworot()) {
    if (TOblBufer* c = KonturLayer()) Obl.CopyObl(*c);
    Dai_OblPz(w, Obl);
    if (eskr) {
      // Only the panel's own drawing keeps the fasteners' links to their
      // marks: a drawing elsewhere (a scratch layer) leaves them as they were.
      std::vector<TElement*> marks;
      const bool own = &Obl == Structur.get();
      if (!own)
        for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
          marks.push_back(OblKrepPanel[i].AdrBlockKR);
      Dai_OblKr(w, Obl);
      if (!own)
        for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
          OblKrepPanel[i].AdrBlockKR = marks[static_cast<size_t>(i)];
    }
  } else {
    // The view is had by turning the prism: a quarter turn in fx for view 1, in fz for view 2,
    // none for view 0.
    double fx = 0, fz = 0;
    if (w == 1) fx = Pi / 2;
    if (w == 2) fz = Pi / 2;
    old3d::DrawPanelPrism(&Obl, *this, 1, fx, 0, fz);
    // Seen along an edge, the front and back edges of a prism fall on one another, so the doubles
    // are taken out.
    ContourServices2D().DeleteDuplicateElements(&Obl);
  }
  if (!smenat) return;
  for (int32_t i = 0; i < Obl.Count(); ++i) {
    TElement* e = Obl.Items(i);
    if (e->nom == KindLin && e->tipl == 4) e->tipl = LineTypeAuxiliary;
  }
}

void TBlockM::NewDraw() {
  if (tipl == LineTypeAuxiliary) return;
  OblPlastik.ClearTmpUkaz();
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  // The links are dropped before AllClear below removes the marks they point to.
  ForgetFastenerMarks();
  if (GetTekModelPlan()) {
    if (InPlan) {
      Structur->AllClear();
      if (TOblBufer* c = KonturLayer()) Structur->CopyObl(*c);
      if (PlanePaneli(Tip) == 0) Dai_OblPz(0, *Structur);
    }
    // Measured before the fasteners are drawn, so here their marks do not widen tn and tv; in the
    // branch below they are already in the list. A panel that is not InPlan keeps its old drawing
    // and only has its box measured.
    SetTnTv(*this);
    if (InPlan && PlanePaneli(Tip) == 0) Dai_OblKr(0, *Structur);
  } else {
    Structur->AllClear();
    DrawPoworot(0, *Structur, true, false);
    SetTnTv(*this);
  }
  Touch();
}

// Draws the prism unturned in the front view even when the panel lies in that plane, and does not
// call SetTnTv afterwards.
void TBlockM::NewDrawP() {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  OblPlastik.ClearTmpUkaz();
  ForgetFastenerMarks();
  old3d::DrawPanelPrism(Structur.get(), *this, 1, 0, 0, 0);
  Touch();
}

// Adds the contour, fasteners and grooves turned by the one angle about the panel's own normal:
// fiz for type 1, fiy for 2, fix for 3. With another angle set it returns false before touching
// Obl, so that IzoForSB can fall back on DrawPoworot.
bool TBlockM::Dai_KonturPaneliWRAff(TOblBufer& Obl) {
  const bool x = !RawnyChisla(fix, 0), y = !RawnyChisla(fiy, 0), z = !RawnyChisla(fiz, 0);
  double a = 0;
  bool ok = false;
  switch (GetTipB()) {
  case 1: ok = !x && !y, a = z ? fiz : 0; break;
  case 2: ok = !x && !z, a = y ? fiy : 0; break;
  case 3: ok = !y && !z, a = x ? fix : 0; break;
  default: ok = false; break;
  }
  if (!ok) return false;
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  TGprGuard<TOblBufer*> structur(g.TekStructur, &Obl);
  const Pnt pivot = Pnt3DTo2D(PlanePaneli(Tip), p);
  auto turn = [&](const TOblBufer& list) {
    for (int32_t i = 0, n = list.Count(); i < n; ++i)
      list.Items(i)->Affin(false, a, pivot.xp, pivot.yp, 1, pivot, true);
  };
  if (TOblBufer* c = KonturLayer()) turn(*c);
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
    turn(*OblKrepPanel[i].OB);
  for (int32_t i = 0; i < OblPaz.Count(); ++i)
    turn(*OblPaz[i].OB);
  return true;
}

void TBlockM::GetIzoPaneli(TOblBufer& OOO) const {
  if (TOblBufer* c = KonturLayer()) OOO.CopyObl(*c);
  // Only the first element of a band's drawing is taken, whereas fasteners and grooves go in
  // whole.
  for (int32_t i = 0; i < OblRasklad.Count(); ++i)
    if (OblRasklad[i].OB->Count() > 0) OOO.Wrobl(OblRasklad[i].OB->Items(0));
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
    OOO.CopyObl(*OblKrepPanel[i].OB);
  for (int32_t i = 0; i < OblPaz.Count(); ++i)
    OOO.CopyObl(*OblPaz[i].OB);
}

void TBlockM::IzoForSB(int32_t w, bool poz, bool sb) {
  TGprDat& g = Gpr();
  {
    TGprGuard<TOblBufer*> structur(g.TekStructur);
    TOblBufer* into = sb ? g.TekStructur : g.WydBufer;
    TBlock* block = NewBlock(into, "Panel$" + GetPozicij(), true);
    if (!block) return;
    bool done = false;
    if (w == PlanePaneli(Tip)) done = Dai_KonturPaneliWRAff(*block->Structur);
    if (!done) {
      TGprGuard<bool> quiet(g.NeRisovat, true);
      TOblBufer scratch(ScratchLayerNumber);
      DrawPoworot(w, scratch, true, false);
      block->Structur->CopyObl(scratch);
    }
  }
  // The guard's scope has ended, so the leader finds the current list as it was on entry.
  if (poz) PozicijLeader(w, sb);
}

void TBlockM::PozicijLeader(int32_t w, bool sb) {
  const bool none = (w == 0 && (Tip == 3 || Tip == 8 || Tip == 9)) || (w == 1 && (Tip == 1 || Tip == 7 || Tip == 8)) ||
                    (w == 2 && (Tip == 2 || Tip == 7 || Tip == 9));
  if (none) return;
  TGprDat& g = Gpr();
  Pnt anchor;
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    TOblBufer scratch(ScratchLayerNumber);
    DrawPoworot(w, scratch, false, true);
    Pnt lo, hi;
    scratch.GabaritM(lo, hi);
    const double y = (lo.yp + hi.yp) / 2;
    // A level line through mid-height, 100 longer at each end, is cut by the drawing; the leader
    // starts in the middle of the longer piece, or at the box corner lo when nothing is cut.
    LIN seg{lo.xp - 100, y, hi.xp + 100, y}, rest;
    bool est = false;
    RazrezLin(seg, rest, &scratch, est);
    if (est) {
      const double a = RasstPnt(seg.pl1(), seg.pl2()), b = RasstPnt(rest.pl1(), rest.pl2());
      anchor = b > a ? SeredinaLin(rest) : SeredinaLin(seg);
    } else {
      anchor = lo;
    }
  }
  const double s = Scale();
  // Lengths are divided by the scale so that the leader looks equally long at every scale: at 0.1
  // the 40 becomes 400 drawing units.
  Pnt E = PntPoUglu(anchor, Pi / 3, 40 / s);
  const std::string pos = GetPozicij();
  std::vector<std::string> texts{pos};
  const int32_t F = OblPlastik.Count();
  for (int32_t i = 0; i < F; ++i) {
    texts.push_back(pos + PositionLetter(i));
    E = PntPoUglu(E, Pi / 3, 5 / s);
  }
  if (GetG() && !sb) {
    // The names serve to skip repeats and to count; the next loop replaces every text after the
    // first with the position and a letter.
    for (int32_t i = 1; i < ParamM.Count(); ++i)
      if (std::find(texts.begin(), texts.end(), ParamM[i].imjM) == texts.end()) texts.push_back(ParamM[i].imjM);
    for (size_t i = 1; i < texts.size(); ++i)
      texts[i] = pos + PositionLetter(F + static_cast<int32_t>(i));
    E = PntPoUglu(E, Pi / 3, (10.0 * static_cast<double>(texts.size()) - 10) / s);
  }
  TOvParams* params = OvParams();
  const double savedHeight = params ? params->Text().HSimStr : 0;
  // Puts the text height back on every way out, also when no sign is made.
  struct TRestore {
    TOvParams* p;
    double h;
    ~TRestore() {
      if (p) p->Text().HSimStr = h;
    }
  } restore{params, savedHeight};
  if (params) params->Text().HSimStr = 2 * g.ParRazRis.VysTxt;
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  TSpecznak* sign = NewSpecznak(g.WydBufer, 19, anchor);
  if (!sign) return;
  // The sign's inner list becomes the current one for the group; the guard puts the former back.
  g.TekStructur = sign->Structur.get();
  DimServices2D().BuildGroupPozic(anchor, E, texts);
}

void NewDrawBlockMSloy(TOblBufer& layer) {
  struct TWalk {
    static void Run(TOblBufer& l, int32_t depth) {
      // A list nested deeper than 64 is left undrawn, which also ends the walk should lists
      // contain one another.
      if (depth > MaxDrawNesting) return;
      for (int32_t i = 0; i < l.Count(); ++i) {
        TElement* e = l.Items(i);
        if (e->nom == KindBlockM) {
          if (e->TmpNotWidim) continue;
          static_cast<TBlockM*>(e)->NewDraw();
          // A scratch layer is short-lived, so its address is not stored in the panel.
          if (!l.IsScratch()) {
            e->AdresObl = &l;
            e->adresEl = i;
          }
        } else if (e->nom == KindBlock || e->nom == KindSborkaM) {
          if (TOblBufer* inner = e->InnerLayer()) Run(*inner, depth + 1);
        }
      }
    }
  };
  TWalk::Run(layer, 0);
}

void NewDrawBlockMOkn(TOblOkn* okn) {
  if (!okn) return;
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  for (int32_t v = 1; v < okn->Count(); ++v) {
    TOblWid* view = okn->Items(v);
    for (int32_t l = 1; l < view->Count(); ++l)
      NewDrawBlockMSloy(*view->Items(l));
  }
}

} // namespace orv
