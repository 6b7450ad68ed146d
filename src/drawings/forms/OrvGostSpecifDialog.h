// The GOST specification dialog of a drawing run: the specification editor
// of the drafting commands ("Формирование спецификации") opened on the
// run's ".spc" file; on OK its sheets become the run's sheet windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "doc2d/SheetWindows.h"
#include "drawings/Drawings.Maker.h"

namespace orv {

// One sheet window the editor made.
class TGostSheetWindow : public IGostSheetWindow {
public:
  explicit TGostSheetWindow(TSheetWindow window) : FWindow(window) {}
  std::string Caption() const override;
  void SetCaption(const std::string& value) override;
  // Through the library manager, so a library-qualified name goes into
  // the library.
  void SaveSheet(const std::string& path) override;
  // The window goes without a prompt (its sheet was saved).
  void Close() override;
  void KeepDrawingInfo(const TDrawingObj& drawingObj) override;
  const TSheetWindow& Window() const { return FWindow; }

private:
  TSheetWindow FWindow;
};

class TGostSpecifDialog : public IGostSpecifDialog {
public:
  std::vector<std::shared_ptr<IGostSheetWindow>> Run(const std::string& spcFile) override;
};

} // namespace orv
