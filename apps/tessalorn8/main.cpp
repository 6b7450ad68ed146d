// Tessalorn8, the drawer design wizard.
#include "boxes/forms/TessalornApp.h"

int main(int argc, char** argv) {
  return orv::RunTessalorn8(argc, argv);
}
