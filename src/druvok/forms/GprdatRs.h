// TFormRes: the hidden window that holds the print kernel's numbered texts
// as the lines of three lists, so that a language file translates them like
// any window ("ListBoxRes-Items(0)"): ListBoxZap the prompts (from 1),
// ListBoxRes the command texts (from 0), ListBoxErr the error texts (from 6).
// The main window creates it first; LoadCommandTexts hands the lines to the
// kernel's text tables (druvok/DrvTexts.h).
#pragma once

#include <QWidget>

class QListWidget;

namespace orv::druvok {

class TFormRes : public QWidget {
public:
  // A window of its own that is never shown; translated at once unless the
  // language is Russian.
  explicit TFormRes(QWidget* owner);

  void LoadCommandTexts();

  QListWidget* ListBoxZap = nullptr;
  QListWidget* ListBoxRes = nullptr;
  QListWidget* ListBoxErr = nullptr;
};

} // namespace orv::druvok
