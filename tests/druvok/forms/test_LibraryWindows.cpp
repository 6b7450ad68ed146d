// The library window and the old-library picker offscreen: their widths
// with and without the preview, the tree's images and colours, the double
// click with its questions, the picker's error code on a damaged table, and
// the print window opening both for the files it is given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

#include "../../base/BaseTestSupport.h"
#include "../../base/forms/QtFormsTestSupport.h"
#include "../LibraryTestSupport.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"
#include "druvok/forms/FormBLF.h"
#include "druvok/forms/FormPrint.h"
#include "druvok/forms/FrmLibrary.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;

// Drives both library windows through their widgets and signals on small libraries written for
// each test, and compares the resulting tree, widths, messages and placed drawings. Questions go
// to Presenter, which records them in Shown and answers with Press, so Press is set before the
// step that asks. Sizes that depend on the layout are read after processEvents, which lets it
// settle. The library manager, the current picker and Drv() are shared by the process, so no test
// leaves a library window open.
class LibraryWindows : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::TQtFormsEnvironment::App();
    ResetDrvState();
    ResetCommandTexts();
    Dir = test::LayoutTestDir("druvok_libwindows");
    Presenter = std::make_unique<orv::test::TScriptedPresenter>();
  }
  void TearDown() override {
    Presenter.reset();
    ResetDrvState();
  }
  static void Enter(QWidget* w) {
    // sendEvent delivers the key at once and to this widget, focused or not; the event may live on
    // the stack because Qt does not take it over.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  std::string Dir;
  std::unique_ptr<orv::test::TScriptedPresenter> Presenter;
};

TEST_F(LibraryWindows, TheLibraryWindowShowsTheTreeAndHandsMembersOver) {
  const std::string file = test::MakeLibrary(
      Dir, "w.bln", {"Кухня\\a.ldw", "Кухня\\m.b3d", "Кухня\\Низ\\b.ldw", "Кухня\\Низ\\c.frw", "t.txt", "k.fr3d"});
  // No owner is kept because the window deletes itself on closing; alive turns null when that has
  // happened.
  auto* w = new TFileOpenBlf(QPoint(30, 40));
  QPointer<TFileOpenBlf> alive(w);
  std::vector<std::pair<std::string, int32_t>> handed;
  w->GetFrame()->SetCallback([&](const std::string& p, int32_t n) { handed.push_back({p, n}); }, w);
  ASSERT_TRUE(w->ShowLibrary(file, true));
  TFrmLibrary& f = *w->GetFrame();
  EXPECT_EQ(w->windowTitle().toStdString(), file);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w->pos(), QPoint(30, 40));
  EXPECT_EQ(w->height(), 412);
  QApplication::processEvents();
  EXPECT_EQ(f.PanelTree->width(), 320);
  EXPECT_EQ(w->width(), 320 + 6) << "the preview starts hidden";
  EXPECT_EQ(f.Panel1->height(), 29);
  EXPECT_EQ(f.ActionView->toolTip().toStdString(), "Просмотр файлов");
  f.ActionView->click();
  EXPECT_TRUE(f.PreviewShown());
  QApplication::processEvents();
  // With the preview hidden the window is the tree plus 6, here 326; with it shown, the tree plus
  // 240, here 560. The 240 covers the splitter's handle too, so the preview is narrower by its
  // width.
  EXPECT_EQ(w->width(), f.PanelTree->width() + 240);
  EXPECT_EQ(f.FFilePriviewB->width() + f.Splitter1->handleWidth(), 240);
  f.ActionView->click();
  QApplication::processEvents();
  EXPECT_EQ(w->width(), f.PanelTree->width() + 6);

  // The tree: images, silver members.
  QTreeWidgetItem* top = f.VSTLibrary->topLevelItem(0);
  // The top item stands for the library, with the folder before the loose members below it.
  // Qt::UserRole + 1 holds the image number; k.fr3d has 6 and is shown without its extension,
  // while t.txt keeps its own.
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->isExpanded());
  EXPECT_EQ(top->data(0, Qt::UserRole + 1).toInt(), 0);
  ASSERT_EQ(top->childCount(), 3);
  EXPECT_EQ(top->child(0)->text(0).toStdString(), "Кухня");
  EXPECT_EQ(top->child(1)->text(0).toStdString(), "t.txt");
  EXPECT_EQ(top->child(1)->foreground(0).color(), QColor(192, 192, 192));
  EXPECT_EQ(top->child(2)->text(0).toStdString(), "k");
  EXPECT_EQ(top->child(2)->data(0, Qt::UserRole + 1).toInt(), 6);
  QTreeWidgetItem* kitchen = top->child(0);
  EXPECT_NE(kitchen->child(1)->foreground(0).color(), QColor(192, 192, 192)) << "a.ldw";

  // Double click on the folder: the group question, then the drawings.
  Presenter->Press = "Да";
  f.VSTLibrary->setCurrentItem(kitchen);
  emit f.VSTLibrary->itemActivated(kitchen, 0);
  ASSERT_EQ(Presenter->Shown.size(), 1u);
  EXPECT_EQ(Presenter->Shown[0].pszContent + Presenter->Shown[0].pszMainInstruction,
            "Количество документов в группе = 3  Продолжить?");
  EXPECT_EQ(Presenter->Shown[0].pszWindowTitle, "Вопрос");
  const std::string lib = f.Top()->Obj->Library()->GetName() + "\\\\";
  // The number counts down the drawings still to come, the current one included: 3, 2, 1. The
  // subfolder goes before the folder's own drawings, and m.b3d is neither counted nor handed over.
  const std::vector<std::pair<std::string, int32_t>> want = {
      {lib + "Кухня\\Низ\\b.ldw", 3}, {lib + "Кухня\\Низ\\c.frw", 2}, {lib + "Кухня\\a.ldw", 1}};
  EXPECT_EQ(handed, want);
  EXPECT_TRUE(kitchen->isExpanded());
  // Enter on "t.txt" hands nothing; on "k.fr3d" count 0. The window stays.
  handed.clear();
  f.VSTLibrary->setCurrentItem(top->child(1));
  Enter(f.VSTLibrary);
  EXPECT_TRUE(handed.empty());
  f.VSTLibrary->setCurrentItem(top->child(2));
  Enter(f.VSTLibrary);
  EXPECT_EQ(handed, (std::vector<std::pair<std::string, int32_t>>{{lib + "k.fr3d", 0}}));
  EXPECT_TRUE(w->isVisible());

  // Closing releases the window and its library.
  w->close();
  QApplication::processEvents();
  // processEvents does not carry out deleteLater outside a running event loop, so the deferred
  // deletion is sent by hand; without it alive would still point at the window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(GetLibManager().FindOpenLib(file), nullptr);
}

