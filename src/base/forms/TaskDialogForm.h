// The window of the emulated task dialog: shows the controls that
// TTaskDialogEmu laid out and forwards clicks, keys, links and the timer to
// it. Everything it shows is decided there.
#pragma once

#include <QFont>
#include <QTimer>
#include <exception>
#include <functional>
#include <vector>

#include "base/TaskDialogs.h"
#include "base/forms/Localization.Forms.h"

class QFrame;

namespace orv {

// Text measuring with the window's fonts.
class TQtTaskMeasurer : public ITaskDialogMeasurer {
public:
  explicit TQtTaskMeasurer(const QFont& font);
  int32_t TextHeight(const std::string& text, int32_t width, TTaskFont font) override;
  TTaskSize TextExtent(const std::string& text, TTaskFont font) override;
  TTaskSize ButtonIdealSize(const std::string& caption) override;
  int32_t CommandLinkHeight(const std::string& caption, const std::string& note, int32_t width) override;
  int32_t IconSize() override;
  const QFont& Font(TTaskFont font) const { return font == TTaskFont::Title ? FTitle : FNormal; }

private:
  QFont FNormal, FTitle;
};

class TTaskForm : public TForm, public ITaskDialogView {
public:
  explicit TTaskForm(const TTaskDialogConfig& config);
  ~TTaskForm() override;

  ITaskDialogMeasurer& Measurer() override { return FMeasurer; }
  void ShowModal(TTaskDialogEmu& dialog) override;
  void EndModal() override;
  void Changed() override;

  // The widget showing control `index` of the dialog (nullptr before showing).
  QWidget* ControlWidget(size_t index) const { return index < FWidgets.size() ? FWidgets[index] : nullptr; }
  TTaskDialogEmu* Dialog() const { return FDialog; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  void Build();
  void Sync();
  void SyncControl(size_t index);
  QWidget* CreateControl(const TTaskControl& control);
  QWidget* PanelWidget(TTaskPanel panel) const;
  QRect Place(const TTaskRect& r, int parentWidth) const;
  void PlaceWindow();
  // Runs a call into the dialog; an exception ends the window and is raised
  // again once the modal loop has returned.
  void Guard(const std::function<void()>& call);

  TQtTaskMeasurer FMeasurer;
  uint32_t FFlags;
  TTaskDialogEmu* FDialog = nullptr;
  QWidget* FWorkArea = nullptr;
  QWidget* FButtonPanel = nullptr;
  QWidget* FExpandPanel = nullptr;
  QFrame* FButtonBevel = nullptr;
  QFrame* FExpandBevel = nullptr;
  std::vector<QWidget*> FWidgets;
  QTimer FTimer;
  std::exception_ptr FError;
  int FFocused = -1;
};

// A text of the dialog as shown: "\r\n" and a lone "\r" break the line
// like "\n".
QString TaskDialogText(const std::string& text);

// The text of a link label as rich text: <a href="..."> marks kept, the
// rest shown as written.
QString TaskDialogLinkHtml(const std::string& text);

} // namespace orv
