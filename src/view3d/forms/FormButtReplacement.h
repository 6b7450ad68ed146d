// The facing replacement dialog "Замена облицовки": the group "Изменить"
// with the three modes, the table "Текущий материал" / "Новый материал"
// with the small panel "..." / "Отменить" floated over the new-material
// cell of the current row, and "ОК", "Отмена", "Справка". It shows the state
// of a TButtReplacement and forwards the user's actions; like a form with
// key preview it sees every key first (Ctrl+Enter confirms, Enter in the
// table opens the choice). Its size, position and the first column's share
// of its width are kept under "FormData"/"TFormButtReplacement".
#pragma once

#include <functional>
#include <memory>

#include "base/forms/Localization.Forms.h"
#include "formats/NativeXml.h"
#include "view3d/ButtReplacement.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace orv {

class TFormButtReplacement : public TForm {
public:
  // Called with the open dialog once it runs (for callers that drive it).
  using TShownEvent = std::function<void(TFormButtReplacement&)>;

  // The class operations: each creates the dialog over the active window,
  // shows it modally and frees it.
  static void Replace(TGetMaterialsEvent get, TReplaceMaterialEvent replace, bool selected,
                      TReplaceMaterialHandEvent replaceHandEvent, const TShownEvent& onShown = nullptr);
  static void ReplaceContourEditor(TGetMaterialsEvent get, TReplaceMaterialEvent replace,
                                   const TShownEvent& onShown = nullptr);
  static void ReplaceForFiles(TGetMaterialsEvent get, TReplaceMaterialEvent replace,
                              const TShownEvent& onShown = nullptr);

  // Restores the size and position (and the column share) from the
  // settings when there are settings.
  explicit TFormButtReplacement(std::unique_ptr<TButtReplacement> state, QWidget* parent = nullptr);
  // Stores the size, position and column share in the settings.
  ~TFormButtReplacement() override;

  TButtReplacement& State() { return *FState; }

  // The placement and "Table"/"CollumnWidth" in a settings node.
  void SaveWindowSize(TXmlNode node) const;
  void LoadWindowSize(TXmlNode node);

  // Shows the state anew.
  void UpdateView();
  // Lays the two columns out for the form width (the first keeps its
  // share, the second takes the rest of 98 % of the width).
  void LayoutColumns();
  // Floats the editor panel over the current row's new-material cell, or
  // hides it.
  void PlaceEditor();

  void BtnOKClick();
  void BtnChooseClick();

  // "Справка" opens the application help at HelpContext through this
  // (the host's help); without it the button is disabled.
  std::function<void(int32_t helpContext)> OnHelp;

  QWidget* PanelOptions() const { return FPanelOptions; }
  QGroupBox* GroupOptions() const { return FGroup; }
  QRadioButton* RbSelected() const { return FRbSelected; }
  QRadioButton* RbAll() const { return FRbAll; }
  QRadioButton* RbBySelect() const { return FRbBySelect; }
  QTableWidget* MtTable() const { return FTable; }
  QWidget* PanelEditor() const { return FPanelEditor; }
  QPushButton* BtnChoose() const { return FBtnChoose; }
  QPushButton* BtnCancelMaterial() const { return FBtnCancelMaterial; }
  QPushButton* BtnOK() const { return FBtnOK; }
  QPushButton* BtnCancel() const { return FBtnCancel; }
  QPushButton* BtnHelp() const { return FBtnHelp; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void GTTranslate() override;

private:
  void RbClick();
  // Runs a user action; a failure is shown as an error box.
  void Guard(const std::function<void()>& action);
  static void Run(std::unique_ptr<TButtReplacement> state, const TShownEvent& onShown);

  std::unique_ptr<TButtReplacement> FState;
  QWidget* FPanelOptions = nullptr;
  QGroupBox* FGroup = nullptr;
  QRadioButton* FRbSelected = nullptr;
  QRadioButton* FRbAll = nullptr;
  QRadioButton* FRbBySelect = nullptr;
  QTableWidget* FTable = nullptr;
  QWidget* FPanelEditor = nullptr;
  QPushButton* FBtnChoose = nullptr;
  QPushButton* FBtnCancelMaterial = nullptr;
  QWidget* FPanelBottom = nullptr;
  QPushButton* FBtnOK = nullptr;
  QPushButton* FBtnCancel = nullptr;
  QPushButton* FBtnHelp = nullptr;
  bool FUpdating = false;
  bool FLayingOut = false;
};

} // namespace orv
