#include "dimensions/SpecznakEdit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "dimensions/KomSpecznakText.h"
#include "dimensions/RazmEditUgl.h"
#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Geometry.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Search2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

double Mm(double mm) {
  return mm / Gpr().TekMstb;
}

TShapeList* GripList() {
  return Gpr().SpisMarkerov;
}
int32_t GripCount() {
  return GripList() ? GripList()->Count() : 0;
}
Pnt GripAt(int32_t i) {
  return GripList()->Point(i);
}
// The number (from 1) of the grip being moved.
int32_t Moved() {
  return GripList() ? GripList()->nom : 0;
}

TSpecznak* EditedSign() {
  const Primitiv& lod = RazmPrim();
  if (!lod.OblAdres || lod.adres < 0 || lod.adres >= lod.OblAdres->Count()) return nullptr;
  return dynamic_cast<TSpecznak*>(lod.OblAdres->Items(lod.adres));
}

// The point at Length from From towards To (From itself when they meet).
Pnt Toward(const Pnt& From, const Pnt& To, double Length) {
  const double d = RasstPnt(From, To);
  if (d < 1e-12) return From;
  return {From.xp + (To.xp - From.xp) * Length / d, From.yp + (To.yp - From.yp) * Length / d};
}

// The whole degrees of the direction from A to B lie in a forbidden zone.
bool ForbiddenDirection(const Pnt& A, const Pnt& B) {
  const double deg = std::round(UglPnt(A, B) * 180 / M_PI);
  return (deg > 90 && deg < 120) || (deg > 270 && deg < 300);
}

// The distance of P from the whole line of L.
double LineDistance(const Pnt& P, const LIN& L) {
  const double dx = L.xl2 - L.xl1, dy = L.yl2 - L.yl1;
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return RasstPnt(P, L.pl1());
  return std::fabs((P.xp - L.xl1) * dy - (P.yp - L.yl1) * dx) / len;
}

// What one edit keeps between the passes.
struct TSignEdit {
  bool BandShown = false;
  uint16_t StartCap = 0, EndCap = 0;
  // Texts of the sign that no role takes: rebuilt as they were.
  std::vector<std::unique_ptr<TElement>> Kept;
  // The offset by which the whole sign has moved (for the kept texts).
  Pnt Shift;
  // The grip copy: crosses where the grips stood as the edit began.
  std::vector<Pnt> Marks;
};
TSignEdit& Edit() {
  static TSignEdit e;
  return e;
}

// The grip copy's crosses at the grips' places, shown once.
void MakeGripCopy() {
  TSignEdit& e = Edit();
  if (!e.Marks.empty()) return;
  for (int32_t i = 1; i <= GripCount(); ++i)
    e.Marks.push_back(GripAt(i));
  for (const Pnt& p : e.Marks)
    DrawXorCross(p);
}

// The crosses erased (drawn again not-XOR) and the copy freed.
void FreeGripCopy() {
  TSignEdit& e = Edit();
  for (const Pnt& p : e.Marks)
    DrawXorCross(p);
  e.Marks.clear();
}

// ---- the replacement ----

// The sign rebuilt by Build into a copy of it, put at the old one's index
// in one undo record; the command finishes.
void ReplaceSign(const std::function<void()>& Build, const Pnt& Tp) {
  TGprDat& g = Gpr();
  TcmCommand& cmd = CurrentCommand();
  TSpecznak* sign = EditedSign();
  const Primitiv lod = RazmPrim();
  if (!sign) {
    cmd.CmdFinish = true;
    return;
  }
  std::unique_ptr<TElement> c;
  sign->Copy(c);
  auto* copy = dynamic_cast<TSpecznak*>(c.get());
  if (!copy || !copy->Structur) {
    cmd.CmdFinish = true;
    return;
  }
  if (copy->Structur->Count() > 0) g.TablColor[2] = copy->Structur->Items(0)->ColorEl;
  {
    TGprGuard<TOblBufer*> target(g.TekStructur, copy->Structur.get());
    copy->Structur->AllClear();
    Build();
    TSignEdit& e = Edit();
    for (auto& kept : e.Kept) {
      std::unique_ptr<TElement> t;
      kept->Copy(t);
      if (!t) continue;
      t->Sdwig(e.Shift.xp, e.Shift.yp);
      copy->Structur->Add(std::move(t));
    }
  }
  copy->Tp = Tp;
  // The grips and their copy go once the sign is built from them.
  FreeGripCopy();
  if (TShapeList* grips = GripList()) grips->Cleer();
  TOblBufer* layer = lod.OblAdres;
  sign->Delete();
  if (TOtkat* undo = GetTekOtkat()) {
    undo->Open();
    undo->AddElOblC(layer, lod.adres, sign, true);
    undo->es = false;
  }
  std::unique_ptr<TElement> old = layer->Delete(lod.adres);
  copy->AdresObl = layer;
  TElement* placed = layer->Insert(lod.adres, std::move(c));
  if (placed) placed->Draw();
  layer->ElementChanged(lod.adres);
  cmd.CmdFinish = true;
}

