/*
 * Runs a settings document through TOvParams and checks what comes out. Typically a test writes
 * XML text into a sandbox folder, calls Reload to fill the section objects, then inspects those
 * objects or calls SaveToIni and examines the file. Part of what is read lands in the process-wide
 * Draw2D() state, so it outlives the object that read it. Where the second constructor argument is
 * true, a save on destruction is expected, and inner scopes fix the moment when it happens.
 * Messages to the user are caught by the fixture's presenter, which lets the tests count them.
 */
#include <gtest/gtest.h>

#include "BaseTestSupport.h"
#include "OrvParamsTestSupport.h"
#include "base/Draw2DState.h"
#include "base/OrvParams.h"

using namespace orv;
using namespace orv::test;

namespace {

// The order in which a save must write the sections. The first test compares it by index, so a new
// section needs its place here and a higher node count in the tests that expect 15 or 16.
const char* const kWriteOrder[] = {"Main",
                                   "Furniture",
                                   "Paths",
                                   "Set3D",
                                   "Colors",
                                   "Lines",
                                   "Text",
                                   "Drawings",
                                   "FurnPositions",
                                   "Dialogs",
                                   "ClipboardPasteParams",
                                   "SaveToLinesParams",
                                   "PrintModelParams",
                                   "ModelTree",
                                   "FormData"};

class OrvParamsTest : public ::testing::Test {
protected:
  std::string File() const { return Box.Root + "set/Settings.xml"; }
  // A settings object read from the text, saved, and the saved document.
  void RoundTrip(const std::string& text, TNativeXml& saved) {
    // The helper returns void and fills a parameter because gtest's fatal assertions compile only
    // in functions returning void. A failed ASSERT_TRUE ends just the helper; the calling test
    // goes on, with saved not loaded.
    TSettingsSandbox::Write(File(), text);
    {
      // With false here, SaveToIni is the one write, and the scope ends the object before the file
      // is read back.
      TOvParams p(File(), false);
      p.Reload();
      ASSERT_TRUE(p.SaveToIni());
    }
    saved.LoadFromFile(File());
  }
  // Adds the declaration and the root element, so a test spells out just the sections it is about.
  static std::string Settings(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings>" + body + "</Settings>";
  }

  // gtest builds a new fixture for each test, so each has its own sandbox object and message list.
  // The sandbox is declared first and is therefore destroyed after the presenter.
  TSettingsSandbox Box;
  TScriptedPresenter Presenter;
};

} // namespace

TEST_F(OrvParamsTest, AFileWithOnlyTheLanguageIsWrittenBackComplete) {
  TNativeXml doc;
  RoundTrip(Settings("<Main><Language>en</Language></Main>"), doc);
  TXmlNode r = doc.Root();
  EXPECT_EQ(doc.RootName(), "Settings");
  // Fatal, because the loop below indexes the nodes by position up to 14.
  ASSERT_EQ(r.NodeCount(), 15);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(r.Nodes(i).Name(), kWriteOrder[i]);
  EXPECT_EQ(r.NodeByName("Main").ReadString("Language"), "en");
  EXPECT_EQ(r.NodeByName("Main").ReadString("DigitsCount"), "3");
  EXPECT_EQ(r.NodeByName("Main").ReadString("LibPreviewFile"), "Y");
  TXmlNode gl = r.NodeByName("Set3D");
  EXPECT_EQ(gl.NodeCount(), 47);
  // Colours are written in two notations: BackColor in decimal, where 16777215 is $FFFFFF, and the
  // two below as $ with eight hexadecimal digits.
  EXPECT_EQ(gl.ReadString("BackColor"), "16777215");
  EXPECT_EQ(gl.ReadString("CapturePlaneColor"), "$00FF5555");
  EXPECT_EQ(gl.ReadString("ActiveColor"), "$1FFFFFFF");
  EXPECT_EQ(gl.ReadString("ArcQuality"), "0.05");
  EXPECT_EQ(gl.ReadString("DrawMode"), "4");
  EXPECT_EQ(r.NodeByName("Text").ReadString("CharactersSlope"), "75");
  EXPECT_EQ(r.NodeByName("Drawings").NodeByName("Sizes").ReadString("ArrowSize"), "5");
  EXPECT_EQ(r.NodeByName("Drawings").ReadString("AutoBinding"), "HgQAAAAAAAAAAAAAAAAAAA==");
  EXPECT_EQ(r.NodeByName("Furniture").NodeByName("Gabarits").ReadString("Height"), "300");
  EXPECT_EQ(r.NodeByName("SaveToLinesParams").ReadString("HideLinesColor"), "$00C0C0C0");
  TXmlNode fp = r.NodeByName("FurnPositions");
  EXPECT_EQ(fp.ReadString("StartArtPos"), "1");
  EXPECT_EQ(fp.ReadString("ArtPosGap"), "3");
  EXPECT_EQ(fp.NodeByName("Compare").ReadString("PanelHoles"), "Y");
  // ModelTree writes its switches as true and false, whereas Main and Compare use Y and N.
  EXPECT_EQ(r.NodeByName("ModelTree").ReadString("ShowBodies"), "true");
  // Indented, with the declaration.
  std::string text = TSettingsSandbox::Read(File());
  EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
  EXPECT_NE(text.find("\n  <Main>"), std::string::npos);
}

