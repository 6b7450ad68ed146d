/*
 * A double click under the default command searches for the element near the cursor, highlights it
 * alone and lays its grips; a later click on a grip starts the editing command chosen from the
 * record kept in the grip list. The two steps share no arguments: they pass the element through
 * the Gpr() records and the grip list, and command flags through CommandState2D(). Starting a
 * command can replace or cancel the current one, so the code looks at s.Current again after such
 * calls.
 */
#include "commands2d/OrvCommands.Default.h"

#include "commands2d/OrvCommands.Default.Grips.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "doc2d/Child2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Select2D.h"
#include "draw2d/ContourServices2D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

constexpr const char* FixedPanelMessage = "Панель закреплена. Данный вид редактирования недопустим";
// The construction points that receive grip points.
constexpr int32_t GripPointEntries = 10;
// The searches' furniture bit: the sheet frame is passed over.
constexpr int FurnitureSearchBit = 33;

bool ClassRegistered(const std::string& name) {
  const std::vector<std::string> names = RegisteredCommandClasses2D();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The grips of the points; the first ten also go to the construction points.
void LayGrips(const std::vector<Pnt>& points) {
  TGprDat& g = Gpr();
  // points counts from 0 and TochkiPrm from 1: points[0] goes to entry 1 and points[9] to entry
  // 10, while an eleventh point reaches the grip list only.
  for (size_t i = 0; i < points.size() && i < GripPointEntries; ++i)
    g.TochkiPrm[static_cast<int64_t>(i) + 1] = points[i];
  TShapeList* grips = g.SpisMarkerov;
  if (!grips) return;
  grips->Init();
  for (const Pnt& p : points)
    grips->Add(p);
}

} // namespace

// ---- TcmDefault ----

void TcmDefault::GetCmdHint(std::string& text) {
  SetCurN(1);
  TShapeList* grips = Gpr().SpisMarkerov;
  if (grips && grips->Count() > 0)
    text = TranslateStr("Укажите точку элемента для редактирования");
  else
    text.clear();
}

void TcmDefault::KeyDown(int32_t& key, TShiftState2D shift) {
  // The base handler may free this command through CancelCommand, so its address is compared with
  // the current one before a member is used again.
  TcmPanelCommand::KeyDown(key, shift);
  // Esc took the grips: the cancel button goes with them.
  if (CommandState2D().Current.get() == this) UpdateCtrls();
}

std::array<std::string, 3>& DefaultPickSignTexts() {
  static std::array<std::string, 3> texts;
  return texts;
}

TDefaultPickPanel& DefaultPickPanel() {
  static TDefaultPickPanel panel;
  return panel;
}

// ---- the double click ----

