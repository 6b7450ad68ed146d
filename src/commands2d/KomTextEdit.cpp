/*
 * Changes text lines and text blocks already on the drawing, by dragging their grips or through
 * the text dialog. TextEditStep is called repeatedly: it follows a grip with a rubber-band frame,
 * or collects clicked lines in SpisNajd until the command finishes, then opens the dialog and
 * rebuilds the lines. A text block goes through EditTextBlock instead, which loads the block's
 * lines into the same list and lays them out anew with BuildTextBlock. TextEditPoints keeps the
 * frame's state between calls.
 */
#include "commands2d/KomTextEdit.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "base/Localization.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/Hyphenation.h"
#include "commands2d/TextEditDialog.h"
#include "doc2d/Commands2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/Search2D.h"
#include "doc2d/Select2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

Pnt Along(const Pnt& p, double angle, double d) {
  return {p.xp + d * std::cos(angle), p.yp + d * std::sin(angle)};
}

// The width factor is passed apart from t.sug so that GripWidthFactor can measure the text at
// factor 1.
double Length(const StrTxtNew& t, double widthFactor) {
  return GetTextLength(t.naksim, t.txt, widthFactor, t.hsim);
}

// The part of the length an alignment moves the anchor by.
double AlignShare(int32_t alignment) {
  return alignment == 1 ? 0.5 : alignment == 2 ? 1.0 : 0.0;
}

TOblBufer* CurrentLayer() {
  TGprDat& g = Gpr();
  return g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
}

// The text line now at the record's layer and index.
TText* TextAt(const Primitiv& p) {
  // The index is checked against the layer as it is now, and an element that is no text line gives
  // null through the cast.
  if (!p.OblAdres || p.adres < 0 || p.adres >= p.OblAdres->Count()) return nullptr;
  return dynamic_cast<TText*>(p.OblAdres->Items(p.adres));
}

TBlokTxt* BlockOf(const Primitiv& p) {
  if (!p.OblAdres || p.adres < 0 || p.adres >= p.OblAdres->Count()) return nullptr;
  return dynamic_cast<TBlokTxt*>(p.OblAdres->Items(p.adres));
}

// Replaces the line at the record's place by t with the colour, in one
// undo record.
void ReplaceLine(const Primitiv& place, const TPColor& color, const StrTxtNew& t, const Pnt& start, bool count) {
  // The layer and index must be valid, which the callers establish through TextAt. The new line
  // goes in at the index the old one left, so records holding other indexes of this layer stay
  // right.
  TOblBufer* layer = place.OblAdres;
  TOtkat* undo = GetTekOtkat();
  if (undo) undo->Open();
  std::unique_ptr<TElement> old = layer->Delete(place.adres);
  InsertTextEl(layer, place.adres, color, t.naksim, t.nakstr, t.hsim, t.sug, t.gde_tp, t.zerk, start, t.txt);
  if (undo) {
    undo->SetAdres(place.adres, place.adres, layer);
    if (count) undo->AddCount();
    undo->es = false;
  }
}

// The frame of the line for a width factor, as four rubber-band segments.
void DrawFrame(const StrTxtNew& t, const Pnt& start, double widthFactor) {
  std::array<Pnt, 4> c;
  CalcTextFrame(t.naksim, t.txt, start, t.nakstr, widthFactor, t.hsim, c);
  for (size_t k = 0; k < c.size(); ++k)
    DrawXorLine(c[k], c[(k + 1) % c.size()]);
}

TShapeList* Grips() {
  return Gpr().SpisMarkerov;
}

} // namespace

TTextEditPoints& TextEditPoints() {
  static TTextEditPoints points;
  return points;
}

