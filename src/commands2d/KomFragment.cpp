/*
 * Moves drawing elements between fragment or sheet files and the shared selection buffer,
 * Gpr().WydBufer. The readers fill that buffer and set the insertion point; the placing command
 * runs its reader as soon as it is created and finishes at once if no file was chosen or read.
 * Saving goes the other way and writes the buffer once a base point is picked. Drawing flags and
 * the target list changed on the way sit in scoped guards, so an exception or early return puts
 * them back.
 */
#include "commands2d/KomFragment.h"

#include "commands2d/KomClipboard.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "doc2d/Child2D.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// A stored scale this far from the drawing's asks about text heights (the
// difference of 1.001 and 1 falls a hair short of 0.001 in doubles).
constexpr double ScaleQuestionTolerance = 0.001 - 1e-9;

std::string LowerExt(const std::string& name) {
  std::string ext = ExtractFileExt(name);
  // tolower is undefined for negative values, which the bytes of a non-ASCII name can be where
  // char is signed; hence the cast.
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool HoldsTexts(const TOblBufer& layer) {
  for (int32_t i = 0; i < layer.Count(); ++i)
    if (dynamic_cast<const TText*>(layer.Items(i))) return true;
  return false;
}

// Null when TekSloy is above 255 or its table entry is empty, so callers test the result.
TOblBufer* CurrentLayer() {
  TGprDat& g = Gpr();
  return g.TekSloy <= 255 ? g.TablSloev[g.TekSloy] : nullptr;
}

void ShowReadError(const std::string& text) {
  TGprDat& g = Gpr();
  // The text may be TekSoobsh itself, passed by reference, so it is copied before that string is
  // cleared.
  const std::string message = !text.empty() ? text : std::string(TranslateStr(LdwStructureErrorText));
  TDialogs2D::MsgDlg(message);
  g.TekSoobsh.clear();
}

// Raised for the time of the fragment save's dialog and write.
bool& FragmentSaveRunning() {
  static bool running = false;
  return running;
}

// The elements of one view, mapped p -> p / scale about the origin, added
// to the buffer. The sheet is temporary: the elements of a view at scale 1
// move over as they are, in their order.
void GatherView(TOblWid& view, TOblBufer& buffer) {
  TGprDat& g = Gpr();
  const double scale = view.MstbW;
  // A zero, negative or NaN scale is treated like scale 1, which keeps 1 / scale below from
  // dividing by zero. At scale 2 the factor is 0.5, so (100, 40) lands at (50, 20).
  const bool same = !(scale > 0) || std::fabs(scale - 1) < 1e-12;
  TGprGuard<TOblBufer*> target(g.TekStructur, &buffer);
  for (int32_t l = 1; l < view.Count(); ++l) {
    TOblBufer* layer = view.Items(l);
    if (!layer) continue;
    if (same) {
      // Each move turns the order round; two keep it.
      TOblBufer reversed(0);
      reversed.AddList(*layer, false);
      buffer.AddList(reversed, false);
      continue;
    }
    for (int32_t i = 0; i < layer->Count(); ++i)
      layer->Items(i)->Affin(false, 0, 0, 0, 1 / scale, Pnt{0, 0}, true);
  }
}

void TakeCurrentLayer(TOblBufer& buffer) {
  TOblBufer* layer = CurrentLayer();
  if (!layer) return;
  for (int32_t i = 0; i < buffer.Count(); ++i) {
    TElement* e = buffer.Items(i);
    // The temporary sheet is already destroyed when this runs, so the owner link must name a layer
    // that still exists.
    e->AdresObl = layer;
    if (e->ColorEl.PoSloy) e->ColorEl.Color = layer->Color;
  }
}

} // namespace

std::string FragmentFileName(const std::string& name) {
  // An empty name stays empty instead of becoming a bare ".frw".
  if (name.empty()) return name;
  return LowerExt(name) == ".frw" ? name : name + ".frw";
}

bool OpenFRW(const std::string& fileName) {
  TGprDat& g = Gpr();
  TOblBufer* buffer = g.WydBufer;
  if (!buffer || LowerExt(fileName) != ".frw") return false;
  bool ok = false;
  try {
    if (TOblBufer* layer = CurrentLayer()) buffer->Color = layer->Color;
    // Starts as the drawing's scale, so a reader that leaves it alone gives a difference of 0 and
    // no question.
    double mm = g.TekMstb;
    g.TekSoobsh.clear();
    if (!TRWFiles::ReadFrgFromFileMstb(fileName, buffer, mm)) {
      buffer->AllClear();
      ShowReadError(g.TekSoobsh);
      return false;
    }
    buffer->DeleteMebelElems();
    // Between 1 and 1.0005 nothing is asked; between 1 and 2 the question comes up if a text is
    // present. Declining skips the rescale altogether.
    if (std::fabs(mm - g.TekMstb) >= ScaleQuestionTolerance && HoldsTexts(*buffer) &&
        TDialogs2D::MsgDlgQuest(TranslateStr(RescaleTextQuestion))) {
      const Pnt base = FragmentInsertionPoint();
      TGprGuard<bool> quiet(g.NeRisovat, true);
      TGprGuard<bool> heights(RescaleTextHeight2D(), true);
      ChangeElemsMstb(buffer, mm);
      FragmentInsertionPoint() = base;
    }
    FragmentBasePointToPick();
    ok = true;
  } catch (const std::exception& e) {
    // Reading may have stopped halfway, so whatever had arrived is dropped before the message is
    // shown.
    buffer->AllClear();
    ShowReadError(e.what());
    ok = false;
  }
  return ok;
}

