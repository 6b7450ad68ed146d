// Task dialogs: a configuration record in the shape of the Windows
// task-dialog record, the dispatcher every task dialog of the program goes
// through, and the emulation that lays the dialog out on an ordinary window.
//
// TTaskDialogEmu holds every decision of the dialog: which controls exist,
// where they are, which button is default, what a click does and which
// notification the caller's callback receives. A window (ITaskDialogView,
// made by the factory that the window library registers) only shows that
// state and forwards the user's actions back, so the layout and the
// behaviour are tested without a display.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
// The HRESULT of an operating-system error code (0 stays 0).
HRESULT HResultFromOsError(int code);

// Flags.
constexpr uint32_t TDF_ENABLE_HYPERLINKS = 0x1;
constexpr uint32_t TDF_USE_HICON_MAIN = 0x2;
constexpr uint32_t TDF_USE_HICON_FOOTER = 0x4;
constexpr uint32_t TDF_ALLOW_DIALOG_CANCELLATION = 0x8;
constexpr uint32_t TDF_USE_COMMAND_LINKS = 0x10;
constexpr uint32_t TDF_USE_COMMAND_LINKS_NO_ICON = 0x20;
constexpr uint32_t TDF_EXPAND_FOOTER_AREA = 0x40;
constexpr uint32_t TDF_EXPANDED_BY_DEFAULT = 0x80;
constexpr uint32_t TDF_VERIFICATION_FLAG_CHECKED = 0x100;
constexpr uint32_t TDF_SHOW_PROGRESS_BAR = 0x200;
constexpr uint32_t TDF_SHOW_MARQUEE_PROGRESS_BAR = 0x400;
constexpr uint32_t TDF_CALLBACK_TIMER = 0x800;
constexpr uint32_t TDF_POSITION_RELATIVE_TO_WINDOW = 0x1000;
constexpr uint32_t TDF_RTL_LAYOUT = 0x2000;
constexpr uint32_t TDF_NO_DEFAULT_RADIO_BUTTON = 0x4000;
constexpr uint32_t TDF_CAN_BE_MINIMIZED = 0x8000;

// Common buttons.
constexpr uint32_t TDCBF_OK_BUTTON = 0x1;
constexpr uint32_t TDCBF_YES_BUTTON = 0x2;
constexpr uint32_t TDCBF_NO_BUTTON = 0x4;
constexpr uint32_t TDCBF_CANCEL_BUTTON = 0x8;
constexpr uint32_t TDCBF_RETRY_BUTTON = 0x10;
constexpr uint32_t TDCBF_CLOSE_BUTTON = 0x20;

// Button identifiers of the common buttons.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;
constexpr int32_t IDCLOSE = 8;
constexpr int32_t IDHELP = 9;

// Standard icons.
constexpr uint32_t TD_WARNING_ICON = 0xFFFF;
constexpr uint32_t TD_ERROR_ICON = 0xFFFE;
constexpr uint32_t TD_INFORMATION_ICON = 0xFFFD;
constexpr uint32_t TD_SHIELD_ICON = 0xFFFC;

// Notifications.
constexpr uint32_t TDN_CREATED = 0;
constexpr uint32_t TDN_BUTTON_CLICKED = 2;
constexpr uint32_t TDN_HYPERLINK_CLICKED = 3;
constexpr uint32_t TDN_TIMER = 4;
constexpr uint32_t TDN_DESTROYED = 5;
constexpr uint32_t TDN_RADIO_BUTTON_CLICKED = 6;
constexpr uint32_t TDN_DIALOG_CONSTRUCTED = 7;
constexpr uint32_t TDN_VERIFICATION_CLICKED = 8;
constexpr uint32_t TDN_HELP = 9;
constexpr uint32_t TDN_EXPANDO_BUTTON_CLICKED = 10;

// Elements whose text can be changed while the dialog is shown.
constexpr int32_t TDE_CONTENT = 0;
constexpr int32_t TDE_EXPANDED_INFORMATION = 1;
constexpr int32_t TDE_FOOTER = 2;
constexpr int32_t TDE_MAIN_INSTRUCTION = 3;
constexpr int32_t TDIE_ICON_MAIN = 0;
constexpr int32_t TDIE_ICON_FOOTER = 1;

