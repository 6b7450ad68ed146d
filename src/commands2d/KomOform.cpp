/*
 * Ties the formatting commands to the steps and dialogs that do their work. A command sets itself
 * up in its constructor or AfterCreate, and ComDrawProc hands the drawing events on to a step
 * function. Progress is read back from CommandState2D() and from CmdFinish.
 * RegisterOformCommands2D makes the classes known under their names.
 */
#include "commands2d/KomOform.h"

#include <limits>

#include "base/Localization.h"
#include "commands2d/KomShtrih.h"
#include "commands2d/KomTT.h"
#include "commands2d/KomTable.h"
#include "commands2d/KomTextEdit.h"
#include "draw2d/Typebuf.h"

namespace orv {

// ---- TcmOformTextCustom ----

void TcmOformTextCustom::SaveToRoot(TXmlNode node) {
  TcmPanelCommand::SaveToRoot(node);
  if (!node) return;
  TXmlNode sizes = node.NodeFindOrCreate(FormSizesNode);
  sizes.WriteInteger("FormTextHeight", FormHeight, std::numeric_limits<int32_t>::min());
  sizes.WriteInteger("FormTextWidth", FormWidth, std::numeric_limits<int32_t>::min());
}

void TcmOformTextCustom::LoadFromRoot(TXmlNode node) {
  TcmPanelCommand::LoadFromRoot(node);
  // A null node becomes an empty TXmlNode, so both reads run either way, with 270 and 700 as
  // defaults and 0 as the lower bound.
  TXmlNode sizes = node ? node.NodeFindOrCreate(FormSizesNode) : TXmlNode();
  FormHeight = ReadSetting(sizes, "FormTextHeight", DefaultFormTextHeight, 0, std::numeric_limits<int32_t>::max());
  FormWidth = ReadSetting(sizes, "FormTextWidth", DefaultFormTextWidth, 0, std::numeric_limits<int32_t>::max());
}

// ---- TcmOformTextEdit ----

TcmOformTextEdit::TcmOformTextEdit(const std::string& name, IDynParameters* params) : TcmOformTextCustom(name, params) {
  // Elements found by an earlier command must not count as picks of this one.
  if (TOblPrimitiv* found = Gpr().SpisNajd) found->AllClear();
}

void TcmOformTextEdit::GetCmdHint(std::string& text) {
  text = TranslateStr("Укажите текст для редактирования");
  SetCurN(1);
}

void TcmOformTextEdit::DoMouseDown() {
  // The base class handles the click first; CountSpl is read after it.
  TcmOformTextCustom::DoMouseDown();
  ShowButtonOk(CommandState2D().CountSpl > 0);
}

void TcmOformTextEdit::ComDrawProc(int32_t draw) {
  TextEditStep(draw != 0);
}

// ---- TcmOformTable ----

void TcmOformTable::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  // Reset before the dialog runs, so a new table does not start from the previous placing.
  TablePlace() = {};
  if (!ShowTableDialog()) {
    CmdFinish = true;
    return;
  }
  FTableReady = true;
  // Must follow FTableReady, which GetCmdHint tests before it asks for the point.
  UpdateHint();
}

void TcmOformTable::GetCmdHint(std::string& text) {
  TcmPanelCommand::GetCmdHint(text);
  // No point to ask for while the table is not made (a cancelled dialog
  // returns to the default command without it).
  if (FTableReady) text = TranslateStr("Укажите точку привязки таблицы");
}

void TcmOformTable::ComDrawProc(int32_t draw) {
  TablePlaceStep(draw != 0);
}

// ---- TcmOformShtrih ----

TcmOformShtrih::TcmOformShtrih(const std::string& name, IDynParameters* params) : TcmOperSelectKontur(name, params) {
  FShtrihParam = AddMiddlePopupButton(TranslateStr("Параметры штриховки"));
  FShtrihParam->SetOnChange([](IDynControl*) {
    bool ok = false;
    ShowHatchDialog(ok);
  });
}

void TcmOformShtrih::ComDrawProc(int32_t draw) {
  (void)draw;
  HatchStep();
  // HatchStep can replace the current command and so destroy this one; its members may be touched
  // only while it is still current.
  if (CommandState2D().Current.get() != this) return;
  CmdRepeat = CmdFinish;
}

// ---- TcmOformTT ----

void TcmOformTT::AfterCreate() {
  // The base call sets CmdFinish, so the command ends however the dialog is closed.
  TcmCommandRunOnce::AfterCreate();
  ShowTTDialog();
}

// ---- registration ----

void RegisterOformCommands2D() {
  RegisterCommand2D<TcmOformTextEdit>(cmOformTextEdit);
  RegisterCommand2D<TcmOformTable>(cmOformTable);
  RegisterCommand2D<TcmOformShtrih>(cmOformShtrih);
  RegisterCommand2D<TcmOformTT>(cmOformTT);
}

} // namespace orv
