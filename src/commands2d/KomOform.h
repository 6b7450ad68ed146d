// The formatting commands: editing texts and text blocks, placing a table,
// hatching a contour and the technical requirements. The dialogs and the
// placing steps are those of KomTextEdit.h, KomTable.h, KomShtrih.h and
// KomTT.h; the classes here give them their prompts, panel items, the
// stored dialog size and the order of the calls.
//
// Stored: the text commands share the element "FormSizes" of the settings
// store's root, with the integers "FormTextHeight" (default 270) and
// "FormTextWidth" (default 700).
#pragma once

#include <cstdint>
#include <string>

#include "commands2d/KomOper.h"
#include "commands2d/OrvCommands.Default.h"
#include "commands2d/OrvCommands.h"

namespace orv {

inline constexpr const char* cmOformShtrih = "TcmOformShtrih";
inline constexpr const char* cmOformTable = "TcmOformTable";
inline constexpr const char* cmOformTT = "TcmOformTT";

inline constexpr const char* FormSizesNode = "FormSizes";
constexpr int32_t DefaultFormTextHeight = 270;
constexpr int32_t DefaultFormTextWidth = 700;

// Keeps the stored dialog size for every text command.
class TcmOformTextCustom : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void SaveToRoot(TXmlNode node) override;
  void LoadFromRoot(TXmlNode node) override;
  int32_t FormWidth = DefaultFormTextWidth;
  int32_t FormHeight = DefaultFormTextHeight;
};

// Edits a picked text or text block in the text dialog.
class TcmOformTextEdit : public TcmOformTextCustom {
public:
  // The shared list of found elements emptied.
  TcmOformTextEdit(const std::string& name, IDynParameters* params);
  // "Укажите текст для редактирования", element-picking cursor.
  void GetCmdHint(std::string& text) override;
  // The finish button once texts were picked.
  void DoMouseDown() override;
  void ComDrawProc(int32_t draw) override;
};

// The table dialog, then the table dragged to a clicked point; a cancelled
// dialog ends the command at once.
class TcmOformTable : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
  // "Укажите точку привязки таблицы" once the table is made.
  void GetCmdHint(std::string& text) override;
  void ComDrawProc(int32_t draw) override;

private:
  bool FTableReady = false;
};

// Hatches a contour chosen by a point inside it or by its elements; the
// middle popup item "Параметры штриховки" opens the hatching parameters.
// Runs again for the next contour.
class TcmOformShtrih : public TcmOperSelectKontur {
public:
  TcmOformShtrih(const std::string& name, IDynParameters* params);
  void ComDrawProc(int32_t draw) override;
  IDynButton* FShtrihParam = nullptr;
};

// One shot: the technical-requirements dialog.
class TcmOformTT : public TcmCommandRunOnce {
public:
  using TcmCommandRunOnce::TcmCommandRunOnce;
  void AfterCreate() override;
};

// Registers the formatting command classes.
void RegisterOformCommands2D();

} // namespace orv
