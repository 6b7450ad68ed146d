// The open and save dialogs of the label program's dialogs: a filter in
// the "Description|*.ext" form, the default extension and a proposed name.
// A dialog's hook answers instead when it is set (tests); an empty answer
// cancels.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace orv::tavlo {

struct TTavloFileAsk {
  bool Save = false;
  std::string Filter;     // "Description|*.ext"
  std::string DefaultExt; // without the point
  std::string FileName;   // proposed
};

using TTavloFileHook = std::function<std::string(const TTavloFileAsk&)>;

// The hook's answer when there is one, else the window library's dialog.
std::string AskTavloFile(const TTavloFileHook& hook, const TTavloFileAsk& ask, QWidget* parent);

} // namespace orv::tavlo
