/*
 * Models the hatch settings dialog without widgets and builds a hatch element from the highlighted
 * contour. FormActivate swaps the global canvas state for the sample's own and FormClose swaps it
 * back, so the two must be paired. Between them the handlers parse the text boxes into the last
 * good values and repaint the sample. FormCloseQuery is the step that writes them to TekParStrih
 * and Linstr, and it must run before FormClose, which empties the lists. HatchStep works apart
 * from the dialog and reads TekParStrih from the global state.
 */
#include "commands2d/KomShtrih.h"

#include <algorithm>
#include <array>

#include "base/Localization.h"
#include "doc2d/Child2D.h"
#include "doc2d/Commands2D.h"
#include "doc2d/Select2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

// The boundary of a hatch: neither drawn, found nor selected on its own.
constexpr int32_t BoundaryLineType = 10;
constexpr size_t BoundaryColorEntry = 10;
constexpr size_t SampleColorEntry = 2;
constexpr size_t HatchColorEntry = 2;

// Created on first use and empty until SetHatchDialog fills it, which is why ShowHatchDialog tests
// it before calling.
THatchDialog& Dialog() {
  static THatchDialog dialog;
  return dialog;
}

std::string AngleText(int32_t angle) {
  return std::to_string(angle);
}

// The four sides of a rectangle into the layer (nothing drawn).
void AddRect(TOblBufer* layer, const TPColor& color, int32_t lineType, const Pnt& a, const Pnt& b) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  NewRect(layer, color, lineType, a, b);
}

} // namespace

// ---- the dialog ----

TForm90::TForm90() : FParamCanvas(std::make_unique<TParCanvas>()) {
  std::array<std::string, 9> kinds;
  GetHatchMaterialNames(kinds);
  ListBox3Items.assign(kinds.begin(), kinds.end());
  std::array<std::string, 10> names;
  GetLineTypeNames(names);
  // The names are indexed by line type number, so entry 0 of the ten is passed over and 1 to 9 are
  // used.
  for (int32_t t = FirstLineType; t <= LastLineType; ++t) {
    TNomLinEntry entry{names[static_cast<size_t>(t)], std::make_unique<TNomLin>(t)};
    (InLinstr(t) ? ListBox2 : ListBox1).push_back(std::move(entry));
  }
  ListBox1Index = ListBox1.empty() ? -1 : 0;
  SpeedButtonRightEnabled = !ListBox1.empty();
  SpeedButtonLeftEnabled = false;
  // The current command's help context, without making a default command.
  if (TcmCommand* c = CommandState2D().Current.get()) HelpContext = c->GetHelpContext();
}

TForm90::~TForm90() {
  // The global canvas state would otherwise still refer to the sample's paint box after the model
  // is gone.
  if (FActive) FormClose();
}

void TForm90::FormActivate() {
  if (FActive) return;
  TGprDat& g = Gpr();
  // The window's state has to be saved before LoadParamCanvas below replaces the current one;
  // FormClose loads it back.
  if (TChild2D* w = ActiveChild2D()) w->ParamCanvas().SaveParamCanvas();
  // Assigning a fresh TParCanvas also overwrites PaintBox, so the pointer given before activation
  // is carried across the reset.
  IPaintBox2D* box = FParamCanvas->PaintBox;
  *FParamCanvas = TParCanvas();
  FParamCanvas->PaintBox = box;
  FParamCanvas->LoadParamCanvas();
  FActive = true;

  // The dialog edits its own copies, so a cancelled dialog leaves TekParStrih untouched.
  const TParStrih& p = g.TekParStrih;
  typshto = p.TypStrihV;
  stpshto = p.StepStrihV;
  nakshto = p.NaklStrihV;

  // The frame stands 2 units inside the window size: a size of 200 by 100 gives the corners (2, 2)
  // and (198, 98).
  const Pnt a{2, 2}, b{g.RazmOkna.Width - 2, g.RazmOkna.Height - 2};
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  FBlock = std::make_unique<TBlock>(g.TablColor[SampleColorEntry], "", false);
  AddRect(FBlock->Structur.get(), g.TablColor[SampleColorEntry], 2, a, b);
  FStrih = std::make_unique<TStrih>(g.TablColor[SampleColorEntry], typshto, stpshto, nakshto);
  AddRect(FStrih->Structur.get(), g.TablColor[1], 1, a, b);

  // Kinds count from 1 and rows from 0. The clamp keeps a row selected for a kind outside the
  // list: with nine names, kind 0 gives row 0 and kind 12 gives row 8.
  ListBox3Index = std::clamp<int32_t>(typshto - 1, 0, static_cast<int32_t>(ListBox3Items.size()) - 1);
  ComboBox1Text = ChisloToStr(stpshto);
  ComboBox2Text = AngleText(nakshto);
}