// ---- the editors ----

// Runs one pass of an editor: Band draws the sign's rubber band at the
// working points, Move takes the current point into them, TextGrip tells
// the grip that opens the text dialog (0 none), Dialog opens it, Click
// replaces the sign (false: refused, the edit goes on). EveryPass: the
// editor goes on also without DrawFlag.
struct TEditor {
  std::function<void()> First;
  std::function<void()> Band;
  std::function<void(const Pnt&)> Move;
  std::function<int32_t()> TextGrip;
  std::function<bool()> Dialog;
  std::function<bool()> Click;
  bool EveryPass = false;
};

void RunEditor(const TEditor& ed, bool DrawFlag) {
  TCommandState2D& s = CommandState2D();
  TcmCommand& cmd = CurrentCommand();
  TSignEdit& e = Edit();
  if (cmd.CmdFirstRun) {
    FreeGripCopy();
    e = TSignEdit{};
    if (ed.First) ed.First();
    cmd.CmdFirstRun = false;
  }
  if (e.BandShown && ed.Band) ed.Band();
  e.BandShown = false;
  if (!DrawFlag && !ed.EveryPass) return;
  if (cmd.CmdFinish) return;
  const int32_t textGrip = ed.TextGrip ? ed.TextGrip() : 0;
  if (textGrip != 0 && Moved() == textGrip) {
    if (Gpr().NetSoobsh || !DrawFlag) return;
    if (!ed.Dialog || !ed.Dialog()) {
      cmd.CmdFinish = true;
      return;
    }
    s.Click = true;
  } else if (ed.Move) {
    ed.Move(s.Point);
  }
  if (!s.Click) {
    if (ed.Band) ed.Band();
    e.BandShown = true;
    return;
  }
  if (ed.Click && !ed.Click()) {
    if (ed.Band) ed.Band();
    e.BandShown = true;
  }
}

// The pick's texts 2 to 4 into the edited sign's texts.
void TakePickTexts() {
  const auto& texts = SpecznakPickTexts();
  for (int32_t i = 0; i < 3; ++i)
    EditedSignText(i + 2) = texts[static_cast<size_t>(i)];
}

bool TextsDialog(bool Dva) {
  return EditSpecznakTexts(Dva, EditedSignText(1), EditedSignText(2), EditedSignText(3), EditedSignText(4));
}

// ---- 1 to 18: leader with a shelf ----

// The texts of the sign by their roles: 1 above the shelf, 2 below it, 3
// above the leader, 4 below it; any other text is kept as it is.
void ReadLeaderTexts(TSpecznak& sign, int32_t kind) {
  TGprDat& g = Gpr();
  TOblBufer* inner = sign.Structur.get();
  for (int32_t i = 1; i <= 4; ++i)
    EditedSignText(i).clear();
  if (!inner) return;
  const int32_t n = inner->Count();
  if (n == 6) {
    for (int32_t i = 2; i < 6; ++i)
      if (auto* t = dynamic_cast<TText*>(inner->Items(i))) EditedSignText(i - 1) = t->Tte.txt;
    return;
  }
  if (n <= 2) return;
  auto* leader = dynamic_cast<TLin*>(inner->Items(0));
  auto* shelf = dynamic_cast<TLin*>(inner->Items(1));
  if (!leader || !shelf) return;
  TGprGuard<double> eps(g.EpsRawn, 0.1);
  const LIN L = leader->Tli, S = shelf->Tli;
  const double la = UglPnt(L.pl1(), L.pl2()), sa = UglPnt(S.pl1(), S.pl2());
  const bool same = std::fabs(std::sin(la - sa)) < 1e-9;
  const double leaderLength = RasstPnt(L.pl1(), L.pl2());
  for (int32_t i = 2; i < n; ++i) {
    auto* t = dynamic_cast<TText*>(inner->Items(i));
    if (!t) continue;
    const Pnt p = t->Tte.tp;
    const double near = Mm(2), far = Mm(t->Tte.hsim + 2);
    int32_t role = 0;
    if (same) {
      const double d = LineDistance(p, S);
      const bool onShelf = RasstPnt(L.pl1(), ProekPntLin(S, p)) > leaderLength;
      if (RawnyChisla(d, near))
        role = onShelf ? 1 : 3;
      else if (RawnyChisla(d, far))
        role = onShelf ? 2 : 4;
    } else {
      const double ds = LineDistance(p, S), dl = LineDistance(p, L);
      if (RawnyChisla(ds, near))
        role = 1;
      else if (RawnyChisla(ds, far))
        role = 2;
      else if (RawnyChisla(dl, near))
        role = 3;
      else if (RawnyChisla(dl, far))
        role = 4;
    }
    if (role != 0 && EditedSignText(role).empty() && (kind < 12 || role <= 2)) {
      EditedSignText(role) = t->Tte.txt;
    } else {
      std::unique_ptr<TElement> keep;
      t->Copy(keep);
      if (keep) Edit().Kept.push_back(std::move(keep));
    }
  }
}