TEST_F(OrvParamsTest, ReadingRulesClampAndFillDefaults) {
  TSettingsSandbox::Write(
      File(), Settings("<Text><CharactersSlope>150</CharactersSlope><TextHeight>1E300</TextHeight></Text>"
                       "<Lines><LineType>12</LineType><CustomLineThickness>0.001</CustomLineThickness></Lines>"
                       "<Colors><LCSSize>11</LCSSize></Colors>"
                       "<Drawings><Hatch><ShtrihAngle>400</ShtrihAngle><ShtrihStep>0</ShtrihStep>"
                       "<ShtrihType>10</ShtrihType></Hatch>"
                       "<Scales></Scales><Steps>7\r\n3\r\n</Steps><ShowGrid>yes</ShowGrid>"
                       "<GridStep>0,5</GridStep></Drawings>"
                       "<Main><DigitsCount>$10</DigitsCount><CursorSize>abc</CursorSize>"
                       "<ClickOnMouseUp>1</ClickOnMouseUp></Main>"));
  TOvParams p(File(), false);
  p.Reload();
  // An out-of-range number is not moved to the nearest limit: slope 150 reads as 75, the value
  // that a file without the key gives. In the same way line type 12 reads as 1 and hatch angle 400
  // as 45.
  EXPECT_EQ(p.Text().NakSimStr, 75);
  EXPECT_DOUBLE_EQ(p.Text().HSimStr, 3.5);
  EXPECT_EQ(p.Lines().LineType, 1);
  EXPECT_DOUBLE_EQ(p.Lines().WidthCustom, 2.0);
  EXPECT_EQ(p.Colors().LskSize, 3);
  EXPECT_EQ(Draw2D().ParStrih.NaklStrihV, 45);
  EXPECT_DOUBLE_EQ(Draw2D().ParStrih.StepStrihV, 3.0);
  EXPECT_EQ(Draw2D().ParStrih.TypStrihV, 1);
  // An empty Scales element yields the nine built-in entries instead of an empty list.
  EXPECT_EQ(p.Drawing().MasMstb, (std::vector<std::string>{"0.1", "0.25", "0.5", "1.0", "1.5", "2", "2.5", "5", "10"}));
  // One entry per line; the line break at the end adds no empty third entry.
  EXPECT_EQ(p.Drawing().MasStep, (std::vector<std::string>{"7", "3"}));
  EXPECT_EQ(p.Drawing().MasGridStep.size(), 9u);
  EXPECT_TRUE(p.Drawing().ShowGrig());
  // A comma works as the decimal separator in the file, so "0,5" reads as 0.5.
  EXPECT_DOUBLE_EQ(p.Drawing().GridStep, 0.5);
  // The stored switch alone does not decide: with it untouched, a step as small as 0.004 makes
  // ShowGrig() false.
  p.Drawing().GridStep = 0.004;
  EXPECT_FALSE(p.Drawing().ShowGrig());
  // A leading $ marks hexadecimal, so $10 is 16. The text "abc" is no number at all and gives 24
  // below.
  EXPECT_EQ(p.Main().DigitsCount, 16);
  EXPECT_EQ(p.Main().CursorSize, 24);
  EXPECT_TRUE(p.Main().ClickOnMouseUp); // a digit is no Boolean: the default
  // What the sections below give without any key.
  EXPECT_EQ(p.GLPar().UndoCount, 100);
  EXPECT_FLOAT_EQ(p.GLPar().SmoothArc, 0.05f);
  EXPECT_EQ(p.GLPar().ActiveColor, 0x1FFFFFFFu);
  EXPECT_EQ(p.Mebel().Gabarits().Width, 200.0);
  EXPECT_EQ(p.ClipboardPasteParams().ViewStyle, 3);
  EXPECT_TRUE(p.ModelTree().ShowAsms());
}