bool TForm90::ReadStep(double& step) const {
  return StrToChislo(ComboBox1Text, step, StepMin, StepMax);
}

bool TForm90::ReadAngle(double& angle) const {
  return StrToChislo(ComboBox2Text, angle, AngleMin, AngleMax);
}

void TForm90::ListBox3Click() {
  // The kind is taken even when a number below is bad; the sample then shows it at the next good
  // update.
  if (ListBox3Index >= 0) typshto = static_cast<uint16_t>(ListBox3Index + 1);
  double step = 0, angle = 0;
  // Both boxes are read before returning, so two bad texts are both restored in one pass.
  const bool stepGood = ReadStep(step);
  if (!stepGood) ComboBox1Text = ChisloToStr(stpshto);
  const bool angleGood = ReadAngle(angle);
  if (!angleGood) ComboBox2Text = AngleText(nakshto);
  if (!stepGood || !angleGood) return;
  stpshto = step;
  // The angle is kept in whole degrees: 44.6 typed becomes 45, while the box keeps the text as
  // typed.
  nakshto = static_cast<int16_t>(RoundToInt32(angle));
  if (FStrih) {
    FStrih->tips = typshto;
    FStrih->steps = stpshto;
    FStrih->naks = nakshto;
  }
  PaintBox1Paint();
}

char32_t TForm90::ComboBoxKeyPress(char32_t key) {
  if (key == 13) {
    ListBox3Click();
    return 0;
  }
  return FiltrKlaw(key, false, true);
}

void TForm90::PaintBox1Paint() {
  if (!FActive || !FParamCanvas->PaintBox || !FParamCanvas->PaintBox->Canvas()) return;
  // Drawing goes through the global canvas state, so the sample's state is loaded again before
  // each repaint.
  FParamCanvas->LoadParamCanvas();
  DrawServices2D().DrawBackgroundAndGrid();
  if (FStrih) FStrih->Draw();
  if (FBlock) FBlock->Draw();
  if (OnSampleChanged) OnSampleChanged();
}

void TForm90::SpeedButtonRightClick() {
  if (ListBox1Index < 0 || ListBox1Index >= static_cast<int32_t>(ListBox1.size())) return;
  ListBox2.push_back(std::move(ListBox1[static_cast<size_t>(ListBox1Index)]));
  // The moved-from entry has a null Obj and must go at once, because IncludedTypes dereferences
  // Obj of each entry.
  ListBox1.erase(ListBox1.begin() + ListBox1Index);
  // The selection stays on the same row, now the next entry, or steps back at the end: moving row
  // 2 of three selects row 1, and moving the last remaining entry gives -1.
  ListBox1Index = std::min(ListBox1Index, static_cast<int32_t>(ListBox1.size()) - 1);
  if (ListBox1.empty()) SpeedButtonRightEnabled = false;
}

void TForm90::SpeedButtonLeftClick() {
  if (ListBox2Index < 0 || ListBox2Index >= static_cast<int32_t>(ListBox2.size())) return;
  ListBox1.push_back(std::move(ListBox2[static_cast<size_t>(ListBox2Index)]));
  ListBox2.erase(ListBox2.begin() + ListBox2Index);
  ListBox2Index = std::min(ListBox2Index, static_cast<int32_t>(ListBox2.size()) - 1);
  if (ListBox2.empty()) SpeedButtonLeftEnabled = false;
}

void TForm90::ListBox1Enter() {
  // Entering a list selects its first entry and drops the selection of the other, so the move
  // buttons act on one list at a time.
  ListBox1Index = ListBox1.empty() ? -1 : 0;
  ListBox2Index = -1;
  SpeedButtonLeftEnabled = false;
  if (!ListBox1.empty()) SpeedButtonRightEnabled = true;
}

void TForm90::ListBox2Enter() {
  ListBox2Index = ListBox2.empty() ? -1 : 0;
  ListBox1Index = -1;
  SpeedButtonLeftEnabled = true;
  if (!ListBox2.empty()) SpeedButtonRightEnabled = false;
}

std::vector<int32_t> TForm90::IncludedTypes() const {
  std::vector<int32_t> types;
  for (const TNomLinEntry& e : ListBox2)
    types.push_back(e.Obj->Tl);
  return types;
}