// Progress bar states.
constexpr int32_t PBST_NORMAL = 1;
constexpr int32_t PBST_ERROR = 2;
constexpr int32_t PBST_PAUSED = 3;

// A caller's own icon (the HICON of the TDF_USE_HICON_* flags): an image of
// 32-bit ARGB pixels, row by row.
struct TTaskIconImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};
using HICON = std::shared_ptr<const TTaskIconImage>;
// The image scaled (nearest pixel) to size × size.
HICON ScaleIcon(const HICON& icon, int32_t size);

// Resource strings. A string field of the configuration may name a string
// of a table that the program registers (by module; module 0 is the program
// itself) instead of holding text: MakeIntResource(id) gives such a field,
// which the dialog replaces by the string (at most 4096 characters, passed
// through the translation) or by no text when the table has none.
using HINSTANCE = uintptr_t;
std::string MakeIntResource(uint16_t id);
// True when the field names a resource string; its identifier in `id`.
bool IsIntResource(const std::string& field, uint16_t& id);
// Registers (or, with an empty table, removes) the string table of a module.
void RegisterResourceStrings(HINSTANCE module, std::vector<std::pair<uint16_t, std::string>> table);
// False when the module has no string with the identifier.
bool LoadResourceString(HINSTANCE module, uint16_t id, std::string& text);
// The field's text: the resource string it names, or the field itself.
std::string ResolveResourceString(HINSTANCE module, const std::string& field);

// The messages a shown task dialog answers; the callback receives the
// dialog as this interface.
class ITaskDialogHandle {
public:
  virtual ~ITaskDialogHandle() = default;
  // Clicks every button (push button or command link) with the identifier.
  virtual void ClickButton(int32_t id) = 0;
  // The marquee style (true) or the normal one.
  virtual void SetMarqueeProgressBar(bool marquee) = 0;
  virtual void SetProgressBarState(int32_t state) = 0;
  // Returns the old range: maximum in the high word, minimum in the low word.
  virtual uint32_t SetProgressBarRange(uint16_t minimum, uint16_t maximum) = 0;
  // Returns the old position.
  virtual int32_t SetProgressBarPos(int32_t position) = 0;
  // Starts or stops the animation of a marquee-style bar.
  virtual void SetProgressBarMarquee(bool on, int32_t interval) = 0;
  // Sets an element's text (TDE_*) and lays the dialog out again.
  virtual void SetElementText(int32_t element, const std::string& text) = 0;
  // Sets an element's text without a new layout.
  virtual void UpdateElementText(int32_t element, const std::string& text) = 0;
  virtual void ClickRadioButton(int32_t id) = 0;
  virtual void EnableButton(int32_t id, bool enabled) = 0;
  virtual void EnableRadioButton(int32_t id, bool enabled) = 0;
  virtual void ClickVerification(bool checked, bool focus) = 0;
  virtual void SetButtonElevationRequiredState(int32_t id, bool required) = 0;
  // TDIE_ICON_MAIN or TDIE_ICON_FOOTER; icon 0 hides it.
  virtual void UpdateIcon(int32_t element, uint32_t icon) = 0;
  // The same with a caller's own icon (TDF_USE_HICON_*); none hides it.
  virtual void UpdateIconImage(int32_t element, const HICON& icon) = 0;
};

// Called for every notification (TDN_*): the value is the button or radio
// identifier, the timer's elapsed milliseconds or a state; `text` carries the
// target of a clicked link. A non-zero result of TDN_BUTTON_CLICKED keeps the
// dialog open; of TDN_TIMER resets the elapsed time.
using TTaskDialogCallback =
    std::function<HRESULT(ITaskDialogHandle& dialog, uint32_t notification, intptr_t value, const std::string& text)>;

struct TTaskDialogButton {
  int32_t nButtonID = 0;
  std::string pszButtonText;
};

constexpr uint32_t TaskDialogConfigSize = 96;

