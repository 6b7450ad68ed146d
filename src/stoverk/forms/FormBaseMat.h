// The window "База материалов и комплектующих" over TFrmBaseMat
// (Un_BaseMat.h): the group tree, the materials grid with its filter and
// footer, the two attendant panes, the menus and the notice of other
// users' changes. Every action forwards to the plain class.
#pragma once

#include <string>
#include <vector>

#include "stoverk/Un_BaseMat.h"
#include "stoverk/forms/BaseWindowCommon.h"

class QAction;
class QKeyEvent;
class QTableView;

namespace stoverk {

class FormBaseMat : public FormAttendBase {
public:
  // basePath: the display path of the base, shortened in the caption.
  FormBaseMat(TFrmBaseMat& base, const std::string& basePath, QWidget* parent = nullptr);
  ~FormBaseMat() override;

  QTableView* MaterialGrid() const { return FGrid; }
  // Opens the card of a material once the window runs (ShowMaterialCard).
  void QueueMaterialCard(int32_t idMaterial);
  // The widths, the size and the state into the settings, then the file.
  void StoreSettings() override;
  // The enabled states of the pop-up menus (run as one opens).
  void UpdateMenuStates();
  // The group and materials menus' "Вставить сопутствие из буфера",
  // "Информация о материале", "Показать группу".
  QAction* GroupPasteAction() const { return FGroupPaste; }
  QAction* MaterialPasteAction() const { return FMaterialPaste; }
  QAction* InfoAction() const { return FInfo; }
  QAction* ShowGroupAction() const { return FShowGroup; }
  // "Добавить", "Удалить" or "Скопировать в буфер" of the attendant pane
  // shown (materials or operations).
  QAction* AttendAction(bool operations, const std::string& caption) const;

protected:
  // Ctrl+Enter anywhere in the window closes it with OK.
  void keyPressEvent(QKeyEvent* event) override;
  void EditItem() override;
  void UpdateTexts() override;

private:
  void AttachPopup(QWidget* w);
  // The header's sort indicator as the settings hold it.
  void ShowSort();

  TFrmBaseMat& FBase;
  QAction* FGroupPaste = nullptr;
  QAction* FMaterialPaste = nullptr;
  QAction* FInfo = nullptr;
  QAction* FShowGroup = nullptr;
  QAction* FShowGroupSeparator = nullptr;
  struct TAttendMenu {
    QTableView* Grid;
    QAction *Add, *Delete, *Copy;
    bool Operations;
  };
  std::vector<TAttendMenu> FAttendMenus;
};

// Registers the window for the library's ShowMaterialBase and
// ShowMaterialCard (kind 1).
void RegisterMaterialWindow();

} // namespace stoverk
