// Tramsel7, the migration wizard for the data of the previous major version.
#include "tramsel/forms/TramselApp.h"

int main(int argc, char** argv) {
  return orv::RunTramsel7(argc, argv);
}