// The dialog's description. Texts are UTF-8; an empty text is no text.
struct TTaskDialogConfig {
  uint32_t cbSize = TaskDialogConfigSize;
  void* hwndParent = nullptr; // the owner window of the window library, or none
  HINSTANCE hInstance = 0;    // the module whose resource strings the fields name
  uint32_t dwFlags = 0;
  uint32_t dwCommonButtons = 0;
  std::string pszWindowTitle;
  uint32_t MainIcon = 0; // TD_*_ICON or 0
  HICON hMainIcon;       // the caller's icon, with TDF_USE_HICON_MAIN
  std::string pszMainInstruction;
  std::string pszContent;
  std::vector<TTaskDialogButton> pButtons;
  int32_t nDefaultButton = 0;
  std::vector<TTaskDialogButton> pRadioButtons;
  int32_t nDefaultRadioButton = 0;
  std::string pszVerificationText;
  std::string pszExpandedInformation;
  std::string pszExpandedControlText;
  std::string pszCollapsedControlText;
  uint32_t FooterIcon = 0; // TD_*_ICON or 0
  HICON hFooterIcon;       // the caller's icon, with TDF_USE_HICON_FOOTER
  std::string pszFooter;
  TTaskDialogCallback pfCallback;
  uint32_t cxWidth = 0; // client width in pixels; 0 is the standard width
};

// Every task dialog goes through here. There is no system task dialog on
// this platform, so the emulation always serves.
HRESULT TaskDialogIndirectDispatch(const TTaskDialogConfig& config, int32_t* pnButton, int32_t* pnRadioButton,
                                   bool* pfVerificationFlagChecked);
// The emulation: E_INVALIDARG for a wrong record size; any failure while
// building or showing becomes an HRESULT (E_UNEXPECTED for an exception).
HRESULT TaskDialogIndirectEmu(const TTaskDialogConfig& config, int32_t* pnButton, int32_t* pnRadioButton,
                              bool* pfVerificationFlagChecked);

// The translated standard caption of a button identifier (IDOK...), empty
// for other identifiers.
std::string StandardButtonCaption(int32_t id);
// A text with its <a href="..."> and </a> marks removed, as a link label
// shows it.
std::string TaskDialogPlainText(const std::string& text);

// --- Layout model of the emulation -----------------------------------------

struct TTaskRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  int32_t Right() const { return Left + Width; }
  int32_t Bottom() const { return Top + Height; }
  bool operator==(const TTaskRect&) const = default;
};

struct TTaskSize {
  int32_t Width = 0, Height = 0;
};

// The panels of the window: the work area (instruction, content, progress,
// radio buttons, command links), the expand panel (expanded information,
// between the work area and the button panel, or at the bottom of the
// button panel with TDF_EXPAND_FOOTER_AREA) and the button panel (buttons,
// expander, verification box, footer).
enum class TTaskPanel { WorkArea, ExpandPanel, ButtonPanel };

enum class TTaskControlKind {
  MainIcon,
  MainInstruction,
  Content,
  ProgressBar,
  RadioButton,
  CommandLink,
  PushButton,
  Expander,
  ExpandLabel,
  CheckBox,
  FooterIcon,
  Footer,
  ExpandedText,
};

// Push buttons and command links: the controls that close the dialog.
inline bool IsButtonKind(TTaskControlKind kind) {
  return kind == TTaskControlKind::PushButton || kind == TTaskControlKind::CommandLink;
}

enum class TTaskFont { Normal, Title };

// The system sound a dialog plays when it appears.
enum class TTaskSound { None, Exclamation, Hand, Asterisk };

struct TTaskControl {
  TTaskControlKind Kind = TTaskControlKind::PushButton;
  TTaskPanel Panel = TTaskPanel::WorkArea;
  TTaskRect Bounds; // in the panel's coordinates
  std::string Text; // caption or label text (links marked with <a>)
  std::string Note; // second line of a command link
  int32_t Id = 0;
  uint32_t Icon = 0; // TD_*_ICON of the icons
  HICON Image;       // a caller's own icon instead (a copy of it)
  TTaskFont Font = TTaskFont::Normal;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  bool Default = false;
  bool Cancel = false;
  bool ElevationRequired = false;
  bool Links = false; // a link label
};

struct TTaskPanelState {
  bool Visible = true;
  int32_t Height = 0;
};

