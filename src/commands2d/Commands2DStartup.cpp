#include "commands2d/Commands2DStartup.h"

#include "commands2d/DraftServices2D.h"
#include "commands2d/KomLineTypeChange.h"
#include "commands2d/OrvCommands.Default.h"
#include "commands2d/OrvCommands.h"
#include "doc2d/Doc2DStartup.h"

namespace orv {

void StartUpCommands2D() {
  StartUpDoc2D();
  ConnectCommandFramework2D();
  RegisterDraftServices2D();
  RegisterCommand2D<TcmDefault>(cmDefault);
  ConnectDefaultCommand2D();
  RegisterLineTypeCommands2D();
}

} // namespace orv
