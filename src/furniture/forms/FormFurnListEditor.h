// The component list editor window ("Список вложенной фурнитуры"): the grid
// of names and articles, "ОК", "Отмена", "Удалить", "Добавить" and the menu
// "&Файл" with "Открыть" and "Сохранить". It shows a TFrmFurnListEditor.
#pragma once

#include <string>

#include <QDialog>

#include "furniture/FormFurnListEditor.h"

class QPushButton;

namespace orv {

class TParamGridWidget;

class TFurnListEditorWindow : public QDialog {
public:
  explicit TFurnListEditorWindow(TFrmFurnListEditor& editor, QWidget* parent = nullptr);

  TParamGridWidget* Grid() const { return FGrid; }
  QPushButton* ButtonAdd() const { return FAdd; }
  QPushButton* ButtonDelete() const { return FDelete; }
  // "Открыть" and "Сохранить" once a file is chosen; a file error is shown
  // and the rows stay.
  void OpenFile(const std::string& fileName);
  void SaveFile(const std::string& fileName);
  // The grid's client width split between the two columns.
  void FitColumns();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  TFrmFurnListEditor& FEditor;
  TParamGridWidget* FGrid = nullptr;
  QPushButton* FAdd = nullptr;
  QPushButton* FDelete = nullptr;
  bool FResized = false;
};

} // namespace orv
