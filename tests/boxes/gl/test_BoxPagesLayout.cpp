// Every parameter page of the four drawer kinds in the main window at its
// fixed size, on the display of the test run (real fonts and window
// frames): each visible control has at least the size it asks for, no two
// controls of one parent overlap, no label is cut, and every column of a
// grid is in sight. A screenshot of each page goes to the test output.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../../base/BaseTestSupport.h"
#include "../../view3d/gl/GLControlTestSupport.h"
#include "base/FileDialogTable.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/FormBoxPreview.h"
#include "boxes/forms/FormTessalorn.h"
#include "boxes/forms/FrameBoxParams.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"
#include "view3d/qt/Control3D.h"

// What QtTest's key clicks use: a key offered to the window's shortcuts.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string Describe(const QWidget* w) {
  std::ostringstream s;
  s << w->metaObject()->className() << " '" << w->objectName().toStdString() << "'";
  if (auto* l = qobject_cast<const QLabel*>(w)) s << " \"" << l->text().toStdString() << "\"";
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) s << " \"" << b->text().toStdString() << "\"";
  if (auto* g = qobject_cast<const QGroupBox*>(w)) s << " \"" << g->title().toStdString() << "\"";
  if (auto* image = dynamic_cast<const TBoxImage*>(w)) s << " picture " << image->ResName;
  if (const QWidget* parent = w->parentWidget()) {
    s << " in " << parent->metaObject()->className() << " '" << parent->objectName().toStdString() << "'";
    if (auto* g = qobject_cast<const QGroupBox*>(parent)) s << " \"" << g->title().toStdString() << "\"";
  }
  const QRect r = w->geometry();
  s << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  return s.str();
}

// A control the user reads or works: not a container of others.
bool IsControl(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QGroupBox*>(w);
}

// Inside the machinery of a scroll area (its scroll bars, its viewport's
// own children such as a grid's editors and marks).
bool InScrollMachinery(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const QTabBar*>(p)) return true; // its scroll buttons
    auto* area = qobject_cast<const QAbstractScrollArea*>(p);
    if (area && !qobject_cast<const QScrollArea*>(area)) return true;
    if (qobject_cast<const QScrollBar*>(w)) return true;
  }
  return false;
}

// Whether the text draws in the widget's font other than as the box of a
// character that no installed font has.
bool Renders(const QWidget* w, const QString& text) {
  auto draw = [w](const QString& t) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(w->font());
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, t);
    return image;
  };
  const QImage shown = draw(text);
  return shown != draw(QString(QChar(0xE0FF))) && shown != draw(QString());
}

