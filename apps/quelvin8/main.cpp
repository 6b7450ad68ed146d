// Quelvin8, the 3D model viewer.
#include "quelvin/forms/QuelvinApp.h"

int main(int argc, char** argv) {
  return orv::RunQuelvin8(argc, argv);
}
