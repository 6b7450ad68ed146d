// Sarvit, the 2D drawing viewer.
#include "sarvit/forms/SarvitApp.h"

int main(int argc, char** argv) {
  return orv::RunSarvit(argc, argv);
}
