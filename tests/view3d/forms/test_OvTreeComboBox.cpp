// Window tests of the folder tree combo box (offscreen platform).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "../../support/WidgetTestApp.h"
#include "base/Localization.h"
#include "base/forms/Localization.Forms.h"
#include "view3d/forms/OvTreeComboBox.h"

namespace orv {
namespace {

QApplication& TreeComboApp() {
  return test::WidgetApp();
}

// Delivers the event straight to the widget, with pos in the widget's own coordinates. It is
// handled before the call returns, so the checks can follow at once. A move carries no button and
// therefore counts as hovering, not dragging.
void Mouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Builds a window with a combo box of three top folders, the first holding one nested folder.
// Window owns the box through Qt's parent link, so Combo is a plain pointer that is valid as long
// as Window is.
class OvTreeComboBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    TreeComboApp();
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    Combo = new TOvTreeComboBox(Window.get());
    layout->addWidget(Combo);
    QStandardItem* first = Combo->AddNode(nullptr, "Папка 1");
    Combo->AddNode(first, "Вложенная");
    Combo->AddNode(nullptr, "Папка 2");
    Combo->AddNode(nullptr, "Шаблоны");
    Window->resize(300, 40);
    Window->show();
    // A node inside a closed folder has an empty rectangle, so the nested one could not be aimed
    // at without this.
    Combo->Tree()->expandAll();
  }
  QModelIndex Node(const QString& text) const {
    // The search starts at the first top node and descends into children, stopping at the first
    // exact match. Names must therefore be unique in the tree; an unknown name gives an invalid
    // index.
    const auto found = Combo->Items()->match(Combo->Items()->index(0, 0), Qt::DisplayRole, text, 1,
                                             Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
  }
  QWidget* Viewport() const { return Combo->Tree()->viewport(); }
  // A point on the node's text.
  QPoint OnText(const QString& text) const {
    const QRect r = Combo->Tree()->visualRect(Node(text));
    // The rectangle starts after the indentation, so six pixels further in lands on the text and
    // not on the expand mark.
    return QPoint(r.x() + 6, r.center().y());
  }
  // Opens the tree as a user would and handles pending events, so that the popup is laid out
  // before a test computes points in it. A failed assertion here leaves only this helper, not the
  // calling test.
  void Open() {
    Mouse(Combo->lineEdit(), QEvent::MouseButtonPress, QPoint(3, 3));
    Mouse(Combo->lineEdit(), QEvent::MouseButtonRelease, QPoint(3, 3));
    ASSERT_TRUE(Combo->DroppedDown());
    QApplication::processEvents();
  }

  std::unique_ptr<QWidget> Window;
  TOvTreeComboBox* Combo = nullptr;
};

TEST_F(OvTreeComboBoxTest, HoverHighlightsWithoutTakingTheText) {
  EXPECT_EQ(Combo->toolTip().toStdString(), "Структура папок");
  EXPECT_FALSE(Combo->DroppedDown());
  // Any left click in the closed edit opens the tree, wherever it lands.
  Mouse(Combo->lineEdit(), QEvent::MouseButtonPress, QPoint(Combo->lineEdit()->width() - 3, 2));
  EXPECT_TRUE(Combo->DroppedDown());
  Combo->hidePopup();
  // Only the left button opens the list.
  Mouse(Combo->lineEdit(), QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton);
  EXPECT_FALSE(Combo->DroppedDown());
  Open();
  // The order jumps around the tree and includes the nested folder, so the highlight has to follow
  // the pointer and not merely step to a neighbour.
  for (const char* name : {"Папка 2", "Вложенная", "Шаблоны"}) {
    Mouse(Viewport(), QEvent::MouseMove, OnText(name));
    EXPECT_EQ(Combo->Tree()->currentIndex(), Node(name));
    EXPECT_TRUE(Combo->Tree()->selectionModel()->isSelected(Node(name)));
    EXPECT_EQ(Combo->Text().toStdString(), "");
  }
  // Below the last node: nothing is highlighted, the text stays.
  const QRect last = Combo->Tree()->visualRect(Node("Шаблоны"));
  Mouse(Viewport(), QEvent::MouseMove, QPoint(10, last.bottom() + 30));
  EXPECT_FALSE(Combo->Tree()->currentIndex().isValid());
  EXPECT_EQ(Combo->Text().toStdString(), "");
  EXPECT_TRUE(Combo->DroppedDown());
  // Hovering alone never sets the clicked node.
  EXPECT_FALSE(Combo->ClickNode().isValid());
}

TEST_F(OvTreeComboBoxTest, ClickOnANodeTakesIt) {
  Open();
  // The empty area below the last node and the row beside a node's text
  // take nothing.
  const QRect last = Combo->Tree()->visualRect(Node("Шаблоны"));
  Mouse(Viewport(), QEvent::MouseButtonPress, QPoint(10, last.bottom() + 30));
  Mouse(Viewport(), QEvent::MouseButtonRelease, QPoint(10, last.bottom() + 30));
  // Four pixels from the right edge is still in the row of the last folder but beyond its text.
  Mouse(Viewport(), QEvent::MouseButtonPress, QPoint(Viewport()->width() - 4, last.center().y()));
  EXPECT_TRUE(Combo->DroppedDown());
  EXPECT_EQ(Combo->Text().toStdString(), "");
  EXPECT_FALSE(Combo->ClickNode().isValid());

  // The expand mark in front of a folder closes and opens it, taking
  // nothing.
  const QRect folder = Combo->Tree()->visualRect(Node("Папка 1"));
  // The next clicks aim four pixels left of the rectangle, which must still be inside the
  // viewport.
  ASSERT_GT(folder.x(), 4);
  Mouse(Viewport(), QEvent::MouseButtonPress, QPoint(folder.x() - 4, folder.center().y()));
  EXPECT_FALSE(Combo->Tree()->isExpanded(Node("Папка 1")));
  Mouse(Viewport(), QEvent::MouseButtonPress, QPoint(folder.x() - 4, folder.center().y()));
  EXPECT_TRUE(Combo->Tree()->isExpanded(Node("Папка 1")));
  EXPECT_TRUE(Combo->DroppedDown());
  EXPECT_EQ(Combo->Text().toStdString(), "");

  // The highlight is put on one node and the press on another, to show that the pressed node is
  // taken and not the last one hovered.
  Mouse(Viewport(), QEvent::MouseMove, OnText("Папка 2"));
  Mouse(Viewport(), QEvent::MouseButtonPress, OnText("Вложенная"));
  // The press is enough to take the node and close the list; no release is sent.
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->Text().toStdString(), "Вложенная");
  EXPECT_EQ(Combo->lineEdit()->selectedText().toStdString(), "Вложенная");
  EXPECT_EQ(Combo->ClickNode(), Node("Вложенная"));

