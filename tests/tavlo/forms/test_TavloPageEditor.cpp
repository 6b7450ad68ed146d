// The page dialog "Параметры страницы", opened from the menu of the main
// window and filled through its fields with typed keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "TavloFormsSupport.h"
#include "tavlo/forms/TavloLabelSide.h"
#include "tavlo/forms/TavloPageEditor.h"

namespace orv::tavlo {
namespace {

// Sends key events, as setText would bypass the validator and emit no textEdited. Delete first
// removes the selected old text, so an empty string leaves the field empty. The key code may be 0
// because the line edit inserts the event's text.
void Type(QLineEdit* e, const QString& text) {
  e->setFocus();
  e->selectAll();
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(e, &del);
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(e, &press);
  }
}

// The dialog must contain a button box; the first one found is used without a check.
QPushButton* Button(QDialog* d, QDialogButtonBox::StandardButton which) {
  return d->findChild<QDialogButtonBox*>()->button(which);
}

class TavloPageEditor : public testing::Test {
protected:
  test::TWindowFolders Folders;
  std::unique_ptr<TfrmMainTavlo> W = Folders.Open();
  TTavloTemplate& Template() { return W->LabelSide()->Template(); }

  // Opens the dialog through the menu item and hands it to fill.
  void WithDialog(const std::function<void(TfrxPageEditorForm&)>& fill) {
    bool seen = false;
    // Queued before the action is triggered, since the modal dialog blocks there until it is
    // closed. The timer fires inside the dialog's own loop, so fill must end with a click on Ok or
    // Cancel or the test would not return.
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<TfrxPageEditorForm*>(QApplication::activeModalWidget());
      if (!form) form = W->findChild<TfrxPageEditorForm*>();
      ASSERT_NE(form, nullptr);
      seen = true;
      fill(*form);
    });
    W->ActionPageSetup->trigger();
    // Catches the case in which the trigger returns without the timer having found a dialog.
    EXPECT_TRUE(seen);
  }
};

TEST_F(TavloPageEditor, FieldsShowTheParametersAndOkStoresWhatWasTyped) {
  Template().NewTemplate();
  Template().Param.dx = 2.5;
  WithDialog([](TfrxPageEditorForm& f) {
    EXPECT_EQ(f.Paper->currentData().toInt(), 9);
    EXPECT_EQ(f.PaperWidth->text(), "210");
    EXPECT_EQ(f.PaperHeight->text(), "297");
    test::Click(f.Landscape);
    EXPECT_EQ(f.PaperWidth->text(), "297") << "landscape turns the paper";
    EXPECT_EQ(f.PaperHeight->text(), "210");
    Type(f.Margins[0], "12");
    Type(f.Margins[3], "7x");
    // The decimal comma is accepted and stored as 3.5. The field began at 2.5, so the new value
    // must come from the typing, while dy was left alone and stays 0.
    Type(f.GapX, "3,5");
    test::Click(Button(&f, QDialogButtonBox::Ok));
  });
  const TParamTavlo& p = Template().Param;
  EXPECT_EQ(p.Page.Orient, 1);
  EXPECT_EQ(p.Page.Size, 9);
  EXPECT_EQ(p.Page.Width, 297);
  EXPECT_EQ(p.Page.Height, 210);
  // Only the first and last margins were typed; the middle two keep the 5 of the new template, and
  // the x of "7x" leaves no trace.
  EXPECT_EQ(p.Page.Margin, (std::array<int32_t, 4>{12, 5, 5, 7}));
  EXPECT_DOUBLE_EQ(p.dx, 3.5);
  EXPECT_DOUBLE_EQ(p.dy, 0);
}

TEST_F(TavloPageEditor, TypedSizesAreRoundedToWholeMillimetresAndAFieldWithoutANumberTakesTheDefault) {
  struct TCase {
    const char *Width, *Height, *Margin;
    int32_t W, H, M;
  };
  // A Letter sheet as a printer reports it, halves to the even millimetre,
  // and fields that hold no number (a margin typed as letters keeps none).
  const TCase cases[] = {
      {"215.9", "279.4", "abc", 216, 279, 0}, {"80.5", "81.5", "2,5", 80, 82, 2}, {"", "45", "7", 80, 45, 7}};
  // The first case turns 215.9 into 216 and 279.4 into 279. In the second, the halves 80.5 and
  // 81.5 go to 80 and 82, and the margin 2,5 to 2. In the third, the empty width becomes 80.
  for (const TCase& c : cases) {
    Template().NewTemplate();
    WithDialog([&](TfrxPageEditorForm& f) {
      Type(f.PaperWidth, c.Width);
      EXPECT_EQ(f.Paper->currentIndex(), 0) << "typing selects the first paper of the list";
      f.Paper->setCurrentIndex(f.Paper->count() - 1);
      // The width is typed again after the change of paper, so that Ok stores the typed text
      // whatever the selection did to the field.
      Type(f.PaperWidth, c.Width);
      Type(f.PaperHeight, c.Height);
      Type(f.Margins[0], c.Margin);
      test::Click(Button(&f, QDialogButtonBox::Ok));
    });
    EXPECT_EQ(Template().Param.Page.Width, c.W) << c.Width;
    EXPECT_EQ(Template().Param.Page.Height, c.H) << c.Height;
    EXPECT_EQ(Template().Param.Page.Margin[0], c.M) << c.Margin;
  }
}

TEST_F(TavloPageEditor, CancelChangesNothing) {
  Template().NewTemplate();
  WithDialog([](TfrxPageEditorForm& f) {
    Type(f.Margins[0], "33");
    test::Click(f.Landscape);
    test::Click(Button(&f, QDialogButtonBox::Cancel));
  });
  // 5 and 0 are the values of a new template; the typed 33 and the landscape click must not have
  // reached it.
  EXPECT_EQ(Template().Param.Page.Margin[0], 5);
  EXPECT_EQ(Template().Param.Page.Orient, 0);
}

} // namespace
} // namespace orv::tavlo
