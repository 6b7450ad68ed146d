/*
 * Edits the layers of the current view through rows that point straight at the layer objects, and
 * drops the undo and redo records of layers that are freed. SostS carries the state through the
 * dialog: 1 current, 2 visible, 3 invisible, 0 marked for deletion. The constructor saves the old
 * states and the click and button methods change layers and rows. Close then either frees the
 * marked layers and renumbers the rest, or frees the new ones and restores the saved states.
 */
#include "commands2d/KomLayers2D.h"

#include <algorithm>

#include "base/Localization.h"
#include "doc2d/Commands2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

namespace {

TLayersDialog& LayersDialog() {
  static TLayersDialog dialog;
  return dialog;
}

bool Names(const TElOtkat& r, const TOblBufer* layer) {
  if (r.OblA == layer) return true;
  return std::any_of(r.OblOtkat.begin(), r.OblOtkat.end(), [layer](const TElOblOtkat& e) { return e.OblP == layer; });
}

// Frees the layer of the view at index i, with the records naming it.
void FreeLayer(TOblWid& view, int32_t i) {
  TOblBufer* layer = view.Items(i);
  // Both lists are purged before DelS, since records hold the layer's address and would otherwise
  // name a layer no longer in the view.
  if (TOtkat* undo = GetTekOtkat()) DropLayerRecords(*undo, layer);
  if (TOtkat* redo = GetTekVozwrat()) DropLayerRecords(*redo, layer);
  view.DelS(i);
}

} // namespace

void DropLayerRecords(TOtkat& List, const TOblBufer* Layer) {
  for (int32_t i = List.Count() - 1; i >= 0; --i) {
    if (i >= List.Count() || !Names(List.Items(i), Layer)) continue;
    int32_t lo = i, hi = i;
    // Neighbouring records with the same nonzero New form one undo step and go together; 0 is a
    // record on its own. With New values 0, 7, 7, 7 and a match at index 2, lo becomes 1 and hi 3,
    // so 3, 2 and 1 are deleted and the search goes on at 0.
    if (const int32_t group = List.Items(i).New; group != 0) {
      while (lo > 0 && List.Items(lo - 1).New == group)
        --lo;
      while (hi + 1 < List.Count() && List.Items(hi + 1).New == group)
        ++hi;
    }
    for (int32_t k = hi; k >= lo; --k)
      List.Delete(k, true);
    i = lo;
  }
}

// ---- the dialog ----

TFormSloy2D::TFormSloy2D() {
  TGprDat& g = Gpr();
  NewTek = g.TekSloy;
  // Entry 0 of the three lists is a filler, so that index i starts out as layer i of the view;
  // after ButtonDel rows and layer indexes can differ until Close.
  OldSost.emplace_back();
  Rows.push_back(nullptr);
  Names.emplace_back();
  if (TOblWid* view = g.TekWid)
    for (int32_t i = 1; i < view->Count(); ++i) {
      TOblBufer* l = view->Items(i);
      OldSost.push_back({l->Color, l->SostS, l->Dostup});
      Rows.push_back(l);
      Names.push_back(l->ImjS);
    }
  CheckBoxNotAll = TmpTekslDostup = g.DostupSloev;
  if (CommandState2D().Current) HelpContext = CommandState2D().Current->GetHelpContext();
  Columns.FixedCols = 1;
  Columns.Widths.assign(std::begin(DefaultWidths), std::end(DefaultWidths));
  if (TOvParams* p = OvParams()) {
    p->LoadWindowSize(SettingsKey, Placement);
    p->LoadGridColumns(Columns, SettingsKey);
  }
  UpdateBitButtons();
}

std::string TFormSloy2D::HeaderText(int32_t column) {
  static const char* const texts[ColumnCount] = {"", "Видим.", "Активен", "Цвет", "Название"};
  return column >= 0 && column < ColumnCount ? texts[column] : "";
}

