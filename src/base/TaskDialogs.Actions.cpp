// The shown task dialog: its messages, the user's actions and the results.
#include <algorithm>

#include "base/TaskDialogs.h"

namespace orv {

HRESULT TTaskDialogEmu::ShowForm() {
  Notify(TDN_CREATED);
  FTimerStart = std::chrono::steady_clock::now();
  if (!FClosed) {
    FShowing = true;
    try {
      FForm->ShowModal(*this);
    } catch (...) {
      FShowing = false;
      throw;
    }
    FShowing = false;
  }
  Notify(TDN_DESTROYED);
  return S_OK;
}

TTaskSound TTaskDialogEmu::Sound() const {
  if (FTaskConfig.dwFlags & TDF_USE_HICON_MAIN) return TTaskSound::None;
  switch (FTaskConfig.MainIcon) {
  case TD_WARNING_ICON: return TTaskSound::Exclamation;
  case TD_ERROR_ICON: return TTaskSound::Hand;
  case TD_INFORMATION_ICON: return TTaskSound::Asterisk;
  default: return TTaskSound::None;
  }
}

HRESULT TTaskDialogEmu::StoreResults() {
  if (FButton) *FButton = FModalResult;
  if (FRadioButton) *FRadioButton = FRadioButtonResult;
  if (FVerificationFlagChecked) *FVerificationFlagChecked = FFlagChecked;
  return S_OK;
}

HRESULT TTaskDialogEmu::Notify(uint32_t notification, intptr_t value, const std::string& text) {
  if (!FTaskConfig.pfCallback) return S_OK;
  return FTaskConfig.pfCallback(*this, notification, value, text);
}

void TTaskDialogEmu::Close() {
  FClosed = true;
  if (FShowing && FForm) FForm->EndModal();
}

void TTaskDialogEmu::Changed() {
  if (FForm) FForm->Changed();
}

// --- Messages ---------------------------------------------------------------

void TTaskDialogEmu::ClickButton(int32_t id) {
  size_t matches = std::count_if(FControls.begin(), FControls.end(),
                                 [id](const TTaskControl& c) { return IsButtonKind(c.Kind) && c.Id == id; });
  for (size_t i = 0; i < matches && !FClosed; ++i)
    ButtonClicked(id);
}

void TTaskDialogEmu::SetMarqueeProgressBar(bool marquee) {
  FProgressMarquee = marquee;
  Changed();
}

void TTaskDialogEmu::SetProgressBarState(int32_t state) {
  if (state >= PBST_NORMAL && state <= PBST_PAUSED) FProgressState = state;
  Changed();
}

uint32_t TTaskDialogEmu::SetProgressBarRange(uint16_t minimum, uint16_t maximum) {
  uint32_t old = (static_cast<uint32_t>(FProgressMax & 0xFFFF) << 16) | static_cast<uint32_t>(FProgressMin & 0xFFFF);
  FProgressMin = minimum;
  FProgressMax = std::max<int32_t>(minimum, maximum);
  FProgressPos = std::clamp(FProgressPos, FProgressMin, FProgressMax);
  Changed();
  return old;
}

int32_t TTaskDialogEmu::SetProgressBarPos(int32_t position) {
  int32_t old = FProgressPos;
  FProgressPos = std::clamp(position, FProgressMin, FProgressMax);
  Changed();
  return old;
}

void TTaskDialogEmu::SetProgressBarMarquee(bool on, int32_t) {
  FProgressMarqueeRunning = on;
  Changed();
}

int TTaskDialogEmu::ElementControl(int32_t element) const {
  switch (element) {
  case TDE_CONTENT: return FindControl(TTaskControlKind::Content);
  case TDE_EXPANDED_INFORMATION: return FindControl(TTaskControlKind::ExpandedText);
  case TDE_FOOTER: return FindControl(TTaskControlKind::Footer);
  case TDE_MAIN_INSTRUCTION: return FindControl(TTaskControlKind::MainInstruction);
  default: return -1;
  }
}

void TTaskDialogEmu::SetElementText(int32_t element, const std::string& text) {
  int i = ElementControl(element);
  if (i < 0 || FControls[i].Text == text) return;
  FControls[i].Text = text;
  ResizeElement(i, MeasureHeight(FControls[i], FControls[i].Bounds.Width));
  Changed();
}

// The label keeps its width; the window, the panel holding the label and
// the work-area controls below it follow the change of its height.
void TTaskDialogEmu::ResizeElement(int index, int32_t newHeight) {
  TTaskControl& label = FControls[index];
  const int32_t delta = newHeight - label.Bounds.Height;
  const int32_t oldBottom = label.Bounds.Bottom();
  label.Bounds.Height = newHeight;
  if (delta == 0) return;
  switch (label.Panel) {
  case TTaskPanel::WorkArea:
    for (size_t i = 0; i < FControls.size(); ++i) {
      TTaskControl& c = FControls[i];
      if (static_cast<int>(i) != index && c.Panel == TTaskPanel::WorkArea && c.Bounds.Top >= oldBottom)
        c.Bounds.Top += delta;
    }
    FClientHeight += delta;
    break;
  case TTaskPanel::ExpandPanel:
    FPanelExpand.Height += delta;
    if (FPanelExpand.Visible) {
      FClientHeight += delta;
      if (FExpandInButtons) FPanelButtons.Height += delta;
    }
    break;
  case TTaskPanel::ButtonPanel:
    FPanelButtons.Height += delta;
    FClientHeight += delta;
    break;
  }
}

void TTaskDialogEmu::UpdateElementText(int32_t element, const std::string& text) {
  int i = ElementControl(element);
  if (i < 0) return;
  FControls[i].Text = text;
  Changed();
}

void TTaskDialogEmu::ClickRadioButton(int32_t id) {
  RadioButtonClicked(id);
}

void TTaskDialogEmu::EnableButton(int32_t id, bool enabled) {
  for (TTaskControl& c : FControls)
    if (IsButtonKind(c.Kind) && c.Id == id) c.Enabled = enabled;
  Changed();
}

void TTaskDialogEmu::EnableRadioButton(int32_t id, bool enabled) {
  for (TTaskControl& c : FControls)
    if (c.Kind == TTaskControlKind::RadioButton && c.Id == id) c.Enabled = enabled;
  Changed();
}

void TTaskDialogEmu::ClickVerification(bool checked, bool focus) {
  int i = FindControl(TTaskControlKind::CheckBox);
  if (i < 0) return;
  if (focus) FActiveControl = i;
  VerificationClicked(checked);
}

void TTaskDialogEmu::SetButtonElevationRequiredState(int32_t id, bool required) {
  for (TTaskControl& c : FControls)
    if (IsButtonKind(c.Kind) && c.Id == id) c.ElevationRequired = required;
  Changed();
}

void TTaskDialogEmu::UpdateIcon(int32_t element, uint32_t icon) {
  int i = -1;
  if (element == TDIE_ICON_MAIN) i = FindControl(TTaskControlKind::MainIcon);
  if (element == TDIE_ICON_FOOTER) i = FindControl(TTaskControlKind::FooterIcon);
  if (i < 0) return;
  FControls[i].Visible = icon != 0;
  if (icon) {
    FControls[i].Icon = icon;
    FControls[i].Image.reset();
  }
  Changed();
}

void TTaskDialogEmu::UpdateIconImage(int32_t element, const HICON& icon) {
  int i = -1;
  if (element == TDIE_ICON_MAIN) i = FindControl(TTaskControlKind::MainIcon);
  if (element == TDIE_ICON_FOOTER) i = FindControl(TTaskControlKind::FooterIcon);
  if (i < 0) return;
  FControls[i].Visible = icon != nullptr;
  if (icon) {
    HICON copy = std::make_shared<const TTaskIconImage>(*icon);
    FControls[i].Image = element == TDIE_ICON_FOOTER ? ScaleIcon(copy, FooterIconSize) : copy;
  }
  Changed();
}

// --- What the user does -----------------------------------------------------

void TTaskDialogEmu::ButtonClicked(int32_t id) {
  if (FClosed) return;
  if (Notify(TDN_BUTTON_CLICKED, id) != 0) return;
  FModalResult = id;
  Close();
}

void TTaskDialogEmu::RadioButtonClicked(int32_t id) {
  auto isTarget = [id](const TTaskControl& c) { return c.Kind == TTaskControlKind::RadioButton && c.Id == id; };
  if (std::none_of(FControls.begin(), FControls.end(), isTarget)) return;
  bool first = true;
  for (TTaskControl& c : FControls) {
    if (c.Kind != TTaskControlKind::RadioButton) continue;
    c.Checked = first && isTarget(c);
    if (c.Checked) first = false;
  }
  FRadioButtonResult = id;
  Changed();
  Notify(TDN_RADIO_BUTTON_CLICKED, id);
}

void TTaskDialogEmu::VerificationClicked(bool checked) {
  int i = FindControl(TTaskControlKind::CheckBox);
  if (i < 0) return;
  FControls[i].Checked = checked;
  FFlagChecked = checked;
  Changed();
  Notify(TDN_VERIFICATION_CLICKED, checked ? 1 : 0);
}

void TTaskDialogEmu::ExpanderClicked() {
  if (FExpandChevron < 0) return;
  FExpanded = !FExpanded;
  const int32_t delta = FExpanded ? FPanelExpand.Height : -FPanelExpand.Height;
  FControls[FExpandChevron].Text = FExpanded ? "/\\" : "\\/";
  FPanelExpand.Visible = FExpanded;
  FClientHeight += delta;
  if (FExpandInButtons) FPanelButtons.Height += delta;
  if (FExpandLabel >= 0) FControls[FExpandLabel].Text = FExpanded ? FExpandedText : FCollapsedText;
  Changed();
  Notify(TDN_EXPANDO_BUTTON_CLICKED, FExpanded ? 1 : 0);
}

void TTaskDialogEmu::HyperlinkClicked(const std::string& target) {
  Notify(TDN_HYPERLINK_CLICKED, 0, target);
}

void TTaskDialogEmu::HelpRequested() {
  Notify(TDN_HELP);
}

void TTaskDialogEmu::EscapePressed() {
  if (FClosed) return;
  auto cancel = std::find_if(FControls.begin(), FControls.end(),
                             [](const TTaskControl& c) { return c.Kind == TTaskControlKind::PushButton && c.Cancel; });
  if (cancel != FControls.end()) {
    if (cancel->Enabled) ButtonClicked(IDCANCEL);
    return;
  }
  if (!FCanClose) return;
  FModalResult = IDCANCEL;
  Close();
}

bool TTaskDialogEmu::CloseRequested() {
  if (FClosed) return true;
  if (FModalResult == IDCANCEL && !FCanClose) return false;
  FClosed = true;
  return true;
}

void TTaskDialogEmu::TimerTick() {
  if (FClosed || !TimerEnabled()) return;
  auto now = std::chrono::steady_clock::now();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - FTimerStart).count();
  if (Notify(TDN_TIMER, static_cast<intptr_t>(elapsed)) != 0) FTimerStart = now;
}

} // namespace orv
