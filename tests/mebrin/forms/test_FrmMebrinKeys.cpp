// The used-materials windows and the pickers as a user meets them: keys
// sent to the focused control pass the window's own key handling first,
// cells are edited in the grid's editor, and each window is laid out
// without faults at its default size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "../../support/FileTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "base/Localization.h"
#include "mebrin/forms/FrmMebrin.h"
#include "mebrin/forms/MebrinForms.h"
#include "stoverk/Un_BaseOption.h"

// What QtTest's key clicks use: a key offered to the window's shortcuts.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace mebrin {
namespace {

using orv::test::PyXml;

// Must be called before the function that opens the window, since the queued action first runs
// inside that window's modal loop. Each action ends by clicking a button that closes the window;
// without that the modal call would not return.
template <class W> void OnModal(std::function<void(W&)> action) {
  QTimer::singleShot(0, [action] {
    auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    action(*w);
  });
}

// A key as the user presses it on a control: first the window's
// shortcuts, then the control (and the window's filters on it).
void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
  // When a shortcut of the window takes the key, the control gets neither press nor release, just
  // as with a real keyboard. A widget whose window has no native handle yet skips this step and
  // gets the key directly.
  if (QWindow* window = target->window()->windowHandle())
    if (qt_sendShortcutOverrideEvent(window, 0, key, mods, text)) return;
  // sendEvent delivers at once and runs the event filters on the target first, so a test can read
  // the effect in its next statement.
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

// Sends one press and release per character. Digits rely on the consecutive key codes, so '2'
// becomes Key_0 + 2 = Key_2. What is neither digit nor comma goes out as Key_A, and just the text
// of the event tells such characters apart.
void Type(QWidget* target, const QString& text) {
  for (QChar c : text)
    Press(target,
          c.isDigit() ? Qt::Key_0 + c.digitValue()
          : c == ','  ? Qt::Key_Comma
                      : Qt::Key_A,
          Qt::NoModifier, QString(c));
}

QAbstractButton* Button(QWidget& w, const char* name) {
  return w.findChild<QAbstractButton*>(name);
}

// Compares with the translated caption and returns the first match, or null when no button has it.
// It serves the buttons that the tests know by caption and not by object name.
QAbstractButton* ButtonText(QWidget& w, const char* text) {
  for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
    if (b->text().toStdString() == orv::TranslateStr(text)) return b;
  return nullptr;
}

// Reads the display text of the column from the model, top to bottom, so the result is in the
// order the grid shows, with its tab and sorting applied.
std::vector<std::string> Column(const QAbstractItemModel* m, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < m->rowCount(); ++r)
    out.push_back(m->index(r, column).data().toString().toStdString());
  return out;
}

// Searches the model's headers, not the view's, so hidden columns such as "ID" are found as well.
// Returns -1 when no header has the translated caption.
int ColumnNamed(const QAbstractItemModel* m, const char* caption) {
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString().toStdString() == orv::TranslateStr(caption)) return c;
  return -1;
}

using Names = std::vector<std::string>;

class FrmMebrinKeys : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    ConnectLibraryWindows();
    Dir = orv::test::FreshTestDir(std::string("mebrin-keys-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "/";
  }
  // The key of an entry is its id with 7, which is why a test focuses entry 3 with Cur_Tape = {3,
  // 7}. The reference returned lets the caller set further fields, such as LabelMaterial, in the
  // same statement.
  static TIntBaseMaterial& Add(TListMaterial& l, int32_t id, const std::string& name, int32_t kind, double t = 16,
                               double w = 0) {
    TIntBaseMaterial& m = l.ListObjectMat.Add(id, 7);
    m.Name = name;
    m.Article = "A" + std::to_string(id);
    m.TypeMaterial = kind;
    m.Thickness = t;
    m.Width = w;
    return m;
  }
  // The handle names the host window the list's windows belong to; null leaves them without one.
  orv::TIntf<TListMaterialFurn> Furn(void* handle = nullptr) {
    return orv::MakeIntf<TListMaterialFurn>(Dir, "/tex/", "ru", handle, TGetMaterialInfo(), false);
  }
  orv::TIntf<TListMaterialButt> Butt() {
    return orv::MakeIntf<TListMaterialButt>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  }
  std::string Dir;
};

// ---- the used-materials windows ----

