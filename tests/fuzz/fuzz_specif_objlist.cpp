// Gives arbitrary text to a specification list's string form. A text that
// does not read raises our own error and leaves the list as it was; a text
// that reads writes a string form that reads back to the same string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drawings/core/Drawings.SpecificClasses.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  const std::string text(reinterpret_cast<const char*>(data), size);
  orv::TSpecifObjList list;
  list.SetAsString("<SpecifObjList><Obj><ObjType>otFastener</ObjType><Name>A</Name></Obj></SpecifObjList>");
  const std::string before = list.AsString();
  try {
    list.SetAsString(text);
  } catch (const orv::Exception&) {
    if (list.AsString() != before) std::abort();
    return 0;
  }
  const std::string written = list.AsString();
  orv::TSpecifObjList back;
  try {
    back.SetAsString(written);
  } catch (const orv::Exception&) {
    std::abort();
  }
  if (back.AsString() != written) std::abort();
  for (int i = 0; i < list.Count(); ++i)
    for (int j = 0; j < list.Count(); ++j)
      (void)orv::TSpecifObjList::CompareItems(list.Items(i), list.Items(j), orv::sstPosit);
  list.SortList(orv::sstWidth);
  list.SortList(orv::sstName);
  return 0;
}
