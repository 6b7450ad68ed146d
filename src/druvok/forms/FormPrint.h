// The print program's main window TForm72: menus, the four toolbars with
// the scale and angle boxes, the coordinate edits, the image list and the
// prompt panel, and the paint box PaintPrinter with the grid of printer
// sheets. The window is thin: commands, keys, mouse and zoom go to the
// plain TDrvCommander, the hand-over to ReceiveHandOver, the settings to
// Druvok80.ini through DrvSettings.
//
// The window holds the sheet layout (TDrvLayout) and the printer; the
// paint box draws the layout from its state on every paint. Opening a file
// goes through OpenFileHook, the "Добавить" road, which reads the file into
// the layout.
#pragma once

#include <QMainWindow>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "druvok/DrvCommands.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvHandOver.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvPrint.h"
#include "druvok/DrvSettings.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;

namespace orv::druvok {

class TForm72;
class TFormRes;
class TDrvQPrinter;

// PaintPrinter: the white paint box that shows the layout and what the
// running command draws over it (rubber rectangle, crosses of the sheets
// left out of printing).
class TPaintPrinter : public QWidget {
public:
  explicit TPaintPrinter(TForm72& form);

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

private:
  TForm72& FForm;
};

// The open dialog of the "Добавить" commands.
struct TDrvOpenDialog {
  std::string Title;
  std::string InitialDir;
  std::string Filter;      // "Description|patterns|..."
  int32_t FilterIndex = 1; // from 1
  std::vector<std::string> Files;
};

struct TForm72Params {
  std::vector<std::string> Params; // the command line from the first parameter on
  std::string WorkingFolder;       // where relative parameters are taken
  std::string ProgramFolder;       // without a trailing delimiter; empty: the executable's
  std::string SettingsFile;        // empty: Druvok80.ini in the settings folder
  std::string LanguageFile = {};   // empty: the program's file with ".lcf"
  // Where the open and save dialogs start until a folder was used; empty:
  // the user's documents folder.
  std::string DocumentsFolder = {};
};

class TForm72 : public QMainWindow, public IDrvCommandHost, public IDrvHandOverHost {
public:
  explicit TForm72(TForm72Params params = {}, QWidget* parent = nullptr);
  ~TForm72() override;

  // The hand-over of a start of the program, this one's included.
  TDrvHandOverResult HandOver(const std::vector<std::string>& params, const std::string& senderFolder);
  // Enabled states, check marks and the boxes that follow the images.
  void RefreshCommands() override;

  QAction* Action(int32_t tag) const;
  TDrvCommander& Commander() { return FCommander; }
  const TDrvSettings& Settings() const { return FSettings; }
  const TDrvStartParams& StartParams() const { return FStart; }
  int32_t FilterIndex() const { return FFilterIndex; }
  const std::vector<std::string>& ImageNames() const { return FImageNames; }
  // A layout point's pixel in PaintPrinter and back.
  QPoint ToPixel(Pnt p) const;
  Pnt ToLayout(QPointF pixel) const;

  // The "Добавить" road of the layout: opens one file; true when it was
  // read. It reads into the layout unless replaced.
  std::function<bool(const std::string& file, const std::string& imageName, bool allAtOnce)> OpenFileHook;
  // Shows the open dialog; without it the window's own file dialog.
  std::function<bool(TDrvOpenDialog&)> OpenDialogHook;
  // Shows the save dialog of "Сохранить в формате DOS" (the proposed name
  // in Files[0], the chosen one back there); without it the window's own.
  std::function<bool(TDrvOpenDialog&)> SaveDialogHook;
  // The system's wheel scroll lines (QApplication's when not set).
  std::function<int()> WheelScrollLines;

  QComboBox* ComboBoxMs = nullptr;
  QComboBox* ComboBoxUgol = nullptr;
  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  QComboBox* ComboBoxFile = nullptr;
  QLabel* PanelDialog = nullptr;
  QLineEdit* EditNil = nullptr;
  TPaintPrinter* PaintPrinter = nullptr;
  QToolBar* ToolBarStandard = nullptr;
  QToolBar* ToolBarParams = nullptr;
  QToolBar* ToolBarEdit = nullptr;
  QToolBar* ToolBarImages = nullptr;
  QToolBar* ToolBarPrompt = nullptr;
  QMenu* MenuSettings = nullptr;
  // "Язык (Language)": one radio item a language of the language file, the
  // code as its data; nil when there is no usable file.
  QMenu* MenuLanguage = nullptr;
  // The hidden window of the numbered texts.
  TFormRes* FormRes = nullptr;
  // Picking a language: the file loaded for it, every window translated,
  // the numbered texts reloaded, the code kept for the settings file.
  void ChooseLanguage(int32_t langCode);