TEST_F(FrmMebrinKeys, CtrlPageUpMovesInTheWholeListAndCancelGivesItBack) {
  // The whole list is A, L, B, but the first tab shows types of 2 alone: A, B. The first
  // Ctrl+PageUp moves B past the unseen L to give A, B, L, so the grid looks unchanged and Up
  // stays enabled. The second gives B, A, L, which shows as B, A. Cancel must bring back A, L, B
  // in the list and in the file.
  auto list = Furn();
  Add(*list.Get(), 1, "A", 2);
  Add(*list.Get(), 2, "L", 3);
  Add(*list.Get(), 3, "B", 2);
  list->Cur_Tape = {3, 7};
  Names first, second, linear;
  bool upAfterFirst = true;
  std::string hiddenId;
  bool idHidden = false, groupHidden = false;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    QTableView* grid = w.Grid();
    const int name = ColumnNamed(grid->model(), "Наименование материала");
    const int id = ColumnNamed(grid->model(), "ID");
    idHidden = grid->isColumnHidden(id);
    groupHidden = grid->isColumnHidden(ColumnNamed(grid->model(), "ID_GR"));
    // The hidden column still holds its data, so the id tells which entry has the focus without
    // relying on its name.
    hiddenId = grid->model()->index(grid->currentIndex().row(), id).data().toString().toStdString();
    grid->setFocus();
    // A table view moves a page on Ctrl+PageUp itself: the window takes it
    // first.
    Press(grid, Qt::Key_PageUp, Qt::ControlModifier);
    first = Column(grid->model(), name);
    upAfterFirst = Button(w, "Up")->isEnabled();
    Press(grid, Qt::Key_PageUp, Qt::ControlModifier);
    second = Column(grid->model(), name);
    Press(grid, Qt::Key_Tab, Qt::ControlModifier);
    linear = Column(grid->model(), name);
    // The columns are copied out before this click, because the cancel undoes the moves and closes
    // the window.
    Button(w, "Cancel")->click();
  });
  EXPECT_FALSE(list->SelectMaterial(true));
  EXPECT_TRUE(idHidden);
  EXPECT_TRUE(groupHidden);
  EXPECT_EQ(hiddenId, "3") << "the focused row is B";
  EXPECT_EQ(first, (Names{"A", "B"})) << "B passed L";
  EXPECT_TRUE(upAfterFirst);
  EXPECT_EQ(second, (Names{"B", "A"}));
  EXPECT_EQ(linear, (Names{"L"}));
  EXPECT_EQ(PyXml(list->DefaultFile(),
                  "print(','.join(m.find('Name').text for m in root.find('TableMebrinerial/ListMaterial')))"),
            "A,L,B\n");
}

TEST_F(FrmMebrinKeys, AHeaderSortsTheListAMoveDropsItAndCtrlEWithoutABaseChangesNothing) {
  int connections = 0;
  // Returning null stands for a base that cannot be reached. The counter shows that Ctrl+E did get
  // as far as asking for a connection, so an unchanged list is not mistaken for a shortcut that
  // never fired.
  const TPickerConnector old = SetPickerConnector([&](TListMaterial&) -> std::unique_ptr<IPickerSource> {
    ++connections; // the base is unreachable
    return nullptr;
  });
  auto list = Furn();
  Add(*list.Get(), 1, "A", 2);
  Add(*list.Get(), 2, "C", 2);
  Add(*list.Get(), 3, "B", 2);
  Names sorted, afterChange;
  int indicatorAfterMove = 0;
  bool editedBySort = false;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    QTableView* grid = w.Grid();
    const int name = ColumnNamed(grid->model(), "Наименование материала");
    // What a click on the header does.
    grid->horizontalHeader()->setSortIndicator(name, Qt::DescendingOrder);
    sorted = Column(grid->model(), name);
    editedBySort = w.Model().ModeEdit;
    grid->setFocus();
    // Sorting by name downwards gave C, B, A. Moving a row by hand breaks that order, so the move
    // has to clear the sort mark in the header and the list's SortIndex, both to -1.
    Press(grid, Qt::Key_PageDown, Qt::ControlModifier);
    indicatorAfterMove = grid->horizontalHeader()->sortIndicatorSection();
    const Names before = Column(grid->model(), name);
    // The window's shortcuts answer in the active window.
    w.activateWindow();
    // Activation comes from the window system some time after the request, so events are processed
    // until it arrives, in at most 100 rounds of up to 10 ms, about a second.
    for (int i = 0; i < 100 && QApplication::activeWindow() != &w; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(QApplication::activeWindow(), &w);
    Press(grid, Qt::Key_E, Qt::ControlModifier);
    afterChange = Column(grid->model(), name);
    EXPECT_EQ(afterChange, before);
    Button(w, "OK")->click();
  });
  ASSERT_TRUE(list->SelectMaterial(true));
  // The connector captures the local counter by reference, so it is replaced before the test's
  // locals go away.
  SetPickerConnector(old);
  EXPECT_EQ(sorted, (Names{"C", "B", "A"}));
  EXPECT_TRUE(editedBySort);
  EXPECT_EQ(list->ListObjectMat.SortIndex, -1);
  EXPECT_EQ(indicatorAfterMove, -1) << "a move ends the grid's sorting";
  EXPECT_EQ(afterChange.size(), 3u);
  EXPECT_EQ(connections, 1) << "Ctrl+E asked for the picker";
}

