/*
 * Checks how lists of cuts and edges travel between XML files and memory. Each test takes a
 * directory of its own, gets an XML file there either from a document's own save or from raw text,
 * and loads it into a cut or edge document. What was saved is opened again with a plain
 * TNativeXml, so element names and their order are judged without relying on the reader being
 * tested. The cases run from a missing file and mixed element names to a load that throws part-way
 * and lists kept in files of their own.
 */
#include "base/CutParameters.h"

#include <gtest/gtest.h>

#include "../support/FileTestSupport.h"
#include "base/FurnOptions.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {
// Keeps document order and repeated names, so a single vector comparison checks the count,
// spelling and order of the children together.
std::vector<std::string> ChildNames(TXmlNode node) {
  std::vector<std::string> names;
  for (const TXmlNode& c : node.Children())
    names.push_back(c.Name());
  return names;
}

// The text goes through the XML parser before it reaches the disk, so it has to be well-formed;
// only its content can be wrong for the loader.
void WriteText(const std::string& file, const std::string& text) {
  TNativeXml doc;
  doc.ReadFromString(text);
  doc.SaveToFile(file);
}
} // namespace

TEST(CutEdgeDocument, MissingFileIsCreatedAndSavedUnderTheRememberedName) {
  const std::string dir = test::FreshTestDir("base/cutedge_missing");
  const std::string file = dir + "/CutEdge.xml";
  TCutEdgeDocument doc;
  doc.LoadFromFile(file);
  EXPECT_FALSE(doc.LoadFailed());
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(doc.Cuts().Count(), 0);
  EXPECT_EQ(doc.Edges().Count(), 0);
  // No name is passed: the document must reuse the one given to LoadFromFile, even though that
  // load found no file.
  doc.SaveToFile();
  TNativeXml back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.RootName(), "CutEdge");
  EXPECT_EQ(ChildNames(back.Root()), (std::vector<std::string>{"Cuts", "Edges"}));
  EXPECT_EQ(back.Root().NodeByName("Cuts").NodeCount(), 0);
  EXPECT_EQ(back.Root().NodeByName("Edges").NodeCount(), 0);
}

TEST(CutEdgeDocument, ItemsOfAnyNameReadAndWriteUnderTheirOwnNames) {
  const std::string dir = test::FreshTestDir("base/cutedge_items");
  const std::string file = dir + "/CutEdge.xml";
  // The list elements carry four different names (Cut, Item, Edging, Edge). Reading accepts them
  // all, while the saved file must use only Cut and Edge.
  WriteText(file, "<CutEdge><Cuts><Cut><Name>Паз</Name><Depth>8</Depth></Cut>"
                  "<Item><Name>Четверть</Name><CutType>ctQuarter</CutType></Item></Cuts>"
                  "<Edges><Edging><Name>R2</Name><Cut><CutType>ctRounding</CutType><Radius>2</Radius></Cut>"
                  "</Edging><Edge><Name>Без</Name></Edge></Edges></CutEdge>");
  TCutEdgeDocument doc;
  doc.LoadFromFile(file);
  ASSERT_EQ(doc.Cuts().Count(), 2);
  // The first cut has no CutType element, so its type is ctNone while the Depth that was given
  // still loads.
  EXPECT_EQ(doc.Cuts().Items(0).FCutType, ctNone);
  EXPECT_DOUBLE_EQ(doc.Cuts().Items(0).FDepth, 8);
  EXPECT_EQ(doc.Cuts().Items(1).FCutType, ctQuarter);
  ASSERT_EQ(doc.Edges().Count(), 2);
  EXPECT_EQ(doc.Edges().Items(0).Cut().FCutType, ctRounding);
  EXPECT_DOUBLE_EQ(doc.Edges().Items(0).Cut().FRadius, 2);
  // An edge without "Cut" has a cut of zeros.
  EXPECT_EQ(doc.Edges().Items(1).Cut().FCutType, ctNone);
  EXPECT_DOUBLE_EQ(doc.Edges().Items(1).Cut().FRadius, 0);

  // Find returns the address of the list's own item, not a copy, and respects letter case: the
  // lower-case spelling gives null.
  EXPECT_EQ(doc.Cuts().Find("Паз"), &doc.Cuts().Items(0));
  EXPECT_EQ(doc.Cuts().Find("паз"), nullptr);

  doc.SaveToFile(file);
  TNativeXml back;
  back.LoadFromFile(file);
  TXmlNode cuts = back.Root().NodeByName("Cuts");
  EXPECT_EQ(ChildNames(cuts), (std::vector<std::string>{"Cut", "Cut"}));
  // A saved cut has all ten fields in this order, even though the first source cut gave only Name
  // and Depth.
  const std::vector<std::string> ten{"CutType", "Name",    "Sign",  "Depth",  "Width",
                                     "Offset",  "Offset2", "Angle", "Radius", "Fragment"};
  EXPECT_EQ(ChildNames(cuts.Nodes(0)), ten);
  EXPECT_EQ(cuts.Nodes(0).ReadString("CutType"), "ctNone");
  EXPECT_EQ(cuts.Nodes(1).ReadString("Name"), "Четверть");
  TXmlNode edges = back.Root().NodeByName("Edges");
  EXPECT_EQ(ChildNames(edges), (std::vector<std::string>{"Edge", "Edge"}));
  EXPECT_EQ(ChildNames(edges.Nodes(0)), (std::vector<std::string>{"Name", "Fragment", "Cut"}));
  EXPECT_EQ(ChildNames(edges.Nodes(0).NodeByName("Cut")), ten);
  EXPECT_EQ(edges.Nodes(0).NodeByName("Cut").ReadString("CutType"), "ctRounding");
}

