/*
 * Takes a customer list through a settings XML file: load, refused and accepted edits, save, and
 * an independent read of the result with Python. The first half shows that names are compared
 * without regard to letter case and that saving leaves the options beside the customer table
 * alone. The second half shows what the list holds after loading a missing file or broken XML.
 */
#include <gtest/gtest.h>

#include <string>

#include "estimate/Un_CustomerList.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

TEST(CustomerList, EditsKeptInTheSettingsFile) {
  const std::string file = orv::test::FreshTestDir("estimate/customers") + "/EstimateSettings.xml";
  // Four entries load as two: the third repeats the second in another letter case, and the fourth
  // is blank.
  test::WriteText(file, "<Settings><Options><Decimal_Price>3</Decimal_Price></Options><TableCustomer>"
                        "<Customer><Name>Иванов</Name></Customer><Customer><Name>Петров</Name></Customer>"
                        "<Customer><Name>петров</Name></Customer><Customer><Name> </Name></Customer>"
                        "</TableCustomer></Settings>");
  TCustomerList list;
  list.LoadFromFile(file);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_FALSE(list.Add("иванов"));
  EXPECT_FALSE(list.Add("  "));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_FALSE(list.Rename(1, "ИВАНОВ"));
  EXPECT_TRUE(list.Rename(1, "Сидоров"));
  EXPECT_TRUE(list.Rename(1, "сидоров")); // its own name in other letters
  EXPECT_TRUE(list.Rename(1, "Сидоров"));
  list.Delete(list.IndexOf("Иванов"));
  list.SaveToFile(file);
  EXPECT_EQ(test::PyXml(file, "print([c.find('Name').text for c in root.find('TableCustomer')], "
                              "root.find('Options').find('Decimal_Price').text, len(root))"),
            "['Сидоров'] 3 2\n");

  TCustomerList missing;
  missing.LoadFromFile(file + ".none");
  EXPECT_EQ(missing.Count(), 0);
  test::WriteText(file, "<Settings");
  // An entry is put in first, so the zero count after the broken file proves that loading clears
  // the old content.
  missing.Add("Новый");
  missing.LoadFromFile(file);
  EXPECT_EQ(missing.Count(), 0);
  missing.Add("Новый");
  // Saving over broken XML writes a whole new document instead of failing.
  missing.SaveToFile(file);
  EXPECT_EQ(test::PyXml(file, "print(root.tag, root.find('TableCustomer')[0].find('Name').text)"), "Settings Новый\n");
}

} // namespace
} // namespace estimate