TEST_F(OrvParamsTest, LayerColourFollowsTheBackgroundAndTheLineTable) {
  std::string lines;
  // Line type n gets the colour 100 + n, so a result tells which table entry it came from. The N
  // in each by-layer flag keeps the table from replacing the layer colour.
  for (int n = 0; n <= 9; ++n)
    lines += "<LineColor" + std::to_string(n) + ">" + std::to_string(100 + n) + "</LineColor" + std::to_string(n) +
             "><LinesLayerColor" + std::to_string(n) + ">N</LinesLayerColor" + std::to_string(n) + ">";
  TSettingsSandbox::Write(File(),
                          Settings("<Colors><BackgroundColor>0</BackgroundColor><LayerColor>0</LayerColor></Colors>"
                                   "<Lines>" +
                                   lines + "</Lines>"));
  TOvParams p(File(), false);
  p.Reload();
  // Layer colour and background are both 0 in the file; the layer comes out white, so it can be
  // told from the background.
  EXPECT_EQ(Draw2D().LayerColor, 0xFFFFFFu);
  // 102 is 100 + 2, so the current colour was taken from entry 2.
  EXPECT_EQ(Draw2D().CurrentColor, (TPColor{102, false}));
  // With the default by-layer flags the layer colour ends as entry 9's.
  TSettingsSandbox::Write(File(), Settings("<Colors><BackgroundColor>0</BackgroundColor></Colors>"
                                           "<Lines><LineColor9>4660</LineColor9></Lines>"));
  // The same object reads the new text, and Reload replaces what the first read left in Draw2D().
  p.Reload();
  EXPECT_EQ(Draw2D().LayerColor, 4660u);
  EXPECT_EQ(p.Colors().SysColor, 0xC0C0C0u);
}

TEST_F(OrvParamsTest, ForeignSectionsSurviveAndKnownSectionsLoseUnknownKeys) {
  TNativeXml doc;
  // A section without a counterpart among the known ones. Its attributes and nested elements would
  // expose a copy that carries over plain key values only.
  const std::string labels =
      "<Labels kind=\"a\"><Page><Width>80</Width><Rows n=\"2\">x</Rows></Page><Font>Arial</Font></Labels>";
  RoundTrip(Settings(labels + "<Paths><Unknown>1</Unknown></Paths>"
                              "<ModelTree><ShowDoors>true</ShowDoors><ShowFasteners>N</ShowFasteners></ModelTree>"),
            doc);
  TXmlNode r = doc.Root();
  // The fifteen known sections plus Labels.
  ASSERT_EQ(r.NodeCount(), 16);
  TXmlNode l = r.NodeByName("Labels");
  EXPECT_EQ(l.AttributeByName("kind"), "a");
  EXPECT_EQ(l.NodeByName("Page").ReadString("Width"), "80");
  EXPECT_EQ(l.NodeByName("Page").NodeByName("Rows").AttributeByName("n"), "2");
  EXPECT_EQ(l.NodeByName("Page").ReadString("Rows"), "x");
  EXPECT_EQ(l.ReadString("Font"), "Arial");
  // A known section is written from its fields, so a key that has no field disappears.
  EXPECT_FALSE(r.NodeByName("Paths").NodeByName("Unknown"));
  EXPECT_EQ(r.NodeByName("ModelTree").ReadString("ShowDoors"), "true");
  // N is accepted on input and comes out in this section's own notation.
  EXPECT_EQ(r.NodeByName("ModelTree").ReadString("ShowFasteners"), "false");
}

