// The print action of the main window: silent prints into PDF files read
// back with poppler's tools, barcodes compared with zint's own rendering,
// the failures a silent print reports, and templates opened through the
// window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPrinter>
#include <QTableView>
#include <zint.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "NotingDialogPresenter.h"
#include "TavloFormsSupport.h"
#include "platform/CodePages.h"
#include "tavlo/forms/TavloLabelSide.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;

// Gathers the command's standard output in chunks of up to 4096 bytes until fread returns 0. A
// pipe that cannot be opened gives the same empty string as a command that prints nothing, and the
// exit status is not passed on, so the tests judge by the text they find.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  pclose(p);
  return out;
}

// Creates the folder and deletes a file left there by an earlier run, so that a later exists()
// shows that this run wrote it. Call it before the file is written, since it deletes on every
// call.
std::string OutFile(const std::string& name) {
  const std::string d = std::string(ORV_TEST_OUTPUT_DIR) + "/tavlo_print/";
  fs::create_directories(d);
  fs::remove(d + name);
  return d + name;
}

// Bare file names in a set: directory_iterator promises no order, and two listings must compare
// equal whenever the same names are present.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// W is made from Folders, so Folders has to be declared first; members are destroyed in reverse,
// which takes the window away before its folders.
class TavloLabelPrint : public testing::Test {
protected:
  test::TWindowFolders Folders;
  std::unique_ptr<TfrmMainTavlo> W = Folders.Open();
  TTavloLabelSide& Side() { return *W->LabelSide(); }
  // The literals in the tests are UTF-8 while the loader is given ANSI bytes, hence the
  // conversion. The first line holds the column captions and each further line is one record.
  void Load(const std::string& tvl) {
    const std::string a = Utf8ToAnsi(tvl);
    W->Main().LoadDataBytes(std::vector<uint8_t>(a.begin(), a.end()));
  }
  // Prints without a dialog into the given PDF. The path is captured by value because the hook
  // stays in the label side after this method has returned, and it serves later prints until it is
  // replaced. Hook and SilentMode must both be set before the action runs.
  void PrintTo(const std::string& pdf) {
    Side().SetupPrinter = [pdf](QPrinter& p) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(QString::fromStdString(pdf));
    };
    W->Main().SilentMode = true;
    W->ActionShowPreviewExecute();
  }
  // A label 90 x 40 mm on A4 portrait with margins of 10 mm.
  TTavloTemplate& Label(double width = 90, double height = 40) {
    TTavloTemplate& t = Side().Template();
    t.NewTemplate();
    t.LabelPage()->PaperWidth = width;
    t.LabelPage()->PaperHeight = height;
    // On A4 this leaves 190 x 277 mm, so two labels of 90 mm fit side by side (180 mm) and three
    // lines of 40 mm (120 mm) stay on one page.
    t.Param.Page.Margin = {10, 10, 10, 10};
    return t;
  }
};

TEST_F(TavloLabelPrint, FiveRecordsPrintSilentlyOnOnePageTwoALine) {
  Load("Наименование\r\nAlpha\r\nBravo\r\nCharlie\r\nDelta\r\nEcho\r\n");
  TReportObject text;
  text.Name = "Memo1";
  text.Text = "[Наименование]";
  text.Left = 10;
  text.Top = 10;
  text.Width = 200;
  text.Height = 30;
  text.FontHeight = -20;
  Label().LabelPage()->Objects.push_back(text);
  // Taken before the print and compared after it, so any name added to or removed from the program
  // folder shows.
  const std::set<std::string> before = FilesIn(Folders.Program());
  const std::string pdf = OutFile("five.pdf");
  orv::test::TNotingPresenter dialogs;
  PrintTo(pdf);
  EXPECT_TRUE(dialogs.Shown.empty());
  ASSERT_TRUE(fs::exists(pdf));
  // The line break is part of the searched text; without it a count of 10 or more pages beginning
  // with 1 would match too.
  EXPECT_NE(Shell("pdfinfo '" + pdf + "'").find("Pages:           1\n"), std::string::npos);
  // The -layout option keeps words printed side by side on one text line, and "-" sends the text
  // to standard output, where Shell picks it up.
  std::istringstream lines(Shell("pdftotext -layout '" + pdf + "' -"));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;)
      row.push_back(w);
    // Splitting at white space drops the padding that -layout inserts, and lines without words,
    // such as the gaps between rows of labels, are left out.
    if (!row.empty()) rows.push_back(row);
  }
  const std::vector<std::vector<std::string>> want = {{"Alpha", "Bravo"}, {"Charlie", "Delta"}, {"Echo"}};
  EXPECT_EQ(rows, want);
  EXPECT_EQ(FilesIn(Folders.Program()), before) << "no temporary file in the program folder";
}

