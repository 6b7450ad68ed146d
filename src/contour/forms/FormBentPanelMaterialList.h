// FormBentPanelMaterialList: the dialog "Выбор материалов гнутой панели" in
// which the user sets the layers of a bent panel: the materials of the
// sheet-material base on the left ("Текущие материалы"), the panel's layers
// on the right ("Материалы гнутой панели", the first one the panel's own
// material), the buttons ">" and "<" between them and the row "Толщина
// панели" + "зазор между слоями" = total under the layers. The layers are
// reordered by dragging them inside their list. The dialog shows the state
// of a TBentPanelMaterialList and forwards the user's actions to it. Its
// size and position are kept under "FormData"/"TFrmBentPanelMtList".
#pragma once

#include <QListWidget>
#include <functional>

#include "base/forms/Localization.Forms.h"
#include "contour/BentPanelMaterialList.h"
#include "formats/NativeXml.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

// The layer list: drags are taken only from itself, and a drop moves the
// dragged (selected) layer through OnDropAt instead of moving the item.
class TBentLayerListWidget : public QListWidget {
public:
  explicit TBentLayerListWidget(QWidget* parent = nullptr);
  // The drop at a point of the viewport: the row under it, or -1 below the
  // last item.
  void DropAt(const QPoint& viewportPos);
  std::function<void(int32_t row)> OnDropAt;

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TFrmBentPanelMtList : public TForm {
public:
  // The class name under which the window keeps its placement.
  static constexpr const char* FormName = "TFrmBentPanelMtList";
  // Runs the form modally (tests replace it); returns the dialog code.
  static std::function<int(TFrmBentPanelMtList&)> Execute;

  // Restores the placement from the settings when there are settings.
  explicit TFrmBentPanelMtList(QWidget* parent = nullptr);
  // Stores the placement in the settings.
  ~TFrmBentPanelMtList() override;

  void LoadMaterials(TFurnPanel* panel, IMebrinerialBase* base);
  void ApplyChanges() { FList.ApplyChanges(); }
  TBentPanelMaterialList& List() { return FList; }

  void SaveWindowSize(TXmlNode node) const;
  void LoadWindowSize(TXmlNode node);

  // Shows the state anew.
  void UpdateView();

  void BtnAddClick();
  void BtnRemoveClick();
  void BtnEditMaterialsClick();

  QWidget* PanelBottom;
  QPushButton *BtnOK, *BtnCancel, *BtnHelp;
  QGroupBox* GroupBoxSrc;
  QListWidget* lbMtList;
  QPushButton* BtnEditMaterials;
  QGroupBox* GroupBoxDest;
  TBentLayerListWidget* lbBentMtList;
  QWidget* PanelCenter;
  QPushButton *BtnAdd, *BtnRemove;
  QWidget* PanelMargin;
  QLabel *Label1, *Label2, *Label3;
  QLineEdit *edMatThick, *edMargin, *edThickness;

protected:
  // The left half takes half of what the centre panel leaves.
  void resizeEvent(QResizeEvent* event) override;

private:
  void FormResize();

  TBentPanelMaterialList FList;
  bool FRefreshing = false;
};

// Makes the material editor of the object inspector open this dialog for a
// single bent panel.
void RegisterBentPanelMaterialsWindow();

} // namespace orv