// Four entries typed over a thickness of 16. "abc" is no number and is dropped without a question.
// "18.5" asks, and the answer No keeps 16. "18,5" with Yes stores 18.5, so the comma works as a
// decimal separator. "-5" with Yes stores 5, without the sign.
TEST_F(FrmMebrinKeys, ThicknessEditsInTheGridAskBeforeTheyChangeTheEntry) {
  auto list = Furn();
  Add(*list.Get(), 1, "A", 2);
  struct Case {
    const char* Typed;
    int32_t Answer;
    double Stored;
    size_t Questions;
  } cases[] = {
      {"abc", orv::mrYes, 16, 0}, {"18.5", orv::mrNo, 16, 1}, {"18,5", orv::mrYes, 18.5, 1}, {"-5", orv::mrYes, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Each case starts from 16 again, so that its result does not depend on the case before it.
    list->ListObjectMat[0].Thickness = 16;
    orv::test::TNotingPresenter answers(c.Answer);
    std::string shown;
    OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
      QTableView* grid = w.Grid();
      const QModelIndex cell = grid->model()->index(0, ColumnNamed(grid->model(), "Толщина"));
      grid->setCurrentIndex(cell);
      grid->edit(cell);
      // The grid creates its editor as a child of the viewport when editing starts, so it can be
      // looked up only after edit().
      auto* editor = grid->viewport()->findChild<QLineEdit*>();
      ASSERT_NE(editor, nullptr);
      // The text is set in one go and not by keys, so letters and both separators reach the
      // commit, which is the step under test.
      editor->setText(c.Typed);
      Press(editor, Qt::Key_Return);
      QCoreApplication::processEvents(); // the delegate commits queued
      // The cell is read while the window is still open, since Cancel puts the old thickness back
      // into the entry.
      shown = cell.data().toString().toStdString();
      Button(w, "Cancel")->click();
    });
    list->SelectMaterial(true);
    EXPECT_EQ(answers.Shown.size(), c.Questions);
    if (c.Questions) EXPECT_EQ(answers.Shown[0], orv::TranslateStr("Изменить текущую толщину материала?"));
    EXPECT_EQ(shown, FormatGridNumber(c.Stored));
  }
  // A changed entry is restored by the cancel.
  EXPECT_DOUBLE_EQ(list->ListObjectMat[0].Thickness, 16);
}

// The keys of "2,x5" leave 2 and 5 around the system's decimal point, whichever key was used for
// it, and the letter is dropped. The value is then read as 2.5. Return in the field moves the
// focus to OK and leaves the window open, so it takes a click on OK to finish.
TEST_F(FrmMebrinKeys, EnterInTheAllowanceFieldGoesToOkAndTheSeparatorIsTheSystems) {
  auto list = Butt();
  Add(*list.Get(), 1, "Кромка", 2, 2, 22).LabelMaterial = "К";
  bool stillOpen = false, okFocused = false;
  std::string typed;
  std::vector<std::string> faults;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    faults = orv::test::LayoutFaults(&w);
    ButtonText(w, "отменить подрезку")->click();
    ButtonText(w, "везде добавить припуск")->click();
    auto* field = w.findChild<QLineEdit*>("ParamAllowance");
    // The field is emptied first, so that the typed text is all it holds when compared.
    field->clear();
    field->setFocus();
    Type(field, "2,x5");
    typed = field->text().toStdString();
    Press(field, Qt::Key_Return);
    stillOpen = w.isVisible();
    okFocused = w.focusWidget() == Button(w, "OK");
    Button(w, "OK")->click();
  });
  orv::TIntf<orv::IButtMaterial> b = list->SelectMaterial(false, true);
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_EQ(typed, "2" + QLocale::system().decimalPoint().toStdString() + "5") << "a letter is dropped";
  EXPECT_TRUE(stillOpen) << "Enter does not close the window from the field";
  EXPECT_TRUE(okFocused);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetClipPanel(), orv::bcmNotClip);
  EXPECT_DOUBLE_EQ(b->GetAllowance(), 2.5);
}