void DefaultCommandPickImpl() {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  TChild2D* w = ActiveChild2D();
  if (!w || !s.Current || !s.Current->IsDefault()) return;
  if (w->HasAwto() && w->Awto().Active) return;
  if (!g.TekWid) return;
  // 1, 2: the element under the cursor.
  Primitiv& lod = g.NajdPrm[1];
  g.TekWid->FindPrm(TKindSet{0, FurnitureSearchBit}, s.Point, lod, false);
  // A search that finds nothing leaves the earlier highlighting and grips as they were.
  if (lod.npr == 0 || (lod.npr == KindBlockM && lod.ins == KindSborkaM)) return;
  if (!lod.OblAdres || lod.adres < 0 || lod.adres >= lod.OblAdres->Count()) return;
  TShapeList* grips = g.SpisMarkerov;
  // The aperture is divided by the scale factors to compare it with the search distance: with a
  // product of 4, 20 pixels become 5, so an element at distance 6 counts as missed. A miss removes
  // the grips but not the selection.
  if (lod.MIN > GripAperturePixels / (g.KFokno * g.PixMMX * g.TekMstb)) {
    if (grips) grips->Cleer();
    s.Current->UpdateCtrls();
    return;
  }
  if (lod.Paz) return;
  // 3: it alone is highlighted.
  if (g.WydBufer && g.WydBufer->Count() > 0 && grips) grips->Cleer();
  UnhighlightAll();
  ClearSelectionBuffer();
  ZaswetPrimitiv(lod, true, true);
  // 4 to 7: the grips by kind.
  TElement* top = lod.OblAdres->Items(lod.adres);
  // Kinds that lay their grips themselves leave this list empty, which skips the common LayGrips
  // after the switch.
  std::vector<Pnt> points;
  switch (lod.ins) {
  case 0:
  case KindSplain:
  case KindBlokTxt: points = ElementGrips(lod, top); break;
  case KindBlockM: {
    auto* panel = dynamic_cast<TBlockM*>(top);
    if (!panel) break;
    // Checked first, so a refused panel leaves neither corner points nor a stored size.
    if (panel->EsKrepeg()) {
      TDialogs2D::MsgDlg(TranslateStr(FixedPanelMessage));
      ZaswetPrimitiv(lod, true, false);
      return;
    }
    ContourServices2D().DeleteDuplicateElements(panel->InnerLayer());
    double h = 0, wd = 0;
    panel->Dai_HW(h, wd);
    const Pnt basePoint = Pnt3DTo2D(0, panel->p);
    // Entries 1 and 2 hold opposite corners: base (10, 20), width 600 and height 400 give (610,
    // 420) in entry 2.
    g.TochkiPrm[1] = basePoint;
    g.TochkiPrm[2] = basePoint + Pnt{wd, h};
    DefaultPickPanel() = {wd, h, panel->Tip};
    const bool one = panel->edtP || panel->EsPoworot() || panel->OblPaz.Count() > 0 || panel->Tip >= 7;
    if (grips) grips->InitMas(one ? 1 : 2);
    DrawXorCross(basePoint);
    break;
  }
  case KindRazmer:
    if (lod.nomsl == g.TekSloy && ClassRegistered(cmRazmEdit)) {
      // Set for the command to take when it starts; not left behind when
      // the host did not start it.
      s.CurSizeAssigned = true;
      RequestCommand(cmRazmEdit);
      // The request may have been left unserved, so the class name tells whether the command
      // really runs.
      if (!s.Current || s.Current->ClassName() != cmRazmEdit) {
        s.CurSizeAssigned = false;
        return;
      }
      // Set only after the start, because StartCommand leaves Click false.
      s.Click = true;
      if (auto* c = dynamic_cast<TcmPanelCommand*>(s.Current.get())) c->RepeatMouseMove();
    }
    return;
  case KindSpecznak: {
    auto* sign = dynamic_cast<TSpecznak*>(top);
    if (!sign) break;
    CurrentCommand().SetSubCommand(static_cast<uint8_t>(sign->nomspc));
    if (TOvParams* p = OvParams()) {
      lod.tt.hsim = p->Text().HSimStr;
      lod.tt.naksim = p->Text().NakSimStr;
    }
    lod.tt.txt.clear();
    lod.tt.kolsim = 0;
    std::array<std::string, 3>& texts = DefaultPickSignTexts();
    texts = {};
    // LayGrips overwrites entry 3 when a sign has three or more grips, so the arrow end is held
    // here and, for kind 40, written back afterwards. Clearing points then stops the common
    // LayGrips from overwriting it again.
    Pnt arrowEnd = g.TochkiPrm[3];
    points = SignGrips(*sign, lod, texts, &arrowEnd);
    LayGrips(points);
    if (sign->nomspc == 40) g.TochkiPrm[3] = arrowEnd;
    points.clear();
    break;
  }
  default: break;
  }
  if (!points.empty()) LayGrips(points);
  // 8: the prompt of the grips.
  if (grips && grips->Count() > 0) SetCommandStep(0);
  if (s.Current && s.Current->IsDefault()) s.Current->UpdateCtrls();
}

// ---- the click on a grip ----

namespace {

// The editing command of the grips' element; empty for none.
std::string EditClassOf(const Primitiv& lod) {
  // For ins 0 the kind in npr decides. Panels and sizes get an empty name, so a click on their
  // grips starts nothing here.
  switch (lod.ins) {
  case 0:
    switch (lod.npr) {
    case KindLin: return cmEditLine;
    case KindOkr: return cmEditCircle;
    case KindDug: return cmEditDug;
    case KindText: return cmOformTextEdit;
    case KindRastr: return cmEditBitMap;
    default: return {};
    }
  case KindSpecznak: return cmEditSpecznak;
  case KindSplain: return cmEditSpline;
  case KindBlokTxt: return cmOformTextEdit;
  default: return {};
  }
}

} // namespace

void StartEditCommandImpl() {
  TCommandState2D& s = CommandState2D();
  SelectTool().Close();
  TShapeList* grips = Gpr().SpisMarkerov;
  if (!grips || grips->Count() == 0) return;
  SetCommandStep(1);
  s.Click = false;
  const std::string cls = EditClassOf(grips->lod);
  if (cls.empty() || !ClassRegistered(cls)) return;
  // InitCommand is used because StartCommand would first clear the grip list and afterwards the
  // selection, which the editing command works from.
  InitCommand(cls);
  // InitCommand cancels a command that finished at once, so another class may be current by now.
  if (!s.Current || s.Current->ClassName() != cls) return;
  SetCommandStep(1);
  s.Current->CmdFirstRun = true;
  ProcessCommandStep(1);
}

void ConnectDefaultCommand2D() {
  CommandRoutines2D().DefaultCommandPick = DefaultCommandPickImpl;
  CommandState2D().Host.StartEditCommand = StartEditCommandImpl;
}

} // namespace orv
