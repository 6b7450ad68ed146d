// The sign edit command's class (cmEditSpecznak): its step routine is
// SpecznakEditDraw of SpecznakEdit.h.
#pragma once

#include "commands2d/OrvCommands.h"

namespace orv {

class TcmEditSpecznak : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  // Takes the sign texts of the grips' pick.
  void AfterCreate() override;
  void ComDrawProc(int32_t draw) override;
  void BeforeDestroy() override;
};

} // namespace orv
