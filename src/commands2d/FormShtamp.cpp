/*
 * Lets the user fill in title-block cells on a drawn preview, editing the document's own list
 * directly. FormActivate saves the global drawing state and FormClose puts it back; between them
 * each drawing or hit test first loads the preview's own state, on which the millimetre-to-pixel
 * conversions depend. A press selects a cell and copies its lines to the edits, each change goes
 * back through UpdateEditedCell, and Commit ends the selection. The list is held by reference and
 * must outlive the form.
 */
#include "commands2d/FormShtamp.h"

#include <algorithm>

#include "base/Localization.h"
#include "commands2d/FormGetMaterial.h"
#include "commands2d/Shtamp.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Screen2D.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Blue = 0xFF0000;
constexpr int16_t PreviewSlant = 75;

// The preview's own margins: lines 1.2 mm in, fitted 2 mm (3 mm for a
// fraction) narrower than the cell.
constexpr TShtampCellMargins PreviewMargins{1.2, 2, 3};

TShtampDialog& Dialog() {
  static TShtampDialog dialog;
  return dialog;
}

// PointToPixel is given no canvas, so the preview's state must be loaded before this is called.
TPixel2D Pixel(double x, double y) {
  TPixel2D p;
  PointToPixel(x, y, p.X, p.Y);
  return p;
}

void PreviewText(double x, double y, double height, double widthFactor, const std::string& s) {
  if (s.empty()) return;
  StrTxtNew t;
  t.naksim = PreviewSlant;
  t.hsim = height;
  t.sug = widthFactor;
  t.tp = {x, y};
  t.txt = s;
  DrawTextElement(1, Black, t);
}

} // namespace

TFormShtamp::TFormShtamp(TListStamp& list) : FList(list), FParamCanvas(std::make_unique<TParCanvas>()) {
  FList.NomerStamp = 3;
  FList.InitSt(3);
  FList.SetNom(TranslateStr(StampKindName(3)));
  FList.NomerStamp = 3;
}

TFormShtamp::~TFormShtamp() {
  if (FActive) FormClose();
}

int32_t TFormShtamp::PreviewWidth() {
  // At 4 pixels per millimetre this is 185 * 4 + 2 = 742.
  return RoundToInt32(PreviewWidthMM * Gpr().PixMMX) + 2;
}

int32_t TFormShtamp::PreviewHeight() {
  return RoundToInt32(PreviewHeightMM * Gpr().PixMMY) + 2;
}

void TFormShtamp::FormActivate() {
  // Only the first activation saves; a repeated one would overwrite the saved state with the
  // preview's own.
  if (!FActive) {
    TGprDat& g = Gpr();
    FSaved.SaveParamCanvas();
    FSavedPaintBox = g.TekPaintBox;
    FSavedCanvas = g.TekCanvas;
    FSavedNizOkna = g.NizOkna;
    FSavedRazmOkna = g.RazmOkna;
    FActive = true;
  }
  FList.NomerStamp = 3;
  for (int32_t i = 0; i < FList.Count(); ++i) {
    tGrafa& c = FList.Items(i)->Grafa;
    // Cells without a name lose their first line and become entry cells (fics false), which a
    // press can select.
    if (!c.fics_txt.empty()) continue;
    c.s[0].clear();
    c.fics = false;
  }
  DrawShtampPreview();
}

void TFormShtamp::FormClose() {
  if (FActive) {
    TGprDat& g = Gpr();
    FSaved.LoadParamCanvas();
    g.TekPaintBox = FSavedPaintBox;
    g.TekCanvas = FSavedCanvas;
    g.NizOkna = FSavedNizOkna;
    g.RazmOkna = FSavedRazmOkna;
    // Runs last, when the window values it works from are back in place.
    SetGranOkna();
    FActive = false;
  }
  // Done even if the form was never activated, since the constructor has already changed the list.
  FList.Nomf = 4;
  FList.wsp_graf = false;
  FList.Kratf = 1;
  FList.Orienf = 1;
}

void TFormShtamp::Changed() {
  if (OnPreviewChanged) OnPreviewChanged();
}

