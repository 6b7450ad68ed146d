#include "base/forms/DialogPresenter.h"

#include <QApplication>
#include <map>

#include "base/forms/FileDialogs.h"
#include "base/forms/InputQueryForm.h"
#include "platform/qt/QtDesktop.h"

namespace orv {

namespace {

std::map<std::string, TOpenDialogClass>& OpenDialogClasses() {
  static std::map<std::string, TOpenDialogClass> classes;
  return classes;
}

QWidget* Owner() {
  return QApplication::activeWindow();
}

// The state and, for a window that is not normal, the bounds it returns to.
TFormPlacement CurrentPlacement(const QWidget* form) {
  TFormPlacement p;
  p.WindowState = form->isMaximized()   ? TWindowState::wsMaximized
                  : form->isMinimized() ? TWindowState::wsMinimized
                                        : TWindowState::wsNormal;
  QRect g = p.WindowState == TWindowState::wsNormal ? form->geometry() : form->normalGeometry();
  p.Left = g.left();
  p.Top = g.top();
  p.Width = g.width();
  p.Height = g.height();
  return p;
}

} // namespace

bool TQtDialogPresenter::ExecuteInputQuery(TInputQuery& query) {
  TInputQueryForm form(query, Owner());
  return form.exec() == QDialog::Accepted && query.Accepted();
}

bool TQtDialogPresenter::ChooseColor(uint32_t& color) {
  return QtChooseColor(color, Owner());
}

bool TQtDialogPresenter::SelectDirectory(const std::string& caption, std::string& directory) {
  return QtSelectDirectory(caption, directory, Owner());
}

bool TQtDialogPresenter::ExecuteOpenDialog(TOpenDialogRequest& request) {
  auto it = OpenDialogClasses().find(request.DlgClass);
  if (it != OpenDialogClasses().end() && it->second) return it->second(request, Owner());
  return QtOpenOneFile(request.Title, FileDialogFilterToNameFilters(request.Filter), request.InitialDir,
                       request.FileName, Owner());
}

bool TQtDialogPresenter::ShowFileInFolder(const std::string& fileName) {
  return QtShowInFileManager(fileName);
}

TOpenDialogClass RegisterOpenDialogClass(const std::string& name, TOpenDialogClass dialog) {
  TOpenDialogClass old = std::move(OpenDialogClasses()[name]);
  OpenDialogClasses()[name] = std::move(dialog);
  return old;
}

void LoadFormPosition(QWidget* form, TXmlNode node) {
  if (!form || !node) return;
  TFormPlacement p = CurrentPlacement(form);
  LoadFormPosition(p, node);
  switch (p.WindowState) {
  case TWindowState::wsMaximized: form->setWindowState(Qt::WindowMaximized); break;
  case TWindowState::wsMinimized: form->setWindowState(Qt::WindowMinimized); break;
  case TWindowState::wsNormal:
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(p.Left, p.Top, p.Width, p.Height);
    break;
  }
}

void SaveFormPosition(const QWidget* form, TXmlNode node) {
  if (form && node) SaveFormPosition(CurrentPlacement(form), node);
}

} // namespace orv
