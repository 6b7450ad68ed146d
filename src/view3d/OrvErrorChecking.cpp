/*
 * Keeps the notices and their display lines as two parallel lists, so one index serves both, and
 * mirrors each change to the window when there is one. Add extends both lists together, ListClick
 * reads them by the clicked index and Clear empties them together. Visibility and the focused line
 * are held here too, so the list works the same without a window.
 */
#include "view3d/OrvErrorChecking.h"

#include "base/Localization.h"

namespace orv {

namespace {
TErrorCheckingViewFactory& ViewFactory() {
  static TErrorCheckingViewFactory factory;
  return factory;
}
} // namespace

TErrorCheckingViewFactory SetErrorCheckingViewFactory(TErrorCheckingViewFactory factory) {
  TErrorCheckingViewFactory previous = std::move(ViewFactory());
  ViewFactory() = std::move(factory);
  return previous;
}

TOvErrorChecking::TOvErrorChecking() {
  if (ViewFactory()) FView = ViewFactory()(this);
  Clear();
}

TOvErrorChecking::~TOvErrorChecking() {
  Clear();
  // The window is freed last because Clear still calls it.
  FView.reset();
}

void TOvErrorChecking::SetCaption(const std::string& value) {
  FCaption = value;
  if (FView) FView->SetCaption(value);
}

void TOvErrorChecking::SetVisible(bool value) {
  if (value)
    Open(std::string());
  else
    Close();
}

TActionNotify* TOvErrorChecking::Add(std::unique_ptr<TActionNotify> notice) {
  if (!notice) return nullptr;
  TActionNotify* result = notice.get();
  FNotifications.push_back(std::move(notice));
  const std::string line = "  " + result->Description();
  FLines.push_back(line);
  if (FView) FView->AddItem(line);
  // Holds only for the first notice after a Clear (-1); later ones leave the focused line alone.
  if (FFocused < 0) {
    FFocused = 0;
    if (FView) FView->FocusItem(0);
  }
  if (!FVisible) {
    FVisible = true;
    if (FView) FView->ShowWindow();
    FocusMainForm();
  }
  return result;
}

void TOvErrorChecking::Clear() {
  FNotifications.clear();
  FLines.clear();
  FFocused = -1;
  if (FView) FView->ClearItems();
}

void TOvErrorChecking::Open(const std::string& caption) {
  Clear();
  FVisible = true;
  if (FView) FView->ShowWindow();
  SetCaption(caption);
  FocusMainForm();
}

void TOvErrorChecking::Close() {
  FVisible = false;
  if (FView) FView->HideWindow();
}

void TOvErrorChecking::ListClick(int32_t selectedIndex) {
  if (selectedIndex < 0 || selectedIndex >= Count()) return;
  FFocused = selectedIndex;
  // The line is the description after two spaces.
  const std::string& line = FLines[size_t(selectedIndex)];
  // With an untranslated text, "  Ошибок не найдено" gives start 2 and the rest matches, so
  // nothing is selected; an all-blank line gives npos and goes on to Select.
  const size_t start = line.find_first_not_of(' ');
  if (start != std::string::npos && line.compare(start, std::string::npos, TranslateStr(NoErrorsText)) == 0) return;
  FNotifications[size_t(selectedIndex)]->Select();
  FocusMainForm();
}

void TOvErrorChecking::UpdateClick() {
  if (FOnUpdate) FOnUpdate(this);
}

void TOvErrorChecking::FocusMainForm() {
  if (FView) FView->FocusMainForm();
}

} // namespace orv
