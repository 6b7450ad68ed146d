/*
 * Checks two things the windows must show: list headers in the current language, and an icon
 * supplied by the caller. The header test builds a form with a tree and a table and switches the
 * language while it is open. The icon test reads the pixels back from a running task dialog.
 */
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../BaseTestSupport.h"
#include "QtFormsTestSupport.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/TaskDialogForm.h"

using namespace orv;
using namespace orv::test;

namespace {

// GoogleTest takes ownership of the environment and calls its TearDown after the last test, which
// destroys the application.
[[maybe_unused]] ::testing::Environment* const Env = ::testing::AddGlobalTestEnvironment(new TQtFormsEnvironment);

class TGridForm : public TForm {
public:
  TGridForm() {
    Tree = new QTreeWidget(this);
    Tree->setHeaderLabels({"Имя", "Размер"});
    Table = new QTableWidget(1, 2, this);
    Table->setHorizontalHeaderLabels({"Имя", "Размер"});
    Table->setVerticalHeaderLabels({"Имя"});
    // Called last, when the headers already hold their designed texts.
    AfterCreate();
  }
  QTreeWidget* Tree;
  QTableWidget* Table;
};

class FormsHeadersTest : public ::testing::Test {
protected:
  void SetUp() override {
    TQtFormsEnvironment::App();
    RegisterQtForms();
  }
};

} // namespace

TEST_F(FormsHeadersTest, TreeAndTableHeadersAreTranslatedFromTheirOriginals) {
  TGridForm form;
  form.show();
  EXPECT_EQ(form.Tree->headerItem()->text(0).toStdString(), "Имя");
  TLocalization::SetLanguage("en");
  EXPECT_EQ(form.Tree->headerItem()->text(0).toStdString(), "Name");
  EXPECT_EQ(form.Tree->headerItem()->text(1).toStdString(), "Size");
  EXPECT_EQ(form.Table->horizontalHeaderItem(0)->text().toStdString(), "Name");
  EXPECT_EQ(form.Table->verticalHeaderItem(0)->text().toStdString(), "Name");
  TLocalization::SetLanguage("ru");
  EXPECT_EQ(form.Tree->headerItem()->text(0).toStdString(), "Имя");
  EXPECT_EQ(form.Table->horizontalHeaderItem(1)->text().toStdString(), "Размер");
  // A second round trip shows that the originals survive repeated switching.
  TLocalization::SetLanguage("en");
  TLocalization::SetLanguage("ru");
  EXPECT_EQ(form.Tree->headerItem()->text(1).toStdString(), "Размер");
  TLocalization::SetLanguage("");
}

TEST_F(FormsHeadersTest, TaskDialogWindowShowsTheCallersIcon) {
  TTaskDialogConfig c;
  c.pszContent = "Текст";
  c.dwFlags = TDF_USE_HICON_MAIN;
  auto icon = std::make_shared<TTaskIconImage>();
  icon->Width = icon->Height = 8;
  // 8 by 8 makes the 64 pixels, each written as alpha, red, green, blue.
  icon->Pixels.assign(64, 0xFFFF0000); // opaque red
  c.hMainIcon = icon;
  QImage shown;
  // Queued now and run by the dialog's modal loop, because TaskDialogIndirectDispatch blocks until
  // the button is clicked.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TTaskForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    int i = form->Dialog()->FindControl(TTaskControlKind::MainIcon);
    auto* label = qobject_cast<QLabel*>(form->ControlWidget(static_cast<size_t>(i)));
    ASSERT_NE(label, nullptr);
    shown = label->pixmap().toImage();
    form->Dialog()->ButtonClicked(IDOK);
  });
  int32_t button = 0;
  ASSERT_EQ(TaskDialogIndirectDispatch(c, &button, nullptr, nullptr), S_OK);
  ASSERT_FALSE(shown.isNull());
  // The centre is compared, so the check holds at whatever size the icon is drawn.
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 0, 0));
}
