/*
 * Runs the message boxes from the caller's text to the returned modal result, and keeps the
 * answers the user asked to have remembered. A box takes the settings of the thread's current
 * TMessageRequest, looks for a remembered answer, and only then builds a TTaskDialog, whose
 * configuration goes to the current presenter. The button identifiers that come back are turned
 * into modal results by position. Captions, presenter, title, reading direction and remembered
 * answers live in one process-wide state, while requests are chained per thread. The remembered
 * answers and form placements are read from and written to XML nodes given by the caller.
 */
#include "base/MessageDialogs.h"

#include "base/Localization.h"
#include "base/StrUtils.h"
#include "base/SystemMessages.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

thread_local TMessageRequest* gMessageRequest = nullptr;

} // namespace

// FOuter takes the previous head before the body replaces it, which makes the chain a stack that
// the destructor unwinds.
TMessageRequest::TMessageRequest() : FOuter(gMessageRequest) {
  gMessageRequest = this;
}

TMessageRequest::~TMessageRequest() {
  // Requests end in the reverse order of their making (they live in scopes).
  gMessageRequest = FOuter;
}

TMessageRequest* TMessageRequest::Current() {
  return gMessageRequest;
}

void TMessageRequest::Clear() {
  MessageCaption.clear();
  MessageDetails.clear();
  MessageKey.clear();
}

namespace {

// Indexed directly by TMsgDlgBtn, so the rows must keep the order of the enumeration and their
// number must match MsgDlgBtnCount. The captions are the source texts handed to TranslateStr.
const TMsgDlgButtonInfo ButtonTable[MsgDlgBtnCount] = {
    {"Сохранить", 100},
    {"Да", mrYes},
    {"Нет", mrNo},
    {"ОК", mrOk},
    {"Отмена", mrCancel},
    {"Остановить", mrAbort},
    {"Повторить", mrRetry},
    {"Игнорировать", mrIgnore},
    {"Все", mrAll},
    {"Нет для всех", mrNoToAll},
    {"Да для всех", mrYesToAll},
    {"Помощь", -1},
    {"Закрыть", mrClose},
    {"Сохранить как...", 101},
};

struct TDialogsState {
  std::array<std::string, MsgDlgBtnCount> Captions;
  TExcludeList Excluded;
  TDialogPresenter DefaultPresenter;
  // Null means that DefaultPresenter is used.
  IDialogPresenter* Presenter = nullptr;
  std::string ApplicationTitle;
  bool RightToLeft = false;

  // Starts with the untranslated captions, so a box shown before Translate still has labelled
  // buttons.
  TDialogsState() {
    for (int i = 0; i < MsgDlgBtnCount; ++i)
      Captions[i] = ButtonTable[i].Caption;
  }
};

// Built on first use, so it is ready even when called while other static objects are being
// initialised.
TDialogsState& State() {
  static TDialogsState state;
  return state;
}

// The settings of the message being shown, taken from the current request
// (which is cleared) so that nothing reaches a later message.
struct TNextMessage {
  std::string Caption, Details, Key;
};

TNextMessage TakeNextMessage() {
  TNextMessage next;
  // Only the innermost request is read; when its fields are empty, those of an outer request are
  // not used instead.
  if (TMessageRequest* request = TMessageRequest::Current()) {
    next = {std::move(request->MessageCaption), std::move(request->MessageDetails), std::move(request->MessageKey)};
    // Moved-from strings have unspecified contents, so they are cleared explicitly to keep a
    // second message in the same scope from picking up remains.
    request->Clear();
  }
  return next;
}

uint32_t DlgTypeIcon(TMsgDlgType dlgType) {
  switch (dlgType) {
  case mtWarning: return TD_WARNING_ICON;
  case mtError: return TD_ERROR_ICON;
  case mtInformation:
  case mtConfirmation: return TD_INFORMATION_ICON;
  case mtCustom: break;
  }
  return 0;
}

} // namespace

const TMsgDlgButtonInfo& MsgDlgButtonInfo(TMsgDlgBtn button) {
  return ButtonTable[button];
}

// --- Presenters -------------------------------------------------------------

HRESULT TDialogPresenter::ExecuteTaskDialog(const TTaskDialogConfig& config, int32_t& button, int32_t& radioButton,
                                            bool& verificationChecked) {
  return TaskDialogIndirectDispatch(config, &button, &radioButton, &verificationChecked);
}

IDialogPresenter* TDialogs::SetPresenter(IDialogPresenter* presenter) {
  // The raw pointer is returned, null when the default was active, so handing the result back
  // later restores the earlier situation exactly.
  IDialogPresenter* old = State().Presenter;
  State().Presenter = presenter;
  return old;
}

