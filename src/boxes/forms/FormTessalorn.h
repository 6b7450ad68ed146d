// The main window of Tessalorn8, "Тесселорн 8". It opens box libraries
// through one path, the Open command's: the save prompt for a changed
// library first, then the file, which must be an existing regular file.
#pragma once

#include <QMainWindow>

#include <functional>
#include <string>

#include "platform/InstanceHandover.h"

namespace orv {

class TFrmTessalorn : public QMainWindow {
public:
  explicit TFrmTessalorn(QWidget* parent = nullptr);

  // Opens the box library: false when the user cancelled the save prompt or
  // the file is not an existing regular file (then after a message naming
  // it). What is already open stays as it is on failure.
  bool OpenLibrary(const std::string& fileName);
  const std::string& LibraryFileName() const { return FLibraryFileName; }
  bool LibraryModified() const { return FModified; }

  // A second instance's command line: raises the window and opens the
  // library of its first parameter, resolved against the sender's folder.
  void HandleHandover(const THandover& handover);

  // Called with each library opened (the program's trace).
  std::function<void(const std::string&)> OnLibraryOpened;

private:
  // The save prompt for a changed library; false when cancelled.
  bool CheckSaveLibrary();

  std::string FLibraryFileName;
  bool FModified = false;
};

} // namespace orv