  // IDrvCommandHost
  int32_t ImageCount() const override { return static_cast<int32_t>(FImageNames.size()); }
  TDrvLayout& Layout() { return FLayout; }
  TDrvPrinterState& PrinterState() { return FPrinterState; }
  TDrvLineWidthsMM& LineWidths() { return FWidths; }
  // The printer in use (nil without one); tests put a PDF printer in.
  TDrvQPrinter* Printer() { return FPrinter.get(); }
  void SetPrinter(std::unique_ptr<TDrvQPrinter> printer);
  // "Печать": the result of the run. A printer that writes files only asks
  // for the file's name first (through the save dialog); the prompt panel
  // then names the file written.
  TDrvPrintResult PrintLayout();
  int32_t UndoCount() const override { return static_cast<int32_t>(FLayout.MasOtkat.Steps.size()); }
  int32_t RedoCount() const override { return static_cast<int32_t>(FLayout.MasVozwrat.Steps.size()); }
  bool Printing() const override { return FPrinting; }
  bool PrinterInstalled() const override { return FPrinterState.PrinterNom >= 0; }
  TDrvRect GridExtent() const override;
  std::vector<TDrvRect> SheetRects() const override;
  std::vector<TDrvRect> OtherImageRects() const override;
  void Perform(int32_t tag) override;
  void PlaceOnSheetAt(Pnt p) override;
  void FitInto(const TDrvRect& r) override;
  void CopyPart(const TDrvRect& r, bool cut) override;
  void MoveCurrentBy(double dx, double dy) override;
  void CommitMove(double dx, double dy) override;
  void ToggleSheetAt(Pnt p) override;
  bool SelectImageAt(Pnt p) override;
  double CurrentScale() const override;
  double CurrentAngle() const override;
  void SetCurrentScale(double scale) override;
  void SetCurrentAngle(double angle) override;
  void Redraw() override;
  void MovePointer(Pnt p) override;

  // IDrvHandOverHost
  bool OpenFile(const std::string& file, const std::string& imageName, bool allAtOnce) override;
  bool AskEachOnSheet() override;
  void ArrangeEachOnSheet(bool allowTurn) override;
  void RebuildGrid() override { Redraw(); }

  // Sheets left out of printing (index in SheetRects).
  const std::vector<bool>& SheetExcluded() const { return FExcluded; }
  // Set while printing runs (the printer part sets it).
  void SetPrinting(bool printing);

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TPaintPrinter;
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void BuildLanguageMenu();
  void AddFiles(int32_t tag);
  void SaveDos();
  void SaveLayoutScheme();
  void LoadLayoutScheme();
  // The save dialog (hook or the window's own); false when cancelled.
  bool RunSaveDialog(TDrvOpenDialog& d, const char* suffix);
  void ShowCoordinates();
  void StateChanged();
  void PaintResized();
  bool HandleKey(QKeyEvent* e);
  void FitImageCombo();
  // The popup "Что это такое ?" of the toolbars and boxes.
  void WhatsThisPopup(QWidget* w);

  TForm72Params FParams;
  std::string FProgDir, FSettingsFile, FLanguageFile, FDocsDir;
  // What the last command tells in the prompt panel (the file printed to).
  std::string FNote;
  // The folder a dialog starts in: the stored one, or the documents folder
  // while none other than the program's own was used.
  std::string DialogFolder(const std::string& stored) const;
  // A file chosen in a dialog: its folder becomes the stored one.
  static void KeepDialogFolder(std::string& stored, const std::string& file);
  TDrvSettings FSettings;
  TDrvStartParams FStart;
  int32_t FFilterIndex = 1;
  TDrvCommander FCommander;
  std::vector<std::pair<int32_t, QAction*>> FActions;
  std::vector<std::string> FImageNames;
  std::vector<bool> FExcluded;
  bool FPrinting = false;
  TDrvLayout::TOpenRoute FLastRoute = TDrvLayout::TOpenRoute::Failed;
  bool FShown = false;
  bool FFitPending = false;
  std::unique_ptr<IDrvPaintBox> FPaintBox;
  TDrvLayout FLayout;
  TDrvPrinterState FPrinterState;
  TDrvLineWidthsMM FWidths;
  std::unique_ptr<TDrvQPrinter> FPrinter;
  void SyncImageList();
  // The window's image names and list box after the layout changed them.
  void LayoutChanged();
  void TakeSettingsFromState();
};

} // namespace orv::druvok