TEST(CutEdgeDocument, AFailedLoadIsReportedAndLeavesTheListsEmpty) {
  const std::string dir = test::FreshTestDir("base/cutedge_bad");
  const std::string file = dir + "/CutEdge.xml";
  // The first cut is valid and the second has an unknown type name, so the error comes after one
  // good item. A count of 0 below shows that no partial list is kept.
  WriteText(file, "<CutEdge><Cuts><Cut><Name>A</Name></Cut><Cut><CutType>ctNothing</CutType></Cut></Cuts></CutEdge>");
  TCutEdgeDocument doc;
  EXPECT_THROW(doc.LoadFromFile(file), EConvertError);
  EXPECT_TRUE(doc.LoadFailed());
  EXPECT_EQ(doc.Cuts().Count(), 0);
}

TEST(CutLists, StandAloneFilesAssignAndOrder) {
  const std::string dir = test::FreshTestDir("base/cutlists");
  TCutDocument cuts;
  // B, A, C is not alphabetical, so a list that sorted itself while saving or loading would fail
  // the index checks below.
  for (const char* n : {"B", "A", "C"})
    cuts.Add().FName = n;
  cuts.Items(1).FCutType = ctFreeForm;
  cuts.SaveToFile(dir + "/cuts.xml");
  TNativeXml raw;
  raw.LoadFromFile(dir + "/cuts.xml");
  EXPECT_EQ(raw.RootName(), "CutList");
  TCutDocument back;
  back.LoadFromFile(dir + "/cuts.xml");
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.Items(0).FName, "B");
  EXPECT_EQ(back.Items(1).FCutType, ctFreeForm);
  EXPECT_EQ(back.Items(2).FName, "C");

  TEdgingDocument edges;
  edges.Add().Cut().FDepth = 4;
  TEdgingDocument copy;
  // Assign has to carry the cut nested in each edge as well: the depth of 4 is read from the copy.
  copy.Assign(edges);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_DOUBLE_EQ(copy.Items(0).Cut().FDepth, 4);
  EXPECT_EQ(copy.RootName(), "EdgingList");
  EXPECT_EQ(copy.ItemName(), "Edge");
}