TOblBufer* TFormSloy2D::RowLayer(int32_t row) const {
  return row >= 1 && row < RowCount() ? Rows[static_cast<size_t>(row)] : nullptr;
}

TFormSloy2D::TPicture TFormSloy2D::CellPicture(int32_t column, int32_t row) const {
  const TOblBufer* l = RowLayer(row);
  if (!l) return picNone;
  switch (column) {
  case 0: return l->SostS == 1 ? picCurrent : picNone;
  case 1: return l->SostS <= 2 ? picVisible : picInvisible;
  case 2: return l->Dostup ? picActive : picInactive;
  default: return picNone;
  }
}

void TFormSloy2D::UpdateBitButtons() {
  BitButtonsEnabled = false;
  for (int32_t r = 1; r < RowCount(); ++r)
    if (!Rows[static_cast<size_t>(r)]->Dostup) BitButtonsEnabled = true;
}

void TFormSloy2D::Changed() {
  if (OnChanged) OnChanged();
}

void TFormSloy2D::MouseDown(int32_t column, int32_t row) {
  TOblBufer* l = RowLayer(row);
  if (!l) return;
  Column = column;
  Row = row;
  bool changed = false;
  switch (column) {
  case 0:
    if (row != NewTek) {
      if (TOblBufer* old = RowLayer(NewTek)) {
        // The old current layer stays visible, but loses its access when only the current layer
        // may be active.
        old->SostS = 2;
        if (TmpTekslDostup) old->Dostup = false;
      }
      l->SostS = 1;
      l->Dostup = true;
      NewTek = row;
      changed = true;
    }
    break;
  case 1:
    if (l->SostS != 1) {
      l->SostS = l->SostS == 3 ? 2 : 3;
      changed = true;
    }
    break;
  case 2:
    if (l->SostS != 1 && !TmpTekslDostup) {
      l->Dostup = !l->Dostup;
      changed = true;
    }
    break;
  case 3: {
    uint32_t colour = l->Color;
    if (TDialogs::ColorDialog(colour)) {
      l->Color = colour;
      changed = true;
    }
    break;
  }
  default: break;
  }
  UpdateBitButtons();
  if (changed) {
    SelectedRow = row;
    Changed();
  }
}

void TFormSloy2D::SetName(int32_t row, const std::string& name) {
  if (row >= 1 && row < RowCount()) Names[static_cast<size_t>(row)] = name;
}

void TFormSloy2D::NoActiveVisible() {
  for (int32_t r = 1; r < RowCount(); ++r)
    if (TOblBufer* l = Rows[static_cast<size_t>(r)]; !l->Dostup) l->SostS = 2;
  UpdateBitButtons();
  Changed();
}

void TFormSloy2D::NoActiveNoVisible() {
  for (int32_t r = 1; r < RowCount(); ++r)
    if (TOblBufer* l = Rows[static_cast<size_t>(r)]; !l->Dostup) l->SostS = 3;
  UpdateBitButtons();
  Changed();
}

void TFormSloy2D::CheckBoxClick(bool ticked) {
  CheckBoxNotAll = TmpTekslDostup = ticked;
  for (int32_t r = 1; r < RowCount(); ++r)
    if (TOblBufer* l = Rows[static_cast<size_t>(r)]; l->SostS != 1) l->Dostup = !TmpTekslDostup;
  UpdateBitButtons();
  Changed();
}

void TFormSloy2D::ButtonNew() {
  TGprDat& g = Gpr();
  TOblWid* view = g.TekWid;
  // Count includes layer 0: at 255 the new layer still gets number 255, the last index Close
  // enters in TablSloev; at 256 nothing is added.
  if (!view || view->Count() > 255) return;
  const int32_t n = view->Count();
  const std::string name = TranslateStr("Слой") + std::to_string(n);
  TOblBufer* l = view->AddS(n, name, !TmpTekslDostup);
  l->Color = g.NovCvetSl;
  l->SostS = 2;
  // The layer is already in the view here; this flag lets Close find and free it on Cancel.
  l->New = true;
  Rows.push_back(l);
  Names.push_back(name);
  SelectedRow = RowCount() - 1;
  SelectedColumn = 4;
  UpdateBitButtons();
  Changed();
}

