#include "dimensions/RazmEdit.Command.h"

#include "base/Localization.h"
#include "commands2d/OrvCommands.Default.h"
#include "doc2d/Commands2D.h"

namespace orv {

void RegisterRazmEditCommand() {
  RegisterCommand2D<TcmRazmEdit>(cmRazmEdit);
}

TcmRazmEdit::TcmRazmEdit(const std::string& className, IDynParameters* params) : TcmPanelCommand(className, params) {
  EditMalDuga = AddButton(TranslateStr("Малая дуга"));
  EditMalDuga->SetImageIndex(242);
  EditMalDuga->SetTag(1);
  EditBolshDuga = AddButton(TranslateStr("Большая дуга"));
  EditBolshDuga->SetImageIndex(243);
  EditBolshDuga->SetTag(2);
  MakeRadioGroup({EditMalDuga, EditBolshDuga});
  EditOrto = AddButton(TranslateStr("Ортогональность"));
  EditOrto->SetImageIndex(239);
  EditOrto->SetTag(1);
  EditOrto->SetAutoCheck(true);
  EditOrto->SetChecked(true);
  AddSeparator();
  EditNadpis = AddButton(TranslateStr("Редактирование надписи и полки"));
  EditNadpis->SetImageIndex(244);
  EditNadpis->SetTag(2);
  for (IDynButton* b : {EditMalDuga, EditBolshDuga, EditOrto, EditNadpis}) {
    b->SetDisplayMode(1);
    b->SetVisible(false);
  }
  EditMalDuga->SetOnChange([this](IDynControl* c) { ArcChanged(c); });
  EditBolshDuga->SetOnChange([this](IDynControl* c) { ArcChanged(c); });
  EditOrto->SetOnChange([this](IDynControl* c) { OrtoOrNadpis(c); });
  EditNadpis->SetOnChange([this](IDynControl* c) { OrtoOrNadpis(c); });
}

// The edit ended in BeforeDestroy, which the framework runs before it
// frees a command; the engine's state may be gone when the process ends.
TcmRazmEdit::~TcmRazmEdit() = default;

void TcmRazmEdit::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  TCommandState2D& s = CommandState2D();
  CurSizeAssigned = s.CurSizeAssigned;
  s.CurSizeAssigned = false;
  s.RazmOrto = false;
  SetPickCallback(RazmEditPickProc, 10);
}

void TcmRazmEdit::BeforeDestroy() {
  CmdFinish = false;
  CommandState2D().Click = false;
  EndRazmerEdit();
  TcmPanelCommand::BeforeDestroy();
}

void TcmRazmEdit::ComDrawProc(int32_t draw) {
  (void)draw;
  CmdRepeat = CmdFinish;
}

void TcmRazmEdit::SaveTo(TXmlNode node) {
  TcmPanelCommand::SaveTo(node);
  if (node && EditOrto) node.WriteBool("Size_Orto", EditOrto->GetChecked(), true);
}

void TcmRazmEdit::LoadFrom(TXmlNode node) {
  TcmPanelCommand::LoadFrom(node);
  if (EditOrto) EditOrto->SetChecked(node ? node.ReadBool("Size_Orto", true) : true);
}

bool TcmRazmEdit::TakeCurSizeAssigned() {
  const bool assigned = CurSizeAssigned;
  CurSizeAssigned = false;
  return assigned;
}

void TcmRazmEdit::ShowControlsFor(int32_t kind, bool Orto) {
  EditNadpis->SetVisible(true);
  if (kind == 1 && Orto) EditOrto->SetChecked(true);
  EditOrto->SetVisible(kind == 1);
  EditMalDuga->SetVisible(kind == 2);
  EditBolshDuga->SetVisible(kind == 2);
  if (kind == 2) EditMalDuga->SetChecked(RazmMalDuga());
  ShowButtonOk(true);
}

void TcmRazmEdit::ArcChanged(IDynControl* sender) {
  TCommandState2D& s = CommandState2D();
  if (TPickRoutine2D pick = s.Pick) pick(0);
  RazmMalDuga() = sender && sender->GetTag() == 1;
  RepeatMouseMove();
  s.Click = false;
}

void TcmRazmEdit::OrtoOrNadpis(IDynControl* sender) {
  TCommandState2D& s = CommandState2D();
  if (sender && sender->GetTag() == 1) {
    if (TPickRoutine2D pick = s.Pick) pick(0);
    s.RazmOrto = EditOrto->GetChecked();
  } else {
    // The inscription mode starts where no grip is being moved.
    if (s.Step > 1 || RazmEditState().Phase != TRazmEditPhase::Grip) return;
    s.Click = true;
    s.TekCount = 7;
    if (TPickRoutine2D pick = s.Pick) pick(1);
    if (s.Current.get() != this) return;
  }
  RepeatMouseMove();
  s.Click = false;
}

} // namespace orv
