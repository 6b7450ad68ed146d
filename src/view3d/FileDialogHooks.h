// FileDialogHooks: what the 3D document window needs of the 2D drawing
// subsystems, which register themselves here when they are part of the
// program: the import of legacy drawings (".ldw") and the central table of
// save dialogs.
//
// Without a registered drawing importer a legacy drawing cannot be opened:
// the import raises EDrawingImportError "Импорт чертежей недоступен".
// Without a registered save-dialog runner the dialog of a kind is shown by
// the runner the window library installs (a Qt file dialog with the kind's
// title, filters and folder); without either the dialog counts as cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Exceptions.h"

namespace orv {

class TDesigner3D;
class TModel3D;

class EDrawingImportError : public Exception {
public:
  using Exception::Exception;
};

// A 2D document holding a legacy drawing.
class IDrawingDocument {
public:
  virtual ~IDrawingDocument() = default;
  virtual std::string ProductName() const = 0;
  virtual std::string ProductCode() const = 0;
  virtual std::string OrderName() const = 0;
  // The overall sizes X, Y, Z (indices 0 to 2) and the step (index 3).
  virtual double OverallSize(int32_t index) const = 0;
  // The drawing has its frame switched on.
  virtual bool FrameVisible() const = 0;
  // A visible view holds furniture elements.
  virtual bool IsModel() const = 0;
  // Turns the drawing's furniture blocks into 3D objects of the model and
  // answers the estimate data read from the drawing.
  virtual std::string ConvertFurniture(TDesigner3D* ds, TModel3D* model) = 0;
};

// The drawing side of the program.
class IDrawingImporter {
public:
  virtual ~IDrawingImporter() = default;
  // A new, empty 2D document.
  virtual std::unique_ptr<IDrawingDocument> NewDocument() = 0;
  // Makes the document the current 2D document (nil: none) and answers the
  // previous one.
  virtual IDrawingDocument* SetCurrentDocument(IDrawingDocument* doc) = 0;
  // Reads a drawing file into the document; false when it cannot.
  virtual bool ReadLDWFromFile(const std::string& fileName, IDrawingDocument* doc) = 0;
};

// The registered importer (not owned; nil: none). Returns the previous one.
IDrawingImporter* SetDrawingImporter(IDrawingImporter* importer);
IDrawingImporter* DrawingImporter();

// ---- Save dialogs ----

// The kinds of the table used by the 3D windows.
constexpr int32_t SaveDialogModel = 65;    // 3D models and templates
constexpr int32_t SaveDialogHardware = 66; // furniture hardware

// What a save dialog of a kind shows.
struct TSaveDialogKind {
  std::string Title;
  // "Description|patterns" pairs joined by "|".
  std::string Filter;
  // The folder the dialog starts in (from the path settings; empty
  // without settings).
  std::string InitialDir;
  // The extension added to a name typed without one (".b3d", ".f3d").
  std::string DefaultExt;
};
// The entry of the program's dialog table (TFileDialogTable), the model
// kind with the templates added; false for a kind other than 65 and 66.
bool SaveDialogKindOf(int32_t kind, TSaveDialogKind& result);

// Runs the dialog: fileName is the proposed name in and the chosen one
// out; filterIndex counts from 1. False when cancelled.
using TSaveDialogRunner = std::function<bool(const TSaveDialogKind& kind, std::string& fileName, int32_t& filterIndex)>;
// The runner of the 2D subsystems (first choice) and the window library's
// fallback. Each returns the previous one.
TSaveDialogRunner SetSaveDialogRunner(TSaveDialogRunner runner);
TSaveDialogRunner SetDefaultSaveDialogRunner(TSaveDialogRunner runner);

// Runs the save dialog of the kind; false when cancelled, when nothing can
// show it, or for an unknown kind.
bool ExecuteSaveDialog(int32_t kind, std::string& fileName, int32_t filterIndex);

} // namespace orv
