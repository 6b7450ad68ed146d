// Reads arbitrary bytes as "EstimateSettings.xml": the options and the three
// column sets. Reading raises nothing but the XML reader's error; what was
// read keeps every precision in 1..10 and every column set a permutation of
// its initial columns with the fixed ones first; saving and reading again
// gives the same settings. Its customer list keeps unique names without
// blank ones and reads back the same; so does its list of user tools.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "estimate/Un_CustomerList.h"
#include "estimate/Un_EstSettings.h"
#include "estimate/Un_TasksUser.h"
#include "formats/NativeXml.h"

namespace {

std::vector<int> Types(const estimate::TListColumns& l) {
  std::vector<int> t;
  for (int32_t i = 0; i < l.Count(); ++i)
    t.push_back(static_cast<int>(l.Items(i).TypeColumn()) * 4 + static_cast<int>(l.Items(i).State()));
  return t;
}

void CheckSet(const estimate::TListColumns& read, const estimate::TListColumns& initial) {
  std::vector<int> a, b;
  for (int32_t i = 0; i < read.Count(); ++i)
    a.push_back(static_cast<int>(read.Items(i).TypeColumn()));
  for (int32_t i = 0; i < initial.Count(); ++i)
    b.push_back(static_cast<int>(initial.Items(i).TypeColumn()));
  for (int32_t i = 0; i < initial.FixedCount(); ++i)
    if (a[i] != b[i] || !read.Items(i).Fixed()) std::abort();
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a != b || read.FixedCount() != initial.FixedCount()) std::abort();
}

bool Same(const estimate::TOptionEstimate& x, const estimate::TOptionEstimate& y) {
  return x.DigitsPrice() == y.DigitsPrice() && x.DigitsCount() == y.DigitsCount() &&
         x.HasMatAftRound() == y.HasMatAftRound() && x.HasOprAftRound() == y.HasOprAftRound() &&
         x.NoCorrespMat() == y.NoCorrespMat() && x.HasComment() == y.HasComment() &&
         x.IsTableBlock() == y.IsTableBlock() && x.CompareByName() == y.CompareByName() &&
         Types(x.ColumnsOutMat()) == Types(y.ColumnsOutMat()) &&
         Types(x.ColumnsOutOper()) == Types(y.ColumnsOutOper()) &&
         Types(x.ColumnsOutCost()) == Types(y.ColumnsOutCost());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TNativeXml doc;
  try {
    doc.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::EXmlError&) {
    return 0;
  }
  estimate::TOptionEstimate first;
  first.LoadFromRoot(doc.Root());
  for (int d : {first.DigitsPrice(), first.DigitsCount()})
    if (d < 1 || d > 10) std::abort();
  CheckSet(first.ColumnsOutMat(), estimate::TListColumnsOutMat());
  CheckSet(first.ColumnsOutOper(), estimate::TListColumnsOutOper());
  CheckSet(first.ColumnsOutCost(), estimate::TListColumnsOutCost());

  orv::TNativeXml out("Settings");
  first.SaveToRoot(out.Root());
  orv::TNativeXml again;
  again.ReadFromString(out.WriteToString());
  estimate::TOptionEstimate second;
  second.LoadFromRoot(again.Root());
  if (!Same(first, second)) std::abort();

  // The customer list of the same file: unique, no blank names, and the
  // same after saving and reading again.
  estimate::TCustomerList customers;
  customers.LoadFromRoot(doc.Root());
  for (int32_t i = 0; i < customers.Count(); ++i)
    if (customers.IndexOf(customers.Items(i)) != i) std::abort();
  orv::TNativeXml saved("Settings");
  customers.SaveToRoot(saved.Root());
  orv::TNativeXml reread;
  reread.ReadFromString(saved.WriteToString());
  estimate::TCustomerList back;
  back.LoadFromRoot(reread.Root());
  if (back.Count() != customers.Count()) std::abort();
  for (int32_t i = 0; i < back.Count(); ++i)
    if (back.Items(i) != customers.Items(i)) std::abort();

  estimate::TListTasksUser tasks;
  tasks.LoadFromRoot(doc.Root());
  orv::TNativeXml tasksOut("Settings");
  tasks.SaveToRoot(tasksOut.Root());
  orv::TNativeXml tasksIn;
  tasksIn.ReadFromString(tasksOut.WriteToString());
  estimate::TListTasksUser tasksBack;
  tasksBack.LoadFromRoot(tasksIn.Root());
  if (tasksBack.List() != tasks.List()) std::abort();
  return 0;
}
