// The drawing-creation dialog "Создание чертежей и таблиц": the window of
// TDrawingsMain. The settings pages are made by a registered maker of
// pages over the inner pages of this window (stand-ins without one).
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "drawings/Drawings.MainDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QMenu;

namespace orv {

class TFormDrawingsMain;

// Makes the settings pages over the dialog's inner pages.
using TDrawingsMainPagesMaker = std::function<std::unique_ptr<IDrawingsMainPages>(TFormDrawingsMain& form)>;
TDrawingsMainPagesMaker SetDrawingsMainPagesMaker(TDrawingsMainPagesMaker maker);
// The small dialogs and the layout designer the dialog opens (stand-ins
// when none is registered).
using TDrawingsSmallDialogsMaker = std::function<std::unique_ptr<IDrawingsSmallDialogs>()>;
TDrawingsSmallDialogsMaker SetDrawingsSmallDialogsMaker(TDrawingsSmallDialogsMaker maker);

class TFormDrawingsMain : public QDialog {
public:
  explicit TFormDrawingsMain(IDrawingsMainMaker& drawings, QWidget* parent = nullptr);
  ~TFormDrawingsMain() override;

  TDrawingsMain& Logic() { return *FLogic; }
  // The working copy of the panel-sheet layouts the layout designer edits.
  TAlignModelsPanel& AlignModelsPanel() { return *FAlignModelsPanel; }
  IDrawingsMainPages& Pages() { return *FPages; }
  IDrawingsMainMaker& Drawings() { return FDrawings; }

  // The pages of the outer page control and the inner pages by caption
  // ("Разметка" included; nil for an unknown caption).
  QTabWidget* PageControlMain() const { return FPageControlMain; }
  QWidget* InnerPage(const QString& caption) const;
  // An inner page of "Спецификация" (specif) or of "Чертеж".
  QWidget* InnerPageOf(bool specif, const QString& caption) const;
  QListWidget* ListBoxDrawing() const { return FListBoxDrawing; }
  QListWidget* ListBoxSpecif() const { return FListBoxSpecif; }

  // Builds a page list over a stack of inner pages: every page not hidden
  // (property "pageHidden") in order; width widest caption + 40, item
  // height the client height / count but at most 30; the first item chosen.
  static void FillPageList(QListWidget* list, QStackedWidget* pages);
  // The items share the list's height, at most 30 pixels and never less
  // than a line of text each; again whenever the list changes its size.
  static void SizePageItems(QListWidget* list);

  // The header and set-row controls, by their design names.
  QLineEdit* EditZakaz() const { return FEditZakaz; }
  QLineEdit* EditIzdelie() const { return FEditIzdelie; }
  QLineEdit* EditKodIzd() const { return FEditKodIzd; }
  QSpinBox* CopyCount() const { return FCopyCount; }
  QComboBox* ComboSetList() const { return FComboSetList; }
  QPushButton* ButtonOk() const { return FButtonOk; }
  QPushButton* ButtonCancel() const { return FButtonCancel; }
  QRadioButton* ShtampButton(int32_t index) const { return FShtampButtons.at(size_t(index)); }
  QCheckBox* WriteToGabaritsBox() const { return FWriteToGabarits; }
  QLineEdit* EditDeveloper() const { return FEditDeveloper; }
  QRadioButton* PanelButton(int32_t index) const { return FPanelButtons.at(size_t(index)); }
  QLineEdit* TemplateEdit(int32_t row) const { return FTemplateEdits.at(size_t(row)); }
  QLabel* TemplatePreview(int32_t row) const { return FTemplatePreviews.at(size_t(row)); }
  QToolButton* TemplateButton(int32_t row) const { return FTemplateButtons.at(size_t(row)); }
  QToolButton* PlaceholderButton(int32_t row) const { return FPlaceholderButtons.at(size_t(row)); }
  QMenu* TemplateMenu() const { return FTemplateMenu; }
  QMenu* PlaceholderMenu() const { return FPlaceholderMenu; }
  // The row the two menus act on (1 to 5, 0 before any click).
  int32_t MenuRow() const { return FMenuRow; }
  // Opens the menu the way a click on the row's button does (the menu is
  // shown unless noShow, for tests that pick an item directly).
  void PrepareTemplateMenu(int32_t row);
  void PreparePlaceholderMenu(int32_t row);

  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildHeader(QWidget* host);
  void BuildLeftPanel(QWidget* host);
  void BuildPages();
  QWidget* BuildTemplates();
  void RefreshFromLogic();
  void PushToLogic();
  void PressOk();

  IDrawingsMainMaker& FDrawings;
  std::unique_ptr<TAlignModelsPanel> FAlignModelsPanel;
  std::unique_ptr<IDrawingsMainPages> FPages;
  std::unique_ptr<IDrawingsSmallDialogs> FDialogs;
  std::unique_ptr<TDrawingsMain> FLogic;
  bool FUpdating = false;
  int32_t FMenuRow = 0;

  QLineEdit *FEditZakaz = nullptr, *FEditIzdelie = nullptr, *FEditKodIzd = nullptr;
  QSpinBox* FCopyCount = nullptr;
  std::array<QRadioButton*, 2> FMakeTypeButtons{};
  QComboBox* FComboSetList = nullptr;
  QPushButton *FButtonAddSet = nullptr, *FButtonDeleteSet = nullptr, *FBitBtnRenameSet = nullptr,
              *FBitBtnSaveSet = nullptr, *FBitBtnLoadSet = nullptr;
  QPushButton *FButtonOk = nullptr, *FButtonCancel = nullptr;
  std::array<QRadioButton*, DrawingsMainShtampCount> FShtampButtons{};
  QString FShtampHints[DrawingsMainShtampCount];
  QCheckBox* FWriteToGabarits = nullptr;
  QPushButton *FSpeedButton4 = nullptr, *FButtonShtampFields = nullptr;
  QLabel* FLabelDeveloper = nullptr;
  QLineEdit* FEditDeveloper = nullptr;
  QGroupBox* FRadioGroupPanel = nullptr;
  std::array<QRadioButton*, 2> FPanelButtons{};
  std::array<QLineEdit*, DrawingsTemplateRowCount> FTemplateEdits{};
  std::array<QLabel*, DrawingsTemplateRowCount> FTemplatePreviews{};
  std::array<QToolButton*, DrawingsTemplateRowCount> FTemplateButtons{}, FPlaceholderButtons{};
  QMenu *FTemplateMenu = nullptr, *FPlaceholderMenu = nullptr;
  QTabWidget* FPageControlMain = nullptr;
  QListWidget *FListBoxDrawing = nullptr, *FListBoxSpecif = nullptr;
  QStackedWidget *FPagesDrawing = nullptr, *FPagesSpecif = nullptr;
};

// Creates the dialog with the maker, shows it modally and frees it; true
// when it was closed with OK.
bool ShowFormDrawingsMain(IDrawingsMainMaker& drawings);

// Registers ShowFormDrawingsMain for the maker's run, with the real pages
// and small dialogs.
void RegisterDrawingsForms();

} // namespace orv