// Text measuring of the window library (fonts of the platform).
class ITaskDialogMeasurer {
public:
  virtual ~ITaskDialogMeasurer() = default;
  // Height of the text word-wrapped at `width` (> 0).
  virtual int32_t TextHeight(const std::string& text, int32_t width, TTaskFont font) = 0;
  // Width (of the longest line) and height of the text without wrapping.
  virtual TTaskSize TextExtent(const std::string& text, TTaskFont font) = 0;
  // The size a push button needs to show its caption.
  virtual TTaskSize ButtonIdealSize(const std::string& caption) = 0;
  // The height a command link of the width needs for its caption and note
  // (less than the standard height when that suffices).
  virtual int32_t CommandLinkHeight(const std::string& caption, const std::string& note, int32_t width) = 0;
  // The size of the main icon.
  virtual int32_t IconSize() = 0;
};

class TTaskDialogEmu;

// The window of an emulated task dialog.
class ITaskDialogView {
public:
  virtual ~ITaskDialogView() = default;
  virtual ITaskDialogMeasurer& Measurer() = 0;
  // Creates the window from the dialog's controls and shows it modally
  // until the dialog asks EndModal.
  virtual void ShowModal(TTaskDialogEmu& dialog) = 0;
  virtual void EndModal() = 0;
  // The dialog's layout or a control's state changed.
  virtual void Changed() = 0;
};

using TTaskDialogViewFactory = std::function<std::unique_ptr<ITaskDialogView>(const TTaskDialogConfig&)>;
// The window library registers its window here at start-up; without one a
// task dialog cannot be shown (E_NOTIMPL). Returns the previous factory.
TTaskDialogViewFactory SetTaskDialogViewFactory(TTaskDialogViewFactory factory);

class TTaskDialogEmu : public ITaskDialogHandle {
public:
  static constexpr int32_t StandardClientWidth = 454;
  static constexpr int32_t StandardClientHeight = 80;
  static constexpr int32_t ButtonPanelHeight = 46;
  static constexpr int32_t ExpandPanelHeight = 20;
  static constexpr int32_t FooterIconSize = 24;
  static constexpr int32_t TimerInterval = 200;
  static constexpr uint32_t TitleColor = 0xCE5A00; // TColor, 0x00BBGGRR

  TTaskDialogEmu(const TTaskDialogConfig& config, int32_t* pnButton, int32_t* pnRadioButton,
                 bool* pfVerificationFlagChecked);
  ~TTaskDialogEmu() override;

  HRESULT Execute();
  virtual void ResetResults();
  virtual HRESULT BuildForm();
  virtual HRESULT ShowForm();
  virtual HRESULT StoreResults();

  // ITaskDialogHandle
  void ClickButton(int32_t id) override;
  void SetMarqueeProgressBar(bool marquee) override;
  void SetProgressBarState(int32_t state) override;
  uint32_t SetProgressBarRange(uint16_t minimum, uint16_t maximum) override;
  int32_t SetProgressBarPos(int32_t position) override;
  void SetProgressBarMarquee(bool on, int32_t interval) override;
  void SetElementText(int32_t element, const std::string& text) override;
  void UpdateElementText(int32_t element, const std::string& text) override;
  void ClickRadioButton(int32_t id) override;
  void EnableButton(int32_t id, bool enabled) override;
  void EnableRadioButton(int32_t id, bool enabled) override;
  void ClickVerification(bool checked, bool focus) override;
  void SetButtonElevationRequiredState(int32_t id, bool required) override;
  void UpdateIcon(int32_t element, uint32_t icon) override;
  void UpdateIconImage(int32_t element, const HICON& icon) override;

  // What the user does in the window.
  void ButtonClicked(int32_t id);
  void RadioButtonClicked(int32_t id);
  void VerificationClicked(bool checked);
  void ExpanderClicked();
  void HyperlinkClicked(const std::string& target);
  void HelpRequested();
  void EscapePressed();
  // The window's close box or the system menu: false when refused.
  bool CloseRequested();
  // Called every TimerInterval milliseconds while shown with TDF_CALLBACK_TIMER.
  void TimerTick();

