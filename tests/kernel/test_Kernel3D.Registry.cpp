/*
 * Checks the registry that ties object classes to stored numeric identifiers and XML names. The
 * fixture fills a private registry whose rows deliberately repeat classes, identifiers and names,
 * so the tests can tell which row wins in each direction and which error a failed lookup raises.
 * The last test leaves the fixture aside and goes through the process-wide registry, using both
 * the free functions and the matching members of the object classes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PersistTestSupport.h"
#include "kernel/Kernel3D.Registry.h"

namespace orv::test {
namespace {

// Stand-ins for the furniture classes: descriptors that are never used to
// create objects.
const TObject3DClass FakeFurnBlock{"TFurnBlock", &T3DObjectList::ClassInfo, nullptr};
const TObject3DClass FakeFurnPanel{"TFurnPanel", &TObject3D::ClassInfo, nullptr};
// Descends from the registered panel but is never added itself, which shows that a lookup does not
// fall back to the ancestor.
const TObject3DClass FakeDerivedPanel{"TDerivedPanel", &FakeFurnPanel, nullptr};

// The stored-format rows that show the first-match rules.
class RegistryTest : public ::testing::Test {
protected:
  // The order of the rows matters, because the first match wins. Identifier 1000 is shared, so
  // reading it gives TModel3D, while T3DObjectList is still written as 1000 and can be told apart
  // by its name "List".
  void SetUp() override {
    reg.Add(&TModel3D::ClassInfo, 1000, "Model");
    reg.Add(&T3DObjectList::ClassInfo, 1000, "List");
    reg.Add(&TLayer3D::ClassInfo, 1002, "Layer");
    reg.Add(&FakeFurnBlock, 1005, "Block");
    reg.Add(&FakeFurnBlock, 4003, "Block");
    reg.Add(&FakeFurnPanel, 4002, "Panel");
    reg.Add(&FakeFurnBlock, 20000, "SM");
    reg.Add(&FakeFurnBlock, 20001, "SR");
    reg.Add(&FakeFurnPanel, 20002, "SW");
  }
  T3DRegisteredClasses reg;
};

TEST_F(RegistryTest, WritersTakeTheFirstRegistrationReadersAcceptAll) {
  // The block class has four rows (1005, 4003, 20000 and 20001), and writing uses the earliest.
  EXPECT_EQ(reg.GetStreamID(&FakeFurnBlock), 1005);
  EXPECT_EQ(reg.GetXmlName(&FakeFurnBlock), "Block");
  EXPECT_EQ(reg.GetStreamID(&FakeFurnPanel), 4002);
  EXPECT_EQ(reg.GetStreamID(&T3DObjectList::ClassInfo), 1000);
  EXPECT_EQ(reg.GetXmlName(&T3DObjectList::ClassInfo), "List");

  struct {
    int32_t id;
    T3DObjectClass cls;
  } byID[] = {{1000, &TModel3D::ClassInfo},
              {4003, &FakeFurnBlock},
              {20001, &FakeFurnBlock},
              {20002, &FakeFurnPanel},
              {1002, &TLayer3D::ClassInfo}};
  // 4003, 20001 and 20002 come from later rows: they are not what GetStreamID returns for their
  // classes, yet they must stay readable.
  for (const auto& c : byID)
    EXPECT_EQ(reg.Get3DClass(c.id), c.cls) << c.id;

  struct {
    const char* name;
    T3DObjectClass cls;
  } byName[] = {{"Model", &TModel3D::ClassInfo},
                {"List", &T3DObjectList::ClassInfo},
                {"SR", &FakeFurnBlock},
                {"SW", &FakeFurnPanel}};
  for (const auto& c : byName)
    EXPECT_EQ(reg.Get3DClass(std::string(c.name)), c.cls) << c.name;
}

TEST_F(RegistryTest, UnknownIdentifierRaisesTheSkippableError) {
  try {
    reg.Get3DClass(12345);
    FAIL() << "no error";
  } catch (const E3DUnknownObj& e) {
    EXPECT_STREQ(e.what(), "class 12345 have not been registered");
  }
}

TEST_F(RegistryTest, UnknownNamesAndUnregisteredClassesRaiseE3DError) {
  // Name lookup is case-sensitive: "Model" is registered, "model" is not.
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { reg.Get3DClass(std::string("Foo")); }, "class Foo have not been registered"},
      {[&] { reg.Get3DClass(std::string("model")); }, "class model have not been registered"},
      {[&] { reg.GetStreamID(&FakeDerivedPanel); }, "class TDerivedPanel have not been registered"},
      {[&] { reg.GetXmlName(&TObject3D::ClassInfo); }, "class TObject3D have not been registered"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const E3DUnknownObj&) {
      // This handler precedes the E3DError one, so a skippable error is reported here even if the
      // broader type would match it too.
      ADD_FAILURE() << "the skippable error is only for identifiers: " << c.message;
    } catch (const E3DError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(RegistryTest, ClassesMatchExactly) {
  EXPECT_TRUE(reg.IsRegistered(&FakeFurnPanel));
  EXPECT_FALSE(reg.IsRegistered(&FakeDerivedPanel));
  EXPECT_FALSE(reg.IsRegistered(&T3DObjectClone::ClassInfo));
  // Counts rows, not classes: nine Add calls cover five classes.
  EXPECT_EQ(reg.Count(), 9);
}

TEST(RegisteredClasses, TheClassOperationsUseTheProcessRegistry) {
  // Must run first, since the lookups below read the process registry and not the fixture's.
  RegisterKernelClassesForTests();
  EXPECT_EQ(&RegisteredClasses(), &RegisteredClasses());
  EXPECT_EQ(Find3DClass(1000), &TModel3D::ClassInfo);
  EXPECT_EQ(Find3DClass(std::string("Clone")), &T3DObjectClone::ClassInfo);
  EXPECT_EQ(GetRegisteredID(&TLayer3D::ClassInfo), 1002);
  EXPECT_EQ(GetRegisteredXml(&T3DObjectList::ClassInfo), "List");
  EXPECT_TRUE(ClassRegistered(&T3DObjectClone::ClassInfo));
  EXPECT_FALSE(ClassRegistered(&TUnregisteredList::ClassInfo));
  EXPECT_THROW(Find3DClass(12345), E3DUnknownObj);

  // The same operations as the object classes offer them.
  TDesigner3D ds;
  EXPECT_EQ(ds.Model()->GetRegisteredID(), 1000);
  EXPECT_EQ(ds.Model()->GetRegisteredXml(), "Model");
  EXPECT_TRUE(ds.Model()->ClassRegistered());
  EXPECT_EQ(TObject3D::Find3DClass(1003), &T3DObjectClone::ClassInfo);
  EXPECT_EQ(TObject3D::Find3DClass(std::string("Layer")), &TLayer3D::ClassInfo);
  // Declared after ds, so the list is destroyed while its designer still exists.
  std::unique_ptr<TObject3D> list = TUnregisteredList::Create(&ds);
  EXPECT_FALSE(list->ClassRegistered());
  EXPECT_THROW(list->GetRegisteredID(), E3DError);
}

} // namespace
} // namespace orv::test
