// Druvok8, the sheet-printing program.
#include "druvok/forms/DruvokApp.h"

int main(int argc, char** argv) {
  return orv::RunDruvok8(argc, argv);
}
