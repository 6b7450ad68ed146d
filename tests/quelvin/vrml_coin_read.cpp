// The outside check of the viewer's VRML export: reads a scene file with
// Coin3D (SoDB::readAll) and writes the scene it read back to standard
// output with SoWriteAction. Exit status 1 when Coin cannot read the file.
//   vrml_coin_read <scene.wrl>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vrml_coin_read <scene.wrl>\n");
    return 2;
  }
  SoDB::init();
  bool read = false;
  {
    SoInput in;
    SoSeparator* root = in.openFile(argv[1]) ? SoDB::readAll(&in) : nullptr;
    if (root) {
      read = true;
      root->ref();
      SoOutput out;
      out.setFilePointer(stdout);
      SoWriteAction write(&out);
      write.apply(root);
      root->unref();
    }
  }
  // Coin's own tables go, so that a leak check sees only what is left over.
  SoDB::finish();
  return read ? 0 : 1;
}