TEditor PolkaEditor(int32_t kind) {
  TEditor ed;
  ed.EveryPass = true;
  ed.First = [kind] {
    auto& p = RazmPnts();
    p[1] = GripAt(1);
    p[2] = GripCount() >= 2 ? GripAt(2) : GripAt(1);
    p[3] = GripCount() >= 3 ? GripAt(3) : p[2];
    if (TSpecznak* sign = EditedSign()) {
      if (sign->Structur && sign->Structur->Count() > 0)
        if (auto* l = dynamic_cast<TLin*>(sign->Structur->Items(0))) {
          Edit().StartCap = l->tipns;
          Edit().EndCap = l->tipks;
        }
      ReadLeaderTexts(*sign, kind);
    }
  };
  ed.Band = [] {
    Pnt up, low;
    double angle = 0;
    SignShelfTexts(false, up, low, angle, 0, 0);
  };
  ed.Move = [](const Pnt& cur) {
    auto& p = RazmPnts();
    const int32_t grip = Moved();
    const bool two = GripCount() == 2;
    if (grip == 1) {
      p[1] = cur;
    } else if (grip == 2 && !two) {
      p[3] = {p[3].xp + cur.xp - p[2].xp, p[3].yp + cur.yp - p[2].yp};
      p[2] = cur;
    } else if (grip == 3 || (grip == 2 && two)) {
      p[3] = cur;
    }
  };
  ed.TextGrip = [] { return EditedSignHasText() || GripCount() >= 4 ? 4 : 0; };
  ed.Dialog = [kind] {
    const bool dva = kind >= 12 || ForbiddenDirection(RazmPnts()[2], RazmPnts()[1]);
    return TextsDialog(dva);
  };
  ed.Click = [kind] {
    const auto& p = RazmPnts();
    const Pnt p1 = p[1], p2 = p[2], p3 = p[3];
    ReplaceSign(
        [=] {
          BuildSpecznakLeader(kind, p1, p2, p3, EditedSignText(4), EditedSignText(3), EditedSignText(2),
                              EditedSignText(1), Edit().StartCap, Edit().EndCap);
        },
        p1);
    return true;
  };
  return ed;
}

// ---- 35 to 38: position numbers ----

Pnt PozicCentre() {
  const auto& p = RazmPnts();
  return Toward(p[1], p[2], RasstPnt(p[1], p[2]) + Mm(7.5));
}

TEditor PozicEditor(int32_t kind) {
  TEditor ed;
  ed.First = [] {
    RazmPnts()[1] = GripAt(1);
    RazmPnts()[2] = GripAt(2);
    TakePickTexts();
  };
  ed.Band = [kind] {
    const auto& p = RazmPnts();
    BuildPozicLeader(kind, false, p[1], EditedSignText(3), EditedSignText(2), EditedSignText(1), PozicCentre());
  };
  ed.Move = [](const Pnt& cur) {
    if (Moved() == 1) RazmPnts()[1] = cur;
    if (Moved() == 2) RazmPnts()[2] = cur;
  };
  ed.TextGrip = [] { return EditedSignHasText() ? 3 : 0; };
  ed.Dialog = [] { return TextsDialog(ForbiddenDirection(RazmPnts()[1], RazmPnts()[2])); };
  ed.Click = [kind] {
    const auto& p = RazmPnts();
    if (ForbiddenDirection(p[1], p[2])) {
      TcmCommand::Error(TranslateStr(MsgNadpZapretZona));
      CommandState2D().Click = false;
      return false;
    }
    const Pnt p1 = p[1], c = PozicCentre();
    RazmPnts()[3] = c;
    ReplaceSign([=] { BuildPozicLeader(kind, true, p1, EditedSignText(3), EditedSignText(2), EditedSignText(1), c); },
                p1);
    return true;
  };
  return ed;
}