TEST_F(LibraryWindows, TheLibraryPreviewDrawsTheSelectedSheet) {
  const std::string file = test::MakeLibrary(Dir, "p.bln", {"a.ldw", "m.b3d"});
  auto w = std::make_unique<TFileOpenBlf>(QPoint(0, 0));
  // The unique_ptr owns the window here, so closing must not delete it as well.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(w->ShowLibrary(file, true));
  TFrmLibrary& f = *w->GetFrame();
  f.ShowPreview(true);
  f.Select(f.FindNode("a.ldw"));
  ASSERT_NE(f.PreviewLayer(), nullptr);
  EXPECT_EQ(f.PreviewLayer()->Count(), 4);
  QApplication::processEvents();
  // grab paints the widget into an image, so no real screen is needed. More than 100 dark pixels
  // is a loose bound that tells a drawing from an empty sheet without fixing the exact lines.
  const QImage img = f.FFilePriviewB->grab().toImage();
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 100) << "the square is drawn";
  f.Select(f.FindNode("m.b3d"));
  EXPECT_EQ(f.PreviewLayer(), nullptr) << "3D members are never previewed";
  w->close();
}

// The window over a small library with the preview on and "a.ldw"
// selected, against its picture (at most 0.5 % of the pixels differing; the
// picture taken is kept beside the test output on failure).
TEST_F(LibraryWindows, TheLibraryWindowLooksAsItsPicture) {
  const std::string shots = std::string(ORV_TEST_OUTPUT_DIR) + "/druvok_libshot/";
  fs::create_directories(shots);
  const std::string file =
      test::MakeLibrary(shots, "Кухня.bln", {"Верх\\полка.ldw", "a.ldw", "b.frw", "m.b3d", "notes.txt"});
  auto w = std::make_unique<TFileOpenBlf>(QPoint(0, 0));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(w->ShowLibrary(file, true));
  TFrmLibrary& f = *w->GetFrame();
  f.ShowPreview(true);
  f.Select(f.FindNode("a.ldw"));
  QApplication::processEvents();
  // Both pictures are brought to one format, so that pixel() compares colours and not differences
  // in storage or transparency.
  const QImage got = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString fixture = QString(ORV_FIXTURES_DIR) + "/druvok/library_window.png";
  const QString kept = QString::fromStdString(shots) + "library_window.png";
  QImage want(fixture);
  if (want.isNull()) {
    got.save(kept);
    FAIL() << "no picture " << fixture.toStdString() << "; the one taken is " << kept.toStdString();
  }
  want = want.convertToFormat(QImage::Format_RGB32);
  // Has to stop the test on a mismatch, since the loop reads want at the coordinates of got.
  ASSERT_EQ(got.size(), want.size());
  int64_t differing = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x)
      if (got.pixel(x, y) != want.pixel(x, y)) ++differing;
  // A pixel counts as soon as any colour channel differs by one. A window of 560 by 412 has 230720
  // pixels, so up to 1153 may differ.
  const double share = static_cast<double>(differing) / (got.width() * got.height());
  if (share > 0.005) got.save(kept);
  EXPECT_LE(share, 0.005) << "the picture taken is " << kept.toStdString();
  w->close();
}