// The runs of dark pixels and light pixels along a line of a grey image,
// from the first dark pixel to the last.
std::vector<int> Runs(const std::vector<bool>& dark) {
  // Because the light margins are cut off on both sides, even positions of the result are dark
  // runs and odd positions light ones. The pixels 0 0 1 1 0 1 0 give 2, 1, 1.
  std::vector<int> runs;
  size_t i = 0;
  while (i < dark.size() && !dark[i])
    ++i;
  size_t end = dark.size();
  // The cut from the right stops at i, so a line without dark pixels ends with end == i and
  // returns no runs.
  while (end > i && !dark[end - 1])
    --end;
  while (i < end) {
    size_t j = i;
    // j starts at i, where the comparison holds, so a run is at least 1 long and the outer loop
    // moves on.
    while (j < end && dark[j] == dark[i])
      ++j;
    runs.push_back(static_cast<int>(j - i));
    i = j;
  }
  return runs;
}

TEST_F(TavloLabelPrint, BarcodeBarsMatchZintsOwnRendering) {
  Load("Код\r\n400638133393\r\n");
  TReportObject bar;
  bar.Kind = TObjectKind::okBarcode;
  bar.Name = "BarCode1";
  bar.BarType = bcCodeEAN13;
  // The data holds 12 digits; the thirteenth, a 1, is the check digit to be computed. Zint is
  // given the same 12 digits below and adds its own.
  bar.CalcCheckSum = true;
  bar.ShowText = false;
  bar.Expression = "Код";
  bar.Left = 20;
  bar.Top = 20;
  // The 95 modules of EAN-13 make 47.5 mm, which fits the 90 mm label from its left edge of 20
  // units.
  bar.Width = 95 * 0.5 * UnitsPerMm; // half a millimetre a module
  bar.Height = 60;
  Label().LabelPage()->Objects.push_back(bar);
  const std::string pdf = OutFile("ean13.pdf");
  PrintTo(pdf);
  ASSERT_TRUE(fs::exists(pdf));
  // A root name without extension: pdftoppm appends .pgm itself, which is why the picture is
  // opened as pgm + ".pgm".
  const std::string pgm = OutFile("ean13");
  // 254 pixels per inch: 5 pixels a module.
  ASSERT_EQ(std::system(("pdftoppm -r 254 -gray -singlefile '" + pdf + "' '" + pgm + "'").c_str()), 0);
  std::ifstream in(pgm + ".pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxv = 0;
  in >> magic >> w >> h >> maxv;
  // One white-space byte separates the header from the pixels. Left unread, it would become the
  // first pixel and shift the whole picture by one.
  in.get();
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  ASSERT_EQ(magic, "P5");
  // The middle of the bars: 10 mm margin + (20 + 30) units down.
  const int y = static_cast<int>((10 + 50 / UnitsPerMm) * 10);
  std::vector<bool> line(w);
  for (int x = 0; x < w; ++x)
    line[x] = pixels[static_cast<size_t>(y) * w + x] < 128;
  std::vector<int> printed;
  // Integer rounding to whole modules of 5 pixels: runs of 3 to 7 pixels count as 1 and 8 to 12 as
  // 2, so a bar edge may be off by two pixels in all.
  for (int r : Runs(line))
    printed.push_back((r + 2) / 5);

  zint_symbol* s = ZBarcode_Create();
  s->symbology = BARCODE_EANX;
  s->show_hrt = 0;
  // Zint's warnings have codes below ZINT_ERROR and still deliver a bitmap, so only real errors
  // stop the test.
  ASSERT_LT(ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>("400638133393"), 12, 0), ZINT_ERROR);
  std::vector<bool> zline(s->bitmap_width);
  const int zy = s->bitmap_height / 2;
  // The bitmap holds three bytes a pixel, red, green and blue; for black on white the red one is
  // enough.
  for (int x = 0; x < s->bitmap_width; ++x)
    zline[x] = s->bitmap[(static_cast<size_t>(zy) * s->bitmap_width + x) * 3] < 128;
  std::vector<int> zint;
  for (int r : Runs(zline))
    zint.push_back(r / 2); // zint's raster: two pixels a module at scale 1
  // The bitmap belongs to the symbol, so it is freed only after its row has been copied into
  // zline.
  ZBarcode_Delete(s);
  // Twelve digits are drawn with two bars and two spaces each, which makes 24 and 24. The outer
  // guards add two bars and one space each, the centre guard two bars and three spaces: 30 and 29.
  EXPECT_EQ(printed.size(), 59u) << "30 bars and 29 spaces of EAN-13";
  EXPECT_EQ(printed, zint);
}