// The faults of the visible controls under page, one line each.
std::vector<std::string> LayoutFaults(QWidget* page) {
  std::vector<std::string> faults;
  std::vector<QWidget*> shown;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow() || InScrollMachinery(w)) continue;
    shown.push_back(w);
    if (!IsControl(w)) continue;
    // What a layout gives it at least: the minimum size set, else the hint.
    const QSize hint = w->minimumSizeHint(), set = w->minimumSize();
    const int needW = set.width() > 0 ? set.width() : hint.width();
    const int needH = set.height() > 0 ? set.height() : hint.height();
    if (w->width() + 1 < needW || w->height() + 1 < needH)
      faults.push_back("smaller than it needs (" + std::to_string(needW) + "x" + std::to_string(needH) +
                       "): " + Describe(w));
    // Inside every parent up to the window, or up to the content of a
    // scroll area (which brings it into sight).
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
      const QRect inP(w->mapTo(p, QPoint(0, 0)), w->size());
      if (!p->rect().adjusted(-1, -1, 1, 1).contains(inP)) {
        faults.push_back("clipped by " + Describe(p) + ": " + Describe(w));
        break;
      }
      if (p->parentWidget() && qobject_cast<const QScrollArea*>(p->parentWidget()->parentWidget())) break;
    }
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty()) {
      const int need = l->fontMetrics().horizontalAdvance(l->text());
      if (need > l->contentsRect().width() + 1) faults.push_back("label cut: " + Describe(w));
    }
    if (auto* image = dynamic_cast<TBoxImage*>(w); image && !image->Empty()) {
      const QSize pic = image->Picture().deviceIndependentSize().toSize();
      if (w->width() < std::min(pic.width(), 40) || w->height() < std::min(pic.height(), 40))
        faults.push_back("picture too small to see: " + Describe(w));
    }
    if (auto* b = qobject_cast<QToolButton*>(w); b && b->icon().isNull() && !b->text().isEmpty())
      if (!Renders(b, b->text())) faults.push_back("glyph missing from the fonts: " + Describe(w));
    if (auto* grid = qobject_cast<QTableWidget*>(w)) {
      // The names and the values of a grid (its first two columns, all of a
      // grid of at most three) are in sight; a wider list scrolls.
      const int inSight = grid->viewport()->width();
      for (int c = 0, n = 0; c < grid->columnCount() && (grid->columnCount() <= 3 || n < 2); ++c) {
        if (grid->isColumnHidden(c)) continue;
        ++n;
        const int left = grid->columnViewportPosition(c), width = grid->columnWidth(c);
        // At least the column's caption (in its header or its first cell)
        // is in sight.
        QString caption;
        if (QTableWidgetItem* h = grid->horizontalHeaderItem(c)) caption = h->text();
        if (caption.isEmpty() && grid->rowCount() > 0 && grid->item(0, c)) caption = grid->item(0, c)->text();
        const int shownPart = std::min(width, std::max(24, grid->fontMetrics().horizontalAdvance(caption) + 8));
        if (width < 24 || left < 0 || left + shownPart > inSight + 1)
          faults.push_back("grid column " + std::to_string(c) + " out of sight: " + Describe(w));
      }
    }
  }
  // A page fits the window's width: nothing of it waits behind a sideways
  // scroll bar.
  std::vector<QWidget*> areas = shown;
  areas.push_back(page);
  for (QWidget* w : areas)
    if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
      const int need = area->widget()->minimumSizeHint().width(), has = area->viewport()->width();
      if (area->horizontalScrollBar()->isVisible() || need > has + 1)
        faults.push_back("wider than the window (" + std::to_string(need) + " for " + std::to_string(has) +
                         "): " + Describe(area));
    }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      QWidget *a = shown[i], *b = shown[j];
      if (a->parentWidget() != b->parentWidget()) continue;
      if (a->geometry().intersects(b->geometry())) faults.push_back("overlap: " + Describe(a) + " and " + Describe(b));
    }
  return faults;
}

class BoxPagesLayout : public ::testing::Test {
protected:
  void SetUp() override {
    if (!test::GLApp()) GTEST_SKIP() << "needs a display (scripts/test runs the tests under a virtual X server)";
    ASSERT_TRUE(FDir.isValid());
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    fs::create_directories(FDir.filePath("prog/Settings").toStdString());
    TOvFolders::SetProgramFolder(FDir.filePath("prog").toStdString() + "/");
    FSettings = std::make_unique<TOvParamsHolder>();
    fs::remove(TFrmTessalorn::StateFileName());
  }
  void TearDown() override {
    Form.reset();
    if (FSettings) fs::remove(TFrmTessalorn::StateFileName());
    FSettings.reset();
    TOvFolders::SetProgramFolder("");
  }
  QTemporaryDir FDir;
  std::unique_ptr<TOvParamsHolder> FSettings;
  std::unique_ptr<TFrmTessalorn> Form;
};

// Lays out the page and everything on it now, whatever the machine's load:
// the layout requests a newly shown tab posts are delivered until none is
// left, then the events of the paint are processed.
void SettleLayouts(QWidget* page) {
  for (int round = 0; round < 10; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : page->findChildren<QWidget*>())
      if (w->isVisible() && w->layout()) w->layout()->activate();
    if (page->layout()) page->layout()->activate();
    QCoreApplication::processEvents();
  }
  test::ProcessUntil([] { return false; }, 50);
}

