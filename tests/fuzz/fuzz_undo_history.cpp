// Feeds arbitrary bytes to the reader of a saved undo history: the bytes are
// an XBS document whose "Undo" node (or, without one, the root) is loaded
// into the history of a designer holding a small model, which is then
// undone and redone to both ends and saved again. Every failure must be one
// of the suite's exceptions, and a failed load must leave the history empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "kernel/Kernel3D.h"
#include "view3d/Startup.h"
#include "view3d/UndoRedo3D.h"

namespace {

// A property kept beside the objects, so stored property changes have a
// class to swap their values through.
class TFuzzStoreProperty : public orv::TObjectPropertyClassInfo {
public:
  TFuzzStoreProperty() : orv::TObjectPropertyClassInfo("TFuzzStoreProperty", &orv::CustomObjectPropertyClass) {}
  bool Support(orv::TPropObjectRef obj) const override { return obj.As<orv::TObject3D>() != nullptr; }
  orv::TPropValue GetValue(orv::TPropObjectRef obj) const override {
    auto it = Values.find(obj.Cast<orv::TObject3D>().UID());
    return it == Values.end() ? orv::TPropValue(int32_t{0}) : it->second;
  }
  void SetValue(orv::TPropObjectRef obj, const orv::TPropValue& value) const override {
    Values[obj.Cast<orv::TObject3D>().UID()] = value;
  }
  mutable std::map<int32_t, orv::TPropValue> Values;
};

const TFuzzStoreProperty FuzzStoreProperty;

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  orv::StartUp();
  orv::RegisterObjProperty(&FuzzStoreProperty);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  FuzzStoreProperty.Values.clear();
  orv::TXBSDoc doc;
  try {
    doc.SetDataString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::Exception&) {
    return 0;
  }
  orv::TDesigner3D ds;
  // Objects 1 to 4: a list with a child list, a layer and a body.
  orv::T3DObjectList* list = orv::T3DObjectList::CreateOwned(ds.Model());
  orv::T3DObjectList::CreateOwned(list);
  orv::TLayer3D::CreateOwned(ds.Model());
  orv::TSolidBody::CreateOwned(ds.Model());
  orv::TUndo3D undo(&ds);
  orv::TXBSNode* node = doc.FindNode("Undo");
  if (!node) node = &doc;
  try {
    undo.LoadFrom(node);
  } catch (const orv::Exception&) {
    if (undo.OpCount() != 0 || undo.OpNode()->Count() != 0) std::abort();
    return 0;
  }
  try {
    for (int32_t i = 0; i <= undo.OpCount() && undo.UCount() > 0; ++i)
      undo.UndoStep();
    for (int32_t i = 0; i <= undo.OpCount() && undo.RCount() > 0; ++i)
      undo.RedoStep();
    (void)undo.IsObjectChanged(1, undo.FirstOperationNumber());
    (void)undo.IsStructureChanged(undo.FirstOperationNumber());
  } catch (const orv::Exception&) {
  }
  try {
    orv::TXBSDoc out("Document");
    undo.SaveTo(out.NodeNew("Undo"));
  } catch (const orv::Exception&) {
  }
  return 0;
}