// The lengths of the dark runs of a grey picture along a row or a column.
struct TGreyPicture {
  int W = 0, H = 0;
  std::vector<unsigned char> Pixels;
  // Pixels lie row by row, one byte each. The indices are not checked here; RunNear tests them
  // before it calls.
  bool Dark(int x, int y) const { return Pixels[static_cast<size_t>(y) * W + x] < 128; }
  // The length of the dark run through the pixel nearest to `at` on that
  // row (across: false) or column (across: true) that lies within `reach`.
  int RunNear(bool column, int line, int at, int reach) const {
    const int n = column ? H : W;
    // Positions outside the picture count as light, so the widening of a run below stops at the
    // edge and Dark is never asked for a pixel that does not exist.
    auto dark = [&](int i) { return i >= 0 && i < n && (column ? Dark(line, i) : Dark(i, line)); };
    // The search moves outwards from `at`, one pixel at a time on both sides, so the nearest dark
    // pixel decides which line is measured; at equal distance the lower position wins.
    for (int d = 0; d <= reach; ++d)
      for (int i : {at - d, at + d})
        if (dark(i)) {
          int b = i, e = i;
          while (dark(b - 1))
            --b;
          while (dark(e + 1))
            ++e;
          return e - b + 1;
        }
    // Zero stands for no line within reach, which fails the lower bounds in the test rather than
    // passing as a thin line.
    return 0;
  }
};

// Returns an empty picture for another format or a size that is not positive. A file that cannot
// be opened leaves magic empty and ends the same way, so callers check Pixels before measuring.
TGreyPicture ReadPgm(const std::string& file) {
  TGreyPicture g;
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxv = 0;
  in >> magic >> g.W >> g.H >> maxv;
  in.get();
  if (magic != "P5" || g.W <= 0 || g.H <= 0) return {};
  g.Pixels.resize(static_cast<size_t>(g.W) * g.H);
  in.read(reinterpret_cast<char*>(g.Pixels.data()), static_cast<std::streamsize>(g.Pixels.size()));
  return g;
}

