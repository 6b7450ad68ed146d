// A dialog presenter of the tests, in force while it lives: it notes the
// text of each task dialog (its content, or its main instruction when it
// has none) and answers every one with the same button.
#pragma once

#include <string>
#include <vector>

#include "base/MessageDialogs.h"

namespace orv::test {

class TNotingPresenter : public TDialogPresenter {
public:
  explicit TNotingPresenter(int32_t button = mrOk) : FButton(button) { FOld = TDialogs::SetPresenter(this); }
  ~TNotingPresenter() override { TDialogs::SetPresenter(FOld); }
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Shown.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    button = FButton;
    radio = 0;
    checked = false;
    return S_OK;
  }
  std::vector<std::string> Shown;

private:
  int32_t FButton;
  IDialogPresenter* FOld = nullptr;
};

} // namespace orv::test