// ---- 39: the view arrow ----

TEditor VidEditor() {
  TEditor ed;
  ed.First = [] {
    RazmPnts()[1] = GripAt(1);
    RazmPnts()[2] = GripAt(2);
    TakePickTexts();
  };
  ed.Band = [] {
    const auto& p = RazmPnts();
    BuildVidStrelka(false, p[1], EditedSignText(1), UglPnt(p[1], p[2]));
  };
  ed.Move = [](const Pnt& cur) {
    auto& p = RazmPnts();
    if (Moved() == 1) p[1] = Toward(p[2], cur, Mm(15));
    if (Moved() == 2) p[2] = cur;
  };
  ed.TextGrip = [] { return EditedSignHasText() ? 3 : 0; };
  ed.Dialog = [] {
    CurrentCommand().SubCommand = 39;
    return TextsDialog(false);
  };
  ed.Click = [] {
    const Pnt p1 = RazmPnts()[1];
    const double a = UglPnt(p1, RazmPnts()[2]);
    ReplaceSign([=] { BuildVidStrelka(true, p1, EditedSignText(1), a); }, p1);
    return true;
  };
  return ed;
}

// ---- 50, 51: arrows ----

constexpr double StrelkaLength = 24.33;

TEditor StrelkaEditor(int32_t kind) {
  TEditor ed;
  ed.First = [] {
    RazmPnts()[1] = GripAt(1);
    RazmPnts()[2] = GripCount() >= 2 ? GripAt(2) : GripAt(1);
  };
  ed.Band = [] { DrawXorLine(RazmPnts()[1], RazmPnts()[2]); };
  ed.Move = [](const Pnt& cur) {
    auto& p = RazmPnts();
    if (Moved() == 1) p[1] = Toward(p[2], cur, Mm(StrelkaLength));
    if (Moved() == 2) p[2] = Toward(p[1], cur, Mm(StrelkaLength));
  };
  ed.Click = [kind] {
    const Pnt p1 = RazmPnts()[1];
    const double a = UglPnt(p1, RazmPnts()[2]);
    ReplaceSign([=] { BuildStrelkaZnak(kind, p1, a); }, p1);
    return true;
  };
  return ed;
}

// ---- 41 to 46: roughness signs ----

struct TSheroh {
  double Angle = 0; // the axis direction (RazmPrim.MIN)
  Pnt Start;        // the tip as the edit began
};
TSheroh& Sheroh() {
  static TSheroh s;
  return s;
}

// The element under the tip other than the sign: a segment, circle or arc
// passing through the tip binds the sign to it.
void BindSheroh() {
  Primitiv& isk = RazmerState().IskPrim;
  const Primitiv& lod = RazmPrim();
  isk = Primitiv{};
  FindOtherElementAtPoint(lod.OblAdres, lod.adres, TKindSet{0}, isk, false, RazmPnts()[1]);
  const bool plain = isk.npr == KindLin || isk.npr == KindOkr || isk.npr == KindDug;
  const bool through = isk.npr != 0 && isk.MIN <= Gpr().EpsRawn;
  isk.ins = plain && through && isk.ins == 0 ? isk.npr : 0;
}

// The texts of a roughness sign: 1 the value by the line through point 2
// along the first text, 2 on the shelf, 3 the other; a further text that
// would take a role already taken is kept as it is.
void ReadSherohTexts(TSpecznak& sign) {
  TGprDat& g = Gpr();
  for (int32_t i = 1; i <= 3; ++i)
    EditedSignText(i).clear();
  TOblBufer* inner = sign.Structur.get();
  if (!inner) return;
  const Pnt p2 = RazmPnts()[2];
  const double a = RazmPrim().tt.nakstr;
  const LIN valueLine = LIN::Of(p2, {p2.xp + std::cos(a), p2.yp + std::sin(a)});
  // The shelf: the second segment that starts at point 2, its far end.
  LIN shelfLine = valueLine;
  int32_t seen = 0;
  for (int32_t i = 0; i < inner->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(inner->Items(i)); l && RawnyPnt(l->Tli.pl1(), p2) && ++seen == 2) {
      const Pnt far = l->Tli.pl2();
      shelfLine = LIN::Of(far, {far.xp + std::cos(a), far.yp + std::sin(a)});
    }
  for (int32_t i = 0; i < inner->Count(); ++i) {
    auto* t = dynamic_cast<TText*>(inner->Items(i));
    if (!t) continue;
    const double d = LineDistance(t->Tte.tp, valueLine);
    int32_t role = 3;
    if (RawnyChisla(d, Mm(2)) || RawnyChisla(d, Mm(t->Tte.hsim + 2)))
      role = 1;
    else if (seen >= 2 && RawnyChisla(LineDistance(t->Tte.tp, shelfLine), Mm(2)))
      role = 2;
    if (EditedSignText(role).empty()) {
      EditedSignText(role) = t->Tte.txt;
    } else {
      std::unique_ptr<TElement> keep;
      t->Copy(keep);
      if (keep) Edit().Kept.push_back(std::move(keep));
    }
  }
  (void)g;
}

