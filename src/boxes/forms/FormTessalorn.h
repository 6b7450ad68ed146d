// The main window of Tessalorn8, "Тесселорн 8": the open box library in a
// drop-down list, the parameter pages of the selected drawer, the commands
// of the library and its drawers, the recent files, the wizard state file
// and the live preview beside the window.
//
// Browsing: the list panel is shown and the pages show a copy of the
// selected drawer read-only. Editing (after Add, Copy or Edit): the editing
// panel with the name replaces the list panel and the pages are enabled;
// "Применить" applies to the copy and rebuilds the preview, "Сохранить"
// also puts the copy into the library, "Отмена" drops the copy's changes
// (and the drawer itself when it was just added).
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boxes/FormTessalorn.h"
#include "platform/InstanceHandover.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QShortcut;
class QTimer;
class QToolBar;

namespace orv {

class TBoxParamsCustom;
class TBoxesLibrary;
class TFormPreviewBox;
class TFrmBoxParams;
class TOvParamsHolder;

// What the application object needs before it is made: the settings of
// the preview's OpenGL view.
void PrepareTessalornApplication();

class TFrmTessalorn : public QMainWindow {
public:
  // The creation steps: the pages, the settings (made here when there are
  // none yet), the state file of the document-settings folder, the
  // position, the empty library.
  explicit TFrmTessalorn(QWidget* parent = nullptr);
  ~TFrmTessalorn() override;

  // Loads a library file: false and nothing changed when no such file
  // exists; false with a message naming the file when it cannot be read,
  // the open library kept and the file taken out of the recent files.
  bool LoadLibrary(const std::string& fileName);
  // The program's way in (command line, hand-over): the close question
  // first, then LoadLibrary; a missing file is reported by name. A drawer
  // file (".box", ".boxx") is added to the open library instead.
  bool OpenLibrary(const std::string& fileName);
  // The drawer of a drawer file added to the open library (the edit
  // question first); false with a message when it holds none or cannot
  // be read.
  bool AddDrawerFile(const std::string& fileName);
  const std::string& BoxLibFileName() const { return FBoxLibFileName; }
  const std::string& LibraryFileName() const { return FBoxLibFileName; }
  bool LibraryModified() const;
  bool ButtonSaveClicked() const { return FButtonSaveClicked; }

  // A second instance's command line: raises the window and opens the
  // library of its first parameter, resolved against the sender's folder.
  // Hand-overs that arrive while a modal window is open, or while an
  // earlier one is being handled, wait in order and are handled one at a
  // time once it has closed.
  void HandleHandover(const THandover& handover);
  int PendingHandovers() const { return static_cast<int>(FHandovers.size()); }

  void BeginEditBox(bool newBox);
  void EndEditBox();
  bool ApplyBoxEdit();
  void RefreshBoxList();
  void UpdateBoxActions();
  void UpdatePreview();
  // Save: to the file itself for a ".bbb", else Save as. True when saved.
  bool SaveLibrary();
  bool SaveLibraryAs();
  void SaveLibraryToFile(const std::string& fileName);
  void LoadStateFile(const std::string& fileName);
  void SaveStateFile(const std::string& fileName);
  // The close question; false when the caller is to stop. The edit
  // question comes first.
  bool CloseQuery();
  // While a drawer is being edited: "Сохранить изменения ящика", Yes saves
  // it into the library (false when its values are refused), No drops the
  // edit, Cancel stops. True when not editing.
  bool EditCloseQuery();
  // DocSet + "Tessalorn.xml".
  static std::string StateFileName();

  // The command handlers.
  void NewLibClick();
  void OpenLibClick();
  void RecentFileItemClick(const std::string& path);
  void AddBoxClick(const TBoxesLibrary::TBoxClass& boxClass);
  void AddFileClick();
  void MakeCopyClick();
  void DeleteClick();
  void ButtonSaveClick();
  void ButtonCancelClick();
  void ChangeBoxDirClick();
  void ChangeFastDirClick();
  void ChangeMtBasePathClick();
  // aPreview after its tick was flipped.
  void PreviewClick();
  void SkinItemClick(const std::string& name);
  void LanguageItemClick(const std::string& code);
  // The selection handler of the drop-down.
  void ComboBoxListChange();
  // The items of the generated submenus, refilled.
  void FillRecentFilesMenu();
  void FillSkinsMenu();
  void FillLanguagesMenu();

  TBoxesLibrary& Library() const { return *FBoxLibrary; }
  TTessalornState& State() const { return *FState; }
  TFrmBoxParams* FrameBoxesParams() const { return FFrameBoxesParams; }
  TFormPreviewBox* FormPreviewBox() const { return FFormPreviewBox.get(); }
  TBoxParamsCustom* ActiveParams() const { return FActiveParams.get(); }
  bool Editing() const;
  const std::vector<std::string>& ListOpenBoxLibs() const { return FState->RecentFiles; }
  const std::string& CurrentSkinName() const { return FState->CurrentSkinName; }

  // Called with each existing library file loaded, read or not (the
  // program's trace).
  std::function<void(const std::string&)> OnLibraryOpened;
  // Called once the preview has shown the result of the latest change.
  std::function<void()> OnPreviewShown;

  // ---- The parts of the window ----
  QAction *aNewLib, *aOpenLib, *aSaveLib, *aSaveAsLib, *aExit, *aAddNewBox, *aAddSys, *aAddStandart, *aAddKorob,
      *aAddBoard, *aAddFile, *aMakeCopy, *aDelete, *aEdit, *aChangeFastDir, *aChangeBoxDir, *aChangeMtBasePath,
      *aPreview, *aGetHelp, *aAbout;
  QMenu *MenuFile, *MenuEdit, *MenuSettings, *MenuHelp, *MenuAdd, *MenuRecent, *MenuSkins, *MenuLanguages;
  QToolBar* ToolBar;
  // Ctrl+3: the carcass drawer, whose menu item is hidden.
  QShortcut* ShortcutAddKorob;
  QWidget* PanelList;
  QComboBox* ComboBoxList;
  QLabel* LabelBoxIsBox;
  QWidget* PanelEditing;
  QLineEdit* EditBoxName;
  QPushButton *ButtonApply, *ButtonSave, *ButtonCancel;
  QWidget* Panel22;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void CreateActions();
  void CreatePanels();
  void PlaceWindow();
  void SetCaption();
  void OpenPreview();
  void ClosePreview();
  void PlacePreview();
  void WatchPreview();
  void ApplySkin(const std::string& name);
  void RunHandovers();
  bool HandoverMustWait() const;
  void ShowLibrary();

  std::unique_ptr<TTessalornState> FState;
  TFrmBoxParams* FFrameBoxesParams = nullptr;
  std::string FBoxLibFileName;
  std::unique_ptr<TBoxesLibrary> FBoxLibrary;
  std::unique_ptr<TFormPreviewBox> FFormPreviewBox;
  std::unique_ptr<TBoxParamsCustom> FActiveParams;
  bool FFirstActivate = true;
  std::unique_ptr<TOvParamsHolder> FOvParams;
  bool FButtonSaveClicked = false;
  bool FNewBox = false;
  QTimer* FPreviewWatch = nullptr;
  std::deque<THandover> FHandovers;
  bool FHandlingHandover = false;
  QTimer* FHandoverWatch = nullptr;
  // Counts the libraries the window has held: a question about one never
  // acts on another.
  uint64_t FLibraryGeneration = 0;
};

} // namespace orv
