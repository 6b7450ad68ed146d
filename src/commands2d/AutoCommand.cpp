#include "commands2d/AutoCommand.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "doc2d/Child2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// The smallest side of a zoom window.
constexpr double MinZoomSide = 0.01;

bool& OpenFlag() {
  static bool open = false;
  return open;
}

// The element of the kinds under the cursor over the active document;
// false when there is none (a click that picks nothing).
bool PickAtCursor(const TKindSet& kinds, Primitiv& lod) {
  TGprDat& g = Gpr();
  lod = Primitiv{};
  if (!g.TekOkn) return false;
  g.TekOkn->FindPrm(kinds, CommandState2D().Point, lod);
  return lod.npr != 0 && kinds.Contains(lod.npr);
}

void Highlight(const Primitiv& lod, bool on) {
  if (lod.npr != 0 && lod.OblAdres) ZaswetPrimitiv(lod, false, on);
}

// Un-highlights the picked element unless it was highlighted before.
void Restore(const Primitiv& lod) {
  if (!lod.jrk_swet) Highlight(lod, false);
}

// A click of the picking modes consumed without a pick.
void IgnoreClick() {
  CommandState2D().Click = false;
}

bool GridShownNow() {
  TOvParams* p = OvParams();
  return p && p->Drawing().ShowGrig();
}

void SetWindowCursor(uint8_t kind) {
  if (TChild2D* w = ActiveChild2D()) w->SetTekCursor(kind);
}

} // namespace

void dai_lxy(TAutoCommand& a, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (s.Step <= 1) {
    if (draw != 0 && s.Click) {
      a.Element = Primitiv{};
      a.Element.L = LIN::Of(s.Point, s.Point);
      s.Click = false;
      SetCommandStep(s.Step + 1);
    }
    return;
  }
  if (a.BandShown) {
    DrawXorLine(a.Element.L.pl1(), a.Element.L.pl2());
    a.BandShown = false;
  }
  if (draw == 0) return;
  Pnt p2 = s.Point;
  if (Gpr().EsOrto) OrtoPnt(a.Element.L.pl1(), p2);
  a.Element.L.SetPl2(p2);
  DrawXorLine(a.Element.L.pl1(), p2);
  a.BandShown = true;
  if (!s.Click) return;
  ShowInfoWindow(1);
  DrawXorLine(a.Element.L.pl1(), p2);
  a.BandShown = false;
  a.Active = false;
}

void dai_Fi(TAutoCommand& a, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (draw != 0 && s.Click) {
    Primitiv lod;
    if (!PickAtCursor(TKindSet{KindLin}, lod)) return IgnoreClick();
    if (s.Step <= 1) {
      a.Element = lod;
      Highlight(a.Element, true);
      s.Click = false;
      SetCommandStep(s.Step + 1);
      return;
    }
    a.Element1 = lod;
    Highlight(a.Element1, true);
    s.Click = false;
    a.Active = false;
    SetCommandStep(a.SavedStep);
    ShowInfoWindow(2);
    Restore(a.Element);
    Restore(a.Element1);
    return;
  }
  if (s.Step > 1 && CurrentCommand().CmdFinish) Restore(a.Element);
}

void dai_FiLin(TAutoCommand& a, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (draw == 0 || !s.Click) return;
  Primitiv lod;
  if (!PickAtCursor(TKindSet{KindLin}, lod)) return IgnoreClick();
  a.Element = lod;
  Highlight(a.Element, true);
  s.Click = false;
  a.Active = false;
  SetCommandStep(a.SavedStep);
  ShowInfoWindow(22);
  Restore(a.Element);
}

void ris_centr(TAutoCommand& a, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  if (draw == 0 || !s.Click) return;
  Primitiv lod;
  if (!PickAtCursor(TKindSet{KindOkr, KindDug}, lod)) return IgnoreClick();
  a.Element = lod;
  Highlight(a.Element, true);
  NewPntEl(lod.npr == KindDug ? lod.D.pl3() : lod.O.pl1());
  s.Click = false;
  a.Active = false;
  SetCommandStep(a.SavedStep);
  ShowInfoWindow(3);
  Restore(a.Element);
}