// SelectMaterial(true, false) opens the window without its tab strip. Each tab has one entry, type
// 2 and type 3, so row 0 exists on both and its height can be compared: the profile tab uses 40
// and the facing tab does not. The columns shown also change with the tab.
TEST_F(FrmMebrinKeys, ThePanelModeAtItsDefaultSizeAndTheProfileTabByCtrlTab) {
  auto list = Butt();
  Add(*list.Get(), 1, "Кромка", 2, 2, 22).LabelMaterial = "К";
  Add(*list.Get(), 2, "Кант", 3, 2, 22).LabelMaterial = "П";
  list->HasAllowance = true;
  std::vector<std::string> faults;
  int facingRow = 0, profileRow = 0;
  bool stripShown = true, tapeOnProfile = true, sectionOnProfile = false;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    faults = orv::test::LayoutFaults(&w);
    stripShown = w.Tabs()->isVisible();
    QTableView* grid = w.Grid();
    facingRow = grid->rowHeight(0);
    // The strip is hidden here; Ctrl+Tab still shows the other tab.
    Press(grid, Qt::Key_Tab, Qt::ControlModifier);
    profileRow = grid->rowHeight(0);
    tapeOnProfile = !grid->isColumnHidden(ColumnNamed(grid->model(), "Лента"));
    sectionOnProfile = !grid->isColumnHidden(ColumnNamed(grid->model(), "Сечение канта"));
    // With two tabs a second Ctrl+Tab returns to the first one, so that the buttons and OK act on
    // the facing entry.
    Press(grid, Qt::Key_Tab, Qt::ControlModifier);
    // The button is a toggle. The allowance was switched on before the window opened, so the click
    // turns it off and the file gets N, while the single cut goes on and is saved as Y.
    ButtonText(w, "добавить припуск")->click();
    ButtonText(w, "один отрез на несколько кромок")->click();
    Button(w, "OK")->click();
  });
  ASSERT_TRUE(list->SelectMaterial(true, false));
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_FALSE(stripShown);
  EXPECT_NE(facingRow, 40);
  EXPECT_EQ(profileRow, 40);
  EXPECT_FALSE(tapeOnProfile);
  EXPECT_TRUE(sectionOnProfile);
  EXPECT_EQ(PyXml(list->DefaultFile(), "s = root.find('TableButtMaterial/CurrentSettings')\n"
                                       "print(s.find('HasAllowance').text, s.find('SingleCut').text)"),
            "N Y\n");
}

TEST_F(FrmMebrinKeys, TheWindowIsModalToTheHostWindowOfTheListWhileItIsOpen) {
  QWidget host;
  host.show();
  // winId creates the native window if there is none yet, so the handle is valid before the list
  // receives it. Given this handle, the window finds the host widget again and takes it as its
  // parent.
  void* handle = reinterpret_cast<void*>(host.winId());
  auto list = Furn(handle);
  Add(*list.Get(), 1, "A", 2);
  QWidget* parent = nullptr;
  void* whileOpen = nullptr;
  uintptr_t baseHandle = 0;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    parent = w.parentWidget();
    // Both handles are read inside the action because they are set just for the time the window is
    // open. After SelectMaterial returns they must be back to null and 0, or later windows would
    // refer to a host that may be gone.
    whileOpen = LibraryAppHandle();
    baseHandle = stoverk::BaseOption().AppHandle();
    Button(w, "Cancel")->click();
  });
  list->SelectMaterial(true);
  EXPECT_EQ(parent, &host);
  EXPECT_EQ(whileOpen, handle);
  EXPECT_EQ(baseHandle, reinterpret_cast<uintptr_t>(handle)) << "handed to the materials-base window";
  EXPECT_EQ(LibraryAppHandle(), nullptr);
  EXPECT_EQ(stoverk::BaseOption().AppHandle(), 0u);
}

