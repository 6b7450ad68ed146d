#include "commands2d/forms/Commands2DForms.h"

#include "commands2d/Commands2DStartup.h"
#include "commands2d/forms/FormInfo.h"

namespace orv {

void RegisterCommands2DForms() {
  StartUpCommands2D();
  RegisterFormInfo();
  // The dialogs of the command kinds register here as the kinds join the
  // library.
}

} // namespace orv
