// The message service: every message, question and small input dialog of
// the suite goes through TDialogs, so that every box looks the same, is
// translated and can be silenced by the user. A box shown with the check
// box "Больше не показывать" / "Больше не спрашивать" remembers the answer
// under a key and gives it silently from then on; the remembered answers are
// kept in the "Dialogs" section of the settings file.
//
// TDialogs decides everything (buttons, default, caption, what is
// remembered) and shows the result through an IDialogPresenter: the window
// library registers its presenter at start-up, tests register one that
// records what would be shown and answers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/FormatArgs.h"
#include "base/TaskDialogs.h"
#include "formats/NativeXml.h"

namespace orv {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
  mbSave,
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose,
  mbSaveAs
};
constexpr int MsgDlgBtnCount = 14;

// A set of buttons; bit n stands for the button of value n.
class TMsgDlgButtons {
public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons)
      FBits |= 1u << b;
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (FBits >> b) & 1u; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint32_t Bits() const { return FBits; }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
  uint32_t FBits = 0;
};

// Modal results of the buttons.
constexpr int32_t mrNone = 0;
constexpr int32_t mrOk = 1;
constexpr int32_t mrCancel = 2;
constexpr int32_t mrAbort = 3;
constexpr int32_t mrRetry = 4;
constexpr int32_t mrIgnore = 5;
constexpr int32_t mrYes = 6;
constexpr int32_t mrNo = 7;
constexpr int32_t mrClose = 8;
constexpr int32_t mrAll = 12;
constexpr int32_t mrNoToAll = 13;
constexpr int32_t mrYesToAll = 14;

// The caption (before translation) and the modal result of a button.
struct TMsgDlgButtonInfo {
  const char* Caption;
  int32_t ModalResult;
};
const TMsgDlgButtonInfo& MsgDlgButtonInfo(TMsgDlgBtn button);

// Settings for the next message, made by the caller that shows it and alive
// for its scope:
//   TMessageRequest next;
//   next.MessageKey = "SelectFasteners";
//   TDialogs::MsgBoxCheck(text);
// The next message shown while the request lives takes its settings and
// clears them (they are for one message). A caller that returns or throws
// before it shows its message passes nothing on: the settings end with the
// request. Requests nest; an inner one stands in for the outer until it ends.
// One chain of requests per thread.
class TMessageRequest {
public:
  TMessageRequest();
  ~TMessageRequest();
  TMessageRequest(const TMessageRequest&) = delete;
  TMessageRequest& operator=(const TMessageRequest&) = delete;

  // The innermost live request of the thread; nil when none.
  static TMessageRequest* Current();
  void Clear();

  std::string MessageCaption; // title instead of the type's title
  std::string MessageDetails; // text shown under an expander
  std::string MessageKey;     // key of the remembered answer; empty: the message text

private:
  TMessageRequest* FOuter;
};

// Remembered answers: key to modal result, in the order they were added.
class TExcludeList {
public:
  bool TryGetValue(const std::string& key, int32_t& value) const;
  bool ContainsKey(const std::string& key) const { return FIndex.count(key) != 0; }
  // Adds the key unless it is there already; false when it was.
  bool Add(const std::string& key, int32_t value);
  void AddOrSetValue(const std::string& key, int32_t value);
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear();
  const std::vector<std::pair<std::string, int32_t>>& Items() const { return FItems; }

private:
  std::vector<std::pair<std::string, int32_t>> FItems;
  std::unordered_map<std::string, size_t> FIndex;
};

// A filter of the open dialog.
struct TFileDialogFilter {
  std::string Name;
  std::string FilterName; // description, e.g. "Библиотеки ящиков"
  std::string Filter;     // patterns, e.g. "*.bbb" or "*.bmp;*.jpg"
  std::string DlgClass;   // the open-dialog kind that shows these files; empty: the plain one
  std::string Path;
  std::string SessionPath;
};

// What an open dialog is asked to show.
struct TOpenDialogRequest {
  std::string DlgClass; // empty: the plain open dialog
  std::string FileName; // given and, on success, the chosen file
  std::string Title;
  std::string InitialDir;
  std::string Filter; // "Description|patterns|..." pairs
};

// The filter text of an open dialog ("Description|*.a;*.b|...") in the
// name-filter form of the window library: "Description (*.a *.b);;...".
// "*.*" matches every file; a pattern of lower-case letters also matches
// the upper-case spelling of files made on Windows.
std::string FileDialogFilterToNameFilters(const std::string& filter);

// Layout of the input form in pixels (panel controls in panel coordinates).
struct TInputQueryLayout {
  int32_t ClientWidth = 0;
  int32_t ClientHeight = 0;
  int32_t PromptMaxWidth = 0;
  TTaskRect Prompt, Edit, ButtonPanel, OkButton, CancelButton;
};