  // Opened again, the taken node is selected; hovering changes nothing.
  Open();
  EXPECT_EQ(Combo->Tree()->currentIndex(), Node("Вложенная"));
  Mouse(Viewport(), QEvent::MouseMove, OnText("Папка 1"));
  EXPECT_EQ(Combo->Text().toStdString(), "Вложенная");
  Combo->hidePopup();
  // Hiding the list without a click keeps the earlier choice, although another node was hovered
  // meanwhile.
  EXPECT_EQ(Combo->ClickNode(), Node("Вложенная"));
}

TEST_F(OvTreeComboBoxTest, FolderNamesAreNeverTranslated) {
  Open();
  Mouse(Viewport(), QEvent::MouseButtonPress, OnText("Шаблоны"));
  ASSERT_EQ(Combo->Text().toStdString(), "Шаблоны");
  TLocalization::SetLanguage("en");
  // Without this check the test would prove nothing: a word the catalogue lacks would stay
  // unchanged anyway.
  ASSERT_EQ(TranslateStr("Шаблоны"), "Templates") << "the catalogue translates the word";
  TranslateOpenForms("en");
  EXPECT_EQ(Combo->Text().toStdString(), "Шаблоны");
  // Row 2 is the third top folder; the nested one is counted under its parent, not here.
  EXPECT_EQ(Combo->Items()->item(2)->text().toStdString(), "Шаблоны");
  EXPECT_EQ(Combo->toolTip().toStdString(), "Folder structure");
  // A box made while the language is set shows the translated hint too.
  TOvTreeComboBox other;
  EXPECT_EQ(other.toolTip().toStdString(), "Folder structure");
  // Switching back shows that the hint follows each change of language while the chosen folder
  // name stays as it was.
  TLocalization::SetLanguage("ru");
  TranslateOpenForms("ru");
  EXPECT_EQ(Combo->toolTip().toStdString(), "Структура папок");
  EXPECT_EQ(Combo->Text().toStdString(), "Шаблоны");
  TLocalization::SetLanguage("");
}

} // namespace
} // namespace orv
