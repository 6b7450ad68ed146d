#include "boxes/forms/FormTessalorn.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "boxes/TessalornCommandLine.h"

namespace orv {

TFrmTessalorn::TFrmTessalorn(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TFrmTessalorn");
  setWindowTitle(QString::fromStdString(TranslateStr("Тесселорн 8")));
  resize(1000, 700);
}

bool TFrmTessalorn::CheckSaveLibrary() {
  // Nothing of a library can be changed yet in this window; the prompt
  // "Сохранить изменения в библиотеке %s" comes with the library editing.
  return !FModified;
}

bool TFrmTessalorn::OpenLibrary(const std::string& fileName) {
  if (!CheckSaveLibrary()) return false;
  if (!IsExistingRegularFile(fileName)) {
    TDialogs::ErrBox(TranslateFmt("Файл %s не найден", {fileName}));
    return false;
  }
  FLibraryFileName = fileName;
  if (OnLibraryOpened) OnLibraryOpened(fileName);
  return true;
}

void TFrmTessalorn::HandleHandover(const THandover& handover) {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
  const std::string path = LibraryParam(handover);
  if (!path.empty()) OpenLibrary(path);
}

} // namespace orv