// Only the distance from the line's start counts, not the direction. A text 40 long at factor 1
// with the grip 60 away gets 60 / 40 = 1.5. Closer than 0.8 of the height, or with a text of
// almost no length, the old factor stays, which also avoids a division by zero.
double GripWidthFactor(const StrTxtNew& t, const Pnt& p) {
  const double d = RasstPnt(t.tp, p);
  if (0.8 * std::fabs(t.hsim) >= d) return t.sug;
  const double l = Length(t, 1);
  if (!(l >= TextLengthEpsilon)) return t.sug;
  return d / l;
}

// Holds the anchor still while the text changes. A centred line at angle 0 that starts at x = 0
// and grows from 20 to 30 has its anchor at 10, so its new start is -5. An empty new text keeps
// the old start.
Pnt ReanchoredStart(const StrTxtNew& oldText, const StrTxtNew& newText) {
  if (newText.txt.empty()) return oldText.tp;
  const Pnt anchor = Along(oldText.tp, oldText.nakstr, AlignShare(oldText.gde_tp) * Length(oldText, oldText.sug));
  return Along(anchor, newText.nakstr, -AlignShare(newText.gde_tp) * Length(newText, newText.sug));
}

TPColor EditedTextColor(const TPColor& old, double oldHeight, double newHeight) {
  if (newHeight == oldHeight || (oldHeight > 5) == (newHeight > 5)) return old;
  return Gpr().TablColor[newHeight > 5 ? 1 : 2];
}

void RebuildEditedLine(const Primitiv& item) {
  const TText* old = TextAt(item);
  if (!old) return;
  // Copied because ReplaceLine removes the element that old points to.
  const StrTxtNew oldText = old->Tte;
  const TPColor color = EditedTextColor(old->ColorEl, oldText.hsim, item.tt.hsim);
  ReplaceLine(item, color, item.tt, ReanchoredStart(oldText, item.tt), true);
}

bool BuildTextBlock(TBlokTxt& Block, TOblBufer* List, std::vector<std::string> Lines, int16_t Slant, double K,
                    double Angle, double H, double Step, const Pnt& A, const Pnt& B) {
  TGprDat& g = Gpr();
  const bool width = !RawnyPnt(A, B);
  if (width) {
    // The drawing distance times the scale gives the width in the units of H. A width no greater
    // than the text height is refused here, before Block or List is changed.
    const double d = RasstPnt(B, A) * g.TekMstb;
    if (d <= H) return false;
    BreakLines(Lines, H, d);
  }
  const double stepD = Step / g.TekMstb;
  const double feedAngle = stepD > 0 ? Angle + 3 * Pi / 2 : Angle + Pi / 2;
  const TOvParamsText* settings = OvParams() ? &OvParams()->Text() : nullptr;
  const int32_t alignment = settings ? settings->Napravlen : 0;
  // With a width, B anchors alignment 0, the midpoint alignment 1 and A alignment 2. Equal points
  // leave B for all of them.
  Pnt anchor = B;
  if (width && alignment == 1) anchor = (B + A) / 2;
  if (width && alignment == 2) anchor = A;
  Block.step = Step;
  for (const std::string& line : Lines) {
    const double l = GetTextLength(Slant, line, K, H);
    const Pnt start = Along(anchor, Angle, -AlignShare(alignment) * l);
    NewTextEl(List, Block.ColorEl, Slant, Angle, H, K, static_cast<uint8_t>(alignment), 0, start, line);
    anchor = Along(anchor, feedAngle, std::fabs(stepD));
  }
  return true;
}

