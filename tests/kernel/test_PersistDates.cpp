// A model file whose object name is stored as a date without calendar form
// (a damaged or hostile file) still loads; the name falls back to empty.
#include <gtest/gtest.h>

#include <limits>

#include "PersistTestSupport.h"
#include "kernel/XBS3D.h"

namespace orv::test {

TEST(PersistDates, AnObjectNameStoredAsAFarDateLoadsAsAnEmptyName) {
  RegisterKernelClassesForTests();
  TDesigner3D src;
  Make<T3DObjectList>(src.Model(), "A");
  Make<T3DObjectList>(src.Model(), "B");
  TXBS3D doc(nullptr);
  doc.SaveModel(src.Model());
  TXBSNode* name = doc.ModelNode()->Nodes(0)->FindNode("Name");
  ASSERT_NE(name, nullptr);
  name->SetAsDateTime(std::numeric_limits<double>::quiet_NaN());
  doc.ModelNode()->Nodes(1)->FindNode("Name")->SetAsDateTime(-1e300);

  TDesigner3D ds;
  TXBS3D reader(&ds);
  reader.SetDataString(doc.DataString());
  reader.LoadModel(ds.Model());
  ASSERT_EQ(ds.Model()->Count(), 2);
  EXPECT_EQ(ds.Model()->Objects(0)->Name(), "");
  EXPECT_EQ(ds.Model()->Objects(1)->Name(), "");
}

} // namespace orv::test