// ---- the pickers ----

// A base of groups 1 (root), 10 "Плиты" and 11 "ДСП" (type 2) and 12
// "Кромки" (type 3), materials in 10; it sorts as the query would and
// notes the order asked for.
class TSortingSource : public IPickerSource {
public:
  std::vector<TPickerGroup> Groups(bool all, int32_t type) override {
    std::vector<TPickerGroup> g = {{1, "Корень", -1, 0}, {10, "Плиты", 1, 2}, {11, "ДСП", 10, 2}, {12, "Кромки", 1, 3}};
    // Without "all" the root stays whatever the type, as its own type is 0, and the other groups
    // must match. For type 2 this leaves 1, 10 and 11, so the root has a single child, "Плиты",
    // with "ДСП" beneath it.
    if (!all)
      g.erase(std::remove_if(g.begin(), g.end(), [&](auto& x) { return x.ID_GRM != 1 && x.ID_TM != type; }), g.end());
    return g;
  }
  std::vector<TPickerMaterial> Materials(const TPickerGroup& g, int32_t, bool, bool,
                                         const TMaterialOrder& order) override {
    // The order is noted before the group is looked at, so requests for empty groups are recorded
    // too.
    if (Orders) Orders->push_back(order);
    if (g.ID_GRM != 10) return {};
    std::vector<TPickerMaterial> m(3);
    const char* names[] = {"ДСП", "ДСП 16", "Фанера"};
    const char* articles[] = {"Д-1", "Д-16", "Ф-9"};
    for (int i = 0; i < 3; ++i) {
      m[i].ID_M = 101 + i;
      m[i].ID_GRM = 10;
      m[i].Name = names[i];
      m[i].Article = articles[i];
      m[i].Thickness = 16;
    }
    // Column 0 is the article, the one column this source sorts by. Order 2 means descending,
    // giving "Ф-9", "Д-16", "Д-1"; another active order is ascending. Without an active order the
    // materials stay in the order of their ids.
    if (order.Active() && order.Column == 0)
      std::sort(m.begin(), m.end(),
                [&](auto& a, auto& b) { return order.Order == 2 ? a.Article > b.Article : a.Article < b.Article; });
    return m;
  }
  bool Connected() override { return true; }
  std::vector<TMaterialOrder>* Orders = nullptr; // the fixture's, which outlives the source
};

class PickerKeys : public FrmMebrinKeys {
protected:
  void SetUp() override {
    FrmMebrinKeys::SetUp();
    // Each picker that opens gets a new source, while the orders are gathered in the fixture, so
    // they can be read after the picker and its source are gone. The lambda holds the fixture's
    // address, which is why TearDown must put the old connector back.
    Old = SetPickerConnector([this](TListMaterial&) -> std::unique_ptr<IPickerSource> {
      auto s = std::make_unique<TSortingSource>();
      s->Orders = &Orders;
      return s;
    });
  }
  void TearDown() override { SetPickerConnector(Old); }
  // Walks the tree depth first, a group before its children, and makes the first one with this
  // name current. Going through the tree's current index sets off the same reaction as a choice by
  // the user, unlike a direct change of the model. The test fails if the name is not shown.
  static void FocusGroup(TFrmAddMaterials& p, const std::string& name) {
    QAbstractItemModel* m = p.Tree()->model();
    std::function<bool(const QModelIndex&)> find = [&](const QModelIndex& parent) {
      for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (i.data().toString().toStdString() == name) {
          p.Tree()->setCurrentIndex(i);
          return true;
        }
        if (find(i)) return true;
      }
      return false;
    };
    ASSERT_TRUE(find(QModelIndex()));
  }
  TPickerConnector Old;
  std::vector<TMaterialOrder> Orders;
};