void Inokno(TAutoCommand& a, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  CurrentCommand().SetCurN(3);
  if (s.Step <= 1) {
    if (draw != 0 && s.Click) {
      a.Corner1 = a.Corner2 = s.Point;
      SetCommandStep(s.Step + 1);
      s.Click = false;
    }
    return;
  }
  if (a.RectShown) {
    DrawXorWindowRect(a.Corner1, a.Corner2);
    a.RectShown = false;
  }
  if (draw == 0) return;
  a.Corner2 = s.Point;
  DrawXorWindowRect(a.Corner1, a.Corner2);
  a.RectShown = true;
  if (!s.Click) return;
  Pnt lo = a.Corner1, hi = a.Corner2;
  if (std::fabs(hi.xp - lo.xp) < MinZoomSide || std::fabs(hi.yp - lo.yp) < MinZoomSide) {
    TcmCommand::Error(TranslateStr("Слишком маленькое окно"));
  } else {
    UporjadPnt(lo, hi);
    const double dx = hi.xp - lo.xp, dy = hi.yp - lo.yp;
    const double zoom = std::min(g.RazmOkna.Width / dx, g.RazmOkna.Height / dy);
    g.Xokno = lo.xp - (g.RazmOkna.Width / zoom - dx) / 2;
    g.Yokno = lo.yp - (g.RazmOkna.Height / zoom - dy) / 2;
    g.KFokno = zoom / g.TekMstb;
    MstbHistory(1);
    TChild2D* w = ActiveChild2D();
    if (w) w->ParamCanvas().SaveParamCanvas();
    a.RectShown = false; // the repaint takes it
    TChild2D::RepaintActive(w);
    a.Active = false;
    s.Click = false;
    SetCommandStep(a.SavedStep);
    ProcessCommandStep(0);
  }
  s.Click = false;
}

void dai_lsk(TAutoCommand& a, int32_t draw) {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  if (a.MarkerShown) {
    DrawLskMarker(a.LskMarker);
    a.MarkerShown = false;
  }
  if (draw == 0) return;
  a.LskMarker = s.Point;
  if (!s.Click) {
    DrawLskMarker(a.LskMarker);
    a.MarkerShown = true;
    return;
  }
  const bool grid = GridShownNow();
  if (grid) DrawGrid(true);
  g.Xsk = a.LskMarker.xp;
  g.Ysk = a.LskMarker.yp;
  DrawLskMarker({g.Xsk, g.Ysk});
  if (g.TekOkn) g.TekOkn->SetNewLsk();
  if (grid) DrawGrid(true);
  a.Active = false;
  s.Click = false;
}

void AutoComDrawProc(TAutoCommand& a, int32_t draw) {
  switch (a.Mode) {
  case 1: dai_lxy(a, draw); break;
  case 2: dai_Fi(a, draw); break;
  case 3: ris_centr(a, draw); break;
  case 5: Inokno(a, draw); break;
  case 6: dai_lsk(a, draw); break;
  case 22: dai_FiLin(a, draw); break;
  default: break;
  }
  if (a.Active && !CurrentCommand().CmdFinish) return;
  a.Active = false;
  CommandState2D().Click = false;
  SetCommandStep(a.SavedStep);
}

void GetAutoHint(const TAutoCommand& a, TInfoMessageKind& kind, std::string& text) {
  kind = imkInfo;
  const bool first = CommandState2D().Step <= 1;
  const char* t = nullptr;
  int32_t cursor = 0;
  switch (a.Mode) {
  case 1:
    t = first ? "Укажите первую точку" : "Укажите вторую точку";
    cursor = 3;
    break;
  case 2:
    t = first ? "Укажите первую линию" : "Укажите вторую линию";
    cursor = 1;
    break;
  case 3:
    t = "Укажите окружность или дугу";
    cursor = 1;
    break;
  case 4:
  case 22:
  case 44:
    t = "Укажите элемент";
    cursor = 1;
    break;
  case 5:
    t = first ? "Укажите начало диагонали окна" : "Укажите конец диагонали окна";
    cursor = 1;
    break;
  case 6: t = "Укажите новое положение ЛСК"; break;
  case 7:
    t = first ? "Укажите первую панель" : "Укажите вторую панель";
    cursor = 1;
    break;
  default: break;
  }
  text = t ? TranslateStr(t) : std::string();
  if (cursor != 0) SetWindowCursor(static_cast<uint8_t>(cursor));
}

std::function<void(const TMeasureInfo&)>& InfoWindowHook() {
  static std::function<void(const TMeasureInfo&)> hook;
  return hook;
}

bool InfoWindowOpen() {
  return OpenFlag();
}

void ShowInfoWindow(uint8_t kind) {
  if (OpenFlag()) return;
  TChild2D* w = ActiveChild2D();
  if (!w) return;
  TAutoCommand* a = &w->Awto();
  const TMeasureInfo info = TMeasureInfo::Compute(kind, a->Element, a->Element1);
  auto hook = InfoWindowHook();
  if (!hook) return;
  // Cleared before the window goes, also when it fails.
  struct TOpen {
    TOpen() { OpenFlag() = true; }
    ~TOpen() { OpenFlag() = false; }
  } open;
  hook(info);
}

} // namespace orv