  // The state shown by the window.
  const TTaskDialogConfig& Config() const { return FTaskConfig; }
  const std::string& Caption() const { return FCaption; }
  int32_t ClientWidth() const { return FClientWidth; }
  int32_t ClientHeight() const { return FClientHeight; }
  const std::vector<TTaskControl>& Controls() const { return FControls; }
  const TTaskPanelState& ButtonPanel() const { return FPanelButtons; }
  const TTaskPanelState& ExpandPanel() const { return FPanelExpand; }
  bool ExpandPanelInButtonPanel() const { return FExpandInButtons; }
  // Panel rectangles in the window's client coordinates (the expand panel
  // inside the button panel is given in the button panel's coordinates).
  TTaskRect PanelRect(TTaskPanel panel) const;
  // Index of the control that gets the focus, -1 for none.
  int ActiveControl() const { return FActiveControl; }
  bool CanClose() const { return FCanClose; }
  bool RightToLeft() const { return FRTL; }
  bool Expanded() const { return FExpanded; }
  bool Closed() const { return FClosed; }
  bool TimerEnabled() const { return (FTaskConfig.dwFlags & TDF_CALLBACK_TIMER) != 0; }
  // The sound of the main icon (warning, error, information); none for an
  // icon of the caller's own (TDF_USE_HICON_MAIN).
  TTaskSound Sound() const;
  int32_t ModalResult() const { return FModalResult; }
  int32_t RadioButtonResult() const { return FRadioButtonResult; }
  bool FlagChecked() const { return FFlagChecked; }
  // Progress bar state.
  int32_t ProgressMin() const { return FProgressMin; }
  int32_t ProgressMax() const { return FProgressMax; }
  int32_t ProgressPos() const { return FProgressPos; }
  int32_t ProgressState() const { return FProgressState; }
  // Marquee style, and whether its animation runs (it does until stopped).
  bool ProgressMarquee() const { return FProgressMarquee; }
  bool ProgressMarqueeRunning() const { return FProgressMarqueeRunning; }

  // The first control of a kind (-1 when there is none).
  int FindControl(TTaskControlKind kind) const;

private:
  HRESULT Notify(uint32_t notification, intptr_t value = 0, const std::string& text = std::string());
  void Close();
  void Changed();
  int AddControl(TTaskControl control);
  int AddLabel(TTaskControlKind kind, TTaskPanel panel, int32_t left, int32_t top, int32_t width,
               const std::string& text, TTaskFont font, bool links);
  int32_t MeasureHeight(const TTaskControl& c, int32_t width) const;
  int32_t BuildButtons();
  int32_t BuildExpander(int32_t y, int32_t& leftPart);
  int32_t BuildVerification(int32_t y, int32_t& leftPart);
  int32_t BuildFooter(int32_t y);
  int32_t BuildWorkArea();
  void BuildExpandedText(int32_t x);
  bool ButtonPanelHoldsSomething() const;
  int ElementControl(int32_t element) const;
  void ResizeElement(int index, int32_t newHeight);

  TTaskDialogConfig FTaskConfig;
  int32_t* FButton;
  int32_t* FRadioButton;
  bool* FVerificationFlagChecked;
  std::unique_ptr<ITaskDialogView> FForm;
  ITaskDialogMeasurer* FMeasurer = nullptr;

  std::string FCaption;
  int32_t FClientWidth = StandardClientWidth;
  int32_t FClientHeight = StandardClientHeight;
  std::vector<TTaskControl> FControls;
  TTaskPanelState FPanelButtons;
  TTaskPanelState FPanelExpand;
  bool FExpandInButtons = false;
  int FBtnDefault = -1;
  int FExpandChevron = -1;
  int FExpandLabel = -1;
  int FActiveControl = -1;
  int32_t FButtonsLeft = 0; // left edge of the left-most push button
  std::string FCollapsedText, FExpandedText;

  int32_t FModalResult = IDCANCEL;
  int32_t FRadioButtonResult = 0;
  bool FFlagChecked = false;
  bool FCanClose = false;
  bool FRTL = false;
  bool FExpanded = false;
  bool FClosed = false;
  bool FShowing = false;

  int32_t FProgressMin = 0, FProgressMax = 100, FProgressPos = 0, FProgressState = PBST_NORMAL;
  bool FProgressMarquee = false;
  bool FProgressMarqueeRunning = true;
  std::chrono::steady_clock::time_point FTimerStart;
};

} // namespace orv