IDialogPresenter& TDialogs::Presenter() {
  TDialogsState& s = State();
  return s.Presenter ? *s.Presenter : s.DefaultPresenter;
}

// --- TTaskDialog ------------------------------------------------------------

TTaskDialogConfig TTaskDialog::MakeConfig() const {
  TTaskDialogConfig c;
  c.hwndParent = Parent;
  c.dwFlags = Flags;
  c.dwCommonButtons = CommonButtons;
  c.pszWindowTitle = Caption;
  c.MainIcon = MainIcon;
  c.pszMainInstruction = Title;
  c.pszContent = Text;
  c.nDefaultButton = DefaultButton;
  const bool commandLinks = (Flags & (TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON)) != 0;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    const TTaskDialogButtonItem& b = Buttons[i];
    // The identifier encodes the position in Buttons (the third button gets 102); Execute reverses
    // this, so both must use the same base and order.
    int32_t id = FirstButtonId + static_cast<int32_t>(i);
    std::string text = b.Caption;
    // In a command link the text after the line break is the hint; an ordinary button gets its
    // caption alone.
    if (commandLinks && !b.CommandLinkHint.empty()) text += "\n" + b.CommandLinkHint;
    c.pButtons.push_back({id, text});
    // A button marked Default overrides DefaultButton, and when several are marked the last one
    // wins.
    if (b.Default) c.nDefaultButton = id;
  }
  for (size_t i = 0; i < RadioButtons.size(); ++i) {
    int32_t id = FirstRadioButtonId + static_cast<int32_t>(i);
    c.pRadioButtons.push_back({id, RadioButtons[i].Caption});
    if (RadioButtons[i].Default) c.nDefaultRadioButton = id;
  }
  c.pszVerificationText = VerificationText;
  c.pszExpandedInformation = ExpandedText;
  c.pszCollapsedControlText = ExpandButtonCaption;
  c.FooterIcon = FooterIcon;
  c.pszFooter = FooterText;
  c.pfCallback = OnNotify;
  return c;
}

bool TTaskDialog::Execute() {
  TTaskDialogConfig config = MakeConfig();
  int32_t button = 0, radio = 0;
  bool checked = false;
  // On failure the method leaves before touching any result field, so those of an earlier run
  // remain.
  if (TDialogs::Presenter().ExecuteTaskDialog(config, button, radio, checked) != S_OK) return false;
  FButtonIndex = -1;
  // Holds for common buttons and for cancelling; a custom button replaces it below. With Yes and
  // No, pressing No returns 101, hence index 1 and mrNo. Cancelling returns 2, whose index of -98
  // is rejected, and 2 stays as mrCancel.
  FModalResult = button;
  int index = button - FirstButtonId;
  if (index >= 0 && index < static_cast<int>(Buttons.size())) {
    FButtonIndex = index;
    FModalResult = Buttons[static_cast<size_t>(index)].ModalResult;
  }
  index = radio - FirstRadioButtonId;
  // Without a choice radio is 0, which gives -200 and so -1.
  FRadioIndex = (index >= 0 && index < static_cast<int>(RadioButtons.size())) ? index : -1;
  FVerificationChecked = checked;
  return true;
}

// --- Message boxes ----------------------------------------------------------

void TDialogs::MsgBox(const std::string& msg) {
  ShowMessageDialog(msg, mtInformation, {mbOK}, false);
}
void TDialogs::MsgBoxCheck(const std::string& msg) {
  ShowMessageDialog(msg, mtInformation, {mbOK}, true);
}
void TDialogs::MsgBoxFmt(const std::string& fmt, const TFormatArgs& args) {
  MsgBox(FormatArgs(fmt, args));
}
// The formatted text becomes the key unless a request supplies one, so silencing the message for
// one set of arguments does not silence it for another.
void TDialogs::MsgBoxFmtCheck(const std::string& fmt, const TFormatArgs& args) {
  MsgBoxCheck(FormatArgs(fmt, args));
}
void TDialogs::ErrBox(const std::string& msg) {
  ShowMessageDialog(msg, mtError, {mbOK}, false);
}
void TDialogs::ErrBoxCheck(const std::string& msg) {
  ShowMessageDialog(msg, mtError, {mbOK}, true);
}

int32_t TDialogs::MessageDlg(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons) {
  return ShowMessageDialog(msg, dlgType, buttons, false);
}

int32_t TDialogs::MessageDlgCheck(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons) {
  return ShowMessageDialog(msg, dlgType, buttons, true);
}

int32_t TDialogs::MessageDlgFmt(const std::string& fmt, const TFormatArgs& args, TMsgDlgType dlgType,
                                TMsgDlgButtons buttons) {
  return MessageDlg(FormatArgs(fmt, args), dlgType, buttons);
}