TEST_F(TavloLabelPrint, FrameConditionsSetTheWidthOfAllFourFrameLines) {
  Load("Длина\r\n600\r\n400\r\n");
  TReportObject text;
  text.Name = "Memo1";
  text.Text = "[Длина]";
  text.HAlign = THAlign::haCenter;
  text.VAlign = TVAlign::vaCenter;
  text.Left = 10;
  text.Top = 12;
  text.Width = 100;
  text.Height = 40;
  text.Frame = {ftLeft | ftRight | ftTop | ftBottom, 0.75, clBlack};
  // Were this width of 3 units applied, the lines would be about 19 pixels thick and break the
  // upper limit of 11 below.
  text.FrameConditions.Add("[Нет такого] > 1", 3); // false, and printing goes on
  text.FrameConditions.Add("[Длина] > 500", 1.5);
  // Labels of 40 mm stand side by side, so the record 600 is label 0 and the record 400 is label 1
  // of the same row.
  Label(40, 20).LabelPage()->Objects.push_back(text);
  const std::string pdf = OutFile("frames.pdf");
  orv::test::TNotingPresenter dialogs;
  PrintTo(pdf);
  EXPECT_TRUE(dialogs.Shown.empty());
  ASSERT_TRUE(fs::exists(pdf));

  // 600 pixels per inch over the first row of labels (from the 10 mm margin).
  const double px = 600 / 25.4, perUnit = 600 / 96.0;
  const int x0 = static_cast<int>(10 * px), y0 = static_cast<int>(10 * px);
  const std::string pgm = OutFile("frames");
  // Only the first two labels are rendered, a cut of 80 x 20 mm or 1889 x 472 pixels; positions in
  // the picture are therefore relative to x0 and y0.
  ASSERT_EQ(std::system(("pdftoppm -r 600 -gray -singlefile -x " + std::to_string(x0) + " -y " + std::to_string(y0) +
                         " -W " + std::to_string(static_cast<int>(80 * px)) + " -H " +
                         std::to_string(static_cast<int>(20 * px)) + " '" + pdf + "' '" + pgm + "'")
                            .c_str()),
            0);
  const TGreyPicture g = ReadPgm(pgm + ".pgm");
  ASSERT_FALSE(g.Pixels.empty());
  // Line thicknesses in pixels: left, right, top, bottom; measured a
  // quarter into the object, away from its centred text.
  auto sides = [&](int label) {
    // Computed from the exact margin, with the truncated x0 taken off last: label 0 has its left
    // line at 236.2 + 62.5 - 236 = 62.7, and label 1 lies 944.9 pixels further right.
    const double left = 10 * px + label * 40 * px + text.Left * perUnit - x0;
    const double top = 10 * px + text.Top * perUnit - y0;
    const double w = text.Width * perUnit, h = text.Height * perUnit;
    const int row = static_cast<int>(top + h / 4), col = static_cast<int>(left + w / 4);
    // A reach of 6 pixels is just under one unit, enough for rounding and for a line that does not
    // start exactly on the object's edge.
    return std::vector<int>{
        g.RunNear(false, row, static_cast<int>(left), 6), g.RunNear(false, row, static_cast<int>(left + w), 6),
        g.RunNear(true, col, static_cast<int>(top), 6), g.RunNear(true, col, static_cast<int>(top + h), 6)};
  };
  // 1.5 units are 9.4 pixels, 0.75 units 4.7.
  for (int t : sides(0)) {
    EXPECT_GE(t, 8) << "Длина 600: the condition's width";
    EXPECT_LE(t, 11);
  }
  for (int t : sides(1)) {
    EXPECT_GE(t, 4) << "Длина 400: the frame's own width";
    EXPECT_LE(t, 6);
  }
}

// Two silent prints fail in different ways. Letters in a UPC-A value are met by the data check,
// which still shows its message; a printer that cannot start shows nothing. Both leave an entry in
// the log.
TEST_F(TavloLabelPrint, SilentFailuresGoToTheLogAndTheChecksKeepTheirMessages) {
  Load("Код\r\n12A\r\n");
  Label().LabelPage()->Objects.push_back([] {
    TReportObject b;
    b.Kind = TObjectKind::okBarcode;
    b.Name = "BarCode1";
    b.BarType = bcCodeUPC_A;
    b.Expression = "Код";
    b.Width = b.Height = 50;
    return b;
  }());
  const std::string log = W->Main().HandOverLogFile();
  // Starts with no log, so the texts found at the end come from the two prints of this test.
  fs::remove(log);
  {
    // The inner scope ends this presenter before the next one is made, so the second print begins
    // with an empty list of messages.
    orv::test::TNotingPresenter dialogs;
    PrintTo(OutFile("refused.pdf"));
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{DataErrorsText});
  }
  EXPECT_FALSE(fs::exists(OutFile("refused.pdf")));
  Load("Код\r\n123456789012\r\n");
  W->SetGroupByError(false);
  orv::test::TNotingPresenter dialogs;
  // The folder does not exist, so the PDF cannot be opened for writing and the print fails at its
  // start.
  PrintTo("/nonexistent-folder/x/labels.pdf");
  EXPECT_TRUE(dialogs.Shown.empty());
  std::ifstream in(log, std::ios::binary);
  // The log is written in ANSI; it is converted because the searched texts are UTF-8.
  const std::string text = AnsiToUtf8(std::string((std::istreambuf_iterator<char>(in)), {}));
  EXPECT_NE(text.find("Ошибка печати: " + std::string(DataErrorsText)), std::string::npos) << text;
  EXPECT_NE(text.find("Ошибка печати: Не удалось начать печать"), std::string::npos) << text;
}

