// The Qt side of a document window: the widget the host places in a
// QMdiSubWindow. It shows the window without flicker and passes the MDI
// activation and the caption on to the document window's logic.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "view3d/ChildForm.h"

namespace orv {

class TChildWindow : public QWidget {
public:
  // The widget shows the document window; it does not own it.
  explicit TChildWindow(TCustomChild* child, QWidget* parent = nullptr);

  TCustomChild* Child() const { return FChild; }
  // Adds the widget to the MDI area with redrawing of the area switched off,
  // then redraws the area with its frame and children once.
  QMdiSubWindow* Show(QMdiArea* area);
  // Sets the document's caption and the sub-window's title.
  void SetCaption(const std::string& caption);

private:
  TCustomChild* FChild;
  QMdiSubWindow* FSub = nullptr;
};

} // namespace orv