int32_t TDialogs::MessageDlgFmtCheck(const std::string& fmt, const TFormatArgs& args, TMsgDlgType dlgType,
                                     TMsgDlgButtons buttons) {
  return MessageDlgCheck(FormatArgs(fmt, args), dlgType, buttons);
}

bool TDialogs::MsgDlgYesNo(const std::string& msg, TMsgDlgType dlgType) {
  // Everything but Yes counts as no, including a cancelled box and the 0 of a dialog that could
  // not be shown.
  return MessageDlg(msg, dlgType, {mbYes, mbNo}) == mrYes;
}

bool TDialogs::MsgDlgYesNoCheck(const std::string& msg, TMsgDlgType dlgType) {
  return MessageDlgCheck(msg, dlgType, {mbYes, mbNo}) == mrYes;
}

std::string TDialogs::DlgTypeTitle(TMsgDlgType dlgType) {
  switch (dlgType) {
  case mtWarning: return TranslateStr("Предупреждение");
  case mtError: return TranslateStr("Ошибка");
  case mtInformation: return TranslateStr("Информация");
  case mtConfirmation: return TranslateStr("Подтверждение");
  case mtCustom: break;
  }
  return ApplicationTitle();
}

int32_t TDialogs::ShowMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                    bool withCheckBox) {
  // Taken before the remembered answers are consulted, so a silent answer uses up the request too
  // and its settings cannot reach the next message.
  TNextMessage next = TakeNextMessage();
  std::string key = next.Key.empty() ? msg : next.Key;
  // Each line break character becomes an underscore, so "a\r\nb" is kept as "a__b". Lookup and
  // storage share this key, which comes from the text as passed in, before TranslateSystemMessage.
  key = ReplaceAll(ReplaceAll(key, "\r", "_"), "\n", "_");
  int32_t remembered = 0;
  // Without the check box a remembered answer is ignored, even if the key is in the list.
  if (withCheckBox && ExcludeList().TryGetValue(key, remembered)) return remembered;
  std::string title = next.Caption.empty() ? DlgTypeTitle(dlgType) : next.Caption;
  bool checked = false;
  // A file error of the class library underneath is said in the interface
  // language too.
  int32_t result = ExecuteMessageTaskDialog(title, TranslateSystemMessage(msg), next.Details, dlgType, buttons,
                                            withCheckBox, checked);
  // A dialog that failed to show comes back unchecked, so its 0 is never stored as an answer.
  if (withCheckBox && checked) ExcludeList().AddOrSetValue(key, result);
  return result;
}

int32_t TDialogs::ExecuteMessageTaskDialog(const std::string& title, const std::string& msg, const std::string& details,
                                           TMsgDlgType dlgType, TMsgDlgButtons buttons, bool withCheckBox,
                                           bool& checked) {
  // OK is preferred, then Yes, then Retry. If the set holds none of them, no button is marked and
  // the dialog's DefaultButton of 0 stands.
  TMsgDlgBtn defaultButton = buttons.Contains(mbOK) ? mbOK : buttons.Contains(mbYes) ? mbYes : mbRetry;
  TTaskDialog dlg;
  dlg.Caption = title;
  dlg.Text = msg;
  // Buttons appear in the order of the enumeration, whatever order the caller listed them in:
  // {mbNo, mbYes} shows Yes first.
  for (int i = 0; i < MsgDlgBtnCount; ++i) {
    TMsgDlgBtn b = static_cast<TMsgDlgBtn>(i);
    if (!buttons.Contains(b)) continue;
    dlg.Buttons.push_back({ButtonCaptions()[i], ButtonTable[i].ModalResult, b == defaultButton, std::string()});
  }
  if (RightToLeftReading()) dlg.Flags |= TDF_RTL_LAYOUT;
  dlg.MainIcon = DlgTypeIcon(dlgType);
  if (withCheckBox) {
    // A lone OK only informs, so the text speaks of showing; any other set of buttons speaks of
    // asking.
    dlg.VerificationText =
        buttons == TMsgDlgButtons{mbOK} ? TranslateStr("Больше не показывать") : TranslateStr("Больше не спрашивать");
  }
  if (!details.empty()) {
    dlg.ExpandButtonCaption = TranslateStr("Подробнее...");
    dlg.ExpandedText = details;
  }
  if (!dlg.Execute()) {
    checked = false;
    return 0;
  }
  checked = dlg.VerificationChecked();
  return dlg.ModalResult();
}

// Translates from ButtonTable rather than from the current captions, so it can be called again
// after a change of language.
void TDialogs::Translate() {
  TDialogsState& s = State();
  for (int i = 0; i < MsgDlgBtnCount; ++i)
    s.Captions[i] = TranslateStr(ButtonTable[i].Caption);
}