TEST_F(BoxPagesLayout, EveryPageOfEveryKindIsReadableAtTheWindowsSize) {
  Form = std::make_unique<TFrmTessalorn>();
  Form->State().NeedShowPreview = false;
  Form->aPreview->setChecked(false);
  Form->show();
  ASSERT_TRUE(test::ProcessUntil([&] { return Form->isVisible() && Form->windowHandle()->isExposed(); }));
  EXPECT_EQ(Form->size(), QSize(752, 724));
  const fs::path shots = fs::path(ORV_TEST_OUTPUT_DIR) / "screenshots" / "box-pages";
  fs::create_directories(shots);
  struct {
    QAction* Add;
    const char* Kind;
  } kinds[] = {
      {Form->aAddSys, "sys"}, {Form->aAddStandart, "standart"}, {Form->aAddKorob, "korob"}, {Form->aAddBoard, "board"}};
  int pages = 0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.Kind);
    kind.Add->trigger();
    ASSERT_TRUE(Form->Editing());
    TFrmBoxParams* frame = Form->FrameBoxesParams();
    QWidget* page = frame->currentWidget();
    ASSERT_TRUE(page);
    // Every tab of every tab control on the page, one after the other, also
    // those of a tab control on another tab (which is brought forward first).
    std::vector<std::pair<QTabWidget*, int>> tabs{{nullptr, 0}};
    for (QTabWidget* inner : page->findChildren<QTabWidget*>())
      for (int i = 0; i < inner->count(); ++i)
        tabs.emplace_back(inner, i);
    for (const auto& [inner, index] : tabs) {
      if (inner) {
        if (!inner->isTabVisible(index)) continue;
        for (QWidget* w = inner; w && w != page; w = w->parentWidget()) {
          QWidget* stack = w->parentWidget();
          auto* outer = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
          if (outer && outer->indexOf(w) >= 0) outer->setCurrentWidget(w);
        }
        inner->setCurrentIndex(index);
      }
      SettleLayouts(page);
      const std::string name =
          std::string(kind.Kind) + (inner ? "-" + inner->tabText(index).toStdString() : std::string());
      SCOPED_TRACE(name);
      ++pages;
      Form->grab().save(QString::fromStdString((shots / (name + ".png")).string()));
      for (const std::string& fault : LayoutFaults(page))
        ADD_FAILURE() << fault;
    }
    Form->ButtonCancel->click();
  }
  EXPECT_GE(pages, 4);
}