void TFormShtamp::DrawShtampPreview() {
  IPaintBox2D* box = FParamCanvas->PaintBox;
  if (!FActive || FList.Count() == 0 || !box || !box->Canvas()) return;
  FParamCanvas->LoadParamCanvas();
  ICanvas2D* canvas = box->Canvas();
  canvas->FillRect(0, 0, box->Width(), box->Height(), White);
  canvas->SetPen({Black, TPenMode2D::Copy, 1});
  auto segment = [&](const TShtampSegment& s) {
    const TPixel2D a = Pixel(s.x1, s.y1), b = Pixel(s.x2, s.y2);
    canvas->MoveTo(a.X, a.Y);
    canvas->LineTo(b.X, b.Y);
  };
  for (const TShtampSegment& s : ShtampThinLines(TShtampForm::Form2))
    segment(s);
  for (const TShtampSegment& s : ShtampThickLines(TShtampForm::Form2))
    segment(s);
  segment({0, 0, 185, 0});
  segment({185, 0, 185, 40});
  for (int32_t i = 0; i < FList.Count(); ++i) {
    const tGrafa& c = FList.Items(i)->Grafa;
    if (!c.fics) {
      DrawPreviewCellText(c);
      continue;
    }
    // Paper y grows upward and pixel y downward, so Gr.Top is the lower edge on the screen. The
    // insets of 2 and 1 pixels spare the grid lines around the cell.
    const TPixel2D lo = Pixel(c.Gr.Left, c.Gr.Top), hi = Pixel(c.Gr.Right, c.Gr.Bottom);
    canvas->FillRect(lo.X + 2, hi.Y + 2, hi.X - 1, lo.Y - 1, White);
    const double L = GetTextLength(PreviewSlant, c.fics_txt, 1, c.h1);
    // Narrows a caption to fit but never widens it: 20 mm of text in a 15 mm cell gives 0.75, 10
    // mm gives 1. The zero test avoids dividing by an empty caption's length.
    const double k = L != 0 ? std::min((c.Gr.Right - c.Gr.Left) / L, 1.0) : 1.0;
    const double x = c.centr ? c.Gr.Left + (c.Gr.Right - c.Gr.Left - L * k) / 2 : c.Gr.Left + 1.0;
    PreviewText(x, c.Gr.Top + 1.0, c.h1, k, c.fics_txt);
  }
  // FramePreviewCell fills with whatever brush colour is set, so white is left for the next
  // drawing.
  canvas->SetBrushColor(White);
}

void TFormShtamp::FramePreviewCell(const tGrafa& c, bool mark) {
  ICanvas2D* canvas = FParamCanvas->PaintBox ? FParamCanvas->PaintBox->Canvas() : nullptr;
  if (!canvas) return;
  const TPixel2D lo = Pixel(c.Gr.Left, c.Gr.Top), hi = Pixel(c.Gr.Right, c.Gr.Bottom);
  canvas->FillRect(lo.X + 2, hi.Y + 2, hi.X - 1, lo.Y - 1, canvas->BrushColor());
  if (!mark) return;
  const uint32_t brush = canvas->BrushColor();
  const bool clear = canvas->BrushClear();
  // A clear brush keeps Rectangle from painting over the cell; the earlier brush is put back
  // below. On white, the NotXor pen shows its own colour.
  canvas->SetBrushClear();
  canvas->SetPen({Blue, TPenMode2D::NotXor, 1});
  canvas->Rectangle(lo.X + 2, hi.Y + 2, hi.X - 1, lo.Y - 1);
  canvas->SetPen({Black, TPenMode2D::Copy, 1});
  if (!clear) canvas->SetBrushColor(brush);
}

void TFormShtamp::DrawPreviewCellText(const tGrafa& c) {
  // Compares addresses, so the argument must be the list's own cell, not a copy.
  const bool selected = FSelectedCell >= 0 && FSelectedCell < FList.Count() && &FList.Items(FSelectedCell)->Grafa == &c;
  const bool hasText = std::any_of(c.s.begin(), c.s.end(), [](const std::string& s) { return !s.empty(); });
  FramePreviewCell(c, hasText || selected);
  const TShtampCellLayout layout = LayoutShtampCell(c, PreviewSlant, PreviewMargins);
  for (int32_t i = 0; i < layout.Count; ++i) {
    const TShtampLinePlace& p = layout.Lines[static_cast<size_t>(i)];
    PreviewText(p.x, p.y, p.Height, p.WidthFactor, p.Text);
  }
  if (layout.Fraction) {
    if (ICanvas2D* canvas = FParamCanvas->PaintBox->Canvas()) {
      const TPixel2D a = Pixel(layout.BarX1, layout.BarY), b = Pixel(layout.BarX2, layout.BarY);
      canvas->SetPen({Black, TPenMode2D::Copy, 1});
      canvas->MoveTo(a.X, a.Y);
      canvas->LineTo(b.X, b.Y);
    }
  }
}

