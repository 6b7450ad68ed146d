// The window of the error-notice list: a floating tool window (not an MDI
// child) at the bottom left of the host's work area, with the list of
// notices and the "Проверить" button. It shows what its TOvErrorChecking
// keeps and hands clicks back to it; its close button only hides it.
#pragma once

#include <QRect>
#include <functional>

#include "base/forms/Localization.Forms.h"
#include "view3d/OrvErrorChecking.h"

class QListWidget;
class QToolBar;
class QToolButton;

namespace orv {

class TFormErrorChecking : public TForm, public IErrorCheckingView {
public:
  // Not owned by any widget; placed with its left edge at the work area's
  // left and its bottom at the work area's bottom.
  explicit TFormErrorChecking(TOvErrorChecking* owner);

  // ---- IErrorCheckingView ----
  void SetCaption(const std::string& caption) override;
  void ShowWindow() override { show(); }
  void HideWindow() override { hide(); }
  void AddItem(const std::string& caption) override;
  void ClearItems() override;
  void FocusItem(int32_t index) override;
  void FocusMainForm() override;

  // The list was clicked.
  void ListViewErrorsClick();

  QListWidget* ListViewErrors = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolButton* BtnUpdate = nullptr;
  TOvErrorChecking* OvErrorChecking() const { return FOvErrorCheching; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  TOvErrorChecking* FOvErrorCheching;
};

// The screen rectangle of the host's work area (its MDI client area); by
// default the available area of the primary screen.
using TErrorCheckingWorkArea = std::function<QRect()>;
void SetErrorCheckingWorkArea(TErrorCheckingWorkArea area);
// The window that gets the focus back (nil: the active window stays).
void SetErrorCheckingMainWindow(QWidget* window);

// Makes every new error-notice list show this window.
void RegisterErrorCheckingWindow();

} // namespace orv