TEST_F(BoxPagesLayout, TheWholeRoadCtrlOneToFourSaveReopenAndEveryValueIsBack) {
  test::TScriptedPresenter messages;
  const std::string file = FDir.filePath("road.bbb").toStdString();
  TFileDialogRunner runner;
  runner.Save = [file](const std::string&, const std::string&, const std::string&, std::string& f, int32_t) {
    f = file;
    return true;
  };
  const TFileDialogRunner old = TFileDialogTable::SetRunner(runner);
  Form = std::make_unique<TFrmTessalorn>();
  Form->State().NeedShowPreview = false;
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(test::ProcessUntil([&] { return QApplication::activeWindow() == Form.get(); }));
  const fs::path shots = fs::path(ORV_TEST_OUTPUT_DIR) / "screenshots" / "box-road";
  fs::create_directories(shots);
  const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
  for (int key : keys) {
    SCOPED_TRACE(key - Qt::Key_0);
    // The test programs share one display: another program's window may
    // have taken the activation, and a window shortcut reaches only the
    // active window, so the window is brought back first.
    bool taken = false;
    for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
      Form->activateWindow();
      test::ProcessUntil([&] { return QApplication::activeWindow() == Form.get(); });
      taken = qt_sendShortcutOverrideEvent(Form->windowHandle(), 0, key, Qt::ControlModifier, QString());
    }
    EXPECT_TRUE(taken);
    ASSERT_TRUE(Form->Editing());
    test::ProcessUntil([] { return false; }, 50);
    Form->grab().save(QString::fromStdString((shots / ("kind-" + std::to_string(key - Qt::Key_0) + ".png")).string()));
    Form->ButtonSave->click();
    EXPECT_FALSE(Form->Editing()) << (messages.Shown.empty() ? "" : messages.Shown.back().pszContent);
  }
  EXPECT_TRUE(messages.Shown.empty());
  Form->aSaveLib->trigger();
  TFileDialogTable::SetRunner(old);
  ASSERT_FALSE(Form->LibraryModified());
  std::vector<std::string> saved;
  for (int32_t i = 0; i < Form->Library().Count(); ++i) {
    TXBSDoc doc("Box");
    Form->Library().Items(i).SaveTo(&doc);
    saved.push_back(Form->Library().Items(i).FName + "|" + TBoxesLibrary::GetBoxNodeName(Form->Library().Items(i)) +
                    "|" + std::to_string(doc.Count()));
  }
  ASSERT_EQ(saved.size(), 4u);

  // Reopened in a new window.
  Form = std::make_unique<TFrmTessalorn>();
  ASSERT_TRUE(Form->LoadLibrary(file));
  std::vector<std::string> reread;
  for (int32_t i = 0; i < Form->Library().Count(); ++i) {
    TXBSDoc doc("Box");
    Form->Library().Items(i).SaveTo(&doc);
    reread.push_back(Form->Library().Items(i).FName + "|" + TBoxesLibrary::GetBoxNodeName(Form->Library().Items(i)) +
                     "|" + std::to_string(doc.Count()));
  }
  EXPECT_EQ(reread, saved);
  TBoxesLibrary again;
  ASSERT_TRUE(again.LoadFromFile(file));
  const std::string copy = FDir.filePath("copy.bbb").toStdString();
  again.SaveToFile(copy);
  std::ifstream a(file, std::ios::binary), b(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}))
      << "every value read back writes the same file";
}

