// The technical-requirements editor "Технические требования" on the
// screen: the plain-text memo, the tool bar (new, open, save, insert and
// delete an item number, place on the sheet, the text height box), the
// header showing the caret's line:column, and the menus "Файл", "Формат"
// and the disabled "Шаблоны". The memo is read back into the model after
// every change; what the model changes is shown again with the caret kept.
#pragma once

#include <QDialog>
#include <functional>

#include "commands2d/KomTT.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QToolButton;

namespace orv {

class TFormTTDialog : public QDialog {
public:
  static constexpr int MinWidth = 520, MinHeight = 360;

  explicit TFormTTDialog(TFormTT& model, QWidget* parent = nullptr);
  // The memo and the height box lose the focus while the children go:
  // their filters and signals are cut first.
  ~TFormTTDialog() override;

  QPlainTextEdit* MemoTT() const { return FMemo; }
  QComboBox* ComboBoxHtxt() const { return FHeight; }
  QLabel* Header1() const { return FHeader; }
  QMenuBar* Menu() const { return FMenu; }
  QMenu* Templates() const { return FTemplates; }
  QToolButton* ToolButton(const char* name) const;
  QAction* DosAction() const { return FDos; }

  void FromModel();
  void ToModel();

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void Run(const std::function<void()>& action);
  void ShowHeader();

  TFormTT& FModel;
  QPlainTextEdit* FMemo = nullptr;
  QComboBox* FHeight = nullptr;
  QLabel* FHeader = nullptr;
  QMenuBar* FMenu = nullptr;
  QMenu* FTemplates = nullptr;
  QAction* FDos = nullptr;
  bool FUpdating = false;
};

} // namespace orv
