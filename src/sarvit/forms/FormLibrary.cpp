/*
 * Shows the folders and members of a furniture library as a tree and hands a chosen member's
 * qualified path to a callback. ShowLibrary sets the file name and fills the tree through the
 * recursive AddFolder; an exception anywhere in that walk leaves a single line with the error
 * text. Double click and Enter both go to HandOver, which does nothing until a callback is set.
 */
#include "sarvit/forms/FormLibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/LibManager.h"

namespace orv::sarvit {

namespace {
constexpr int PathRole = Qt::UserRole + 1;
constexpr int FolderRole = Qt::UserRole + 2;

// Root entries get no leading separator: an empty folder and "a" give "a", while "dir" and "a"
// give "dir\a".
std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}
} // namespace

TSarvitLibraryWindow::TSarvitLibraryWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("FileOpenBlf");
  resize(446, 412);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Tree = new QTreeWidget(this);
  Tree->setObjectName("TreeLibrary");
  Tree->setHeaderHidden(true);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->installEventFilter(this);
  layout->addWidget(Tree);
  connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* n) { HandOver(n); });
}

// Reads one folder, then calls itself for each subfolder, so folders precede files at each level.
// FFile has to be set beforehand, and exceptions from the library code pass through to
// ShowLibrary.
void TSarvitLibraryWindow::AddFolder(QTreeWidgetItem* parent, const std::string& path) {
  ILibraryPtr lib = GetLibManager().OpenLibrary(FFile, true);
  std::vector<std::string> folders, files;
  lib->GetDirectories(path, folders);
  lib->GetFiles(path, files);
  QStyle* st = QApplication::style();
  auto add = [&](const std::string& name, bool folder) {
    QTreeWidgetItem* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
    node->setText(0, QString::fromStdString(name));
    node->setData(0, PathRole, QString::fromStdString(Join(path, name)));
    node->setData(0, FolderRole, folder);
    node->setIcon(0, st->standardIcon(folder ? QStyle::SP_DirClosedIcon : QStyle::SP_FileIcon));
    return node;
  };
  for (const std::string& f : folders)
    AddFolder(add(f, true), Join(path, f));
  for (const std::string& f : files)
    add(f, false);
}

bool TSarvitLibraryWindow::ShowLibrary(const std::string& file) {
  Tree->clear();
  FError.clear();
  FFile = file;
  setWindowTitle(QString::fromStdString(file));
  try {
    AddFolder(nullptr, "");
  } catch (const std::exception& e) {
    // The walk may have added nodes before it threw, so they are dropped.
    Tree->clear();
    FError = e.what();
    auto* item = new QTreeWidgetItem(Tree);
    item->setText(0, QString::fromStdString(FError));
    // Marked as a folder so that HandOver refuses the error line.
    item->setData(0, FolderRole, true);
    return false;
  }
  return true;
}

QTreeWidgetItem* TSarvitLibraryWindow::FindNode(const std::string& innerPath) const {
  const QString p = QString::fromStdString(innerPath);
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if ((*it)->data(0, PathRole).toString() == p) return *it;
  return nullptr;
}

bool TSarvitLibraryWindow::HandOver(QTreeWidgetItem* node) {
  if (!node || node->data(0, FolderRole).toBool() || !FCallback) return false;
  // Two backslashes divide library from member: x.bln and dir\a give x.bln\\dir\a.
  return FCallback(FFile + "\\\\" + node->data(0, PathRole).toString().toStdString(), 0);
}

bool TSarvitLibraryWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Tree && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      HandOver(Tree->currentItem());
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

} // namespace orv::sarvit