// Here the unsuitable text is the object's own and not a value from the data. The same message
// must reach the user as a dialog in a normal run, with no preview, and the log in a silent one,
// with no PDF.
TEST_F(TavloLabelPrint, ABarcodeTextThatDoesNotSuitItsTypeStopsThePrintWithItsMessage) {
  Load("Наименование\r\nAlpha\r\n");
  TReportObject b;
  b.Kind = TObjectKind::okBarcode;
  b.Name = "BarCode1";
  b.BarType = bcCodeEAN13;
  b.Text = "46012A";
  b.Width = b.Height = 50;
  Label().LabelPage()->Objects.push_back(b);
  {
    orv::test::TNotingPresenter dialogs;
    W->Main().SilentMode = false;
    W->ActionShowPreviewExecute();
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{"Штрихкод может быть только числовой"});
    EXPECT_EQ(Side().Preview(), nullptr);
  }
  const std::string log = W->Main().HandOverLogFile();
  // Deleted after the run with the dialog, so the entry found below can only stem from the silent
  // print.
  fs::remove(log);
  const std::string pdf = OutFile("ean13-letters.pdf");
  orv::test::TNotingPresenter dialogs;
  PrintTo(pdf);
  EXPECT_TRUE(dialogs.Shown.empty());
  EXPECT_FALSE(fs::exists(pdf));
  std::ifstream in(log, std::ios::binary);
  const std::string text = AnsiToUtf8(std::string((std::istreambuf_iterator<char>(in)), {}));
  EXPECT_NE(text.find("Ошибка печати: Штрихкод может быть только числовой"), std::string::npos) << text;
}

TEST_F(TavloLabelPrint, DataCheckFromTheGridsMenuGroupsTheRecordsByTheirErrors) {
  Load("Код\r\n12A\r\n123\r\n");
  TReportObject b;
  b.Kind = TObjectKind::okBarcode;
  b.Name = "BarCode1";
  b.BarType = bcCodeUPC_A;
  b.Expression = "Код";
  b.Width = b.Height = 50;
  Label().LabelPage()->Objects.push_back(b);
  W->RefreshGrid();
  ASSERT_TRUE(W->ActionCheckData->isEnabled());
  ASSERT_TRUE(W->Grid->actions().contains(W->ActionCheckData));
  orv::test::TNotingPresenter dialogs;
  W->ActionCheckData->trigger();
  EXPECT_EQ(dialogs.Shown, std::vector<std::string>{DataErrorsText});
  EXPECT_TRUE(W->Main().Grid().GroupByError());
  EXPECT_EQ(W->Main().Grid().Record(0).Error, DigitsOnlyText);
  EXPECT_EQ(W->Main().Grid().Record(1).Error, CheckOkText);
  EXPECT_FALSE(W->Grid->isColumnHidden(W->Main().Grid().ColumnIndex(W->Main().Grid().ErrorColumn())));

  // Record 0 held "12A", the one value with a letter. With "12" in its place both records consist
  // of digits and the second check has nothing to report.
  W->Main().Grid().SetValue(W->Main().Grid().FindColumnByCaption("Код")->Id, 0, "12");
  W->ActionCheckData->trigger();
  EXPECT_FALSE(W->Main().Grid().GroupByError()) << "a check without errors removes the grouping";
}

TEST_F(TavloLabelPrint, ABadTemplateSaysSoAndKeepsTheLabel) {
  TTavloTemplate& t = Label(55, 33);
  const std::string file = OutFile("bad.tv");
  // The stream is a temporary: it is closed at the end of this statement, so the file is complete
  // before it is loaded.
  std::ofstream(file) << "<TavloDocumnet><TavloParam/></TavloDocumnet>";
  orv::test::TNotingPresenter dialogs;
  EXPECT_FALSE(W->Main().OnLoadTemplate(file));
  EXPECT_EQ(dialogs.Shown, std::vector<std::string>{"Ошибка в структуре файла " + file});
  EXPECT_DOUBLE_EQ(t.LabelPage()->PaperWidth, 55);

  const std::string good = OutFile("good.tv");
  Side().SaveTemplate(good);
  // Puts another size into the template after saving, so the 55 expected below can only have come
  // from the file.
  Label(80, 80);
  EXPECT_TRUE(W->Main().OnLoadTemplate(good));
  EXPECT_DOUBLE_EQ(Side().Template().LabelPage()->PaperWidth, 55);
  EXPECT_EQ(W->Main().ShablonFile(), good);
  EXPECT_EQ(std::system(("xmllint --noout '" + good + "'").c_str()), 0);
}

TEST_F(TavloLabelPrint, PreviewShowsThePreparedLabels) {
  Load("Наименование\r\nAlpha\r\n");
  Label();
  W->Main().SilentMode = false;
  W->ActionShowPreviewExecute();
  ASSERT_NE(Side().Preview(), nullptr);
  EXPECT_TRUE(Side().Preview()->isVisible());
  Side().Preview()->close();
}

} // namespace
} // namespace orv::tavlo
