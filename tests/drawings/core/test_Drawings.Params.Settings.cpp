/*
 * Checks the drawing settings as a whole: the XML file they are kept in, the reading of older keys
 * and versions, the preset sets behind each mode and the handling of unreadable files. Tests that
 * touch the disk use a fixture that gives them a folder of their own and collects the reader's
 * messages; the others load XML built in memory. A new settings object has no active set until
 * something is loaded, so the tests load first, even from a missing file or an empty root. One
 * settings object is shared by the whole process, and a test that creates it must also free it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/OrvParams.Mebel.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "formats/NativeXml.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which the exact comparisons of saved files depend on. A
// file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Replaces earlier content. The stream closes on return, so the text is on disk before another
// reader opens the file.
void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

// A folder of its own per test, removed afterwards; the messages of the
// settings file reader are collected instead of shown.
class DrawingsSettingsFile : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep parallel runs out of each other's folders.
    FDir = fs::temp_directory_path() / (std::string("orv_dset_") + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    // The callback holds a pointer to this fixture, so the previous reporter is kept and put back
    // in TearDown before the fixture goes away.
    FPrevious = SetDrawingsParamsReporter([this](const std::string& m) { Messages.push_back(m); });
  }
  void TearDown() override {
    SetDrawingsParamsReporter(FPrevious);
    // The process-wide settings outlive a test unless freed here, and the next test would start
    // with their values.
    FreeDrawingsParams();
    fs::remove_all(FDir);
  }
  // Only builds the path. Nothing is created, so a name never written serves as a missing file.
  std::string Path(const std::string& name) const { return (FDir / name).string(); }

  // Messages in order of arrival. Tests check that it is empty as well as what it holds, since
  // silence is part of the expected behaviour.
  std::vector<std::string> Messages;

private:
  fs::path FDir;
  TDrawingsParamsReporter FPrevious;
};

// Names stay in document order with repeats kept, so comparing the list also pins the order of
// elements.
std::vector<std::string> ChildNames(TXmlNode node) {
  std::vector<std::string> out;
  for (const TXmlNode& c : node.Children())
    out.push_back(c.Name());
  return out;
}

// Every element as "path=text" in document order.
void Dump(TXmlNode node, const std::string& prefix, std::string& out) {
  const std::string path = prefix + "/" + node.Name();
  // Only elements without children show their text. A parent's text would be the indentation,
  // which is of no interest in the comparison with the other parser.
  std::string text = node.NodeCount() ? std::string() : node.ValueAsString();
  out += path + "=" + text + "\n";
  for (const TXmlNode& c : node.Children())
    Dump(c, path, out);
}

// The same dump made by python's ElementTree.
std::string PythonDump(const std::string& file, const std::string& outFile) {
  // Must follow the same rules as Dump, line for line. ElementTree gives None for an element
  // without text, hence the fallback to an empty string.
  const std::string script = "import sys, xml.etree.ElementTree as E\n"
                             "def d(e, p, o):\n"
                             "    p = p + '/' + e.tag\n"
                             "    t = '' if len(e) else (e.text or '')\n"
                             "    o.append(p + '=' + t)\n"
                             "    for c in e: d(c, p, o)\n"
                             "o = []\n"
                             "d(E.parse(sys.argv[1]).getroot(), '', o)\n"
                             "open(sys.argv[2], 'w', encoding='utf-8').write(''.join(x + '\\n' for x in o))\n";
  const std::string scriptFile = outFile + ".py";
  WriteAll(scriptFile, script);
  const std::string cmd = "python3 '" + scriptFile + "' '" + file + "' '" + outFile + "'";
  // Needs python3 on the search path. The text returned on failure cannot equal a dump, because
  // each dump starts with "/", so the comparison fails visibly.
  if (std::system(cmd.c_str()) != 0) return "python3 failed";
  return ReadAll(outFile);
}

// The inner text is inserted as it stands, so it must already be well-formed markup.
std::string SetXml(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvel_Create_Drawings>" + inner + "</Orvel_Create_Drawings>";
}

} // namespace

TEST_F(DrawingsSettingsFile, DefaultFileLayoutAndStableRoundTrip) {
  TCreateDrawingsParams params;
  // A file that does not exist is a normal first start: all defaults, one ready set and no
  // message.
  params.LoadFromFile(Path("missing.xml"));
  EXPECT_TRUE(Messages.empty());
  params.SaveToFile(Path("a.xml"));

  TNativeXml doc;
  doc.LoadFromFile(Path("a.xml"));
  TXmlNode root = doc.Root();
  EXPECT_EQ(root.Name(), "Orvel_Create_Drawings");
  // The order of elements is checked along with their names, so moving a write in the save code
  // shows up here.
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Version", "CreateDrawingsSets", "FastSymbols", "CutSymbols",
                                                        "SchemeAssembly", "FastenerTable"}));
  EXPECT_EQ(root.ReadString("Version"), "9");
  TXmlNode sets = root.NodeByName("CreateDrawingsSets");
  EXPECT_EQ(ChildNames(sets), (std::vector<std::string>{"CreateDrawingsSet", "ActiveSetIndex"}));
  TXmlNode set = sets.NodeByName("CreateDrawingsSet");
  EXPECT_EQ(ChildNames(set),
            (std::vector<std::string>{"SaveToLibrary", "Name", "Shtamp", "Drawing", "Assembly", "Specification"}));
  EXPECT_EQ(set.ReadString("Name"), "Стандартная");
  TXmlNode drawing = set.NodeByName("Drawing");
  EXPECT_EQ(drawing.ReadString("FormatNameStamp"), "%I.%P");
  EXPECT_EQ(drawing.ReadString("FormatNameSpecif"), "%I.%P_%N");
  EXPECT_EQ(drawing.ReadString("FormatNameDrawing"), "%I.%P (%N)");
  EXPECT_EQ(drawing.ReadString("FormatNameLibrary"), "%I");
  TXmlNode adv = drawing.NodeByName("AdvancedParams");
  // Stops the test if the group is missing, since the lines below read its nodes by position.
  ASSERT_TRUE(adv);
  EXPECT_EQ(adv.Nodes(0).Name(), "FirstViewMirror");
  // This value is written as a number, while the last node of the group holds "Y".
  EXPECT_EQ(adv.Nodes(0).ValueAsString(), "1");
  EXPECT_EQ(adv.ReadString("SizesHolesInfoCountSym"), "3");
  EXPECT_EQ(adv.ReadString("TableOperTextSize"), "5");
  EXPECT_EQ(adv.ReadString("ButtsLineType"), "5");
  EXPECT_EQ(adv.Nodes(adv.NodeCount() - 1).Name(), "ButtsDrawUnChecked");
  EXPECT_EQ(adv.Nodes(adv.NodeCount() - 1).ValueAsString(), "Y");
  // Both exist as fields of the group but are not written to the file, so a load cannot bring back
  // a changed value.
  EXPECT_FALSE(adv.NodeByName("DrawSizesForArcCircle"));
  EXPECT_FALSE(adv.NodeByName("ButtsSPCPositionForDrawing"));
  TXmlNode specif = set.NodeByName("Specification");
  EXPECT_EQ(specif.ReadString("SeparatorBlocks"), "_");
  EXPECT_EQ(specif.ReadString("PlasticAutoRotate"), "1");
  // The whole set of file formats is kept as one encoded text value, not as an element per format.
  EXPECT_EQ(specif.ReadString("FileFormats"), "AQ==");
  EXPECT_FALSE(specif.NodeByName("OutInfoFormatGOST"));
  EXPECT_EQ(set.NodeByName("Assembly").ReadString("SelectedViews"), "VQ==");
  EXPECT_EQ(root.NodeByName("FastenerTable").ReadString("CellHeight"), "30");
  // Legacy keys are never written.
  EXPECT_FALSE(set.NodeByName("SetName"));
  EXPECT_FALSE(set.NodeByName("MainParams"));
  EXPECT_FALSE(drawing.NodeByName("AddNameToPozic"));

  // Readable form with a two-space indent, read the same by ElementTree.
  const std::string text = ReadAll(Path("a.xml"));
  EXPECT_NE(text.find("\n  <Version>9</Version>"), std::string::npos);
  std::string ours;
  Dump(root, "", ours);
  EXPECT_EQ(PythonDump(Path("a.xml"), Path("a.dump")), ours);

  // Saving what was just loaded must give the same bytes. A value that is written but not read
  // back, or read differently, would appear as a difference.
  TCreateDrawingsParams again;
  again.LoadFromFile(Path("a.xml"));
  again.SaveToFile(Path("b.xml"));
  EXPECT_EQ(ReadAll(Path("b.xml")), text);
}

TEST_F(DrawingsSettingsFile, EveryStoredValueSurvivesSaveAndLoad) {
  TCreateDrawingsParams params;
  params.LoadFromFile(Path("missing.xml"));
  TCreateDrawingsParamsSet& s = *params.ParamsSetList().ActiveSet();
  s.Name = "Кухня";
  s.SaveToLibrary = true;
  // Set here on purpose although it is not stored: the loaded set is expected to have it false
  // again.
  s.AddHiddenObjects = true;
  s.Shtamp().ShtampType = shtUser;
  s.Shtamp().Gab1 = {12.5, 0.25};
  // Quotes, angle brackets and the ampersand have to be escaped on saving and restored on loading.
  s.Shtamp().ValFirm = "ООО \"Мебель\" <&>";
  s.Drawing().MstbDrawing = 0.2;
  s.Drawing().FormatNameDrawing = "%Z-%P";
  // This part is held as an XML node, so whatever children it has must come through the file
  // unchanged.
  s.Drawing().PanelAlignModels().NodeNew("Model").SetValueAsString("x");
  s.Drawing().AdvParams().ButtsLineType = 9;
  s.Drawing().AdvParams().HoleSpecznaksDraw = hsdBoth;
  s.Drawing().AdvParams().FastFilter.UserChecked().Add("Гвоздь 20");
  s.Assembly().AsmViews = {avBack, avCamera};
  s.Assembly().ModelViewParams().ViewStyle = 2;
  s.Specif().FileFormats = {ffXML, ffTXT};
  s.Specif().SortType = sstCount;
  s.Specif().OutInfoFormatPanel.Item(2)->Visible = true;
  // These two belong to the current session and not to the file. After loading they are back at
  // false and 1.
  params.MakeForSelected = true;
  params.CountInZakaz = 4;
  params.FastenerTable().CellHeight = 44;
  params.SaveToFile(Path("a.xml"));

  TCreateDrawingsParams back;
  back.LoadFromFile(Path("a.xml"));
  TCreateDrawingsParamsSet& b = *back.ParamsSetList().ActiveSet();
  EXPECT_EQ(b.Name, "Кухня");
  EXPECT_TRUE(b.SaveToLibrary);
  EXPECT_FALSE(b.AddHiddenObjects);
  EXPECT_EQ(b.Shtamp().ShtampType, shtUser);
  EXPECT_DOUBLE_EQ(b.Shtamp().Gab1.X, 12.5);
  EXPECT_DOUBLE_EQ(b.Shtamp().Gab1.Y, 0.25);
  EXPECT_EQ(b.Shtamp().ValFirm, "ООО \"Мебель\" <&>");
  EXPECT_DOUBLE_EQ(b.Drawing().MstbDrawing, 0.2);
  EXPECT_EQ(b.Drawing().FormatNameDrawing, "%Z-%P");
  EXPECT_EQ(b.Drawing().PanelAlignModels().ReadString("Model"), "x");
  EXPECT_EQ(b.Drawing().AdvParams().ButtsLineType, 9);
  EXPECT_EQ(b.Drawing().AdvParams().HoleSpecznaksDraw, hsdBoth);
  // The name was added with a capital letter and is looked up without it, so Contains must ignore
  // case for Cyrillic letters too.
  EXPECT_TRUE(b.Drawing().AdvParams().FastFilter.UserChecked().Contains("гвоздь 20"));
  EXPECT_EQ(b.Assembly().AsmViews, (TAsmViews{avBack, avCamera}));
  EXPECT_EQ(b.Assembly().ModelViewParams().ViewStyle, 2);
  EXPECT_EQ(b.Specif().FileFormats, (TSpecifFileFormats{ffXML, ffTXT}));
  EXPECT_EQ(b.Specif().SortType, sstCount);
  EXPECT_TRUE(b.Specif().OutInfoFormatPanel.Item(2)->Visible);
  EXPECT_EQ(back.FastenerTable().CellHeight, 44);
  EXPECT_FALSE(back.MakeForSelected);
  EXPECT_EQ(back.CountInZakaz, 1);
}

TEST(DrawingsSettingsGroups, ReadingValues) {
  TNativeXml doc("Drawing");
  TXmlNode d = doc.Root();
  TXmlNode adv = d.NodeNew("AdvancedParams");
  // "0" is not accepted as a false value and the option stays true, while "f" below does turn its
  // option off.
  adv.NodeNew("HoleAxisDraw").SetValueAsString("0");
  adv.NodeNew("HoleDeleteDuplicates").SetValueAsString("f");
  adv.NodeNew("ButtsLineType").SetValueAsString("10");
  adv.NodeNew("ContourLineType").SetValueAsString("9");
  // Text that is no number falls back to the default, gsBlank.
  d.NodeNew("GabaritSize").SetValueAsString("x");
  TCreateDrawingsParamsDrawing drawing;
  drawing.LoadFrom(d);
  EXPECT_TRUE(drawing.AdvParams().HoleAxisDraw);
  EXPECT_FALSE(drawing.AdvParams().HoleDeleteDuplicates);
  EXPECT_EQ(drawing.AdvParams().ButtsLineType, 8);
  EXPECT_EQ(drawing.AdvParams().ContourLineType, 9);
  EXPECT_EQ(drawing.GabaritSize, gsBlank);
  EXPECT_TRUE(drawing.AdvParams().ButtsSPCPositionForDrawing);
  // The document holds no scale list, yet loading leaves the group with 29 entries.
  EXPECT_EQ(drawing.MstbList().Count(), 29);

  // Line types: 10 to 255 read as 8, outside 0 to 255 (or no number) as the
  // default.
  struct {
    const char* text;
    int expected;
  } lineTypes[] = {{"0", 0}, {"9", 9}, {"10", 8}, {"12", 8}, {"255", 8}, {"256", 5}, {"-1", 5}, {"z", 5}};
  for (const auto& c : lineTypes) {
    TNativeXml a("AdvancedParams");
    a.Root().NodeNew("ButtsLineType").SetValueAsString(c.text);
    // A new group for each row, so a value from the row before cannot pass for the default.
    TCreateDrawingsParamsDrawingAdvanced group;
    group.LoadFrom(a.Root());
    EXPECT_EQ(group.ButtsLineType, c.expected) << c.text;
  }

  TNativeXml asmDoc("Assembly");
  asmDoc.Root().NodeNew("SelectedViews").SetValueAsString("EQ==");
  TCrDrawingParAssembly assembly;
  assembly.LoadFrom(asmDoc.Root());
  EXPECT_EQ(assembly.AsmViews, (TAsmViews{avFront, avTop}));
  EXPECT_TRUE(assembly.ModelViewParams().ShowGabaritSizes);

  TNativeXml spDoc("Specification");
  spDoc.Root().NodeNew("FileFormats").SetValueAsString("FA==");
  TCrDrawingParSpecif specif;
  specif.LoadFrom(spDoc.Root());
  EXPECT_EQ(specif.FileFormats, (TSpecifFileFormats{ffDBF, ffGOST}));
  spDoc.Root().NodeByName("FileFormats").SetValueAsString("Cg==");
  // The same object is loaded again on purpose. The new formats replace the earlier ones, and a
  // document without the key gives ffLDW and not what was there before.
  specif.LoadFrom(spDoc.Root());
  EXPECT_EQ(specif.FileFormats, (TSpecifFileFormats{ffTXT, ffXLS}));
  TNativeXml emptySp("Specification");
  specif.LoadFrom(emptySp.Root());
  EXPECT_EQ(specif.FileFormats, (TSpecifFileFormats{ffLDW}));
}

TEST(DrawingsSettingsGroups, TemplateDefaultsFromOlderKeys) {
  // A null pointer means that the key is absent from the document, which is different from a key
  // with an empty value.
  struct {
    const char* add;
    const char* separator;
    const char* drawing;
    const char* stamp;
  } cases[] = {
      {"Y", "_", "%I_%P (%N)", "%I_%P"},
      {"N", "-", "-%P (%N)", "-%P"},
      {"Y", nullptr, "%I.%P (%N)", "%I.%P"},
      {nullptr, "_", "%I.%P (%N)", "%I.%P"},
  };
  for (const auto& c : cases) {
    TNativeXml doc("Drawing");
    if (c.add) doc.Root().NodeNew("AddNameToPozic").SetValueAsString(c.add);
    if (c.separator) doc.Root().NodeNew("NamePozicSeparator").SetValueAsString(c.separator);
    TCreateDrawingsParamsDrawing d;
    d.LoadFrom(doc.Root());
    // The older keys count only when both are present. "Y" with "_" gives "%I_%P", "N" with "-"
    // drops the "%I" but keeps the separator as "-%P", and with either key missing the result is
    // "%I.%P".
    EXPECT_EQ(d.FormatNameDrawing, c.drawing);
    EXPECT_EQ(d.FormatNameStamp, c.stamp);
    // With both keys in effect, these two templates also put the separator before "%N", where the
    // drawing template uses brackets.
    if (c.add && std::string(c.add) == "Y" && c.separator) {
      EXPECT_EQ(d.FormatNameAssembly, "%I_%P_%N");
      EXPECT_EQ(d.FormatNameSpecif, "%I_%P_%N");
    }
    EXPECT_EQ(d.FormatNameLibrary, "%I");
  }
}

TEST(DrawingsSettingsSets, ActiveSetByNameAndIndex) {
  TNativeXml doc;
  doc.ReadFromString(SetXml("<Version>9</Version><CreateDrawingsSets>"
                            "<CreateDrawingsSet><Name>Стандартная</Name></CreateDrawingsSet>"
                            "<CreateDrawingsSet><Name>Кухня</Name></CreateDrawingsSet>"
                            "</CreateDrawingsSets><ActiveSet>Кухня</ActiveSet>"));
  TCreateDrawingsParams params;
  params.LoadFrom(doc.Root());
  // Version 9 does not look at "ActiveSet", and with no index stored the first set is active.
  EXPECT_EQ(params.ActiveSet()->Name, "Стандартная");

  // The same file as version 8 takes "ActiveSet" (the names then come from
  // "SetName").
  TNativeXml v8;
  v8.ReadFromString(SetXml("<Version>8</Version><CreateDrawingsSets>"
                           "<CreateDrawingsSet><SetName>Стандартная</SetName></CreateDrawingsSet>"
                           "<CreateDrawingsSet><SetName>Кухня</SetName></CreateDrawingsSet>"
                           "</CreateDrawingsSets><ActiveSet>Кухня</ActiveSet>"));
  params.LoadFrom(v8.Root());
  EXPECT_EQ(params.ActiveSet()->Name, "Кухня");
  EXPECT_EQ(params.ReadVersion(), 8);

  TNativeXml three;
  three.ReadFromString(SetXml("<CreateDrawingsSets><CreateDrawingsSet><Name>A</Name></CreateDrawingsSet>"
                              "<CreateDrawingsSet><Name>B</Name></CreateDrawingsSet>"
                              "<CreateDrawingsSet><Name>Кухня</Name></CreateDrawingsSet>"
                              "<ActiveSetIndex>-1</ActiveSetIndex></CreateDrawingsSets>"));
  params.LoadFrom(three.Root());
  TCreateDrawingsParamsSetList& list = params.ParamsSetList();
  // Read before ActiveSet is called, because that call changes it: an index of -1 yields the first
  // set and is corrected to 0.
  EXPECT_EQ(list.ActiveSetIndex(), -1);
  EXPECT_EQ(list.ActiveSet()->Name, "A");
  EXPECT_EQ(list.ActiveSetIndex(), 0);
  list.SetIndexByName("кухня"); // case-sensitive: no match
  EXPECT_EQ(list.ActiveSetIndex(), 0);
  // A match moves the index, while the failed search above left it alone.
  list.SetIndexByName("Кухня");
  EXPECT_EQ(list.ActiveSetIndex(), 2);
  // The old entry shows that the list is emptied before the names are added.
  std::vector<std::string> names{"old"};
  list.GetSetList(names);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Кухня"}));
  // The last of three sets is removed, so index 2 no longer exists and the index steps back to 1.
  list.DeleteActiveParams();
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ActiveSetIndex(), 1);
  list.SetActiveSetIndex(0);
  // Removing the first of two keeps the index at 0, where "B" has moved up.
  list.DeleteActiveParams();
  EXPECT_EQ(list.ActiveSetIndex(), 0);
  EXPECT_EQ(list.ActiveSet()->Name, "B");

  // No set in the file: one set with all defaults.
  TNativeXml none;
  none.ReadFromString(SetXml("<CreateDrawingsSets><ActiveSetIndex>3</ActiveSetIndex></CreateDrawingsSets>"));
  // The list reference taken earlier is still used after this load, so loading must refill the
  // same list object. The stored index of 3 has no set to point to and ends up as 0.
  params.LoadFrom(none.Root());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ActiveSet()->Name, "Стандартная");
  EXPECT_EQ(list.ActiveSetIndex(), 0);
  EXPECT_EQ(list.ActiveSet()->Drawing().GabaritSize, gsBlank);
}

TEST(DrawingsSettingsSets, Version8SetAndItsClone) {
  TNativeXml doc;
  doc.ReadFromString(SetXml("<Version>8</Version><CreateDrawingsSets><CreateDrawingsSet>"
                            "<SetName>Кухня</SetName>"
                            "<Drawing><MstbDrawing>.25</MstbDrawing></Drawing>"
                            "<MainParams><MstbDrawing>.5</MstbDrawing></MainParams>"
                            "<AdvancedParams><ButtsLineType>3</ButtsLineType></AdvancedParams>"
                            "</CreateDrawingsSet></CreateDrawingsSets><ActiveSet>Кухня</ActiveSet>"));
  TCreateDrawingsParams params;
  params.LoadFrom(doc.Root());
  TCreateDrawingsParamsSetList& list = params.ParamsSetList();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ActiveSet()->Name, "Кухня");
  // In a version 8 set the value from "MainParams" wins over the one in "Drawing": .5 is taken,
  // not .25. Numbers without a leading zero are accepted.
  EXPECT_DOUBLE_EQ(list.ActiveSet()->Drawing().MstbDrawing, 0.5);
  // The older form keeps this group beside "Drawing", and loading moves it inside.
  EXPECT_EQ(list.ActiveSet()->Drawing().AdvParams().ButtsLineType, 3);

  // The copy goes to the end of the list and becomes active. Its name is not changed, so two sets
  // now share one, and a search by name cannot tell them apart.
  list.CloneActiveParams();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ActiveSetIndex(), 1);
  TCreateDrawingsParamsSet* clone = list.ActiveSet();
  EXPECT_EQ(clone->Name, "Кухня");
  EXPECT_DOUBLE_EQ(clone->Drawing().MstbDrawing, 0.5);
  EXPECT_EQ(clone->Drawing().AdvParams().ButtsLineType, 3);
  // Both roots need the same name, since the whole text is compared to show that the copy has
  // every stored value.
  TNativeXml a("s"), b("s");
  list.Items(0)->SaveTo(a.Root());
  clone->SaveTo(b.Root());
  EXPECT_EQ(a.WriteToString(), b.WriteToString());

  TNativeXml out("Orvel_Create_Drawings");
  // Saving always uses the current form, whatever version was read: version 9, the new name key
  // and none of the older groups.
  params.SaveTo(out.Root());
  TXmlNode set = out.Root().NodeByName("CreateDrawingsSets").NodeByName("CreateDrawingsSet");
  EXPECT_EQ(set.ReadString("Name"), "Кухня");
  EXPECT_FALSE(set.NodeByName("SetName"));
  EXPECT_FALSE(set.NodeByName("MainParams"));
  EXPECT_FALSE(set.NodeByName("AdvancedParams"));
  EXPECT_EQ(out.Root().ReadString("Version"), "9");
  EXPECT_FALSE(out.Root().NodeByName("ActiveSet"));
}

TEST(DrawingsSettingsModes, PresetSets) {
  TCreateDrawingsParams params;
  TNativeXml empty("Orvel_Create_Drawings");
  params.LoadFrom(empty.Root());
  // Changed before the mode is set, to show which presets take over the user's value: the preview
  // keeps 7, while the contour editor puts in its own 3.
  params.ParamsSetList().ActiveSet()->Drawing().AdvParams().ButtsLineType = 7;

  params.SetMode(dmPreview);
  TCreateDrawingsParamsSet* p = params.ActiveSet();
  // The mode decides which set ActiveSet returns. The preset is a separate object, so the user's
  // set in the list is not the one being altered.
  EXPECT_EQ(p, &params.PreviewSet());
  EXPECT_EQ(p->Shtamp().ShtampType, shtNone);
  EXPECT_EQ(p->Drawing().GabaritSize, gsDetail);
  EXPECT_FALSE(p->Drawing().DrawFastSizes);
  EXPECT_TRUE(p->Drawing().AutoMstbDraw);
  ASSERT_EQ(p->Drawing().MstbList().Count(), 29);
  // With automatic scale on, the result depends on the size passed in. The contour editor has it
  // off and returns its fixed 0.1 for the same size.
  EXPECT_DOUBLE_EQ(params.GetMstbDrawing(1250), 0.231);
  EXPECT_EQ(p->Drawing().AdvParams().ButtsLineType, 7);
  EXPECT_EQ(p->Drawing().AdvParams().ButtsDrawType, bdFull);
  EXPECT_EQ(p->Drawing().AdvParams().SizesHolesInfoCountSym, 5);
  EXPECT_TRUE(p->Drawing().AdvParams().FastFilter.DrawUnChecked());
  EXPECT_FALSE(p->SaveToLibrary);

  params.SetMode(dmContourEditor);
  TCreateDrawingsParamsSet* c = params.ActiveSet();
  EXPECT_EQ(c, &params.ContourEditorSet());
  EXPECT_DOUBLE_EQ(c->Drawing().MstbDrawing, 0.1);
  EXPECT_FALSE(c->Drawing().AutoMstbDraw);
  EXPECT_DOUBLE_EQ(params.GetMstbDrawing(1250), 0.1);
  EXPECT_EQ(c->Drawing().AdvParams().SizesHolesInfoCountSym, 999);
  EXPECT_EQ(c->Drawing().AdvParams().ButtsDrawType, bdShort);
  EXPECT_EQ(c->Drawing().AdvParams().ButtsLineType, 3);
  EXPECT_TRUE(c->Drawing().AdvParams().DrawSizesForArcCircle);
  const TOutInfoFormatButts& butts = c->Drawing().AdvParams().OutInfoFormatButts;
  // Without this check an empty layout would pass the loop below without testing anything.
  ASSERT_GT(butts.Count(), 0);
  for (int32_t i = 0; i < butts.Count(); ++i)
    EXPECT_EQ(butts.Item(i)->Width(), 0) << i;

  params.SetMode(dmSpecifProject);
  TCreateDrawingsParamsSet* s = params.ActiveSet();
  EXPECT_EQ(s, &params.SpecifProjectSet());
  EXPECT_EQ(s->Specif().FileFormats, (TSpecifFileFormats{ffLDW}));
  EXPECT_TRUE(s->Specif().ForAsmFast);
  EXPECT_TRUE(s->Specif().isTableWithoutSplitMaterial);
  std::vector<std::string> captions;
  const TOutInfoFormatPanel& panel = s->Specif().OutInfoFormatPanel;
  for (int32_t i = 0; i < panel.VisibleCount(); ++i)
    captions.push_back(panel.VisibleItem(i)->CaptionOrig());
  EXPECT_EQ(captions, (std::vector<std::string>{"Поз.", "Наименование", "Материал", "Готовая деталь", "Количество"}));
  // Five visible items cover seven grid columns, because some of them span more than one.
  EXPECT_EQ(panel.VisibleColCount(), 7);
  // The delivery list finds the material among the visible columns.
  bool materialVisible = false;
  for (int32_t i = 0; i < panel.VisibleCount(); ++i)
    materialVisible = materialVisible || panel.VisibleItem(i)->Column() == octMaterial;
  EXPECT_TRUE(materialVisible);
  const TOutInfoFormatAssembly& assembly = s->Specif().OutInfoFormatAssembly;
  ASSERT_EQ(assembly.VisibleCount(), 3);
  EXPECT_EQ(assembly.VisibleItem(2)->Column(), actCountInProduc);
  EXPECT_EQ(assembly.VisibleItem(2)->ColCount, 2);

  // dmDefault: the user's set again.
  params.SetMode(dmDefault);
  EXPECT_EQ(params.ActiveSet(), params.ParamsSetList().ActiveSet());
}

TEST(DrawingsSettingsModes, FreshObjectAndActiveSetForms) {
  TCreateDrawingsParams params;
  EXPECT_EQ(params.CountInZakaz, 1);
  // Before the first load there is no set at all, so callers have to expect null here.
  EXPECT_EQ(params.ActiveSet(), nullptr);
  TNativeXml empty("Orvel_Create_Drawings");
  params.LoadFrom(empty.Root());
  TCreateDrawingsParamsSet& set = *params.ActiveSet();

  // ModelBlocks follows the process-wide settings' MakeForSelected.
  TCreateDrawingsParams* global =
      DrawingsParams((fs::temp_directory_path() / ("orv_dset_none_" + std::to_string(::getpid())) / "x.xml").string());
  set.Specif().ModelBlocksValue = true;
  global->MakeForSelected = false;
  // The stored value counts only while MakeForSelected is off in the process-wide object; turning
  // that on makes the answer false although the value is still true.
  EXPECT_TRUE(set.Specif().ModelBlocks());
  global->MakeForSelected = true;
  EXPECT_FALSE(set.Specif().ModelBlocks());
  // Afterwards the pointer above must not be used. DrawingsParamsInstance reports null and does
  // not create a new object.
  FreeDrawingsParams();
  EXPECT_EQ(DrawingsParamsInstance(), nullptr);

  struct {
    TShtampType type;
    bool writeToGabarits;
    bool expected;
  } cases[] = {{shtNone, true, false},
               {shtMebShtamp, true, false},
               {shtA4, false, true},
               {shtUser, false, false},
               {shtUser, true, true}};
  // The flag matters for shtUser alone. shtA4 gives true even without it, and shtNone and
  // shtMebShtamp give false even with it. GetAutoWidth follows the same answer, returning 25 or 0.
  for (const auto& c : cases) {
    set.Shtamp().ShtampType = c.type;
    set.Shtamp().WriteToGabarits = c.writeToGabarits;
    EXPECT_EQ(set.Shtamp().NeedWriteToFormat(), c.expected) << int(c.type);
    EXPECT_DOUBLE_EQ(params.GetAutoWidth(25), c.expected ? 25 : 0);
  }
  EXPECT_EQ(params.GetShortNameExt("Конфирмат 7x50", true), "Кон.");
  set.Drawing().AdvParams().SizesHolesInfoCountSym = 5;
  // Letters are counted, not bytes: five Cyrillic letters take ten bytes in UTF-8. This form has
  // no closing dot, unlike the one above.
  EXPECT_EQ(params.GetShortNameExt("Конфирмат 7x50", false), "Конфи");
  set.Drawing().AutoMstbDraw = false;
  set.Drawing().MstbDrawing = 0.5;
  EXPECT_DOUBLE_EQ(params.GetMstbDrawing(1250), 0.5);
}

TEST_F(DrawingsSettingsFile, DamagedFileIsReportedAndKept) {
  // A missing file and an empty one: defaults, silently.
  TCreateDrawingsParams missing;
  missing.LoadFromFile(Path("none.xml"));
  WriteAll(Path("empty.xml"), "");
  missing.LoadFromFile(Path("empty.xml"));
  EXPECT_TRUE(Messages.empty());

  // A file cut in the middle: defaults with one message; the next save
  // keeps it as ".bak" first.
  TCreateDrawingsParams good;
  good.LoadFromFile(Path("none.xml"));
  good.ParamsSetList().ActiveSet()->Name = "Кухня";
  // A second set makes the file differ clearly from the defaults, so the single set found after
  // the failed load cannot be a partly read one.
  good.ParamsSetList().CloneActiveParams();
  good.SaveToFile(Path("CreateDrawings.xml"));
  const std::string full = ReadAll(Path("CreateDrawings.xml"));
  // Half of the text lacks the closing root tag, so it cannot be parsed as a complete document.
  const std::string cut = full.substr(0, full.size() / 2);
  WriteAll(Path("CreateDrawings.xml"), cut);

  TCreateDrawingsParams damaged;
  damaged.LoadFromFile(Path("CreateDrawings.xml"));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("Не удалось прочитать файл настроек"), std::string::npos);
  EXPECT_NE(Messages[0].find("CreateDrawings.xml"), std::string::npos);
  ASSERT_EQ(damaged.ParamsSetList().Count(), 1);
  EXPECT_EQ(damaged.ActiveSet()->Name, "Стандартная");
  // Loading alone does not touch the disk. The copy is made at the moment the unreadable file is
  // about to be overwritten.
  EXPECT_FALSE(fs::exists(Path("CreateDrawings.xml.bak")));
  damaged.SaveToFile(Path("CreateDrawings.xml"));
  // The copy holds the damaged bytes exactly, so nothing the user had in the file is lost by
  // saving.
  EXPECT_EQ(ReadAll(Path("CreateDrawings.xml.bak")), cut);
  // Only the first save over it keeps a copy.
  const std::string saved = ReadAll(Path("CreateDrawings.xml"));
  damaged.ActiveSet()->Name = "Другая";
  // By now the file on disk is a good one written by this object. Copying it again would replace
  // the only copy of the damaged original.
  damaged.SaveToFile(Path("CreateDrawings.xml"));
  EXPECT_EQ(ReadAll(Path("CreateDrawings.xml.bak")), cut);
  EXPECT_NE(ReadAll(Path("CreateDrawings.xml")), saved);
  EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(DrawingsSettingsFile, ChosenFileThatFailsLeavesSettingsInUse) {
  TCreateDrawingsParams source;
  source.LoadFromFile(Path("none.xml"));
  source.ParamsSetList().ActiveSet()->Name = "Кухня";
  source.SaveToFile(Path("kitchen.pdrw"));
  WriteAll(Path("broken.pdrw"), "<Orvel_Create_Drawings><Version>9");

  // Creates the process-wide object. Calls without a path further down return the settings then in
  // use.
  TCreateDrawingsParams* inUse = DrawingsParams(Path("none.xml"));
  // These changes are in memory only, so a failed load that reset the settings would lose them and
  // be noticed.
  inUse->ParamsSetList().ActiveSet()->Name = "Моя";
  inUse->CountInZakaz = 3;
  std::string error;
  for (const char* bad : {"broken.pdrw", "absent.pdrw"}) {
    EXPECT_FALSE(LoadDrawingsParamsFrom(Path(bad), &error)) << bad;
    EXPECT_FALSE(error.empty());
    // Not only the values but the object itself must stay, as other code may hold a pointer to it.
    EXPECT_EQ(DrawingsParamsInstance(), inUse);
    EXPECT_EQ(DrawingsParams()->ActiveSet()->Name, "Моя");
  }
  EXPECT_TRUE(LoadDrawingsParamsFrom(Path("kitchen.pdrw"), &error));
  EXPECT_EQ(DrawingsParams()->ActiveSet()->Name, "Кухня");
  // The order count is not part of the file, so the value in use is carried over to the newly
  // loaded settings.
  EXPECT_EQ(DrawingsParams()->CountInZakaz, 3);
  // Failures of a chosen file come back through the error text and the return value, not through
  // the reporter.
  EXPECT_TRUE(Messages.empty());
}