void EditTextBlock() {
  TGprDat& g = Gpr();
  TOblPrimitiv* list = g.SpisNajd;
  TcmCommand& command = CurrentCommand();
  if (!list || list->Count() == 0) {
    command.CmdFinish = true;
    return;
  }
  // Copied, since the list is emptied below while the block's layer and index are needed to the
  // end.
  const Primitiv place = list->Items(0)->P;
  TBlokTxt* block = BlockOf(place);
  if (!block || !block->Structur) {
    command.CmdFinish = true;
    return;
  }
  list->AllClear();
  TOblBufer* inner = block->Structur.get();
  for (int32_t i = 0; i < inner->Count(); ++i) {
    Primitiv p;
    inner->dai_lod(i, p);
    if (p.npr != KindText) continue;
    list->Add(p);
  }
  if (list->Count() > 0) list->Items(0)->P.ins = 1;
  TOvParamsText* settings = OvParams() ? &OvParams()->Text() : nullptr;
  // The step travels through the settings: the block's own goes in before the dialog, and the
  // edited one is read back after it.
  if (settings) settings->Step = block->step;

  if (ShowTextEditDialog(TranslateStr(TFormTextEdit::BlockCaption)) && list->Count() > 0) {
    ZaswetPrimitiv(place, true, false);
    double step = settings ? settings->Step : block->step;
    // A step of zero would put the lines on top of one another, so the block's old step is kept.
    if (RawnyChisla(step, 0)) step = block->step;
    // The first line's height, slants, width factor and alignment apply to the whole block; the
    // other lines give only their text.
    const StrTxtNew first = list->Items(0)->P.tt;
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list->Count(); ++i)
      lines.push_back(list->Items(i)->P.tt.txt);

    // The new lines go into a list of their own first: a refused build
    // leaves the block as it was.
    TOblBufer built(inner->Nomsl);
    built.AdrStrEl = inner->AdrStrEl;
    TOvParamsText saved = settings ? *settings : TOvParamsText();
    // BuildTextBlock reads the alignment from the settings and not from its arguments, so
    // Napravlen has to be set before the call.
    if (settings) {
      settings->HSimStr = first.hsim;
      settings->NakSimStr = first.naksim;
      settings->Suzhenie = first.sug;
      settings->UgolNaklon = first.nakstr;
      settings->Napravlen = first.gde_tp;
    }
    const double oldStep = block->step;
    TGprGuard<TOblBufer*> structur(g.TekStructur);
    g.TekStructur = &built;
    if (BuildTextBlock(*block, &built, lines, first.naksim, first.sug, first.nakstr, first.hsim, step, block->tk,
                       block->Tp)) {
      // The undo entry is made while the block still has its old lines; they are cleared only
      // afterwards.
      if (TOtkat* undo = GetTekOtkat()) {
        undo->Open();
        undo->AddElOblC(place.OblAdres, place.adres, block, true);
        undo->es = false;
      }
      block->Delete();
      inner->AllClear();
      for (int32_t i = 0; i < built.Count(); ++i)
        if (TElement* e = inner->Wrobl(built.Items(i))) e->jrk = false;
      place.OblAdres->ElementChanged(place.adres);
      block->Draw();
    } else {
      block->step = oldStep;
      // The copy was taken after the dialog, so this puts back the settings as the dialog left
      // them.
      if (settings) *settings = saved;
      TcmCommand::Error(TranslateStr(TextBlockTooNarrowMessage));
    }
  }
  command.CmdFinish = true;
}

// The frame is drawn by inversion, so a second call with the same points removes it. Grip 1 shifts
// the line by P2 - P1, grip 2 stretches it from its start, and other grips draw nothing.
void DrawTextGripFrame(bool Draw) {
  TShapeList* grips = Grips();
  if (!Draw || !grips) return;
  const StrTxtNew& t = grips->lod.tt;
  const TTextEditPoints& pts = TextEditPoints();
  if (grips->nom == 1) {
    DrawFrame(t, t.tp + (pts.P2 - pts.P1), t.sug);
  } else if (grips->nom == 2) {
    DrawFrame(t, t.tp, GripWidthFactor(t, pts.P2));
  }
}

