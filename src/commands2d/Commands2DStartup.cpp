#include "commands2d/Commands2DStartup.h"

#include "commands2d/DraftServices2D.h"
#include "commands2d/KomBlocks.h"
#include "commands2d/KomClipboard.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/KomEditGrips.h"
#include "commands2d/KomFragment.h"
#include "commands2d/KomLineTypeChange.h"
#include "commands2d/KomSplineEdit.h"
#include "commands2d/KomStretch.h"
#include "commands2d/KomTT.h"
#include "commands2d/KomTable.h"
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
  RegisterCopyCommands2D();
  RegisterEditGripCommands2D();
  RegisterStretchCommands2D();
  RegisterSplineEditCommands2D();
  RegisterCommand2D<TcmOformTable>(cmOformTable);
  RegisterCommand2D<TcmOformTT>(cmOformTT);
  RegisterLineTypeCommands2D();
  RegisterClipboardCommands2D();
  RegisterFragmentCommands2D();
  RegisterBlockCommands2D();
}

} // namespace orv
