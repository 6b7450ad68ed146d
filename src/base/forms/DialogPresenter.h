// The presenter that shows TDialogs in Qt windows: task dialogs in the
// emulation's window, the input form, and the desktop's colour, folder and
// file choosers and file manager.
#pragma once

#include <functional>
#include <string>

#include "base/MessageDialogs.h"

class QWidget;

namespace orv {

class TQtDialogPresenter : public TDialogPresenter {
public:
  bool ExecuteInputQuery(TInputQuery& query) override;
  bool ChooseColor(uint32_t& color) override;
  bool SelectDirectory(const std::string& caption, std::string& directory) override;
  bool ExecuteOpenDialog(TOpenDialogRequest& request) override;
  bool ShowFileInFolder(const std::string& fileName) override;
};

// An open dialog of its own kind (a preview dialog, for example), found by
// the DlgClass of the request. Returns the previous one of that name.
using TOpenDialogClass = std::function<bool(TOpenDialogRequest& request, QWidget* parent)>;
TOpenDialogClass RegisterOpenDialogClass(const std::string& name, TOpenDialogClass dialog);

// A form's placement in an XML node (see TFormPlacement).
void LoadFormPosition(QWidget* form, TXmlNode node);
void SaveFormPosition(const QWidget* form, TXmlNode node);

} // namespace orv