bool OpenLDW(const std::string& fileName) {
  TGprDat& g = Gpr();
  TOblBufer* buffer = g.WydBufer;
  if (!buffer || LowerExt(fileName) != ".ldw") return false;
  // Comes after the extension check, so a refused name leaves the present selection alone.
  ClearSelectionBuffer();
  TOblOkn* previous = g.TekOkn;
  bool ok = false;
  std::string error;
  {
    // Declared outside the try so that it outlives the catch and is destroyed only after the
    // previous window is active again.
    std::unique_ptr<TOblOkn> sheet;
    try {
      TGprGuard<bool> quiet(g.NeRisovat, true);
      sheet = NewOknObl();
      g.TekSoobsh.clear();
      ok = TRWFiles::ReadLDWFromFile(fileName, sheet.get());
      if (ok) {
        sheet->DeleteMebelElems();
        for (int32_t v = 1; v < sheet->Count(); ++v)
          if (TOblWid* view = sheet->Items(v)) GatherView(*view, *buffer);
      } else {
        // Kept apart because TekSoobsh is cleared below, before the message is shown.
        error = g.TekSoobsh;
      }
    } catch (const std::exception& e) {
      ok = false;
      error = e.what();
    }
    if (!ok) buffer->AllClear();
    g.TekSoobsh.clear();
    {
      TGprGuard<bool> quiet(g.NeRisovat, true);
      if (previous) previous->Activate();
      sheet.reset();
      // Destroying the sheet may itself change TekOkn, so the window is checked and activated once
      // more.
      if (previous && g.TekOkn != previous) previous->Activate();
    }
  }
  if (!ok) {
    ShowReadError(error);
    return false;
  }
  TakeCurrentLayer(*buffer);
  // The views were brought to the drawing about the sheet origin.
  FragmentInsertionPoint() = Pnt{0, 0};
  FragmentBasePointToPick();
  return true;
}

// ---- the fragment save ----

void TscmFragmentSave::AfterCreate() {
  TcmBasePointCommand::AfterCreate();
  UpdateHint();
}

void TscmFragmentSave::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  text = TranslateStr(FragmentBasePointPrompt);
}

// Saves at most once: a stored name ends later calls at the first line, and the running flag turns
// away calls that arrive while the dialog is open.
void TscmFragmentSave::ComDrawProc(int32_t draw) {
  if (draw == 0 || !FFileName.empty() || FragmentSaveRunning()) return;
  TGprGuard<bool> running(FragmentSaveRunning(), true);
  // Set before the dialog, so cancelling, a failed write and success all end the command.
  CmdFinish = true;
  std::string name;
  if (GetFileName)
    name = GetFileName();
  else if (!TFileDialogTable::ExecuteSaveDialog(DialogKindSaveFragment, name))
    name.clear();
  if (name.empty()) return;
  FFileName = FragmentFileName(name);
  PickedBasePointToFragment();
  // Taken after the picked point was handed over; both the failed and the successful write put
  // this value back.
  const Pnt base = FragmentInsertionPoint();
  try {
    TRWFiles::WriteFrgToFile(Gpr().WydBufer, FFileName);
  } catch (const std::exception& e) {
    FragmentInsertionPoint() = base;
    TDialogs2D::ErrDlg(e.what());
    return;
  }
  FragmentInsertionPoint() = base;
  if (OnSaveFragment) OnSaveFragment();
}

void TscmFragmentSaveBLF::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  CmdFinish = true;
}

// ---- placing files ----

void TscmFragmentPaste::AfterCreate() {
  TscmFragmentPasteNoExec::AfterCreate();
  Angle->SetVisible(false);
  Koef->SetVisible(false);
  std::string name;
  if (!TFileDialogTable::ExecuteOpenDialog(DialogKind(), name) || name.empty()) {
    CmdFinish = true;
    return;
  }
  // Open and DialogKind are virtual, so the sheet command runs this same body with its own dialog
  // and reader.
  FFileOpened = Open(name);
  if (FFileOpened) {
    Angle->SetVisible(true);
    Koef->SetVisible(true);
  } else {
    CmdFinish = true;
  }
}

void RegisterFragmentCommands2D() {
  RegisterCommand2D<TscmFragmentSave>(cmFragmentSave);
  RegisterCommand2D<TscmFragmentSaveBLF>(cmFragmentSaveBLF);
  RegisterCommand2D<TscmFragmentPasteNoExec>(cmFragmentPasteNoExec);
  RegisterCommand2D<TscmFragmentPaste>(cmFragmentPaste);
  RegisterCommand2D<TscmSheetPaste>(cmSheetPaste);
  OpenFRWHook() = [](const std::string& fileName) { return OpenFRW(fileName); };
}

} // namespace orv
