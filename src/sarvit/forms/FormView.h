// The viewer's main window TFormView: the toolbar "Стандартная" (file-type
// filter, open, print, the zoom and pan items and the file-panel toggle),
// the file panel (folder tree and file list), the drawing area and the
// bottom line with the file-name field. The view and the file rules are
// TSarvitView's; the window forwards the user's actions to it.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "druvok/forms/FrmLibrary.h"
#include "sarvit/UnitView.h"

class QAction;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QTreeView;

namespace orv::sarvit {

class TFormBLF;
class TFormView;

// The drawing area PaintBox1.
class TPaintBox1 : public QWidget {
public:
  explicit TPaintBox1(TFormView& form);

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  TFormView& FForm;
};

struct TFormViewParams {
  std::string StartFile;     // the first parameter; "*.esk" selects the sketches
  std::string ProgramFolder; // empty: the program's own folder
};

// The filter list's entries and masks, and the open dialog's.
struct TFileFilter {
  const char* Caption;
  const char* Mask;
};
const std::vector<TFileFilter>& ViewFilters();
const std::vector<TFileFilter>& OpenDialogFilters();

class TFormView : public QMainWindow {
public:
  explicit TFormView(TFormViewParams params = {}, QWidget* parent = nullptr);
  ~TFormView() override;

  TSarvitView& View() { return FView; }
  const std::string& ProgramFolder() const { return FProgDir; }
  const std::string& CurrentFolder() const { return FCurrentFolder; }
  const std::string& PendingFile() const { return FPendingFile; }
  int OpenFilterIndex() const { return FOpenFilterIndex; }
  std::string FileMask() const { return FMask; }

  // The folder tree's choice: stored with a trailing "/" and the file list
  // refreshed.
  void SetCurrentFolder(const std::string& folder);
  // A file chosen in the file list or the open dialog: a furniture library
  // opens its window, an old library its window, any other file is shown.
  void ChooseFile(const std::string& file);
  // Shows a file (program files are passed over); the area is redrawn.
  void ShowFile(const std::string& file);
  // The file-name line's Enter.
  void FileLineEntered();
  // "Print": the file of the drawing shown to the print program; the item
  // is disabled while no drawing read from a file is shown.
  void PrintShown();
  // The file selected in the file list (full name), empty when none.
  std::string SelectedFile() const;
  // The open dialog (its file name empty at first); a chosen file that
  // exists goes to ChooseFile.
  void OpenFileDialog();

  // The view items.
  void FitAll();
  void ZoomIn();
  void ZoomOut();
  void SetMouseMode(int32_t mode);
  void ToggleFilePanel(bool shown);

  // Where library windows open: the file panel's top-left on the screen.
  QPoint LibraryPlace() const { return FLibraryPlace; }
  TFormBLF* OldLibraryWindow() const { return FFormBLF; }
  // The library window last opened over a furniture library, while it is
  // open (it releases itself once closed).
  druvok::TFileOpenBlf* LibraryWindow() const { return FLibraryWindow; }

  // The open dialog's choice; tests replace it. Empty: nothing chosen.
  std::function<std::string(const std::string& filter, int index)> ChooseOpenFile;
  // Shows a message box; tests replace it.
  std::function<void(const std::string&)> ShowError;

  // Window parts, named as the form names them.
  QComboBox* FilterComboBox1 = nullptr;
  QAction *FileOpen = nullptr, *Print = nullptr, *TBXItem1 = nullptr, *TBItem14 = nullptr, *TBItem11 = nullptr,
          *TBItem13 = nullptr, *TBItem12 = nullptr, *TBXItem2 = nullptr;
  QWidget* Panel2 = nullptr;
  QTreeView* ShellTreeView1 = nullptr;
  QFileSystemModel* ShellModel = nullptr;
  QListWidget* FileListBox1 = nullptr;
  TPaintBox1* PaintBox1 = nullptr;
  QLineEdit* EditImjFile = nullptr;
  QLabel* LabelID = nullptr;
  QLabel* LabelStatus = nullptr;

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  friend class TPaintBox1;
  void CreateToolBar();
  void CreatePanels();
  void FilterChanged(int index);
  void RefreshFileList();
  // A row of the file list chosen by a key or a click (again: a double
  // click, which shows a drawing once more).
  void FileListChosen(QListWidgetItem* item, bool again);
  void SelectInFileList(const std::string& file);
  void AreaResized();
  void ShowViewState();
  void UpdateCursor();
  void OpenOldLibrary(const std::string& file);
  void OpenFurnitureLibrary(const std::string& file);

  TFormViewParams FParams;
  TSarvitView FView;
  std::string FProgDir, FPendingFile, FCurrentFolder, FMask = "*.ldw;*.ldr";
  // The file last chosen in the file list, until another road shows one.
  std::string FListChoice;
  int FOpenFilterIndex = 1;
  bool FSettingFilter = false;
  QPoint FLibraryPlace;
  TFormBLF* FFormBLF = nullptr;
  QPointer<druvok::TFileOpenBlf> FLibraryWindow;
};

// The four cursors of the mouse modes, CURV1 to CURV4 (1 rectangle zoom,
// 2 pan, 3 and 4 the zoom items).
QCursor SarvitCursor(int32_t n);

} // namespace orv::sarvit
