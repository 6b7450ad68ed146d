// Tavlo8, the label program.
#include "tavlo/forms/TavloApp.h"

int main(int argc, char** argv) {
  return orv::RunTavlo8(argc, argv);
}