void TFormShtamp::PaintBox1MouseDown(int32_t x, int32_t y) {
  if (FSkipNextMouseDown) {
    FSkipNextMouseDown = false;
    return;
  }
  if (!FActive) return;
  // Ends the previous edit before the hit test, so a press outside every entry cell leaves nothing
  // selected.
  if (FSelectedCell >= 0) Commit();
  FParamCanvas->LoadParamCanvas();
  double mx = 0, my = 0;
  PixelToPoint(x, y, mx, my);
  for (int32_t i = 0; i < FList.Count(); ++i) {
    const tGrafa& c = FList.Items(i)->Grafa;
    // The strict comparisons mean a press exactly on a border selects no cell, and fixed captions
    // (fics) are passed over.
    if (c.fics || !(c.Gr.Left < mx && mx < c.Gr.Right && c.Gr.Top < my && my < c.Gr.Bottom)) continue;
    FSelectedCell = i;
    LabelPodsk = c.fics_txt;
    ListButtonVisible = true;
    Editstr = c.s;
    // A cell of two lines shows edits 1 and 2, one of three lines all of them.
    EditstrVisible = {true, c.kol_str > 1, c.kol_str == 3};
    WwodVisible = true;
    Focus = ctEditstr1;
    DrawShtampPreview();
    Changed();
    return;
  }
}

void TFormShtamp::PaintBox1DblClick() {
  // Set before the list opens, so it already holds while that dialog is up; it stays set until the
  // next press.
  FSkipNextMouseDown = true;
  SpeedButtonMaterialListClick();
}

void TFormShtamp::UpdateEditedCell() {
  if (FSelectedCell < 0 || FSelectedCell >= FList.Count()) return;
  tGrafa& c = FList.Items(FSelectedCell)->Grafa;
  // Copies only as many lines as the cell has: three list parts put into a one-line cell keep just
  // the first.
  c.s[0] = Editstr[0];
  if (c.kol_str > 1) c.s[1] = Editstr[1];
  if (c.kol_str > 2) c.s[2] = Editstr[2];
  DrawShtampPreview();
  Changed();
}

void TFormShtamp::Commit() {
  // Must come first: it needs the selected index and the edit texts that the next lines clear.
  UpdateEditedCell();
  Editstr = {};
  EditstrVisible = {};
  WwodVisible = false;
  ListButtonVisible = false;
  LabelPodsk.clear();
  FSelectedCell = -1;
  Focus = ctNone;
  DrawShtampPreview();
  Changed();
}

void TFormShtamp::BitBtnWwodClick() {
  if (FSelectedCell >= 0) Commit();
}

void TFormShtamp::EditstrKeyPress(int32_t i) {
  // Creation order: the three edits, then "Ввод"; wraps to Editstr1.
  for (int32_t next = i + 1; next <= 3; ++next) {
    if (next == 3) {
      if (WwodVisible) {
        Focus = ctWwod;
        return;
      }
      break;
    }
    if (EditstrVisible[static_cast<size_t>(next)]) {
      // ctEditstr1 belongs to edit 0, so next = 1 gives ctEditstr2. From edit 0 of a one-line cell
      // both others are skipped and the focus reaches ctWwod.
      Focus = static_cast<TControl>(ctEditstr1 + next);
      return;
    }
  }
  Focus = ctEditstr1;
}

void TFormShtamp::EditstrChange(int32_t i, const std::string& text) {
  if (i < 0 || i > 2) return;
  Editstr[static_cast<size_t>(i)] = text;
  // Text for a hidden edit is remembered but not written to the cell.
  if (FSelectedCell >= 0 && EditstrVisible[static_cast<size_t>(i)]) UpdateEditedCell();
}

void TFormShtamp::SpeedButtonMaterialListClick() {
  if (FSelectedCell < 0 || FSelectedCell >= FList.Count()) return;
  // The cell's caption names the list file. ChooseFromList overwrites its arguments, hence the
  // local copies; flag goes in asking for the hint and comes back telling whether an entry was
  // chosen.
  std::string title = FList.Items(FSelectedCell)->Grafa.fics_txt, ext = ListExt, filter = ListFilter;
  bool flag = true;
  ChooseFromList(title, ext, filter, flag);
  if (flag) {
    Editstr = {title, ext, filter};
    ListButtonVisible = false;
    Commit();
  }
  DrawShtampPreview();
  Changed();
}

void SetShtampDialog(TShtampDialog dialog) {
  Dialog() = std::move(dialog);
}

bool ShowFormShtamp() {
  TOblOkn* okn = Gpr().TekOkn;
  auto* list = okn ? dynamic_cast<TListStamp*>(okn->ListStampOkn.get()) : nullptr;
  // Tested before the form is built, because its constructor already turns the document's list
  // into form 3.
  if (!list || !Dialog()) return false;
  TFormShtamp form(*list);
  const bool ok = Dialog()(form);
  form.FormClose();
  return ok;
}

} // namespace orv
