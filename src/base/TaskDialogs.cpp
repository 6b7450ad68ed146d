/*
 * Turns a dialog description into a list of positioned controls and runs it through whatever
 * window the registered factory makes. TaskDialogIndirectEmu constructs a TTaskDialogEmu, whose
 * Execute builds, shows and stores in that order and stops at the first result other than S_OK.
 * BuildForm fills FControls from the button panel to the work area, because the left side of the
 * button panel may widen the window and work area labels wrap at the final width. Defaults and
 * expander parts are remembered as indexes into FControls. The view factory and the resource
 * string tables are process-wide; the tables are guarded by a mutex.
 */
#include "base/TaskDialogs.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>

#include "base/Localization.h"
#include "base/StrUtils.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// A function-local static is constructed on first use, so registration works even from another
// static initialiser. No lock guards it.
TTaskDialogViewFactory& ViewFactory() {
  static TTaskDialogViewFactory factory;
  return factory;
}

constexpr int32_t Gap = 10;
constexpr int32_t PushButtonWidth = 75;
constexpr int32_t PushButtonHeight = 25;
constexpr int32_t SmallControlHeight = 17; // check box, radio button, progress bar
constexpr int32_t CommandLinkHeight = 25 + 10;
// Least space kept free left of the push buttons: BuildForm widens the window when they begin
// further left than this, even with no expander or check box.
constexpr int32_t MinimumLeftPart = 45;

} // namespace

HRESULT HResultFromOsError(int code) {
  if (code == 0) return S_OK;
  // Failure bit and Win32 facility above the low 16 bits of the code: 5 becomes 0x80070005.
  return static_cast<HRESULT>(0x80070000u | (static_cast<uint32_t>(code) & 0xFFFFu));
}

TTaskDialogViewFactory SetTaskDialogViewFactory(TTaskDialogViewFactory factory) {
  // A moved-from std::function has an unspecified value, so the slot is assigned again at once.
  // Passing an empty factory unregisters the window, and BuildForm then answers E_NOTIMPL.
  TTaskDialogViewFactory old = std::move(ViewFactory());
  ViewFactory() = std::move(factory);
  return old;
}

HRESULT TaskDialogIndirectDispatch(const TTaskDialogConfig& config, int32_t* pnButton, int32_t* pnRadioButton,
                                   bool* pfVerificationFlagChecked) {
  return TaskDialogIndirectEmu(config, pnButton, pnRadioButton, pfVerificationFlagChecked);
}

