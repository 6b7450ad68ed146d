// ContourEditorForm: the window of the contour editor. A 3D view runs the
// editor; above it the parameter panel shows the buttons and value fields
// of the editor and its tools, its context menu their menu items, and the
// prompt line below it the running tool's prompt.
#pragma once

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contour/ContourEditor.h"
#include "contour/DynToolParameters.h"

class QAction;
class QActionGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;

namespace orv {

class TControl3D;

// The parameter panel as Qt widgets: buttons are tool buttons, value fields
// a caption with a line edit, menu items actions of the context menu.
class TQtToolPanel : public QWidget, public IDynParameters, public IDynToolParameters {
public:
  explicit TQtToolPanel(QWidget* parent = nullptr);
  ~TQtToolPanel() override;

  void BeginUpdate() override;
  void EndUpdate() override;
  IDynPos* Pos3() override { return nullptr; }

  IDynButton* AddButton(const std::string& caption) override;
  IDynSeparator* AddSeparator() override;
  void GroupButtons(const std::vector<IDynButton*>& buttons) override;
  IDynInteger* AddInteger(const std::string& caption) override { return AddInteger(caption, 0); }
  IDynInteger* AddInteger(const std::string& caption, int32_t value) override;
  IDynFloat* AddFloat(const std::string& caption) override { return AddFloat(caption, 0); }
  IDynFloat* AddFloat(const std::string& caption, double value) override;
  IDynButton* AddMenuItemTop(const std::string& caption) override { return AddMenuItem(caption, 0); }
  IDynButton* AddMenuItemMiddle(const std::string& caption) override { return AddMenuItem(caption, 1); }
  IDynButton* AddMenuItemBottom(const std::string& caption) override { return AddMenuItem(caption, 2); }
  void RemoveItem(IDynControl* item) override;

  // The context menu built from the menu items (top, middle, bottom).
  QMenu* Menu() const { return FMenu; }
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  IDynControl* Item(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  // The item of that caption; nil when none.
  IDynControl* Find(const std::string& caption) const;
  // The menu item of that caption; nil when none.
  IDynControl* FindMenuItem(const std::string& caption) const;
  // The widget showing an item (nil for menu items).
  QWidget* ItemWidget(const IDynControl* item) const;
  // The action of a button or menu item, the line edit of a value field
  // (nil for other items).
  QAction* ItemAction(const IDynControl* item) const;
  QLineEdit* ItemEdit(const IDynControl* item) const;

  // Images of the buttons: index to the host's picture (none by default).
  std::function<QIcon(int32_t)> ImageSource;

private:
  IDynButton* AddMenuItem(const std::string& caption, int group);
  void RebuildMenu();

  QHBoxLayout* FLayout;
  QMenu* FMenu;
  int FUpdateLevel = 0;
  int FGroups = 0;
  // The menu's own radio groups of the twins of grouped buttons.
  std::map<int, QActionGroup*> FMenuGroups;
  std::vector<std::unique_ptr<IDynControl>> FItems;
};

// The window: view, panel and prompt line.
class TContourEditorForm : public QWidget {
public:
  explicit TContourEditorForm(QWidget* parent = nullptr);
  ~TContourEditorForm() override;

  TControl3D* View() const { return FView; }
  TQtToolPanel* Panel() const { return FPanel; }
  QLabel* Prompt() const { return FPrompt; }
  // Starts the editor on the object's contour; nil when it cannot start.
  TContourEditorAction* Edit(TObject3D* object, T2DElemList* contour);
  // The running editor; nil once it has ended.
  TContourEditorAction* Editor() const;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TControl3D* FView;
  TQtToolPanel* FPanel;
  QLabel* FPrompt;
};

} // namespace orv