bool TForm90::FormCloseQuery(bool ok) {
  if (!ok) return true;
  if (ListBox3Index >= 0) typshto = static_cast<uint16_t>(ListBox3Index + 1);
  double step = 0, angle = 0;
  // The step is checked first, so with both numbers bad the focus goes to the step box. The
  // dialog's own step and angle change only after both checks pass.
  if (!ReadStep(step)) {
    Focus = ctComboBox1;
    return false;
  }
  if (!ReadAngle(angle)) {
    Focus = ctComboBox2;
    return false;
  }
  stpshto = step;
  nakshto = static_cast<int16_t>(RoundToInt32(angle));
  TParStrih& p = Gpr().TekParStrih;
  p.SetTypStrih(typshto);
  p.SetStepStrih(stpshto);
  p.SetNaklStrih(nakshto);
  // The boundary set only together with the values: a refused OK leaves
  // it as it was, for Cancel to keep.
  TKindSet types;
  // The set is built up from empty, so a type moved to the left list drops out of it.
  for (int32_t t : IncludedTypes())
    types.Include(t);
  SetLinstr(types);
  return true;
}

void TForm90::FormClose() {
  if (FActive) {
    TGprDat& g = Gpr();
    if (TChild2D* w = ActiveChild2D()) {
      w->ParamCanvas().LoadParamCanvas();
    } else {
      // The sample's paint box goes with the dialog.
      g.TekCanvas = nullptr;
      g.TekPaintBox = nullptr;
    }
    FActive = false;
  }
  FStrih.reset();
  FBlock.reset();
  ListBox1.clear();
  ListBox2.clear();
  ListBox1Index = ListBox2Index = -1;
}

void SetHatchDialog(THatchDialog dialog) {
  Dialog() = std::move(dialog);
}

void ShowHatchDialog(bool& Ok) {
  Ok = false;
  if (!Dialog()) return;
  TForm90 form;
  // If the callback returns with the form still active, the destructor of form closes it.
  Ok = Dialog()(form);
}

// ---- the hatch step ----

void HatchStep() {
  TGprDat& g = Gpr();
  TOblBufer* buffer = g.WydBufer;
  // A layer number above 255 lies outside the table and counts as no layer; the step then only
  // finishes the command.
  TOblBufer* layer = g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
  if (buffer && buffer->Count() > 0 && layer) {
    const TParStrih& p = g.TekParStrih;
    TGprGuard<TOblBufer*> structur(g.TekStructur);
    TStrih* hatch = NewStrih(layer, g.TablColor[HatchColorEntry], p.TypStrihV, p.StepStrihV, p.NaklStrihV);
    // The new hatch is the last element of the layer: with 7 elements before, its index is 7. The
    // index stays valid below because the boundary goes into the hatch's own structure, not into
    // the layer.
    const int32_t index = layer->Count() - 1;
    TOblBufer* boundary = hatch->Structur.get();
    const TPColor& color = g.TablColor[BoundaryColorEntry];
    for (int32_t i = 0; i < buffer->Count(); ++i) {
      const TElement* e = buffer->Items(i);
      if (!e->jrk) continue;
      if (e->nom == KindText) {
        std::array<Pnt, 4> c;
        CalcTextFramePoints(static_cast<const TText*>(e)->Tte, c);
        // The modulo closes the frame: side 3 runs from corner 3 back to corner 0.
        for (size_t k = 0; k < c.size(); ++k)
          NewLin(boundary, color, BoundaryLineType, 0, 0, -1, LIN::Of(c[k], c[(k + 1) % c.size()]));
        continue;
      }
      if (TElement* copy = boundary->Wrobl(e)) {
        // The source is highlighted, so the flag is cleared on the copy to keep the highlight out
        // of the boundary.
        copy->jrk = false;
        copy->NewTL_Color(BoundaryLineType, color);
      }
    }
    // Only after the loop, which picks the elements by their highlight; and before the buffer is
    // emptied, while it still lists them.
    UnhighlightBuffer(buffer);
    ClearSelectionBuffer();
    if (boundary->Count() > 0) {
      hatch->Draw();
      if (TOtkat* undo = GetTekOtkat()) undo->Add(index, index, layer);
    } else {
      // Delete hands the hatch over, and it is freed at the end of this block. No undo record is
      // added, as the layer is back to its former contents.
      std::unique_ptr<TElement> dropped = layer->Delete(index);
    }
  }
  CurrentCommand().CmdFinish = true;
}

} // namespace orv