HRESULT TaskDialogIndirectEmu(const TTaskDialogConfig& config, int32_t* pnButton, int32_t* pnRadioButton,
                              bool* pfVerificationFlagChecked) {
  // Tested before the outputs are touched: a record of the wrong size leaves the caller's
  // variables as they were.
  if (config.cbSize != TaskDialogConfigSize) return E_INVALIDARG;
  // From here on a failure leaves defined values behind. Each pointer may be null when the caller
  // does not want that result.
  if (pnButton) *pnButton = 0;
  if (pnRadioButton) *pnRadioButton = 0;
  if (pfVerificationFlagChecked) *pfVerificationFlagChecked = false;
  // Construction is inside the try as well, since copying the configuration and its icons
  // allocates memory and can throw.
  try {
    TTaskDialogEmu emu(config, pnButton, pnRadioButton, pfVerificationFlagChecked);
    return emu.Execute();
  } catch (const std::system_error& e) {
    return HResultFromOsError(e.code().value());
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// Also the fallback for a caller's push button with an empty caption: identifier 6 gets the
// standard text, identifier 100 stays blank.
std::string StandardButtonCaption(int32_t id) {
  switch (id) {
  case IDOK: return TranslateStr("ОК");
  case IDCANCEL: return TranslateStr("Отмена");
  case IDABORT: return TranslateStr("Остановить");
  case IDRETRY: return TranslateStr("Повторить");
  case IDIGNORE: return TranslateStr("Игнорировать");
  case IDYES: return TranslateStr("Да");
  case IDNO: return TranslateStr("Нет");
  case IDCLOSE: return TranslateStr("Закрыть");
  case IDHELP: return TranslateStr("Помощь");
  case 12: return TranslateStr("Все"); // the "All" button of the message boxes
  default: return std::string();
  }
}

std::string TaskDialogPlainText(const std::string& text) {
  std::string r;
  size_t i = 0;
  while (i < text.size()) {
    // Near the end of the text compare() looks only at the bytes that remain, so these tests
    // cannot run past it.
    bool open = text.compare(i, 2, "<a") == 0 || text.compare(i, 2, "<A") == 0;
    bool close = text.compare(i, 4, "</a>") == 0 || text.compare(i, 4, "</A>") == 0;
    // The letter must be followed by a space or the closing bracket, so other tags that merely
    // begin with "a" stay in the text.
    if (open && i + 2 < text.size() && (text[i + 2] == '>' || text[i + 2] == ' ')) {
      // The first closing bracket ends the mark, even one inside a quoted target. Without any, the
      // opening bracket is copied as ordinary text.
      size_t end = text.find('>', i);
      if (end != std::string::npos) {
        i = end + 1;
        continue;
      }
    } else if (close) {
      i += 4;
      continue;
    }
    // Copying single bytes keeps UTF-8 intact, because the bracket that starts a mark never occurs
    // inside a multi-byte character.
    r += text[i++];
  }
  return r;
}

// --- Caller icons and resource strings --------------------------------------

HICON ScaleIcon(const HICON& icon, int32_t size) {
  // With nothing to scale, the caller gets the same shared image back, not a copy.
  if (!icon || size <= 0) return icon;
  if (icon->Width == size && icon->Height == size) return icon;
  auto out = std::make_shared<TTaskIconImage>();
  out->Width = out->Height = size;
  // Zero is a fully transparent ARGB pixel. The result stays that way when the source has no area
  // or fewer pixels than its dimensions claim.
  out->Pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  if (icon->Width > 0 && icon->Height > 0 &&
      icon->Pixels.size() >= static_cast<size_t>(icon->Width) * static_cast<size_t>(icon->Height)) {
    for (int32_t y = 0; y < size; ++y)
      for (int32_t x = 0; x < size; ++x) {
        // Integer division picks the source pixel and stays in range: scaling 16 to 24, x = 5
        // reads column 3 and the last x = 23 reads column 15.
        size_t sx = static_cast<size_t>(x) * static_cast<size_t>(icon->Width) / static_cast<size_t>(size);
        size_t sy = static_cast<size_t>(y) * static_cast<size_t>(icon->Height) / static_cast<size_t>(size);
        out->Pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
            icon->Pixels[sy * static_cast<size_t>(icon->Width) + sx];
      }
  }
  return out;
}

namespace {
// A resource field: a marker byte that no text holds, then the identifier.
constexpr char ResourceMark = '\x01';

std::mutex& ResourceLock() {
  static std::mutex m;
  return m;
}
std::map<HINSTANCE, std::map<uint16_t, std::string>>& ResourceTables() {
  static std::map<HINSTANCE, std::map<uint16_t, std::string>> t;
  return t;
}
} // namespace

std::string MakeIntResource(uint16_t id) {
  return std::string(1, ResourceMark) + std::to_string(id);
}

bool IsIntResource(const std::string& field, uint16_t& id) {
  // The mark plus one to five digits. The length limit keeps the value at 99999 or less, so the
  // sum below cannot overflow.
  if (field.size() < 2 || field.size() > 6 || field[0] != ResourceMark) return false;
  uint32_t v = 0;
  for (size_t i = 1; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    v = v * 10 + static_cast<uint32_t>(field[i] - '0');
  }
  // Five digits can still exceed 16 bits: 65535 passes, 65536 is refused. `id` is written only on
  // success.
  if (v > 0xFFFF) return false;
  id = static_cast<uint16_t>(v);
  return true;
}

// Replaces the module's whole table; nothing is merged with earlier strings. When an identifier
// occurs twice in the new table, the later text wins.
void RegisterResourceStrings(HINSTANCE module, std::vector<std::pair<uint16_t, std::string>> table) {
  std::lock_guard<std::mutex> g(ResourceLock());
  if (table.empty()) {
    ResourceTables().erase(module);
    return;
  }
  auto& t = ResourceTables()[module];
  t.clear();
  for (auto& [id, text] : table)
    t[id] = std::move(text);
}

// The text is copied out while the lock is held, so a later registration cannot change what the
// caller received. On failure `text` is left alone.
bool LoadResourceString(HINSTANCE module, uint16_t id, std::string& text) {
  std::lock_guard<std::mutex> g(ResourceLock());
  auto m = ResourceTables().find(module);
  if (m == ResourceTables().end()) return false;
  auto s = m->second.find(id);
  if (s == m->second.end()) return false;
  text = s->second;
  return true;
}

std::string ResolveResourceString(HINSTANCE module, const std::string& field) {
  uint16_t id = 0;
  // Ordinary text passes through as it is, neither translated nor cut.
  if (!IsIntResource(field, id)) return field;
  std::string text;
  if (!LoadResourceString(module, id, text)) return std::string();
  // The lock is already released when the translation runs, and the limit applies to the
  // translated text.
  return Utf8Left(TranslateStr(text), 4096);
}

// --- TTaskDialogEmu --------------------------------------------------------

TTaskDialogEmu::TTaskDialogEmu(const TTaskDialogConfig& config, int32_t* pnButton, int32_t* pnRadioButton,
                               bool* pfVerificationFlagChecked)
    : FTaskConfig(config), FButton(pnButton), FRadioButton(pnRadioButton),
      FVerificationFlagChecked(pfVerificationFlagChecked) {
  // Virtual dispatch does not reach a derived class during construction; the qualified name makes
  // plain that this version runs.
  TTaskDialogEmu::ResetResults();
  // Fields that name resource strings get their text now.
  TTaskDialogConfig& c = FTaskConfig;
  // Works on the dialog's own copy, so the caller's record keeps its marks. A string that is not
  // found becomes empty, which the building steps treat as an absent element.
  for (std::string* field :
       {&c.pszWindowTitle, &c.pszMainInstruction, &c.pszContent, &c.pszVerificationText, &c.pszExpandedInformation,
        &c.pszExpandedControlText, &c.pszCollapsedControlText, &c.pszFooter})
    *field = ResolveResourceString(c.hInstance, *field);
  for (auto* list : {&c.pButtons, &c.pRadioButtons})
    for (TTaskDialogButton& b : *list)
      b.pszButtonText = ResolveResourceString(c.hInstance, b.pszButtonText);
  // The caller's icons are copied: the caller may free its own.
  if (c.hMainIcon) c.hMainIcon = std::make_shared<const TTaskIconImage>(*c.hMainIcon);
  // Copying the configuration duplicated only the shared pointer; this duplicates the pixels too.
  if (c.hFooterIcon) c.hFooterIcon = std::make_shared<const TTaskIconImage>(*c.hFooterIcon);
}

TTaskDialogEmu::~TTaskDialogEmu() = default;

// StoreResults is skipped when building or showing did not return S_OK.
HRESULT TTaskDialogEmu::Execute() {
  HRESULT r = BuildForm();
  if (r == S_OK) r = ShowForm();
  if (r == S_OK) r = StoreResults();
  return r;
}

// Has to run before BuildForm, which overwrites the flag and the radio result with the initial
// selection. IDCANCEL stands until another result replaces it.
void TTaskDialogEmu::ResetResults() {
  FRadioButtonResult = 0;
  FModalResult = IDCANCEL;
  FFlagChecked = false;
}

HRESULT TTaskDialogEmu::BuildForm() {
  const TTaskDialogViewFactory& factory = ViewFactory();
  // Calling an empty std::function would throw and surface as E_UNEXPECTED; the test gives the
  // caller a distinct code.
  if (!factory) return E_NOTIMPL;
  FForm = factory(FTaskConfig);
  if (!FForm) return E_NOTIMPL;
  // A non-owning pointer obtained from the view, so it must not be used after FForm is gone.
  FMeasurer = &FForm->Measurer();

  const uint32_t flags = FTaskConfig.dwFlags;
  FRTL = (flags & TDF_RTL_LAYOUT) != 0;
  FClientWidth = FTaskConfig.cxWidth ? static_cast<int32_t>(FTaskConfig.cxWidth) : StandardClientWidth;
  FClientHeight = StandardClientHeight;
  FCaption = FTaskConfig.pszWindowTitle.empty() ? ExtractFileName(ProgramFileName()) : FTaskConfig.pszWindowTitle;
  FCanClose = (flags & TDF_ALLOW_DIALOG_CANCELLATION) != 0;
  FExpandInButtons = (flags & TDF_EXPAND_FOOTER_AREA) != 0;
  FPanelExpand = {false, ExpandPanelHeight};
  FPanelButtons = {true, ButtonPanelHeight};

  // `y` is the next free row in the button panel and passes from step to step; `leftPart` collects
  // the right-most edge of the expander and check box. One OK button of minimum size returns 10 +
  // 25 + 10 = 45.
  int32_t y = BuildButtons();
  int32_t leftPart = MinimumLeftPart;
  y = BuildExpander(y, leftPart);
  y = BuildVerification(y, leftPart);
  y = BuildFooter(y);
  // An unchanged Gap means no step added a row, and the standard height stays.
  if (y != Gap) FPanelButtons.Height = y;
  FPanelButtons.Visible = ButtonPanelHoldsSomething();

  // Widens the window so that the left part and the push buttons do not overlap. With buttons
  // starting at 369 and a check box ending at 445, delta is 76: the width grows from 454 to 530
  // and the buttons start at 445.
  if (leftPart > FButtonsLeft) {
    int32_t delta = leftPart - FButtonsLeft;
    FClientWidth += delta;
    FButtonsLeft += delta;
    for (TTaskControl& c : FControls)
      if (c.Kind == TTaskControlKind::PushButton) c.Bounds.Left += delta;
  }

  // The returned `y` is the height of the work area alone. A single 17-pixel content line without
  // an icon gives 42; with 5 more and a 45-pixel button panel the client height becomes 92 instead
  // of the minimum 80.
  y = BuildWorkArea();
  y += 5 + (FPanelButtons.Visible ? FPanelButtons.Height : 0);
  FClientHeight = std::max(FClientHeight, y);

  // Only now is the default final, since BuildWorkArea may have given it to a command link.
  if (FActiveControl < 0) FActiveControl = FBtnDefault;
  // Expanding goes through the same method as a user's click and needs the panel height that
  // BuildExpandedText measured.
  if ((flags & TDF_EXPANDED_BY_DEFAULT) && FExpandChevron >= 0) ExpanderClicked();
  // Sent before ShowForm runs, when all controls exist; the callback's result is ignored.
  Notify(TDN_DIALOG_CONSTRUCTED);
  return S_OK;
}

int32_t TTaskDialogEmu::BuildButtons() {
  const TTaskDialogConfig& cfg = FTaskConfig;
  const bool commandLinks = (cfg.dwFlags & (TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON)) != 0;
  uint32_t common = cfg.dwCommonButtons;
  // A dialog that asks for no buttons still gets OK. Caller buttons shown as command links count
  // as buttons here.
  if (common == 0 && cfg.pButtons.empty()) common = TDCBF_OK_BUTTON;

  // Buttons are placed from the right edge leftwards, so the first one added is the right-most: at
  // minimum size the first starts at 454 - 85 = 369, the second at 284.
  int32_t x = FClientWidth;
  int last = -1;
  auto add = [&](int32_t id, const std::string& caption) {
    TTaskControl b;
    b.Kind = TTaskControlKind::PushButton;
    b.Panel = TTaskPanel::ButtonPanel;
    b.Id = id;
    b.Text = caption.empty() ? StandardButtonCaption(id) : caption;
    TTaskSize ideal = FMeasurer->ButtonIdealSize(b.Text);
    // An ideal width of 40 gives the minimum 75, one of 90 gives 110.
    int32_t w = std::max(PushButtonWidth, ideal.Width + 20);
    int32_t h = std::max(PushButtonHeight, ideal.Height);
    x -= w + Gap;
    b.Bounds = {x, Gap, w, h};
    // Only the first match becomes default when several buttons share the identifier.
    b.Default = id == cfg.nDefaultButton && FBtnDefault < 0;
    b.Cancel = id == IDCANCEL;
    // A Cancel button makes the dialog closable even without TDF_ALLOW_DIALOG_CANCELLATION.
    if (b.Cancel) FCanClose = true;
    last = AddControl(b);
    if (b.Default) FBtnDefault = last;
  };

  // Listed from right to left. Caller buttons follow in reverse, so A and B with a common Cancel
  // read A, B, Cancel on screen.
  static const std::pair<uint32_t, int32_t> order[] = {{TDCBF_CLOSE_BUTTON, IDCLOSE}, {TDCBF_CANCEL_BUTTON, IDCANCEL},
                                                       {TDCBF_RETRY_BUTTON, IDRETRY}, {TDCBF_NO_BUTTON, IDNO},
                                                       {TDCBF_YES_BUTTON, IDYES},     {TDCBF_OK_BUTTON, IDOK}};
  for (const auto& [bit, id] : order)
    if (common & bit) add(id, std::string());
  // With command links the caller's buttons are created by BuildWorkArea instead.
  if (!commandLinks)
    for (auto it = cfg.pButtons.rbegin(); it != cfg.pButtons.rend(); ++it)
      add(it->nButtonID, it->pszButtonText);

  // Without any button this is the full client width, which BuildForm still compares with the left
  // part.
  FButtonsLeft = x;
  if (last < 0) return Gap;
  // No push button matched nDefaultButton, so the last one added, the left-most, takes the role.
  if (FBtnDefault < 0) {
    FControls[last].Default = true;
    FBtnDefault = last;
  }
  return FControls[last].Bounds.Bottom() + Gap;
}

int32_t TTaskDialogEmu::BuildExpander(int32_t y, int32_t& leftPart) {
  if (FTaskConfig.pszExpandedInformation.empty()) return y;
  FCollapsedText = FTaskConfig.pszCollapsedControlText;
  FExpandedText = FTaskConfig.pszExpandedControlText;
  // Each caption stands in for the other when only one is given; with both empty the chevron has
  // no label.
  if (FExpandedText.empty()) FExpandedText = FCollapsedText;
  if (FCollapsedText.empty()) FCollapsedText = FExpandedText;

  TTaskControl e;
  e.Kind = TTaskControlKind::Expander;
  e.Panel = TTaskPanel::ButtonPanel;
  e.Text = "\\/";
  e.Bounds = {Gap, Gap, PushButtonHeight, PushButtonHeight};
  FExpandChevron = AddControl(e);
  y = e.Bounds.Bottom() + Gap;
  leftPart = std::max(leftPart, e.Bounds.Right());

  if (!FCollapsedText.empty()) {
    TTaskSize a = FMeasurer->TextExtent(FCollapsedText, TTaskFont::Normal);
    TTaskSize b = FMeasurer->TextExtent(FExpandedText, TTaskFont::Normal);
    TTaskControl l;
    l.Kind = TTaskControlKind::ExpandLabel;
    l.Panel = TTaskPanel::ButtonPanel;
    l.Text = FCollapsedText;
    // Sized for the larger of the two captions, so that either fits. `e` is still usable because
    // AddControl received a copy.
    l.Bounds = {e.Bounds.Right() + Gap, Gap, std::max(a.Width, b.Width), std::max(a.Height, b.Height)};
    FExpandLabel = AddControl(l);
    y = std::max(y, l.Bounds.Bottom() + Gap);
    leftPart = std::max(leftPart, l.Bounds.Right());
  }
  return y;
}

int32_t TTaskDialogEmu::BuildVerification(int32_t y, int32_t& leftPart) {
  const std::string& text = FTaskConfig.pszVerificationText;
  if (text.empty()) return y;
  TTaskSize extent = FMeasurer->TextExtent(text, TTaskFont::Normal);
  int32_t h = SmallControlHeight;
  if (FExpandChevron < 0) {
    // Without an expander the box stands in the row of the buttons.
    if (y != Gap) h = y - 2 * Gap;
    // Moves the box up beside the buttons, after the height was taken from the old `y`: 45 - 20 =
    // 25, the height of the button row.
    y = Gap;
  }
  h = std::max(h, extent.Height);
  TTaskControl cb;
  cb.Kind = TTaskControlKind::CheckBox;
  cb.Panel = TTaskPanel::ButtonPanel;
  cb.Text = text;
  cb.Checked = (FTaskConfig.dwFlags & TDF_VERIFICATION_FLAG_CHECKED) != 0;
  cb.Bounds = {Gap, y, extent.Width + h + Gap, h};
  // The result starts equal to the box, so a box nobody touches reports its initial state.
  FFlagChecked = cb.Checked;
  AddControl(cb);
  leftPart = std::max(leftPart, cb.Bounds.Right());
  return cb.Bounds.Bottom() + Gap;
}

int32_t TTaskDialogEmu::BuildFooter(int32_t y) {
  const TTaskDialogConfig& cfg = FTaskConfig;
  const bool ownIcon = (cfg.dwFlags & TDF_USE_HICON_FOOTER) != 0;
  // The flag alone decides which icon field counts; the other field is ignored.
  const bool hasIcon = ownIcon ? cfg.hFooterIcon != nullptr : cfg.FooterIcon != 0;
  if (cfg.pszFooter.empty() && !hasIcon) return y;
  int32_t x = Gap;
  int32_t bottom = y;
  if (hasIcon) {
    TTaskControl icon;
    icon.Kind = TTaskControlKind::FooterIcon;
    icon.Panel = TTaskPanel::ButtonPanel;
    if (ownIcon)
      icon.Image = ScaleIcon(cfg.hFooterIcon, FooterIconSize);
    else
      icon.Icon = cfg.FooterIcon;
    icon.Bounds = {Gap, y, FooterIconSize, FooterIconSize};
    AddControl(icon);
    x = icon.Bounds.Right() + Gap;
    bottom = icon.Bounds.Bottom();
  }
  if (!cfg.pszFooter.empty()) {
    int i = AddLabel(TTaskControlKind::Footer, TTaskPanel::ButtonPanel, x, y, FClientWidth - x - Gap, cfg.pszFooter,
                     TTaskFont::Normal, (cfg.dwFlags & TDF_ENABLE_HYPERLINKS) != 0);
    // The taller of icon and text sets the row: with y = 45 the icon ends at 69 and a 15-pixel
    // text at 60, so the method returns 79.
    bottom = std::max(bottom, FControls[i].Bounds.Bottom());
  }
  return bottom + Gap;
}

bool TTaskDialogEmu::ButtonPanelHoldsSomething() const {
  return std::any_of(FControls.begin(), FControls.end(),
                     [](const TTaskControl& c) { return c.Panel == TTaskPanel::ButtonPanel; });
}

int32_t TTaskDialogEmu::BuildWorkArea() {
  const TTaskDialogConfig& cfg = FTaskConfig;
  const uint32_t flags = cfg.dwFlags;
  const bool links = (flags & TDF_ENABLE_HYPERLINKS) != 0;
  int32_t x = Gap, y = Gap, iconBottom = 0;
  const bool ownIcon = (flags & TDF_USE_HICON_MAIN) != 0;
  if (ownIcon ? cfg.hMainIcon != nullptr : cfg.MainIcon != 0) {
    int32_t s = FMeasurer->IconSize();
    TTaskControl icon;
    icon.Kind = TTaskControlKind::MainIcon;
    if (ownIcon)
      icon.Image = cfg.hMainIcon;
    else
      icon.Icon = cfg.MainIcon;
    icon.Bounds = {Gap, Gap, s, s};
    AddControl(icon);
    // Later elements line up to the right of the icon: a 32-pixel icon gives x = 52 and, at width
    // 454, 392 pixels for the text.
    x = icon.Bounds.Right() + Gap;
    iconBottom = icon.Bounds.Bottom();
  }
  const int32_t width = FClientWidth - x - Gap;
  if (!cfg.pszMainInstruction.empty()) {
    int i = AddLabel(TTaskControlKind::MainInstruction, TTaskPanel::WorkArea, x, y, width, cfg.pszMainInstruction,
                     TTaskFont::Title, false);
    y = FControls[i].Bounds.Bottom() + Gap;
  }
  if (!cfg.pszContent.empty()) {
    y += 5;
    int i = AddLabel(TTaskControlKind::Content, TTaskPanel::WorkArea, x, y, width, cfg.pszContent, TTaskFont::Normal,
                     links);
    y = FControls[i].Bounds.Bottom() + Gap;
  }
  if (flags & (TDF_SHOW_PROGRESS_BAR | TDF_SHOW_MARQUEE_PROGRESS_BAR)) {
    TTaskControl bar;
    bar.Kind = TTaskControlKind::ProgressBar;
    bar.Bounds = {x, y, width, SmallControlHeight};
    // With both progress flags set the marquee style wins.
    FProgressMarquee = (flags & TDF_SHOW_MARQUEE_PROGRESS_BAR) != 0;
    AddControl(bar);
    y = bar.Bounds.Bottom() + Gap;
  }
  if (!cfg.pRadioButtons.empty()) {
    int first = -1;
    bool anyChecked = false;
    for (const TTaskDialogButton& r : cfg.pRadioButtons) {
      TTaskControl rb;
      rb.Kind = TTaskControlKind::RadioButton;
      rb.Id = r.nButtonID;
      rb.Text = r.pszButtonText;
      rb.Bounds = {x, y, width, SmallControlHeight};
      // With duplicate identifiers only the first button is checked, so the group never starts
      // with two marks.
      rb.Checked = !anyChecked && r.nButtonID == cfg.nDefaultRadioButton;
      anyChecked = anyChecked || rb.Checked;
      int i = AddControl(rb);
      if (first < 0) first = i;
      if (rb.Checked) FRadioButtonResult = rb.Id;
      y = rb.Bounds.Bottom() + Gap;
    }
    y += Gap;
    // Falls back to the first radio button. With TDF_NO_DEFAULT_RADIO_BUTTON none is checked and
    // the result stays 0.
    if (!anyChecked && !(flags & TDF_NO_DEFAULT_RADIO_BUTTON)) {
      FControls[first].Checked = true;
      FRadioButtonResult = FControls[first].Id;
    }
  }
  if ((flags & (TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON)) && !cfg.pButtons.empty()) {
    for (const TTaskDialogButton& b : cfg.pButtons) {
      TTaskControl link;
      link.Kind = TTaskControlKind::CommandLink;
      link.Id = b.nButtonID;
      // The first line feed splits caption and note: "Save\nKeep a copy" gives "Save" and "Keep a
      // copy". Further line feeds stay in the note; without any, the whole text is the caption.
      size_t lf = b.pszButtonText.find('\n');
      link.Text = Trim(b.pszButtonText.substr(0, lf));
      if (lf != std::string::npos) link.Note = Trim(b.pszButtonText.substr(lf + 1));
      link.Bounds = {x, y, width,
                     std::max(CommandLinkHeight, FMeasurer->CommandLinkHeight(link.Text, link.Note, width))};
      link.Default = b.nButtonID == cfg.nDefaultButton && FBtnDefault < 0;
      int i = AddControl(link);
      if (link.Default) FBtnDefault = i;
      // Command links stack without a gap; one gap follows the last.
      y = link.Bounds.Bottom();
    }
    y += Gap;
    // Reached only without push buttons, since BuildButtons picks a default as soon as it adds
    // one. The list of links is not empty here, so FindControl finds one.
    if (FBtnDefault < 0) {
      FBtnDefault = FindControl(TTaskControlKind::CommandLink);
      FControls[FBtnDefault].Default = true;
    }
  }
  // Short text beside a tall icon must not cut the icon off.
  y = std::max(y, iconBottom);
  // Adds nothing to `y`, because the expand panel starts hidden. Passing `x` aligns its text with
  // the other labels.
  BuildExpandedText(x);
  return y;
}

void TTaskDialogEmu::BuildExpandedText(int32_t x) {
  if (FExpandChevron < 0) return;
  int32_t left = FExpandInButtons ? Gap : x;
  int32_t top = FExpandInButtons ? Gap : 0;
  int i = AddLabel(TTaskControlKind::ExpandedText, TTaskPanel::ExpandPanel, left, top, FClientWidth - left - Gap,
                   FTaskConfig.pszExpandedInformation, TTaskFont::Normal, false);
  // Replaces the provisional ExpandPanelHeight with the measured one.
  FPanelExpand.Height = FControls[i].Bounds.Bottom() + Gap;
}

// The returned index stays good while controls are only appended. A reference into FControls may
// not, since growth can move the elements.
int TTaskDialogEmu::AddControl(TTaskControl control) {
  FControls.push_back(std::move(control));
  return static_cast<int>(FControls.size()) - 1;
}

int TTaskDialogEmu::AddLabel(TTaskControlKind kind, TTaskPanel panel, int32_t left, int32_t top, int32_t width,
                             const std::string& text, TTaskFont font, bool links) {
  TTaskControl l;
  l.Kind = kind;
  l.Panel = panel;
  l.Text = text;
  l.Font = font;
  l.Links = links;
  l.Bounds = {left, top, width, 0};
  // MeasureHeight reads the text, font and link setting, so those have to be assigned first.
  l.Bounds.Height = MeasureHeight(l, width);
  return AddControl(std::move(l));
}

int32_t TTaskDialogEmu::MeasureHeight(const TTaskControl& c, int32_t width) const {
  // Link marks are not shown and must not count in the wrapping. A very narrow window can make the
  // width negative, for example 15 - 10 - 10 = -5, while the measurer requires more than 0.
  return FMeasurer->TextHeight(c.Links ? TaskDialogPlainText(c.Text) : c.Text, std::max(width, 1), c.Font);
}

int TTaskDialogEmu::FindControl(TTaskControlKind kind) const {
  for (size_t i = 0; i < FControls.size(); ++i)
    if (FControls[i].Kind == kind) return static_cast<int>(i);
  return -1;
}

TTaskRect TTaskDialogEmu::PanelRect(TTaskPanel panel) const {
  const int32_t buttons = FPanelButtons.Visible ? FPanelButtons.Height : 0;
  // Inside the button panel the expand panel takes no room of its own on the form.
  const int32_t expandOnForm = (!FExpandInButtons && FPanelExpand.Visible) ? FPanelExpand.Height : 0;
  switch (panel) {
  case TTaskPanel::ButtonPanel: return {0, FClientHeight - buttons, FClientWidth, buttons};
  case TTaskPanel::ExpandPanel:
    // Relative to the button panel, at its bottom edge, not to the window.
    if (FExpandInButtons) return {0, FPanelButtons.Height - FPanelExpand.Height, FClientWidth, FPanelExpand.Height};
    // Directly above the button panel: with client height 150, buttons 45 and expand panel 30, it
    // starts at 75 and the work area is 75 high. A hidden expand panel still gets a rectangle,
    // which then overlaps the work area.
    return {0, FClientHeight - buttons - FPanelExpand.Height, FClientWidth, FPanelExpand.Height};
  case TTaskPanel::WorkArea: break;
  }
  return {0, 0, FClientWidth, FClientHeight - buttons - expandOnForm};
}

} // namespace orv