// The input form's state: caption, prompt, the edited text, the optional
// list of proposed values, and the result.
class TInputQuery {
public:
  TInputQuery(std::string caption, std::string prompt, std::string value, const std::vector<std::string>* valueList);

  const std::string& Caption() const { return FCaption; }
  const std::string& Prompt() const { return FPrompt; }
  bool HasValueList() const { return FHasValueList; }
  const std::vector<std::string>& ValueList() const { return FValueList; }
  const std::string& Text() const { return FText; }
  void SetText(std::string text) { FText = std::move(text); }
  // OK is enabled only while the trimmed text is not empty.
  bool OkEnabled() const;
  // OK: the trimmed text becomes the value. False, changing nothing, while
  // OK is disabled.
  bool Accept();
  bool Accepted() const { return FAccepted; }
  const std::string& Value() const { return FValue; }

  static constexpr const char* OkCaption = "ОК";
  static constexpr const char* CancelCaption = "Отмена";

  // The layout for the form font's average character size (the width of
  // "A".."Z" "a".."z" divided by 52, and the text height). `measurePrompt`
  // gives the size of the word-wrapped prompt at most that wide.
  static TInputQueryLayout Layout(TTaskSize averageChar, const std::function<TTaskSize(int32_t)>& measurePrompt,
                                  int32_t editHeight);

private:
  std::string FCaption, FPrompt, FText, FValue;
  bool FHasValueList;
  std::vector<std::string> FValueList;
  bool FAccepted = false;
};

// MulDiv of the system: a * b / c rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Shows the dialogs. The default presenter runs task dialogs through the
// dispatcher and has nothing else to show.
class IDialogPresenter {
public:
  virtual ~IDialogPresenter() = default;
  virtual HRESULT ExecuteTaskDialog(const TTaskDialogConfig& config, int32_t& button, int32_t& radioButton,
                                    bool& verificationChecked) = 0;
  // Shows the input form; true when the user pressed OK (the query then
  // holds the accepted value).
  virtual bool ExecuteInputQuery(TInputQuery& query) = 0;
  // The colour chooser; colour is a TColor (0x00BBGGRR).
  virtual bool ChooseColor(uint32_t& color) = 0;
  // The folder chooser, with a new-folder button and an edit field.
  virtual bool SelectDirectory(const std::string& caption, std::string& directory) = 0;
  virtual bool ExecuteOpenDialog(TOpenDialogRequest& request) = 0;
  // Opens the file's folder in the desktop's file manager, the file selected
  // where the file manager can.
  virtual bool ShowFileInFolder(const std::string& fileName) = 0;
};

class TDialogPresenter : public IDialogPresenter {
public:
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& config, int32_t& button, int32_t& radioButton,
                            bool& verificationChecked) override;
  bool ExecuteInputQuery(TInputQuery&) override { return false; }
  bool ChooseColor(uint32_t&) override { return false; }
  bool SelectDirectory(const std::string&, std::string&) override { return false; }
  bool ExecuteOpenDialog(TOpenDialogRequest&) override { return false; }
  bool ShowFileInFolder(const std::string&) override { return false; }
};

// A custom button of TTaskDialog.
struct TTaskDialogButtonItem {
  std::string Caption;
  int32_t ModalResult = mrNone;
  bool Default = false;
  std::string CommandLinkHint; // second line of a command link
};

struct TTaskDialogRadioItem {
  std::string Caption;
  bool Default = false;
};

// The task dialog that every message box builds. Custom buttons get the
// identifiers 100, 101, ... and radio buttons 200, 201, ...; pressing a
// custom button gives its ModalResult, a common button its identifier.
class TTaskDialog {
public:
  static constexpr int32_t FirstButtonId = 100;
  static constexpr int32_t FirstRadioButtonId = 200;

  std::string Caption; // window title
  std::string Title;   // main instruction
  std::string Text;    // content
  std::string VerificationText;
  std::string ExpandButtonCaption;
  std::string ExpandedText;
  std::string FooterText;
  uint32_t Flags = TDF_ALLOW_DIALOG_CANCELLATION;
  uint32_t CommonButtons = 0; // TDCBF_*
  int32_t DefaultButton = 0;  // identifier of a common button
  uint32_t MainIcon = 0;
  uint32_t FooterIcon = 0;
  std::vector<TTaskDialogButtonItem> Buttons;
  std::vector<TTaskDialogRadioItem> RadioButtons;
  void* Parent = nullptr;
  // Receives the notifications while the dialog is shown.
  TTaskDialogCallback OnNotify;

  // True when the dialog was shown; the results are valid then.
  bool Execute();
  TTaskDialogConfig MakeConfig() const;

  int32_t ModalResult() const { return FModalResult; }
  int ButtonIndex() const { return FButtonIndex; } // pressed custom button, -1 for none
  int RadioButtonIndex() const { return FRadioIndex; }
  bool VerificationChecked() const { return FVerificationChecked; }

private:
  int32_t FModalResult = mrNone;
  int FButtonIndex = -1;
  int FRadioIndex = -1;
  bool FVerificationChecked = false;
};

