// The viewer's window over a furniture library (".bln"): a stay-on-top
// window with the library's folders and members, which hands a member to
// its handler on a double click or Enter, as the library windows of the
// suite do (the member's library-qualified path and the count still to
// come, 0 for a single member).
#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace orv::sarvit {

class TSarvitLibraryWindow : public QWidget {
public:
  using TCallback = std::function<bool(const std::string& path, int32_t remaining)>;
  explicit TSarvitLibraryWindow(QWidget* parent = nullptr);

  void SetCallback(TCallback callback) { FCallback = std::move(callback); }
  // Opens the library (read-only) and shows its tree; a library that cannot
  // be opened is reported in the window's line and leaves the tree empty.
  bool ShowLibrary(const std::string& file);
  const std::string& File() const { return FFile; }
  // The member's node by its path inside the library; null when none.
  QTreeWidgetItem* FindNode(const std::string& innerPath) const;
  // The handler's answer for a node; false for a folder.
  bool HandOver(QTreeWidgetItem* node);
  const std::string& ErrorText() const { return FError; }

  QTreeWidget* Tree = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void AddFolder(QTreeWidgetItem* parent, const std::string& path);
  TCallback FCallback;
  std::string FFile, FError;
};

} // namespace orv::sarvit