void TextEditStep(bool Draw) {
  TGprDat& g = Gpr();
  if (g.NetSoobsh) return;
  TcmCommand& command = CurrentCommand();
  TCommandState2D& state = CommandState2D();
  TTextEditPoints& pts = TextEditPoints();
  TShapeList* grips = Grips();
  TOblPrimitiv* list = g.SpisNajd;
  if (!list) return;

  bool openDialog = false;
  if (grips && grips->Count() > 0 && grips->lod.ins == 0) {
    // Grip 3 drags nothing: the line becomes the only one in the list, and with CmdFinish set the
    // last part of this function opens the dialog in the same call.
    if (grips->nom == 3) {
      list->AllClear();
      list->Add(grips->lod);
      grips->Cleer();
      command.CmdFinish = true;
      openDialog = true;
    } else if (grips->nom == 1 || grips->nom == 2) {
      if (command.CmdFirstRun) {
        pts.P1 = grips->Point(grips->nom);
        pts.P2 = state.Point;
        DrawTextGripFrame(true);
        pts.Drawn = true;
        command.CmdFirstRun = false;
      }
      // The old frame has to go before P2 changes, or the second drawing would not match the
      // first.
      if (pts.Drawn) {
        DrawTextGripFrame(true);
        pts.Drawn = false;
      }
      if (!Draw) return;
      pts.P2 = state.Point;
      if (!state.Click) {
        DrawTextGripFrame(true);
        pts.Drawn = true;
        return;
      }
      // Copied before Cleer empties the grips.
      const Primitiv place = grips->lod;
      if (const TText* old = TextAt(place)) {
        StrTxtNew t = old->Tte;
        const TPColor color = old->ColorEl;
        Pnt start = t.tp;
        if (grips->nom == 1)
          start = pts.P2;
        else
          t.sug = GripWidthFactor(t, pts.P2);
        ReplaceLine(place, color, t, start, false);
      }
      grips->Cleer();
      command.CmdFinish = true;
      return;
    }
  } else if (grips && grips->Count() > 0 && grips->lod.ins == KindBlokTxt && grips->nom == 1) {
    list->AllClear();
    const Primitiv bound = grips->lod;
    grips->Cleer();
    list->Add(bound);
    EditTextBlock();
    return;
  }

  // Skipped for grip 3, whose click must not also pick a line.
  if (!openDialog) {
    if (Draw && state.Click) {
      pts.P1 = state.Point;
      Primitiv lod;
      // Text lines of the layer and those inside text blocks.
      FindElementAtPoint(TKindSet{KindText, KindBlokTxt}, state.Point, false, lod);
      // A line inside a block is accepted only while CountSpl is 0, because EditTextBlock takes
      // over the list and ends the command.
      const bool ignored =
          lod.npr != KindText || lod.ins == 7 || lod.ins == 9 || (lod.ins == KindBlokTxt && state.CountSpl > 0);
      if (!ignored) {
        // Clicking a chosen line again takes it out of the list.
        if (lod.jrk_swet || list->FindEl(lod) >= 0) {
          list->Del(lod);
          ZaswetPrimitiv(lod, lod.ins != 0, false);
        } else {
          ZaswetPrimitiv(lod, lod.ins != 0, true);
          list->Add(lod);
          // EditTextBlock finds the block through the first item of the list, so the line is added
          // before the call.
          if (lod.ins == KindBlokTxt) {
            EditTextBlock();
            return;
          }
          ++state.CountSpl;
        }
      }
    }
  }
  if (command.CmdFinish && list->Count() > 0 && !command.CmdCancel) {
    if (ShowTextEditDialog(TranslateStr(TFormTextEdit::LinesCaption))) {
      TOtkat* undo = GetTekOtkat();
      if (undo) ++undo->CountOtkat;
      // The stored indexes stay valid through the loop, as each new line takes the index of the
      // one it replaces.
      for (int32_t i = 0; i < list->Count(); ++i)
        RebuildEditedLine(list->Items(i)->P);
    }
    list->AllClear();
    UnhighlightAll();
    command.CmdFinish = true;
  }
}

} // namespace orv
