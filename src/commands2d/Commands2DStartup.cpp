/*
 * Brings up the 2D documents before the command framework, and the framework and drafting services
 * before the command classes; TcmDefault is registered under cmDefault ahead of
 * ConnectDefaultCommand2D, so the class is known when the default command is connected.
 */
#include "commands2d/Commands2DStartup.h"

#include "commands2d/DraftServices2D.h"
#include "commands2d/KomBlocks.h"
#include "commands2d/KomClipboard.h"
#include "commands2d/KomEdit.h"
#include "commands2d/KomFragment.h"
#include "commands2d/KomOform.h"
#include "commands2d/KomOper.h"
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
  RegisterEditCommands2D();
  RegisterOperCommands2D();
  RegisterOformCommands2D();
  RegisterClipboardCommands2D();
  RegisterFragmentCommands2D();
  RegisterBlockCommands2D();
}

} // namespace orv