class TDialogs {
public:
  TDialogs() = delete;

  static void MsgBox(const std::string& msg);
  static void MsgBoxCheck(const std::string& msg);
  static void MsgBoxFmt(const std::string& fmt, const TFormatArgs& args);
  static void MsgBoxFmtCheck(const std::string& fmt, const TFormatArgs& args);
  static void ErrBox(const std::string& msg);
  static void ErrBoxCheck(const std::string& msg);
  static int32_t MessageDlg(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
  static int32_t MessageDlgCheck(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
  static int32_t MessageDlgFmt(const std::string& fmt, const TFormatArgs& args, TMsgDlgType dlgType,
                               TMsgDlgButtons buttons);
  static int32_t MessageDlgFmtCheck(const std::string& fmt, const TFormatArgs& args, TMsgDlgType dlgType,
                                    TMsgDlgButtons buttons);
  static bool MsgDlgYesNo(const std::string& msg, TMsgDlgType dlgType);
  static bool MsgDlgYesNoCheck(const std::string& msg, TMsgDlgType dlgType);

  static bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
  // With a list of proposed values; an accepted value is appended to it.
  static bool InputQuery(const std::string& caption, const std::string& prompt, std::vector<std::string>& valueList,
                         std::string& value);
  static bool ColorDialog(uint32_t& color);
  static bool SelectDirectory(const std::string& caption, std::string& directory);
  // SelectDirectory, adding a trailing delimiter on success.
  static bool SelectPath(const std::string& caption, std::string& directory);
  static bool OpenDialog(const std::vector<TFileDialogFilter>& filters, std::string& fileName, const std::string& title,
                         const std::string& dlgClass = std::string(), const std::string& initialDir = std::string());
  // The filter text of OpenDialog for the filters.
  static std::string OpenDialogFilter(const std::vector<TFileDialogFilter>& filters);
  static void OpenExplorerOnFile(const std::string& fileName);

  // Fills ButtonCaptions with the translated captions.
  static void Translate();
  static const std::array<std::string, MsgDlgBtnCount>& ButtonCaptions();

  // The "Dialogs" section of the settings file.
  static void LoadFromXml(TXmlNode node);
  static void SaveToXml(TXmlNode node);
  static int ClearExcludeList();
  static bool IsExcludeListEmpty();
  static TExcludeList& ExcludeList();

  // The box behind every message operation.
  static int32_t ShowMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                   bool withCheckBox);
  // The title of a message type (translated).
  static std::string DlgTypeTitle(TMsgDlgType dlgType);

  // Sets the presenter (not owned; nullptr restores the default) and
  // returns the previous one.
  static IDialogPresenter* SetPresenter(IDialogPresenter* presenter);
  static IDialogPresenter& Presenter();

  // The application title: the title of mtCustom boxes. Defaults to the
  // program's file name without its extension.
  static void SetApplicationTitle(const std::string& title);
  static std::string ApplicationTitle();
  // Right-to-left reading lays boxes out mirrored.
  static void SetRightToLeftReading(bool rtl);
  static bool RightToLeftReading();

private:
  static int32_t ExecuteMessageTaskDialog(const std::string& title, const std::string& msg, const std::string& details,
                                          TMsgDlgType dlgType, TMsgDlgButtons buttons, bool withCheckBox,
                                          bool& checked);
};

enum TInfoMessageKind { imkInfo, imkHint, imkWarning, imkError };

struct TInfoMessage {
  std::string Text;
  TInfoMessageKind Kind = imkInfo;
  void* Data = nullptr; // the object the message concerns; not owned
};

// Information messages that checks collect and show together.
class TMessageList {
public:
  virtual ~TMessageList() = default;
  void Msg(const std::string& msg, TInfoMessageKind kind, void* data = nullptr);
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  const TInfoMessage& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
  void Clear() { FItems.clear(); }
  std::vector<TInfoMessage>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TInfoMessage>::const_iterator end() const { return FItems.end(); }

protected:
  // Tells a descendant of every added message.
  virtual void Added(const TInfoMessage&) {}

private:
  std::vector<TInfoMessage> FItems;
};

enum class TWindowState : int32_t { wsNormal, wsMinimized, wsMaximized };

// A form's placement as stored in the settings.
struct TFormPlacement {
  TWindowState WindowState = TWindowState::wsNormal;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// Nothing without a node; the state from "WindowState" and, for a normal
// window, the bounds from "Left", "Top", "Width", "Height" (the current
// values are the defaults).
void LoadFormPosition(TFormPlacement& form, TXmlNode node);
void SaveFormPosition(const TFormPlacement& form, TXmlNode node);

} // namespace orv
