// DynPanelTBX: the viewer's parameter panel on its toolbar "Панель
// параметров". The running tool's buttons, value and text fields, combo
// boxes and material chooser stand on the toolbar, its context-menu
// entries in the panel's popup menu; the X, Y and Z edits of the window
// are the position editor. Items are numbered for the keyboard (Shift with
// a digit for buttons, Alt with a digit for fields) as the hints show.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <random>
#include <vector>

#include "contour/DynToolParameters.h"
#include "quelvin/DynPanelRules.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QWidget;

namespace orv::quelvin {

class TDynTBXControl;

// The position editor over the window's three X/Y/Z edits (not owned): a
// setter shows the value with the editor's precision and calls nothing; a
// typed formula is taken over (the text stays as typed) and reported, one
// that does not evaluate is refused.
class TDynTBXPos : public QObject, public IDynPos {
public:
  TDynTBXPos(QLineEdit* x, QLineEdit* y, QLineEdit* z);

  TVector3d Value() const override { return {FPos[0], FPos[1], FPos[2]}; }
  void SetValue(const TVector3d& value) override;
  void SetX(double x) override { SetAxis(0, x); }
  double GetX() const override { return FPos[0]; }
  void SetY(double y) override { SetAxis(1, y); }
  double GetY() const override { return FPos[1]; }
  void SetZ(double z) override { SetAxis(2, z); }
  double GetZ() const override { return FPos[2]; }

  int32_t GetPrecisionDigitsCount() const { return FPrecision; }
  // Stores only: the texts are not written again.
  void SetPrecisionDigitsCount(int32_t value) { FPrecision = value; }
  void SetOnChange(std::function<void(TDynTBXPos*)> handler) { FOnChange = std::move(handler); }

private:
  void SetAxis(int axis, double value);
  void Accept(int axis);

  QLineEdit* FEdits[3];
  double FPos[3] = {0, 0, 0};
  QString FShown[3];
  int32_t FPrecision = 3;
  std::function<void(TDynTBXPos*)> FOnChange;
};

class TDynTBXParameters : public QObject, public IDynParameters, public IDynToolParameters {
public:
  // The toolbar is the window's; the panel adds its items after those the
  // toolbar has and must go before the toolbar does. pos may be nil.
  TDynTBXParameters(QToolBar* bar, TDynTBXPos* pos);
  ~TDynTBXParameters() override;

  // The action framework's side.
  void SetPrecision(int32_t digitsCount) override { SetPrecisionDigitsCount(digitsCount); }
  IDynPos* Pos3() override { return FPos; }
  void PopupAt(int32_t x, int32_t y) override { PopupMenu(x, y); }
  void BeginUpdate() override;
  void EndUpdate() override;

  // The tools' side.
  IDynButton* AddButton(const std::string& caption) override;
  IDynSeparator* AddSeparator() override;
  void GroupButtons(const std::vector<IDynButton*>& buttons) override;
  IDynInteger* AddInteger(const std::string& caption) override { return AddInteger(caption, 0); }
  IDynInteger* AddInteger(const std::string& caption, int32_t value) override;
  IDynFloat* AddFloat(const std::string& caption) override { return AddFloat(caption, 0); }
  IDynFloat* AddFloat(const std::string& caption, double value) override;
  IDynEdit* AddEdit(const std::string& caption) override;
  IDynCombo* AddCombo() override;
  IDynMaterial* AddMaterialEdit(IMebrinerialBase* materials) override;
  IDynButton* AddMenuItemTop(const std::string& caption) override { return AddMenuItem(caption, 0); }
  IDynButton* AddMenuItemMiddle(const std::string& caption) override { return AddMenuItem(caption, 1); }
  IDynButton* AddMenuItemBottom(const std::string& caption) override { return AddMenuItem(caption, 2); }
  IDynSeparator* AddMenuSeparatorMiddle() override { return AddMenuSeparator(1); }
  IDynSeparator* AddMenuSeparatorBottom() override { return AddMenuSeparator(2); }
  void RemoveItem(IDynControl* item) override;
  void PopupMenu(int32_t x, int32_t y) override;
  void Activate() override;
  bool ActivateEditControl(int32_t index, char32_t first) override;
  bool ClickButton(int32_t index) override;
  bool HighlightNextEditControl() override;
  int32_t GetPrecisionDigitsCount() const override { return FPrecision; }
  void SetPrecisionDigitsCount(int32_t value) override;

  QToolBar* Bar() const { return FBar; }
  QMenu* Menu() const { return FMenu; }
  int32_t GroupIndex() const { return FGroupIndex; }
  // The widgets of an item (nil where it has none).
  QAction* ItemAction(const IDynControl* item) const;
  QLineEdit* ItemEdit(const IDynControl* item) const;
  QComboBox* ItemCombo(const IDynControl* item) const;
  QLabel* ItemLabel(const IDynControl* item) const;
  // The field framed as the next to type into; nil when none.
  QLineEdit* HighlightedEdit() const { return FHighlighted.data(); }

  // Called by the items.
  void ItemsChanged();
  void Highlight(QLineEdit* edit);
  void CheckRadio(TDynTBXControl* button);
  QString FormatValue(double value) const;
  void LeaveFocus();

private:
  struct TRegistered {
    QAction* Action;
    TDynItemKind Kind;
    TDynTBXControl* Control;
  };
  template <class T> T* Own(std::unique_ptr<T> control);
  void Register(QAction* action, TDynItemKind kind, TDynTBXControl* control);
  std::vector<TDynRegItem> RuleItems() const;
  bool SearchEdit(int32_t index, char32_t first, bool activate);
  IDynButton* AddMenuItem(const std::string& caption, int group);
  IDynSeparator* AddMenuSeparator(int group);
  void RebuildMenu();

  QToolBar* FBar;
  TDynTBXPos* FPos;
  QMenu* FMenu;
  std::mt19937 FRandom{std::random_device{}()};
  int32_t FGroupIndex;
  int32_t FPrecision = 3;
  int32_t FLockUpdateCount = 0;
  int32_t FNextMenuId = 1;
  TPopupGroups FPopup;
  std::vector<TRegistered> FItems;
  std::vector<std::unique_ptr<TDynTBXControl>> FControls;
  QPointer<QLineEdit> FHighlighted;
  QPointer<QWidget> FFrame;
};

} // namespace orv::quelvin
