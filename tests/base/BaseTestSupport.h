// Fakes for the base-service tests: a text measurer with fixed metrics, a
// task-dialog window that runs a script instead of showing anything, and a
// presenter that records what TDialogs would show and answers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/StrUtils.h"
#include "base/TaskDialogs.h"

namespace orv::test {

// 6 pixels per character, 13 per line, greedy word wrap.
class TFakeMeasurer : public ITaskDialogMeasurer {
public:
  static constexpr int32_t CharWidth = 6;
  static constexpr int32_t LineHeight = 13;

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i; (i = text.find('\n', start)) != std::string::npos; start = i + 1)
      lines.push_back(text.substr(start, i - start));
    lines.push_back(text.substr(start));
    return lines;
  }

  int32_t TextHeight(const std::string& text, int32_t width, TTaskFont) override {
    if (text.empty()) return 0;
    int32_t perLine = std::max<int32_t>(1, width / CharWidth), lines = 0;
    for (const std::string& line : Lines(text)) {
      int32_t n = static_cast<int32_t>(Utf8Length(line));
      lines += std::max<int32_t>(1, (n + perLine - 1) / perLine);
    }
    return lines * LineHeight;
  }
  TTaskSize TextExtent(const std::string& text, TTaskFont) override {
    if (text.empty()) return {};
    int32_t w = 0;
    std::vector<std::string> lines = Lines(text);
    for (const std::string& line : lines)
      w = std::max<int32_t>(w, static_cast<int32_t>(Utf8Length(line)) * CharWidth);
    return {w, static_cast<int32_t>(lines.size()) * LineHeight};
  }
  TTaskSize ButtonIdealSize(const std::string& caption) override {
    return {static_cast<int32_t>(Utf8Length(caption)) * CharWidth + 16, 21};
  }
  int32_t CommandLinkHeight(const std::string&, const std::string& note, int32_t) override {
    return note.empty() ? 0 : 48;
  }
  int32_t IconSize() override { return 32; }
};

// Runs Script while "shown"; records the calls.
class TScriptedView : public ITaskDialogView {
public:
  explicit TScriptedView(std::function<void(TTaskDialogEmu&)> script) : FScript(std::move(script)) {}
  ITaskDialogMeasurer& Measurer() override { return FMeasurer; }
  void ShowModal(TTaskDialogEmu& dialog) override {
    if (FScript) FScript(dialog);
  }
  void EndModal() override { ++EndModalCount; }
  void Changed() override { ++ChangedCount; }
  int EndModalCount = 0;
  int ChangedCount = 0;

private:
  TFakeMeasurer FMeasurer;
  std::function<void(TTaskDialogEmu&)> FScript;
};

// Registers scripted views for the life of the object.
class TScriptedViews {
public:
  // The script runs inside ShowModal of every dialog shown meanwhile.
  std::function<void(TTaskDialogEmu&)> Script;

  TScriptedViews() {
    FOld =
        SetTaskDialogViewFactory([this](const TTaskDialogConfig&) { return std::make_unique<TScriptedView>(Script); });
  }
  ~TScriptedViews() { SetTaskDialogViewFactory(std::move(FOld)); }

private:
  TTaskDialogViewFactory FOld;
};

// The index of the push button with the caption, -1 when none.
inline int FindButton(const TTaskDialogEmu& d, const std::string& caption) {
  const auto& c = d.Controls();
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].Kind == TTaskControlKind::PushButton && c[i].Text == caption) return static_cast<int>(i);
  return -1;
}

// Records each task dialog and answers by pressing the button with the
// caption in Press (the first button when empty) and ticking the check box
// when Tick is set.
class TScriptedPresenter : public TDialogPresenter {
public:
  std::vector<TTaskDialogConfig> Shown;
  std::string Press;
  bool Tick = false;
  HRESULT Result = S_OK;
  std::function<bool(TInputQuery&)> Input;
  std::vector<TOpenDialogRequest> OpenRequests;
  std::string OpenAnswer;
  std::vector<std::string> ShownFiles;
  std::string DirectoryAnswer;

  TScriptedPresenter() { FOld = TDialogs::SetPresenter(this); }
  ~TScriptedPresenter() override { TDialogs::SetPresenter(FOld); }

  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Shown.push_back(c);
    if (Result != S_OK) return Result;
    button = c.pButtons.empty() ? IDOK : c.pButtons.front().nButtonID;
    for (const TTaskDialogButton& b : c.pButtons)
      if (b.pszButtonText == Press) button = b.nButtonID;
    radio = 0;
    checked = Tick;
    return S_OK;
  }
  bool ExecuteInputQuery(TInputQuery& q) override { return Input && Input(q); }
  bool SelectDirectory(const std::string&, std::string& dir) override {
    if (DirectoryAnswer.empty()) return false;
    dir = DirectoryAnswer;
    return true;
  }
  bool ExecuteOpenDialog(TOpenDialogRequest& r) override {
    OpenRequests.push_back(r);
    if (OpenAnswer.empty()) return false;
    r.FileName = OpenAnswer;
    return true;
  }
  bool ShowFileInFolder(const std::string& f) override {
    ShownFiles.push_back(f);
    return true;
  }

  // The caption of the default button of the last dialog.
  std::string DefaultCaption() const {
    for (const TTaskDialogButton& b : Shown.back().pButtons)
      if (b.nButtonID == Shown.back().nDefaultButton) return b.pszButtonText;
    return std::string();
  }

private:
  IDialogPresenter* FOld = nullptr;
};

// Runs the test in a language and returns to the untranslated state.
class TLanguageScope {
public:
  explicit TLanguageScope(const std::string& code) { TLocalization::SetLanguage(code); }
  ~TLanguageScope() {
    TLocalization::SetLanguage("ru");
    TLocalization::SetLanguage("");
  }
};

} // namespace orv::test
