// The key filter of the print program's number boxes. Of the keys that type
// a character only backspace, the digits and the decimal separator (and the
// minus where the box takes negative values) reach the box; a comma or a
// point is typed as the decimal separator. Keys that edit or move (arrows,
// Delete, Home, End, Tab, the Ctrl shortcuts) pass. Enter goes to OnEnter
// when one is given, and no further.
//
// An editable combo box gets the keys itself and hands them to its line
// edit directly, past any filter of that edit: the filter sits on the box
// and on its edit, so a key is filtered whichever of them receives it.
#pragma once

#include <QObject>

#include <functional>

class QLineEdit;
class QWidget;

namespace orv::druvok {

class TDrvNumberKeys : public QObject {
public:
  // A QLineEdit or an editable QComboBox; the filter is owned by the box.
  TDrvNumberKeys(QWidget* box, bool allowNegative, std::function<void()> onEnter = {});

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* FEdit = nullptr;
  bool FNegative;
  std::function<void()> FOnEnter;
};

} // namespace orv::druvok