TEST_F(OrvParamsTest, RootOfAnotherNameAndAnEmptyFileReadAsSettings) {
  TNativeXml doc;
  // The root's name does not matter on reading: Main is found under Other, and the save writes
  // Settings as the root.
  RoundTrip("<Other><Main><Language>en</Language></Main></Other>", doc);
  EXPECT_EQ(doc.RootName(), "Settings");
  EXPECT_EQ(doc.Root().NodeByName("Main").ReadString("Language"), "en");
  // An empty file is not treated as damage: the save simply writes the full set of sections.
  RoundTrip("", doc);
  EXPECT_EQ(doc.Root().NodeCount(), 15);
  EXPECT_FALSE(FileExists(File() + ".bak")); // nothing was lost, nothing kept
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(OrvParamsTest, AnUnreadableFileIsKeptAsBackupBeforeANewOneIsWritten) {
  const std::string broken = "<Settings><Labels><Page>half-writ";
  TSettingsSandbox::Write(File(), broken);
  // Reload reports nothing; the backup and the message are expected only once SaveToIni is about
  // to replace the damaged text. The copy must equal that text exactly, since sections such as
  // Labels could not be carried over into the new file.
  TOvParams p(File(), false);
  p.Reload();
  EXPECT_EQ(p.GLPar().DrawMode, 4); // defaults, silently
  EXPECT_TRUE(Presenter.Shown.empty());
  ASSERT_TRUE(p.SaveToIni());
  EXPECT_EQ(TSettingsSandbox::Read(File() + ".bak"), broken);
  // Fatal, because the next line reads the first message.
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_NE(Presenter.Shown[0].pszContent.find(File() + ".bak"), std::string::npos);
  TNativeXml doc;
  doc.LoadFromFile(File());
  EXPECT_EQ(doc.Root().NodeCount(), 15);
}

TEST_F(OrvParamsTest, AFailedSaveIsReportedOnceAndKeepsNothingHalfWritten) {
  // The folder does not exist and a save does not create it, so each attempt fails.
  std::string file = Box.Root + "missing-folder/Settings.xml";
  {
    TOvParams p(file, true);
    p.Reload();
    // Each attempt still returns false; it is only the message that is not repeated.
    EXPECT_FALSE(p.SaveToIni());
    EXPECT_FALSE(p.SaveToIni());
    ASSERT_EQ(Presenter.Shown.size(), 1u);
    EXPECT_NE(Presenter.Shown[0].pszContent.find("Не удалось сохранить настройки в файл " + file), std::string::npos);
  } // the save on destruction fails again: still one message
  EXPECT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_FALSE(FileExists(file));
}

TEST_F(OrvParamsTest, CutEdgeDocumentIsCreatedKeptAndNeverOverwrittenAfterAFailedLoad) {
  // Cut edges live in a file of their own beside the settings file. The three scopes act like
  // three runs of the program: the first creates and fills the document, the second reads it back,
  // the third meets a damaged one.
  const std::string cutEdge = Box.Root + "set/CutEdge.xml";
  TSettingsSandbox::Write(File(), Settings(""));
  {
    TOvParams p(File(), false);
    p.Reload();
    EXPECT_EQ(p.CutEdgeFileName(), cutEdge);
    p.CutEdgeDoc(); // creates the empty file
    TNativeXml doc;
    doc.LoadFromFile(cutEdge);
    EXPECT_EQ(doc.RootName(), "CutEdge");
    p.CutEdgeDoc().Cuts().Add().FName = "Паз 4";
    // SaveToIni stores the cut edge document along with the settings; the second scope relies on
    // that.
    ASSERT_TRUE(p.SaveToIni());
  }
  {
    TOvParams p(File(), false);
    p.Reload();
    ASSERT_EQ(p.CutEdgeDoc().Cuts().Count(), 1);
    EXPECT_EQ(p.CutEdgeDoc().Cuts().Items(0).FName, "Паз 4");
  }
  const std::string damaged = "<CutEdge><Cuts><Cut>";
  TSettingsSandbox::Write(cutEdge, damaged);
  {
    // Passing true asks for the save on destruction, the step that could wipe the file: after the
    // failed load the document holds no cuts, and writing it would replace the damaged text with
    // an empty document.
    TOvParams p(File(), true);
    p.Reload();
    EXPECT_TRUE(p.CutEdgeDoc().LoadFailed());
    EXPECT_EQ(p.CutEdgeDoc().Cuts().Count(), 0);
  } // the exit save
  EXPECT_EQ(TSettingsSandbox::Read(cutEdge), damaged);
}

TEST_F(OrvParamsTest, FormDataAndGridColumns) {
  TSettingsSandbox::Write(File(), Settings(""));
  {
    TOvParams p(File(), false);
    p.Reload();
    TFormPlacement f;
    f.Left = 10, f.Top = 20, f.Width = 300, f.Height = 200;
    p.SaveWindowSize("TMainForm", f);
    // The leading 1 leaves column 0 out of the stored widths: 60 and 70 are kept for columns 1 and
    // 2, the 5 is not.
    p.SaveGridColumns(TGridColumns{1, {5, 60, 70}}, "PartsGrid");
    ASSERT_TRUE(p.SaveToIni());
  }
  TOvParams p(File(), false);
  p.Reload();
  TFormPlacement f;
  p.LoadWindowSize("TMainForm", f);
  EXPECT_EQ(f.Width, 300);
  EXPECT_EQ(f.Top, 20);
  TXmlNode cols = p.FormData().NodeByName("PartsGrid").NodeByName("ColWidths");
  EXPECT_FALSE(cols.NodeByName("Col0"));
  EXPECT_EQ(cols.ReadInteger("Col2"), 70);
  // Four columns meet two stored widths. Column 0 is skipped and keeps 1, columns 1 and 2 take 60
  // and 70, and column 3 keeps 4 because nothing was stored for it.
  TGridColumns g{1, {1, 2, 3, 4}};
  p.LoadGridColumns(g, "PartsGrid");
  EXPECT_EQ(g.Widths, (std::vector<int32_t>{1, 60, 70, 4}));
}

TEST_F(OrvParamsTest, RecentFileLists) {
  std::vector<std::string> list = {"/a/One.b3d", "/a/Two.b3d", "/a/Three.b3d"};
  // Names are compared without regard to case: the new spelling takes the place of /a/Two.b3d and
  // moves to the front. The last argument caps the length of the list.
  TOvParamsMain::AddFileToListExt("/A/two.B3D", list, 5);
  EXPECT_EQ(list, (std::vector<std::string>{"/A/two.B3D", "/a/One.b3d", "/a/Three.b3d"}));
  // With a cap of 2 the new name pushes One and Three off the end.
  TOvParamsMain::AddFileToListExt("/a/Шкаф.b3d", list, 2);
  EXPECT_EQ(list, (std::vector<std::string>{"/a/Шкаф.b3d", "/A/two.B3D"}));
  // An empty name is ignored rather than put at the front.
  TOvParamsMain::AddFileToListExt("", list, 2);
  EXPECT_EQ(list.size(), 2u);
  TOvParamsMain m;
  m.ListOpenFiles = list;
  // The case-blind comparison has to cover Cyrillic as well; one limited to ASCII letters would
  // not find this entry.
  EXPECT_TRUE(m.DeleteFileInList("/a/ШКАФ.b3d"));
  EXPECT_FALSE(m.DeleteFileInList("/a/none"));
  // A cap of 0 leaves nothing, not even the name being added.
  TOvParamsMain::AddFileToListExt("/x", list, 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(OrvParamsTest, ModelViewSetsAndOffsets) {
  TOvModelViewParams a, b;
  a.ViewStyle = 1;
  a.HideLinesColor = 0x123456;
  a.OptimizeLines = false;
  b.InterCaption = "Печать";
  b.OptimizeLines = true;
  // Assign takes over the view style and the line colour but leaves the target's caption and
  // OptimizeLines alone. The two objects differ in both beforehand, so a copy would show.
  b.Assign(a);
  EXPECT_EQ(b.ViewStyle, 1);
  EXPECT_EQ(b.HideLinesColor, 0x123456u);
  EXPECT_TRUE(b.OptimizeLines);
  EXPECT_EQ(b.InterCaption, "Печать");
  b.PositionsEnabled = true;
  // PositionsEnabled is not enough by itself: with the three kinds off DrawPositions() is false,
  // and switching on a single one, here PositionsForAsm, makes it true.
  b.PositionsForFast = b.PositionsForDetails = b.PositionsForAsm = false;
  EXPECT_FALSE(b.DrawPositions());
  b.PositionsForAsm = true;
  EXPECT_TRUE(b.DrawPositions());
  TOvParamsMebelOffset o;
  o.Left = 5, o.Top = 7;
  // While Enabled is off the offsets stay stored, but Rect() returns a default rectangle. Once it
  // is on, Left appears as the first value and Top as the last.
  EXPECT_EQ(o.Rect(), TOvRect2D{});
  o.Enabled = true;
  EXPECT_EQ(o.Rect(), (TOvRect2D{5, 0, 0, 7}));
}

TEST_F(OrvParamsTest, HatchLineTypesAndSnappingKindsRoundTrip) {
  TSettingsSandbox::Write(File(), Settings("<Drawings><AutoBinding>AAAAAAAAAAAAAAAAAAAAAA==</AutoBinding></Drawings>"));
  TOvParams p(File(), false);
  p.Reload();
  EXPECT_EQ(p.Drawing().AutoBinding().AutoBindingStyle[0], 0x1E);
  EXPECT_EQ(p.Drawing().AutoBinding().AutoBindingStyle[1], 0x04);
  Draw2D().HatchLineTypes.fill(0);
  // One bit per line type: byte 15, bit 7 gives 15 * 8 + 7 = 127.
  Draw2D().HatchLineTypes[15] = 0x80; // line type 127
  p.Drawing().AutoBinding().AutoBindingStyle[2] = 0x01;
  ASSERT_TRUE(p.SaveToIni());
  // Draw2D() still holds the saved bits, so they are wiped here; the 0x80 checked after Reload can
  // then come only from the file.
  Draw2D().HatchLineTypes.fill(0);
  p.Reload();
  EXPECT_EQ(Draw2D().HatchLineTypes[15], 0x80);
  EXPECT_EQ(p.Drawing().AutoBinding().AutoBindingStyle[2], 0x01);
}

TEST_F(OrvParamsTest, TheFirstHolderCreatesReadsAndAtItsEndSavesTheProcessWideObject) {
  // The file has to be there before the holder is built, because creating the shared object also
  // reads it.
  TSettingsSandbox::Write(SettingsFolder() + "Settings.xml", Settings("<Main><Language>en</Language></Main>"));
  // The test needs a process with no live holder; otherwise first would not become the creator.
  ASSERT_EQ(OvParams(), nullptr);
  {
    TOvParamsHolder first;
    ASSERT_TRUE(first.Creator());
    EXPECT_EQ(OvParams()->FileName(), Box.AppData() + "Orvel8/Settings.xml");
    EXPECT_EQ(OvParams()->Main().ActiveLanguage, "en");
    {
      // A nested holder shares the existing object, and its end must not destroy it, as the check
      // after this scope confirms.
      TOvParamsHolder second;
      EXPECT_FALSE(second.Creator());
      EXPECT_EQ(&second.Params(), &first.Params());
    }
    ASSERT_NE(OvParams(), nullptr);
    // No explicit save follows: the end of first writes this change to the file and sets
    // OvParams() back to null.
    OvParams()->Main().ActiveLanguage = "ru";
  }
  EXPECT_EQ(OvParams(), nullptr);
  TNativeXml doc;
  doc.LoadFromFile(SettingsFolder() + "Settings.xml");
  EXPECT_EQ(doc.Root().NodeByName("Main").ReadString("Language"), "ru");
  // An object bound to no file neither reads nor writes anything.
  TOvParams none("", true);
  none.Reload();
  EXPECT_FALSE(none.SaveToIni());
  EXPECT_EQ(none.CutEdgeFileName(), "");
}

TEST_F(OrvParamsTest, ABadValueInTheModelTreeLeavesTheOtherSectionsRead) {
  // The unreadable word sits between two readable keys, and FormData and Paths come after the
  // tree. This shows how far the damage reaches: the rest of ModelTree, but no further section.
  TSettingsSandbox::Write(File(), Settings("<ModelTree><ShowAuxLines>N</ShowAuxLines><ShowBlocks>maybe</ShowBlocks>"
                                           "<ShowBodies>N</ShowBodies></ModelTree>"
                                           "<FormData><TMainForm><Left>7</Left></TMainForm></FormData>"
                                           "<Paths><Scripts>" +
                                           Box.Root + "</Scripts></Paths>"));
  TOvParams p(File(), false);
  p.Reload();
  EXPECT_FALSE(p.ModelTree().ShowAuxLines()); // read before the bad value
  EXPECT_TRUE(p.ModelTree().ShowBlocks());
  EXPECT_TRUE(p.ModelTree().ShowBodies()); // after it: the default
  EXPECT_EQ(p.GetFormParams("TMainForm").ReadInteger("Left"), 7);
  EXPECT_EQ(p.Paths().Script3D.Path(), Box.Root); // a changed scripts folder survives
}

// Every "Sizes" key is read on its own: a value outside its field gives that
// key's default, the others and the rest of the file are read as written.
TEST_F(OrvParamsTest, DimensionSizesOutsideTheirFieldsReadAsTheirDefaults) {
  // A plain cast to a byte would turn 300 into 44 and -1 into 255, while the table expects 1 for
  // both. The second row holds values that are kept as written: 255, 3 and 2.
  const struct {
    const char* Body;
    int ArrowType, Lin, Ugl, Additional, Slope;
  } cases[] = {
      {"<ArrowType>300</ArrowType><AccuracyOfLinearSize>50</AccuracyOfLinearSize>", 1, 1, 1, 0, 75},
      {"<ArrowType>255</ArrowType><AccuracyOfLinearSize>3</AccuracyOfLinearSize>"
       "<AccuracyOfTheAngularSize>2</AccuracyOfTheAngularSize>",
       255, 3, 2, 0, 75},
      {"<ArrowType>-1</ArrowType><AccuracyOfLinearSize>4</AccuracyOfLinearSize>"
       "<AccuracyOfTheAngularSize>3</AccuracyOfTheAngularSize>",
       1, 1, 1, 0, 75},
      {"<AccuracyOfLinearSize>0</AccuracyOfLinearSize><AccuracyOfTheAngularSize>-1</AccuracyOfTheAngularSize>"
       "<MethodOfWritingAdditional>256</MethodOfWritingAdditional><SlopeOfCharacters>40000</SlopeOfCharacters>",
       1, 0, 1, 0, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Body);
    // TextHeight follows the tested keys and DigitsCount lies in another section. Both must come
    // through; otherwise a bad size has stopped the reading.
    TSettingsSandbox::Write(File(), Settings(std::string("<Drawings><Sizes>") + c.Body +
                                             "<TextHeight>7</TextHeight></Sizes></Drawings>"
                                             "<Main><DigitsCount>5</DigitsCount></Main>"));
    TOvParams p(File(), false);
    p.Reload();
    // These values outlive each case's TOvParams. The second case leaves 255 behind, so the third
    // gets its 1 only if Reload writes defaults as well as values it has read.
    EXPECT_EQ(Draw2D().ArrowType, c.ArrowType);
    EXPECT_EQ(Draw2D().ParRaz.TochnLin, c.Lin);
    EXPECT_EQ(Draw2D().ParRaz.TochnUgl, c.Ugl);
    EXPECT_EQ(Draw2D().AdditionalTextMode, c.Additional);
    EXPECT_EQ(Draw2D().RazCharSlope, c.Slope);
    EXPECT_DOUBLE_EQ(Draw2D().RazTextHeight, 7.0);
    EXPECT_EQ(p.Main().DigitsCount, 5);
  }
}