const std::array<std::string, MsgDlgBtnCount>& TDialogs::ButtonCaptions() {
  return State().Captions;
}

void TDialogs::OpenExplorerOnFile(const std::string& fileName) {
  Presenter().ShowFileInFolder(fileName);
}

void TDialogs::SetApplicationTitle(const std::string& title) {
  State().ApplicationTitle = title;
}

std::string TDialogs::ApplicationTitle() {
  const std::string& t = State().ApplicationTitle;
  return t.empty() ? ChangeFileExt(ExtractFileName(ProgramFileName()), "") : t;
}

void TDialogs::SetRightToLeftReading(bool rtl) {
  State().RightToLeft = rtl;
}
bool TDialogs::RightToLeftReading() {
  return State().RightToLeft;
}

// --- Remembered answers -----------------------------------------------------

TExcludeList& TDialogs::ExcludeList() {
  return State().Excluded;
}

int TDialogs::ClearExcludeList() {
  int n = ExcludeList().Count();
  ExcludeList().Clear();
  return n;
}

bool TDialogs::IsExcludeListEmpty() {
  return ExcludeList().Count() == 0;
}

void TDialogs::SaveToXml(TXmlNode node) {
  if (!node) return;
  // Old entries are removed first, otherwise saving twice would duplicate them and forgotten
  // answers would stay in the file.
  node.NodesClear();
  for (const auto& [key, value] : ExcludeList().Items()) {
    TXmlNode e = node.NodeNew("Exclude");
    e.WriteString("Message", key);
    e.WriteInteger("Value", value);
  }
}

void TDialogs::LoadFromXml(TXmlNode node) {
  TExcludeList& list = ExcludeList();
  // Cleared before the node is checked, so loading from a missing section leaves an empty list
  // instead of the previous answers.
  list.Clear();
  if (!node) return;
  // If the stored entries repeat a message, the first one counts, because Add refuses a key it
  // already has.
  for (const TXmlNode& child : node.Children())
    list.Add(child.ReadString("Message"), child.ReadInteger("Value"));
}

bool TExcludeList::TryGetValue(const std::string& key, int32_t& value) const {
  auto it = FIndex.find(key);
  if (it == FIndex.end()) return false;
  value = FItems[it->second].second;
  return true;
}

bool TExcludeList::Add(const std::string& key, int32_t value) {
  // The index stores the position the item is about to get, so the append must follow directly.
  // Positions stay valid because items are never removed singly or reordered.
  if (!FIndex.emplace(key, FItems.size()).second) return false;
  FItems.emplace_back(key, value);
  return true;
}

void TExcludeList::AddOrSetValue(const std::string& key, int32_t value) {
  auto it = FIndex.find(key);
  if (it != FIndex.end()) {
    // An existing key keeps its place in the order; only its answer changes.
    FItems[it->second].second = value;
  } else {
    Add(key, value);
  }
}

// Both containers must be emptied together, or the index would point at items that are gone.
void TExcludeList::Clear() {
  FItems.clear();
  FIndex.clear();
}

// --- Message list and form placement ---------------------------------------

void TMessageList::Msg(const std::string& msg, TInfoMessageKind kind, void* data) {
  FItems.push_back({msg, kind, data});
  // Called after the append, so a descendant already finds the message in the list. The reference
  // points into the vector and may be invalidated by the next Msg.
  Added(FItems.back());
}

void LoadFormPosition(TFormPlacement& form, TXmlNode node) {
  if (!node) return;
  int32_t state = node.ReadInteger("WindowState", static_cast<int32_t>(form.WindowState));
  // A number outside the enumeration, such as 5, is read as a normal window, so the cast below
  // yields a declared state.
  if (state < 0 || state > static_cast<int32_t>(TWindowState::wsMaximized)) state = 0;
  form.WindowState = static_cast<TWindowState>(state);
  // For a minimised or maximised window the form keeps the bounds it came with.
  if (form.WindowState != TWindowState::wsNormal) return;
  form.Left = node.ReadInteger("Left", form.Left);
  form.Top = node.ReadInteger("Top", form.Top);
  form.Width = node.ReadInteger("Width", form.Width);
  form.Height = node.ReadInteger("Height", form.Height);
}

void SaveFormPosition(const TFormPlacement& form, TXmlNode node) {
  if (!node) return;
  // The bounds are written in every state, though LoadFormPosition reads them back only for a
  // normal window.
  node.WriteInteger("WindowState", static_cast<int32_t>(form.WindowState));
  node.WriteInteger("Left", form.Left);
  node.WriteInteger("Top", form.Top);
  node.WriteInteger("Width", form.Width);
  node.WriteInteger("Height", form.Height);
}

} // namespace orv