TEST_F(PickerKeys, TheTreeFilterAndEnterInTheGridsAsTheUserMeetsThem) {
  orv::test::TNotingPresenter noting;
  auto list = Furn();
  Add(*list.Get(), 1, "Лист", 2);
  std::vector<std::string> faults;
  int roots = -1, underRoot = -1;
  Names filtered, byArticle, afterGroup;
  bool openAfterFilter = false, filterEmptied = false, idHidden = false, kindHidden = false;
  size_t usedAfterAdd = 0, usedAfterDelete = 0;
  OnModal<TFrmAddMaterials>([&](TFrmAddMaterials& p) {
    faults = orv::test::LayoutFaults(&p);
    QAbstractItemModel* tree = p.Tree()->model();
    roots = tree->rowCount();
    underRoot = tree->rowCount(tree->index(0, 0));
    FocusGroup(p, "Плиты");
    QTableView* grid = p.Materials();
    p.Filter()->setFocus();
    // The trailing space is part of the filter. It is matched regardless of case, so "дсп " fits
    // "ДСП 16" but not "ДСП", and one row remains.
    p.Filter()->setText("дсп ");
    Press(p.Filter(), Qt::Key_Return);
    openAfterFilter = p.isVisible();
    filtered = Column(grid->model(), 1);
    // Entry 0 makes the filter look in the articles, so "ф-" finds "Ф-9". The result is therefore
    // read from column 0, where the first filter was checked in column 1, the names.
    p.Field()->setCurrentIndex(0);
    p.Filter()->setText("ф-");
    Press(p.Filter(), Qt::Key_Return);
    byArticle = Column(grid->model(), 0);
    // Moving to another group must empty the filter. Back in "Плиты" all three materials have to
    // show again, which proves that the old filter no longer applies.
    FocusGroup(p, "ДСП");
    filterEmptied = p.Filter()->text().isEmpty();
    FocusGroup(p, "Плиты");
    afterGroup = Column(grid->model(), 1);
    // Enter in the materials grid adds the focused material, a second
    // time it is refused.
    grid->setFocus();
    // Row 1 is "ДСП 16", as the group is shown unfiltered. The first Return adds it beside "Лист",
    // which makes two used rows; the second leaves the two and gives the one message in noting.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    Press(grid, Qt::Key_Return);
    Press(grid, Qt::Key_Return);
    usedAfterAdd = p.Model().UsedRows.size();
    QTableView* used = p.Used();
    idHidden = used->isColumnHidden(ColumnNamed(used->model(), "ID"));
    kindHidden = used->isColumnHidden(ColumnNamed(used->model(), "TypeMaterial"));
    used->setFocus();
    // Row 1 of the used materials is the one just added, after "Лист". Delete brings the count
    // back to 1, and the cancel then leaves the list with its original entry.
    used->setCurrentIndex(used->model()->index(1, 0));
    Press(used, Qt::Key_Delete);
    usedAfterDelete = p.Model().UsedRows.size();
    Button(p, "Cancel")->click();
  });
  TUsedMaterialsWindow model(*list.Get(), TUsedMaterialsWindow::TMode::SheetChange);
  EXPECT_FALSE(
      model.Change([](TListMaterial& l, int32_t tab) { return ShowAddFurn(static_cast<TListMaterialFurn&>(l), tab); }));
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(underRoot, 1) << "the edge group is not shown";
  EXPECT_TRUE(openAfterFilter);
  EXPECT_EQ(filtered, (Names{"ДСП 16"}));
  EXPECT_EQ(byArticle, (Names{"Ф-9"}));
  EXPECT_TRUE(filterEmptied);
  EXPECT_EQ(afterGroup, (Names{"ДСП", "ДСП 16", "Фанера"}));
  EXPECT_EQ(usedAfterAdd, 2u);
  EXPECT_EQ(noting.Shown, (Names{orv::TranslateStr("Материал с данным наименование уже добавлен")}));
  EXPECT_TRUE(idHidden);
  EXPECT_TRUE(kindHidden);
  EXPECT_EQ(usedAfterDelete, 1u);
  ASSERT_EQ(list->ListObjectMat.Count(), 1);
  EXPECT_EQ(list->ListObjectMat[0].Name, "Лист");
}

