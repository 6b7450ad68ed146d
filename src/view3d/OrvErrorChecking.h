// OrvErrorChecking: the error-notice list of a 3D document window. Checking
// tools hand their notices to it; it shows one line per notice in a small
// floating window at the bottom left of the host's work area, selects the
// objects of a notice when its line is clicked and runs the check again
// from its "Проверить" button. TOvErrorChecking keeps what the window shows
// (caption, visibility, lines, the focused line); the window itself is the
// Qt form of view3d/forms, made through the factory registered at start-up.
// Without a factory the list runs without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view3d/ActionNotify.h"

namespace orv {

class TOvErrorChecking;

// The window of the list.
class IErrorCheckingView {
public:
  virtual ~IErrorCheckingView() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void AddItem(const std::string& caption) = 0;
  virtual void ClearItems() = 0;
  virtual void FocusItem(int32_t index) = 0;
  // Gives the keyboard focus back to the application's main window.
  virtual void FocusMainForm() = 0;
};

using TErrorCheckingViewFactory = std::function<std::unique_ptr<IErrorCheckingView>(TOvErrorChecking* owner)>;
// Sets the maker of the windows (nil: lists without a window); answers the
// previous one.
TErrorCheckingViewFactory SetErrorCheckingViewFactory(TErrorCheckingViewFactory factory);

class TOvErrorChecking : public IActionNotificationWindow {
public:
  // The line of a check that found nothing; a click on it selects nothing.
  static constexpr const char* NoErrorsText = "Ошибок не найдено";

  // Hidden and empty.
  TOvErrorChecking();
  ~TOvErrorChecking() override;
  TOvErrorChecking(const TOvErrorChecking&) = delete;
  TOvErrorChecking& operator=(const TOvErrorChecking&) = delete;

  // ---- IActionNotificationWindow ----
  void* GetObject() override { return this; }
  void SetCaption(const std::string& value) override;
  bool GetVisible() const override { return FVisible; }
  void SetVisible(bool value) override;
  TUpdateEvent GetOnUpdate() const override { return FOnUpdate; }
  void SetOnUpdate(TUpdateEvent value) override { FOnUpdate = std::move(value); }
  // Appends the notice and its line ("  " + description); the first line
  // gets the focus; a hidden window is shown and the focus goes back to
  // the main window.
  TActionNotify* Add(std::unique_ptr<TActionNotify> notice) override;
  // Frees every notice and empties the lines.
  void Clear() override;
  // Clear, show, caption, focus back to the main window.
  void Open(const std::string& caption) override;
  // Hides the window; the notices stay until the next Clear.
  void Close() override;

  // ---- What the window shows ----
  const std::string& Caption() const { return FCaption; }
  bool Visible() const { return FVisible; }
  int32_t Count() const { return static_cast<int32_t>(FNotifications.size()); }
  TActionNotify* Notifications(int32_t index) const { return FNotifications.at(size_t(index)).get(); }
  const std::vector<std::string>& Lines() const { return FLines; }
  // The focused line; -1 without lines.
  int32_t FocusedIndex() const { return FFocused; }
  IErrorCheckingView* View() const { return FView.get(); }

  // ---- The window's controls ----
  // A click on the list with that line selected (-1: none): the notice
  // selects its objects unless the line reads "Ошибок не найдено"; the
  // focus goes back to the main window.
  void ListClick(int32_t selectedIndex);
  // "Проверить": the update handler, when one is set.
  void UpdateClick();
  // The window's close button: only hides.
  void CloseRequest() { Close(); }

private:
  void FocusMainForm();

  std::unique_ptr<IErrorCheckingView> FView;
  std::string FCaption;
  std::vector<std::unique_ptr<TActionNotify>> FNotifications;
  std::vector<std::string> FLines;
  int32_t FFocused = -1;
  bool FVisible = false;
  TUpdateEvent FOnUpdate;
};

} // namespace orv
