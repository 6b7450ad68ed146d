/*
 * Hands the sheet windows that the specification editor made to a drawing run, as objects it can
 * caption, save, mark with drawing data and close. Run returns an empty list unless the editor
 * reports success. Close frees the window and empties the handle, so any later call on the same
 * object meets a null pointer and does nothing.
 */
#include "drawings/forms/OrvGostSpecifDialog.h"

#include "base/LibManager.h"
#include "commands2d/FormSpecif.h"
#include "doc2d/Child2D.h"
#include "doc2d/RWFiles.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Kernel.h"
#include "view3d/ChildForm.h"

namespace orv {

std::string TGostSheetWindow::Caption() const {
  return FWindow.Window ? FWindow.Window->Caption() : std::string();
}

void TGostSheetWindow::SetCaption(const std::string& value) {
  if (FWindow.Window) FWindow.Window->SetCaption(value);
}

void TGostSheetWindow::SaveSheet(const std::string& path) {
  if (!FWindow.Core) return;
  TOblOkn* okn = FWindow.Core->OknObl();
  GetLibManager().WriteFile(path, [&](TStream& stream) {
    // The guard sits inside the callback, so this sheet is the global current one just while it is
    // being written.
    TGprGuard<TOblOkn*> current(Gpr().TekOkn, okn);
    TRWFiles::WriteOblToStream(okn, stream, true);
  });
}

void TGostSheetWindow::Close() {
  if (FWindow.Window) FWindow.Window->Free();
  FWindow = {};
}

void TGostSheetWindow::KeepDrawingInfo(const TDrawingObj& drawingObj) {
  if (!FWindow.Window) return;
  // Stored before the redraw, so that the redraw already finds the new data.
  drawingObj.SaveTo(&FWindow.Window->DrawingInfo());
  if (FWindow.Core) FWindow.Core->ShowAllForce();
}

std::vector<std::shared_ptr<IGostSheetWindow>> TGostSpecifDialog::Run(const std::string& spcFile) {
  std::vector<TSheetWindow> made;
  std::vector<std::shared_ptr<IGostSheetWindow>> sheets;
  if (!RunSpecifDialog(spcFile, &made)) return sheets;
  for (const TSheetWindow& w : made)
    sheets.push_back(std::make_shared<TGostSheetWindow>(w));
  return sheets;
}

} // namespace orv