// The axis direction of a sign from its two legs from the tip: the legs
// stand at 30 degrees on either side of the normal to the axis.
double SherohAngle(TSpecznak& sign, const Pnt& tip) {
  TOblBufer* inner = sign.Structur.get();
  std::vector<double> legs;
  for (int32_t i = 0; inner && i < inner->Count() && legs.size() < 2; ++i)
    if (auto* l = dynamic_cast<TLin*>(inner->Items(i)); l && RawnyPnt(l->Tli.pl1(), tip))
      legs.push_back(UglPnt(l->Tli.pl1(), l->Tli.pl2()));
  if (legs.size() < 2) return 0;
  const double phi = std::atan2(std::sin(legs[0]) + std::sin(legs[1]), std::cos(legs[0]) + std::cos(legs[1]));
  return phi - M_PI / 2;
}

TEditor SherohEditor(int32_t kind) {
  TEditor ed;
  ed.First = [] {
    auto& p = RazmPnts();
    p[1] = GripAt(1);
    p[2] = GripCount() >= 2 ? GripAt(2) : GripAt(1);
    Sheroh().Start = p[1];
    if (TSpecznak* sign = EditedSign()) {
      Sheroh().Angle = SherohAngle(*sign, p[1]);
      ReadSherohTexts(*sign);
    }
    RazmPrim().MIN = Sheroh().Angle;
    BindSheroh();
  };
  const auto draw = [kind](bool final) {
    const auto& p = RazmPnts();
    BuildSherohZnak(kind, final, p[1], LIN{}, LIN{}, false, EditedSignText(3), EditedSignText(2), EditedSignText(1),
                    p[2], RazmPrim().MIN);
  };
  ed.Band = [draw] { draw(false); };
  ed.Move = [](const Pnt& cur) {
    auto& p = RazmPnts();
    const Primitiv& isk = RazmerState().IskPrim;
    if (Moved() == 2) {
      p[2] = cur;
      return;
    }
    if (Moved() != 1) return;
    if (isk.ins == KindLin) {
      p[1] = ProekPntLin(isk.L, cur);
      RazmPrim().MIN = UglPnt(isk.L.pl1(), isk.L.pl2());
    } else if (isk.ins == KindOkr || isk.ins == KindDug) {
      const Pnt c = isk.ins == KindOkr ? isk.O.pl1() : isk.D.pl3();
      const double r = isk.ins == KindOkr ? isk.O.RO : RasstPnt(isk.D.pl1(), isk.D.pl3());
      if (RasstPnt(c, cur) < 1e-12) return;
      const double turn = UglPnt(c, cur) - UglPnt(c, p[1]);
      p[1] = Toward(c, cur, r);
      double a = UglPnt(c, p[1]) + M_PI / 2;
      if (a > 2 * M_PI) a -= 2 * M_PI;
      RazmPrim().MIN = a;
      const double d = RasstPnt(c, p[2]), b = UglPnt(c, p[2]) + turn;
      p[2] = {c.xp + d * std::cos(b), c.yp + d * std::sin(b)};
    } else {
      p[2] = {p[2].xp + cur.xp - p[1].xp, p[2].yp + cur.yp - p[1].yp};
      p[1] = cur;
      Edit().Shift = {cur.xp - Sheroh().Start.xp, cur.yp - Sheroh().Start.yp};
    }
  };
  ed.TextGrip = [] { return EditedSignHasText() ? 3 : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [draw] {
    ReplaceSign([draw] { draw(true); }, RazmPnts()[1]);
    return true;
  };
  return ed;
}

// ---- 32, 33: outlines ----

TEditor KonturEditor() {
  TEditor ed;
  ed.First = [] {
    auto& p = RazmPnts();
    for (int32_t i = 1; i <= 4; ++i)
      p[i] = GripCount() >= i ? GripAt(i) : GripAt(GripCount());
    TakePickTexts();
  };
  ed.Band = [] {
    const auto& p = RazmPnts();
    DrawKonturZnak(false, p[1], p[2], EditedSignText(1), p[4], p[3]);
  };
  ed.Move = [](const Pnt& cur) {
    auto& p = RazmPnts();
    switch (Moved()) {
    case 1: p[1] = cur; break;
    case 2: p[2] = cur; break;
    case 3:
      p[4] = {p[4].xp + cur.xp - p[3].xp, p[4].yp + cur.yp - p[3].yp};
      p[3] = cur;
      break;
    case 4: p[4].xp = cur.xp; break;
    default: break;
    }
  };
  ed.TextGrip = [] { return EditedSignHasText() ? GripCount() : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [] {
    const auto& p = RazmPnts();
    const Pnt p1 = p[1], p2 = p[2], p3 = p[3], p4 = p[4];
    ReplaceSign([=] { DrawKonturZnak(true, p1, p2, EditedSignText(1), p4, p3); }, p1);
    return true;
  };
  return ed;
}

// ---- signs drawn through their grips: 20 to 30, 40, 52 ----

void SetGrip(int32_t i, const Pnt& P) {
  if (TShapeList* grips = GripList(); grips && i >= 1 && i <= grips->Count()) grips->Marker(i).Tp = P;
}

// The moved vertex takes the point; the second one in ortho mode slides
// along the line through the first two as the edit began.
void MoveVertex(const Pnt& cur, const std::array<Pnt, 2>& first) {
  const int32_t grip = Moved();
  Pnt p = cur;
  if (grip == 2 && Gpr().EsOrto && !RawnyPnt(first[0], first[1])) p = ProekPntLin(LIN::Of(first[0], first[1]), cur);
  SetGrip(grip, p);
}

struct TVertexEdit {
  std::array<Pnt, 2> First;
  Pnt LastStart; // the last grip as the edit began
};
TVertexEdit& VertexEdit() {
  static TVertexEdit v;
  return v;
}

void FirstVertices() {
  TVertexEdit& v = VertexEdit();
  v.First = {GripAt(1), GripCount() >= 2 ? GripAt(2) : GripAt(1)};
  v.LastStart = GripAt(GripCount());
  TakePickTexts();
  MakeGripCopy();
}

// The frame of cells is written at the height of the first of the texts 4,
// 3, 2 that is not empty (the cells after the first); a row's small text
// ("&2&", "&3&") stands at 0.7 of it.
void FrameTextHeight(int32_t kind) {
  TSpecznak* sign = EditedSign();
  if (!sign || !sign->Structur) return;
  std::vector<const TText*> cells;
  for (int32_t i = 0; i < sign->Structur->Count(); ++i)
    if (auto* t = dynamic_cast<const TText*>(sign->Structur->Items(i))) cells.push_back(t);
  if (cells.empty()) return;
  const TText* from = cells.size() >= 2 ? cells[1] : cells[0];
  double h = from->Tte.hsim;
  const std::string& txt = from->Tte.txt;
  if (kind <= 26 && (txt.starts_with("&2&") || txt.starts_with("&3&"))) h /= 0.7;
  RazmPrim().tt.hsim = h;
  Gpr().ParRazRis.VysTxt = h;
}

TEditor LomanayaEditor() {
  TEditor ed;
  ed.First = FirstVertices;
  ed.Band = [] { DrawLomanayaRamka(false); };
  ed.Move = [](const Pnt& cur) { MoveVertex(cur, VertexEdit().First); };
  ed.TextGrip = [] { return EditedSignHasText() ? GripCount() : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [] {
    ReplaceSign([] { DrawLomanayaRamka(true); }, GripAt(1));
    return true;
  };
  return ed;
}

TEditor RamkaEditor() {
  TEditor ed;
  ed.First = [] {
    FirstVertices();
    FrameTextHeight(EditedSign() ? EditedSign()->nomspc : 0);
    // The leader's last vertex and the frame point.
    const int32_t n = GripCount() - (EditedSignHasText() ? 3 : 2);
    RazmPnts()[1] = GripAt(std::max(1, n + 1));
    RazmPnts()[2] = GripAt(GripCount());
  };
  ed.Band = [] { DrawRamkaLeader(false); };
  ed.Move = [](const Pnt& cur) {
    if (Gpr().NetSoobsh) return;
    MoveVertex(cur, VertexEdit().First);
    if (Moved() == GripCount()) RazmPnts()[2] = cur;
  };
  ed.TextGrip = [] { return EditedSignHasText() ? GripCount() - 1 : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [] {
    ReplaceSign([] { DrawRamkaLeader(true); }, GripAt(1));
    return true;
  };
  return ed;
}

TEditor RazrezEditor() {
  TEditor ed;
  ed.First = FirstVertices;
  ed.Band = [] { DrawRazrez(false); };
  ed.Move = [](const Pnt& cur) {
    const int32_t grip = Moved();
    if (!EditedSignHasText() && grip == GripCount()) {
      // The view side moves with the last vertex.
      const Pnt was = GripAt(grip);
      RazmPnts()[3] = {RazmPnts()[3].xp + cur.xp - was.xp, RazmPnts()[3].yp + cur.yp - was.yp};
    }
    SetGrip(grip, cur);
  };
  ed.TextGrip = [] { return EditedSignHasText() && Moved() >= GripCount() - 1 ? Moved() : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [] {
    ReplaceSign([] { DrawRazrez(true); }, GripAt(1));
    return true;
  };
  return ed;
}

TEditor KrugEditor() {
  TEditor ed;
  ed.First = FirstVertices;
  ed.Band = [] { BuildKrugText(false, EditedSignText(1)); };
  ed.Move = [](const Pnt& cur) { MoveVertex(cur, VertexEdit().First); };
  ed.TextGrip = [] { return EditedSignHasText() ? GripCount() : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [] {
    ReplaceSign([] { BuildKrugText(true, EditedSignText(1)); }, GripAt(1));
    return true;
  };
  return ed;
}

// ---- 19: a group of positions ----

struct TGroupEdit {
  std::vector<std::string> Lines;
};
TGroupEdit& GroupEdit() {
  static TGroupEdit e;
  return e;
}

TEditor GroupEditor() {
  TEditor ed;
  ed.EveryPass = true;
  ed.First = [] {
    RazmPnts()[1] = GripAt(1);
    RazmPnts()[2] = GripCount() >= 2 ? GripAt(2) : GripAt(1);
    std::vector<std::string>& lines = GroupEdit().Lines;
    lines.clear();
    // The texts of the elements 1, 3, 5 and so on, up to the one before
    // the last.
    if (TSpecznak* sign = EditedSign(); sign && sign->Structur)
      for (int32_t i = 1; i < sign->Structur->Count() - 1; i += 2)
        if (auto* t = dynamic_cast<TText*>(sign->Structur->Items(i))) lines.push_back(t->Tte.txt);
  };
  ed.Band = [] { BuildGroupPozic(false, RazmPnts()[1], RazmPnts()[2], GroupEdit().Lines); };
  ed.Move = [](const Pnt& cur) {
    if (Moved() == 1) RazmPnts()[1] = cur;
    if (Moved() == 2) RazmPnts()[2] = cur;
  };
  ed.TextGrip = [] { return GripCount() >= 3 ? 3 : 0; };
  ed.Dialog = [] { return EditGroupPozic(GroupEdit().Lines); };
  ed.Click = [] {
    const Pnt p1 = RazmPnts()[1], p2 = RazmPnts()[2];
    ReplaceSign([=] { BuildGroupPozic(true, p1, p2, GroupEdit().Lines); }, p1);
    return true;
  };
  return ed;
}

// ---- 31: a circle with a leader ----

TEditor OkrEditor() {
  TEditor ed;
  ed.First = [] {
    auto& p = RazmPnts();
    for (int32_t i = 1; i <= 4; ++i)
      p[i] = GripAt(std::min(i, GripCount()));
    TakePickTexts();
  };
  const auto draw = [](bool final) {
    const auto& p = RazmPnts();
    BuildOkrZnak(final, p[1], p[2], EditedSignText(1), p[4], p[3]);
  };
  ed.Band = [draw] { draw(false); };
  ed.Move = [](const Pnt& cur) {
    auto& p = RazmPnts();
    switch (Moved()) {
    case 1: {
      const double dx = cur.xp - p[1].xp, dy = cur.yp - p[1].yp;
      for (int32_t i = 2; i <= 4; ++i)
        p[i] = {p[i].xp + dx, p[i].yp + dy};
      p[1] = cur;
      break;
    }
    case 2: p[2] = cur; break;
    case 3:
      p[4] = {p[4].xp + cur.xp - p[3].xp, p[4].yp + cur.yp - p[3].yp};
      p[3] = cur;
      break;
    case 4: p[4].xp = cur.xp; break;
    default: break;
    }
  };
  ed.TextGrip = [] { return EditedSignHasText() ? GripCount() : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [draw] {
    ReplaceSign([draw] { draw(true); }, RazmPnts()[1]);
    return true;
  };
  return ed;
}

// ---- 47: a shelf with several leaders ----

TEditor MnogoEditor() {
  TEditor ed;
  ed.EveryPass = true;
  ed.First = [] {
    auto& p = RazmPnts();
    // Grips 1 and 2 the shelf, 3 the main tip, then the extra tips.
    p[2] = GripAt(1);
    p[3] = GripCount() >= 2 ? GripAt(2) : GripAt(1);
    p[1] = GripCount() >= 3 ? GripAt(3) : p[2];
    TakePickTexts();
    MakeGripCopy();
    RazmPrim().ins = static_cast<uint8_t>(std::max(0, GripCount() - (EditedSignHasText() ? 1 : 0)));
  };
  ed.Band = [] { DrawMnogoLeaders(false); };
  ed.Move = [](const Pnt& cur) {
    auto& p = RazmPnts();
    const int32_t grip = Moved();
    if (grip == 1) {
      p[3] = {p[3].xp + cur.xp - p[2].xp, p[3].yp + cur.yp - p[2].yp};
      p[2] = cur;
    } else if (grip == 2) {
      p[3] = cur;
    } else if (grip == 3) {
      p[1] = cur;
    } else if (grip > 3 && grip <= RazmPrim().ins) {
      SetGrip(grip, cur);
    }
    if (grip <= 3) SetGrip(grip, cur);
  };
  ed.TextGrip = [] { return EditedSignHasText() ? GripCount() : 0; };
  ed.Dialog = [] { return TextsDialog(false); };
  ed.Click = [] {
    const auto& p = RazmPnts();
    const Pnt p1 = p[1], p2 = p[2], p3 = p[3];
    ReplaceSign(
        [=] {
          BuildSpecznakLeader(47, p1, p2, p3, "", "", EditedSignText(2), EditedSignText(1), 1, 0);
          DrawMnogoLeaders(true);
        },
        p1);
    return true;
  };
  return ed;
}

// The kind of the sign the grips belong to.
int32_t EditedKind() {
  TSpecznak* sign = EditedSign();
  return sign ? sign->nomspc : 0;
}

} // namespace

void SpecznakEditDraw(bool DrawFlag) {
  TGprDat& g = Gpr();
  TcmCommand& cmd = CurrentCommand();
  // The sign and its first text as the pick of the grips found them (the
  // click on a grip searched again).
  if (cmd.CmdFirstRun && GripList()) {
    RazmPrim() = GripList()->lod;
    // The height and slant are those of the sign's own first text.
    if (TSpecznak* sign = EditedSign(); sign && sign->Structur)
      for (int32_t i = 0; i < sign->Structur->Count(); ++i)
        if (auto* t = dynamic_cast<TText*>(sign->Structur->Items(i))) {
          RazmPrim().tt.hsim = t->Tte.hsim;
          RazmPrim().tt.naksim = t->Tte.naksim;
          break;
        }
  }
  // The sign is built with its own text and colour; the settings come back
  // after the pass, also when it fails.
  TGprGuard<int16_t> slope(g.ParRazRis.NaklSim, RazmPrim().tt.naksim);
  TGprGuard<double> height(g.ParRazRis.VysTxt, RazmPrim().tt.hsim);
  std::unique_ptr<TGprGuard<double>> width;
  if (TOvParams* p = OvParams()) width = std::make_unique<TGprGuard<double>>(p->Text().Suzhenie, 1.0);
  TGprGuard<TPColor> colour(g.TablColor[2]);
  const int32_t kind = EditedKind();
  cmd.SubCommand = static_cast<uint8_t>(kind);
  g.TekSoobsh.clear();
  TEditor ed;
  if (kind >= 1 && kind <= 18)
    ed = PolkaEditor(kind);
  else if (kind >= 35 && kind <= 38)
    ed = PozicEditor(kind);
  else if (kind == 39)
    ed = VidEditor();
  else if (kind == 50 || kind == 51)
    ed = StrelkaEditor(kind);
  else if (kind >= 41 && kind <= 46)
    ed = SherohEditor(kind);
  else if (kind == 32 || kind == 33)
    ed = KonturEditor();
  else if (kind == 19)
    ed = GroupEditor();
  else if (kind >= 20 && kind <= 22)
    ed = LomanayaEditor();
  else if (kind >= 23 && kind <= 30)
    ed = RamkaEditor();
  else if (kind == 31)
    ed = OkrEditor();
  else if (kind == 40)
    ed = RazrezEditor();
  else if (kind == 47)
    ed = MnogoEditor();
  else if (kind == 52)
    ed = KrugEditor();
  else {
    // No editor for the kind: nothing to move.
    cmd.CmdFinish = true;
    return;
  }
  RunEditor(ed, DrawFlag);
}

std::array<std::string, 3>& SpecznakPickTexts() {
  static std::array<std::string, 3> texts;
  return texts;
}

void EndSpecznakEdit() {
  FreeGripCopy();
  Edit() = TSignEdit{};
}

} // namespace orv
