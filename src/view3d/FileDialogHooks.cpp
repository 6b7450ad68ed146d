/*
 * Holds the registered drawing importer and two save-dialog runners in one mutex-guarded object
 * and runs save dialogs through them. A dialog kind is first turned into title, filter, folder and
 * extension, then handed to the preferred runner or, when that one is empty, to the default one.
 * The setters hand back what they replace, so a caller can restore it.
 */
#include "view3d/FileDialogHooks.h"

#include <mutex>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/OrvParams.h"

namespace orv {

namespace {

struct THooks {
  std::mutex Lock;
  IDrawingImporter* Importer = nullptr;
  TSaveDialogRunner Runner;
  TSaveDialogRunner DefaultRunner;
};

// Built on first use, so a registration made during static initialisation finds it ready.
THooks& Hooks() {
  static THooks h;
  return h;
}

} // namespace

IDrawingImporter* SetDrawingImporter(IDrawingImporter* importer) {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  IDrawingImporter* old = Hooks().Importer;
  Hooks().Importer = importer;
  return old;
}

IDrawingImporter* DrawingImporter() {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  return Hooks().Importer;
}

bool SaveDialogKindOf(int32_t kind, TSaveDialogKind& result) {
  if (kind != SaveDialogModel && kind != SaveDialogHardware) return false;
  // Title, filter and folder come from the program's dialog table; the 3D
  // window also saves models as templates.
  const TFileDialogKind entry = TFileDialogTable::GetDialogProperty(kind);
  result.Title = entry.Caption;
  result.Filter = entry.Filter;
  if (kind == SaveDialogModel) result.Filter += "|" + TranslateStr("Трехмерные шаблоны (*.b3dt)|*.b3dt");
  result.InitialDir = entry.Path ? entry.Path->Path() : entry.InitialDir;
  // Derived from the table's own filter, so the template pair added above has no say in it.
  result.DefaultExt = "." + DefaultExtOfFilter(entry.Filter, 1);
  return true;
}

TSaveDialogRunner SetSaveDialogRunner(TSaveDialogRunner runner) {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  TSaveDialogRunner old = std::move(Hooks().Runner);
  Hooks().Runner = std::move(runner);
  return old;
}

TSaveDialogRunner SetDefaultSaveDialogRunner(TSaveDialogRunner runner) {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  TSaveDialogRunner old = std::move(Hooks().DefaultRunner);
  Hooks().DefaultRunner = std::move(runner);
  return old;
}

bool ExecuteSaveDialog(int32_t kind, std::string& fileName, int32_t filterIndex) {
  TSaveDialogKind info;
  if (!SaveDialogKindOf(kind, info)) return false;
  TSaveDialogRunner runner;
  {
    // Copied under the lock but called after its release: a runner that used a setter here would
    // otherwise lock the same mutex twice.
    std::lock_guard<std::mutex> g(Hooks().Lock);
    runner = Hooks().Runner ? Hooks().Runner : Hooks().DefaultRunner;
  }
  if (!runner) return false;
  // The runner edits a copy, so a cancelled dialog or an empty name leaves fileName as proposed.
  std::string name = fileName;
  if (!runner(info, name, filterIndex) || name.empty()) return false;
  fileName = name;
  return true;
}

} // namespace orv