TEST_F(LibraryWindows, AWindowWhoseLibraryCannotOpenCloses) {
  auto* w = new TFileOpenBlf(QPoint(0, 0));
  QPointer<TFileOpenBlf> alive(w);
  // On failure the window shows one message and closes itself, so the test never calls close and
  // only lets the deletion run.
  EXPECT_FALSE(w->ShowLibrary(Dir + "missing.bln", true));
  ASSERT_EQ(Presenter->Shown.size(), 1u);
  EXPECT_NE((Presenter->Shown[0].pszContent + Presenter->Shown[0].pszMainInstruction).find("не найдена"),
            std::string::npos);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST_F(LibraryWindows, TheOldPickerShowsTheTableAndPlacesDrawings) {
  // The table is flat: the second number is the depth, so c at 3 belongs to Низ at 2, and the
  // third is 0 for the root, 1 for a folder, 2 or 3 for a drawing.
  std::vector<test::TOldEntry> entries = {{"Библиотека", 0, 0}, {"Кухня", 1, 1}, {"a", 2, 2, 10},
                                          {"b", 2, 3, 20},      {"Низ", 2, 1},   {"c", 3, 2, 30}};
  const std::string file = test::WriteOldLibrary(Dir + "o.blf", entries);
  TDrvLayout layout;
  TFormBLF* p = ShowLibraryPicker(layout, file, QPoint(5, 6), nullptr);
  ASSERT_EQ(CurrentLibraryPicker(), p);
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_EQ(p->windowTitle().toStdString(), file);
  EXPECT_EQ(p->height(), 412);
  QApplication::processEvents();
  EXPECT_EQ(p->TreeBLF->width(), 320);
  EXPECT_EQ(p->TreeBLF->indentation(), 19);
  EXPECT_EQ(p->width(), 320 + 4);
  p->ActionView->click();
  QApplication::processEvents();
  EXPECT_EQ(p->width(), p->TreeBLF->width() + 240);
  p->ActionView->click();
  QApplication::processEvents();
  EXPECT_EQ(p->width(), p->TreeBLF->width() + 4);
  // Icons: the root 0, folders 1 and 4 while expanded, drawings their kind.
  QTreeWidgetItem* root = p->TreeBLF->topLevelItem(0);
  QTreeWidgetItem* kitchen = root->child(0);
  auto icon = [](QTreeWidgetItem* i) { return i->data(0, Qt::UserRole + 1).toInt(); };
  EXPECT_EQ(icon(root), 0);
  EXPECT_EQ(icon(kitchen), 1);
  EXPECT_EQ(icon(kitchen->child(1)), 3);
  EXPECT_FALSE(kitchen->isExpanded()) << "the tree starts collapsed";
  kitchen->setExpanded(true);
  EXPECT_EQ(icon(kitchen), 4);
  kitchen->setExpanded(false);
  EXPECT_EQ(icon(kitchen), 1);
  // A double click on the folder: three drawings, the separate-sheets
  // question only.
  Presenter->Press = "Нет";
  p->TreeBLF->setCurrentItem(kitchen);
  // Counts the drawings of the folder and its subfolder: a, b and c. They are placed in table
  // order, so c is MasIzo[2], named by the library file and the path inside it without the root's
  // name.
  EXPECT_EQ(p->Activate(), 3);
  ASSERT_EQ(Presenter->Shown.size(), 1u);
  EXPECT_EQ(Presenter->Shown[0].pszContent + Presenter->Shown[0].pszMainInstruction,
            "Разместить каждое на отдельном листе?");
  EXPECT_EQ(layout.MasIzo[2].ImjIzo, file + ">>Кухня/Низ/c");
  // The preview of a drawing.
  p->ShowPreview(true);
  p->TreeBLF->setCurrentItem(kitchen->child(0));
  ASSERT_NE(p->PreviewLayer(), nullptr);
  EXPECT_EQ(p->PreviewLayer()->Count(), 4);

  // A second library replaces the picker; a damaged table leaves it empty
  // with error 9 and no message.
  std::vector<uint8_t> bad = test::OldLibraryBytes(entries);
  const uint32_t size = static_cast<uint32_t>(bad.size());
  // Writes the size of the file, low byte first, into the four bytes from 256; a size of 1000
  // would give E8 03 00 00.
  for (int i = 0; i < 4; ++i)
    bad[256 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
  const std::string damaged = test::WriteBytes(Dir + "bad.blf", bad);
  // The second ShowLibraryPicker deletes the first picker before it returns, with no event pass,
  // so p must not be used after it.
  QPointer<TFormBLF> first(p);
  Presenter->Shown.clear();
  TFormBLF* q = ShowLibraryPicker(layout, damaged, QPoint(5, 6), nullptr);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(Drv().ErrorCode, 9);
  EXPECT_EQ(q->TreeBLF->topLevelItemCount(), 0);
  EXPECT_EQ(q->windowTitle().toStdString(), " ");
  EXPECT_TRUE(Presenter->Shown.empty());
  delete q;
}

// The print window opens a library window for a ".bln" file and the picker
// for an old library, all drawings placed at once for "/R".
TEST_F(LibraryWindows, ThePrintWindowOpensBoth) {
  fs::create_directories(Dir + "prog");
  TForm72 form(TForm72Params{{}, Dir, Dir + "prog", Dir + "Druvok80.ini"});
  form.show();
  QApplication::processEvents();
  Presenter->Shown.clear();
  const std::string bln = test::MakeLibrary(Dir, "main.bln", {"a.ldw"});
  ASSERT_EQ(form.Layout().OpenAnyFile(bln), TDrvLayout::TOpenRoute::Library);
  TFileOpenBlf* w = nullptr;
  // OpenAnyFile returns only the route, so the window is looked up among the top-level ones;
  // isVisible leaves out a closed one that still waits for deletion.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* b = dynamic_cast<TFileOpenBlf*>(t); b && b->isVisible()) w = b;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos(), form.PaintPrinter->mapToGlobal(QPoint(0, 0)));
  w->GetFrame()->Select(w->GetFrame()->FindNode("a.ldw"));
  w->GetFrame()->HandOver();
  ASSERT_EQ(form.Layout().ImageCount(), 1);
  EXPECT_EQ(form.ImageNames().size(), 1u);
  w->close();

  std::vector<test::TOldEntry> entries = {{"L", 0, 0}, {"F", 1, 1}, {"a", 2, 2, 10}, {"b", 2, 2, 20}};
  const std::string old = test::WriteOldLibrary(Dir + "main.blf", entries);
  ASSERT_TRUE(form.HandOver({old, "/R"}, Dir).Opened.size() <= 1);
  QApplication::processEvents();
  ASSERT_NE(CurrentLibraryPicker(), nullptr);
  // One drawing from main.bln stays and a and b from main.blf are added, 1 + 2 = 3; the folder F
  // is no drawing.
  EXPECT_EQ(form.Layout().ImageCount(), 3);
  EXPECT_EQ(form.ImageNames().size(), 3u);
  // The picker works on the layout of form, so it goes before form does.
  delete CurrentLibraryPicker();
}

} // namespace
} // namespace orv::druvok