TEST_F(BoxPagesLayout, ThePreviewStandsBesideTheMovedWindowAndItsOwnCloseUnticksTheItem) {
  Form = std::make_unique<TFrmTessalorn>();
  Form->State().NeedShowPreview = false;
  Form->show();
  ASSERT_TRUE(test::ProcessUntil([&] { return Form->windowHandle()->isExposed(); }));
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  Form->aPreview->trigger();
  ASSERT_TRUE(Form->FormPreviewBox());
  TFormPreviewBox* preview = Form->FormPreviewBox();
  ASSERT_TRUE(test::ProcessUntil([&] { return preview->windowHandle() && preview->windowHandle()->isExposed(); }));
  test::ProcessUntil([] { return false; }, 400); // the second placement, once the frame is known

  // At the default places every item of the tool bars is in sight: none
  // behind an overflow button.
  const auto allInSight = [&] {
    for (QToolBar* bar : {Form->ToolBar, preview->ToolBar(), preview->SizeBar()}) {
      auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
      EXPECT_FALSE(more && more->isVisible()) << bar->objectName().toStdString() << " " << bar->width();
      for (QAction* a : bar->actions())
        if (a->isVisible() && !a->isSeparator()) {
          QWidget* w = bar->widgetForAction(a);
          ASSERT_TRUE(w) << a->text().toStdString();
          EXPECT_TRUE(w->isVisible() && bar->rect().contains(w->geometry()))
              << a->text().toStdString() << " " << w->x() << "+" << w->width();
        }
    }
  };
  allInSight();

  // A moved main window takes the preview along: it keeps the width of the
  // desktop less the main window, over the main window's right part where
  // there is no room beside it, and its tool bars stay whole.
  Form->move(desktop.left() + 100, desktop.top() + 40);
  test::ProcessUntil([] { return false; }, 200);
  Form->aPreview->trigger();
  ASSERT_FALSE(Form->FormPreviewBox());
  Form->aPreview->trigger();
  preview = Form->FormPreviewBox();
  ASSERT_TRUE(preview);
  ASSERT_TRUE(test::ProcessUntil([&] { return preview->windowHandle() && preview->windowHandle()->isExposed(); }));
  test::ProcessUntil([] { return false; }, 400);
  const QRect main = Form->frameGeometry(), outer = preview->frameGeometry();
  EXPECT_TRUE(desktop.adjusted(-1, -1, 1, 1).contains(outer)) << outer.x() << "," << outer.y();
  EXPECT_NEAR(outer.width(), desktop.width() - main.width(), 2);
  EXPECT_NEAR(outer.left(), std::min(main.right() + 1, desktop.left() + main.width()), 2);
  EXPECT_NEAR(outer.top(), main.top(), 2) << "its title bar stands where the main window's does";
  EXPECT_NEAR(outer.right(), desktop.right(), 2);
  allInSight();
  preview->grab().save(QString::fromStdString(std::string(ORV_TEST_OUTPUT_DIR) + "/preview_moved_main.png"));

  // Its own close button.
  preview->close();
  EXPECT_TRUE(test::ProcessUntil([&] { return Form->FormPreviewBox() == nullptr; }));
  EXPECT_FALSE(Form->aPreview->isChecked());
  Form->aPreview->trigger();
  EXPECT_TRUE(Form->aPreview->isChecked());
  EXPECT_TRUE(Form->FormPreviewBox());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A new library, the preview open: Ctrl+1 to Ctrl+4 add a drawer of each
// kind with its defaults, and the preview builds each without a message
// beside the view (also once the intersections have been looked for).
TEST_F(BoxPagesLayout, EachKindAddedWithItsDefaultsShowsNoMessageBesideThePreview) {
  test::TScriptedPresenter messages;
  Form = std::make_unique<TFrmTessalorn>();
  Form->State().NeedShowPreview = false;
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(test::ProcessUntil([&] { return QApplication::activeWindow() == Form.get(); }));
  Form->aPreview->trigger();
  TFormPreviewBox* preview = Form->FormPreviewBox();
  ASSERT_TRUE(preview);
  ASSERT_TRUE(test::ProcessUntil([&] { return preview->windowHandle() && preview->windowHandle()->isExposed(); }));
  const fs::path shots = fs::path(ORV_TEST_OUTPUT_DIR) / "screenshots" / "box-defaults";
  fs::create_directories(shots);
  Form->activateWindow();
  ASSERT_TRUE(test::ProcessUntil([&] { return QApplication::activeWindow() == Form.get(); }));
  for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) {
    SCOPED_TRACE(key - Qt::Key_0);
    // The test programs share one display: another program's window may
    // have taken the activation, and a window shortcut reaches only the
    // active window, so the window is brought back first.
    bool taken = false;
    for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
      Form->activateWindow();
      test::ProcessUntil([&] { return QApplication::activeWindow() == Form.get(); });
      taken = qt_sendShortcutOverrideEvent(Form->windowHandle(), 0, key, Qt::ControlModifier, QString());
    }
    EXPECT_TRUE(taken);
    ASSERT_TRUE(Form->Editing());
    ASSERT_TRUE(test::ProcessUntil(
        [&] {
          return preview->Logic().RunningBuilds() == 0 && preview->Logic().RunningChecks() == 0 &&
                 preview->Control()->Model()->Count() > 0;
        },
        120000));
    test::ProcessUntil([] { return false; }, 100);
    preview->grab().save(
        QString::fromStdString((shots / ("kind-" + std::to_string(key - Qt::Key_0) + ".png")).string()));
    std::string told;
    for (int32_t i = 0; i < preview->SetupErrorList().Count(); ++i)
      told += preview->SetupErrorList().Items(i).FText + "\n";
    EXPECT_EQ(preview->SetupErrorList().Count(), 0) << told;
    EXPECT_FALSE(preview->SetupErrorsArea()->isVisible()) << told;
    Form->ButtonSave->click();
    EXPECT_FALSE(Form->Editing());
  }
  EXPECT_TRUE(messages.Shown.empty());
}

} // namespace
} // namespace orv