// A new sort order is not applied to the rows at hand: the picker asks the source again, so the
// last noted order must be column 0 with order 2. The same pair is kept in the layout file as "0
// 2". The list stays empty, and OK still makes ShowAddButt return true.
TEST_F(PickerKeys, ASortedHeaderReadsTheMaterialsAgainInItsOrder) {
  auto list = Butt();
  std::vector<std::string> faults;
  Names sorted;
  std::string focused;
  OnModal<TFrmAddMaterials>([&](TFrmAddMaterials& p) {
    faults = orv::test::LayoutFaults(&p);
    p.Model().SetShowAllGroup(true);
    p.ShowModel();
    FocusGroup(p, "Плиты");
    QTableView* grid = p.Materials();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    // What a click on the header does.
    grid->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    sorted = Column(grid->model(), 0);
    focused = p.Model().FocusedBaseMaterial() ? p.Model().FocusedBaseMaterial()->Name : "";
    Button(p, "OK")->click();
  });
  EXPECT_TRUE(ShowAddButt(*list.Get(), 0));
  EXPECT_EQ(faults, std::vector<std::string>{});
  ASSERT_FALSE(Orders.empty());
  EXPECT_EQ(Orders.back().Column, 0);
  EXPECT_EQ(Orders.back().Order, 2);
  EXPECT_EQ(sorted, (Names{"Ф-9", "Д-16", "Д-1"}));
  EXPECT_EQ(focused, "ДСП 16") << "the focused material stays focused";
  EXPECT_EQ(PyXml(list->DefaultFile(), "s = root.find('PositionTableAddButtMaterial')\n"
                                       "print(s.find('SortColumnIndex').text, s.find('SortOrder').text)"),
            "0 2\n");
}

// Three roots are expected: "Корень", "Сирота", whose parent 99 is not among the groups, and one
// group of the loop 30 and 31. That one has to act as a root, or neither would be reachable. Under
// "Корень" the names decide the order, so "Б" comes before "Я" although it was given later.
TEST(GroupTreeModel, ParentsLinkByEntrySiblingsByNameAndALoopEnds) {
  orv::test::WidgetApp();
  auto list = orv::MakeIntf<TListMaterialFurn>(orv::test::FreshTestDir("mebrin-tree") + "/", "/tex/", "ru", nullptr,
                                               TGetMaterialInfo(), false);
  // The source supplies nothing, so the groups set by hand below are the ones the tree is built
  // from. They must be in place before the tree model is made.
  struct TNone : IPickerSource {
    std::vector<TPickerGroup> Groups(bool, int32_t) override { return {}; }
    std::vector<TPickerMaterial> Materials(const TPickerGroup&, int32_t, bool, bool, const TMaterialOrder&) override {
      return {};
    }
    bool Connected() override { return true; }
  } none;
  TAddMaterialsPicker picker(*list.Get(), false, 0, none);
  // 30 and 31 name each other as parent; 5 names a group not shown.
  picker.Groups = {{1, "Корень", -1, 0}, {10, "Я", 1, 2},      {11, "Б", 1, 2},
                   {5, "Сирота", 99, 2}, {30, "Петля", 31, 2}, {31, "Узел", 30, 2}};
  TGroupTreeModel tree(picker, nullptr);
  Names roots;
  for (int r = 0; r < tree.rowCount(); ++r)
    roots.push_back(tree.index(r, 0).data().toString().toStdString());
  EXPECT_EQ(roots.size(), 3u);
  EXPECT_NE(std::find(roots.begin(), roots.end(), "Сирота"), roots.end());
  const QModelIndex root = tree.IndexOf(0);
  ASSERT_EQ(tree.rowCount(root), 2);
  EXPECT_EQ(tree.index(0, 0, root).data().toString().toStdString(), "Б");
  EXPECT_EQ(tree.index(1, 0, root).data().toString().toStdString(), "Я");
  EXPECT_EQ(tree.parent(tree.index(1, 0, root)), root);
  // GroupAt gives the position in picker.Groups, not the id: "Я" is row 1 under the root and also
  // entry 1 of the groups.
  EXPECT_EQ(tree.GroupAt(tree.index(1, 0, root)), 1);
  // Each group of the loop is reached once, from a root.
  int loopGroups = 0;
  std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
    // Bounds the recursion. If the model followed the parents of the loop round and round, the
    // walk would fail at depth 10 and not run on without end.
    ASSERT_LT(depth, 10);
    for (int r = 0; r < tree.rowCount(parent); ++r) {
      const int32_t g = tree.GroupAt(tree.index(r, 0, parent));
      // Positions 4 and 5 are the groups 30 and 31. A total of 2 fits one visit to each; a group
      // shown in two places would raise it.
      if (g == 4 || g == 5) ++loopGroups;
      walk(tree.index(r, 0, parent), depth + 1);
    }
  };
  walk(QModelIndex(), 0);
  EXPECT_EQ(loopGroups, 2);
}

} // namespace
} // namespace mebrin
