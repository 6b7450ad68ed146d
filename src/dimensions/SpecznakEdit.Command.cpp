#include "dimensions/SpecznakEdit.Command.h"

#include "commands2d/OrvCommands.Default.h"
#include "dimensions/SpecznakEdit.h"

namespace orv {

void TcmEditSpecznak::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  SpecznakPickTexts() = DefaultPickSignTexts();
}

void TcmEditSpecznak::ComDrawProc(int32_t draw) {
  TcmPanelCommand::ComDrawProc(draw);
  SpecznakEditDraw(draw != 0);
}

void TcmEditSpecznak::BeforeDestroy() {
  EndSpecznakEdit();
  TcmPanelCommand::BeforeDestroy();
}

void RegisterSpecznakEditCommand() {
  RegisterCommand2D<TcmEditSpecznak>(cmEditSpecznak);
}

} // namespace orv