bool TFormSloy2D::ButtonDel() {
  const int32_t row = SelectedRow;
  TOblBufer* l = RowLayer(row);
  if (!l) return false;
  // The last check that applies gives the message. A layer that holds
  // only the sheet frame is not empty: the frame and its title block
  // would go with it.
  std::string msg;
  if (l->Count() != 0) msg = MsgNotEmpty;
  if (row == 1) msg = MsgFirstLayer;
  if (row == NewTek || l->SostS == 1) msg = MsgCurrentLayer;
  if (!msg.empty()) {
    TDialogs2D::MsgDlg(TranslateStr(msg));
    return false;
  }
  // The layer is only marked and taken off the grid. It stays in the view until Close, so Cancel
  // can still restore a layer that was there before.
  l->SostS = 0;
  Rows.erase(Rows.begin() + row);
  Names.erase(Names.begin() + row);
  // Rows after the deleted one move up: with the current layer in row 3, deleting row 2 makes
  // NewTek 2.
  if (NewTek > row) --NewTek;
  if (SelectedRow >= RowCount()) SelectedRow = RowCount() - 1;
  SelectedColumn = 4;
  UpdateBitButtons();
  Changed();
  return true;
}

void TFormSloy2D::Close(bool ok) {
  if (FClosed) return;
  FClosed = true;
  TGprDat& g = Gpr();
  if (TOblWid* view = g.TekWid) {
    // The index stays put after a layer is freed, because the next one moves into its place.
    for (int32_t i = 1; i < view->Count();) {
      TOblBufer* l = view->Items(i);
      if ((ok && l->SostS == 0) || (!ok && l->New))
        FreeLayer(*view, i);
      else
        ++i;
    }
    if (ok) {
      g.DostupSloev = CheckBoxNotAll;
      for (int32_t r = 1; r < RowCount(); ++r)
        Rows[static_cast<size_t>(r)]->ImjS = Names[static_cast<size_t>(r)];
      // Numbers close up after deletions: when layer 2 of 1, 2, 3 is freed, the old layer 3 gets
      // Nomsl 2 and the entry TablSloev[2].
      for (int32_t i = 1; i < view->Count() && i <= 255; ++i) {
        TOblBufer* l = view->Items(i);
        l->New = false;
        l->Nomsl = static_cast<uint16_t>(i);
        g.TablSloev[i] = l;
        l->New_Color(TPColor{l->Color, true});
      }
    } else {
      // New layers were added after the old ones and are freed by now, so each index matches its
      // saved state again.
      for (int32_t i = 1; i < view->Count() && i < static_cast<int32_t>(OldSost.size()); ++i) {
        TOblBufer* l = view->Items(i);
        const TOldParam& o = OldSost[static_cast<size_t>(i)];
        l->Color = o.Color;
        l->SostS = o.SostS;
        l->Dostup = o.Dostup;
      }
    }
    if (view->Count() > 1) g.NovCvetSl = view->Items(1)->Color;
  }
  OldSost.clear();
  if (TOvParams* p = OvParams()) {
    p->SaveWindowSize(SettingsKey, Placement);
    p->SaveGridColumns(Columns, SettingsKey);
  }
}

void SetLayersDialog(TLayersDialog dialog) {
  LayersDialog() = std::move(dialog);
}

bool ShowLayersDialog(int32_t& NewTek) {
  if (!LayersDialog()) return false;
  TFormSloy2D form;
  const bool ok = LayersDialog()(form);
  // The chosen row is handed back on Cancel too; the result tells whether it counts.
  NewTek = form.NewTek;
  form.Close(ok);
  return ok;
}

} // namespace orv
