// Stored dates without a calendar form (NaN, infinity, years beyond 9999)
// reach the text conversions only as an error or as the reader's default.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "formats/XBSFormat.h"

using namespace orv;

namespace {

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// A document whose root holds the date -7.3E274 and a child "A" with an
// empty text: found by the fuzzer, once undefined behaviour in the dump.
const char* kFarDateDocument = "010000ff0004000000000000000100000041010000000100000000000000000100000009000000001"
                               "0e500f9010000000000000008";

} // namespace

TEST(XBSDates, TheFuzzedDocumentLoadsAndDumpsTheDateAsItsNumber) {
  TXBSDoc doc;
  doc.SetDataString(FromHex(kFarDateDocument));
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.Nodes(0)->Name(), "A");
  EXPECT_LT(doc.AsDateTime(), -7e274);
  EXPECT_THROW(doc.AsString(), EConvertError);
  std::vector<std::string> xml;
  doc.WriteAsXml(xml, "", 0);
  ASSERT_GE(xml.size(), 2u);
  EXPECT_EQ(xml[1], "  -7.31170196982383E274");
  // The document saves to the bytes it was read from.
  EXPECT_EQ(doc.DataString(), FromHex(kFarDateDocument));
}

TEST(XBSDates, TextReadersGiveTheirDefaultForDatesWithoutCalendarForm) {
  TXBSDoc doc("Root");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  doc.WriteDateTime("Name", nan);
  doc.WriteDateTime("Far", 1e300);
  doc.WriteDateTime("Good", 46010.5);
  TXBSNode* list = doc.NodeNew("List");
  list->NodeNew()->SetAsDateTime(-std::numeric_limits<double>::infinity());
  list->NodeNew()->SetAsString("text");

  TXBSDoc back;
  back.SetDataString(doc.DataString());
  EXPECT_EQ(back.ReadString("Name", "default"), "default");
  EXPECT_EQ(back.ReadString("Far"), "");
  EXPECT_EQ(back.ReadString("Good"), "19.12.2025 12:00:00");
  EXPECT_TRUE(std::isnan(back.ReadDateTime("Name")));
  std::vector<std::string> strings;
  back.FindNode("List")->LoadStrings(strings);
  EXPECT_EQ(strings, (std::vector<std::string>{"", "text"}));
  std::vector<std::string> xml;
  back.WriteAsXml(xml, "", 0);
  ASSERT_GE(xml.size(), 4u);
  EXPECT_EQ(xml[2], "  <Name>") << xml[0] << "|" << xml[1];
  EXPECT_EQ(xml[3], "    NAN");
}
