/*
 * Tests the conversion dialog for an Orvel 7.0 base and the exported library function that does
 * the conversion without it. The dialog tests send keys to the price field, check how focus moves,
 * and save and reload the window position through an XML node. The export test builds an old base
 * on disk, loads the shared library, converts the folder and reads the new base back with isql.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../OldBaseTestSupport.h"
#include "base/OrvUtils.h"
#include "platform/DynamicLibrary.h"
#include "stoverk/StoverkEntryPoints.h"
#include "stoverk/forms/Un_ImportBD70.Forms.h"

namespace stoverk {
namespace {

// The event goes straight to the widget, so w need not have the focus. The release follows the
// press as on a real keyboard.
void Key(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text) {
  // Digits get their own key code, as '2' gives Qt::Key_0 + 2; any other character passes as
  // Key_A, with its text telling it apart.
  for (QChar c : text)
    Key(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
}

TEST(FrmImp70, LaidOutAtItsFixedSizeWithTheKeysOfItsFields) {
  orv::test::WidgetApp();
  TFrmImp70 d;
  d.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(d.size(), QSize(530, 131));
  EXPECT_EQ(d.windowTitle().toStdString(), "Конвертация базы из Орвел 7.0");
  // front() is evaluated only when the check fails, so it is not called on an empty list.
  EXPECT_TRUE(orv::test::LayoutFaults(&d).empty()) << orv::test::LayoutFaults(&d).front();
  EXPECT_TRUE(d.EdtDirBase()->isReadOnly());
  EXPECT_EQ(d.EdtPrice()->text().toStdString(), "0");

  // Letters have no effect; Enter moves to OK; leaving with a text that is
  // no number makes it "0".
  d.EdtPrice()->setFocus();
  d.EdtPrice()->clear();
  Type(d.EdtPrice(), "1a2");
  EXPECT_EQ(d.EdtPrice()->text().toStdString(), "12");
  // setText() goes round the key filter, which is how a text that is no number gets into the
  // field. Return then moves the focus to OK, and losing it turns "1,2,3" into "0".
  d.EdtPrice()->setText("1,2,3");
  Key(d.EdtPrice(), Qt::Key_Return, "\r");
  QCoreApplication::processEvents();
  EXPECT_TRUE(d.ButOk()->hasFocus());
  EXPECT_EQ(d.EdtPrice()->text().toStdString(), "0");

  // OK with a blank folder: the message, the focus on the folder, open.
  orv::test::TNotingPresenter p;
  // Focus starts on the price, so finding it on the folder field later shows that the refusal
  // moved it there.
  d.EdtPrice()->setFocus();
  d.ButOk()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(p.Shown, std::vector<std::string>{"Не указана папка"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.EdtDirBase()->hasFocus());
}

TEST(FrmImp70, KeepsItsPlaceInTheSettings) {
  orv::test::WidgetApp();
  orv::TNativeXml doc("Settings");
  orv::TXmlNode node = doc.Root().NodeNew("FrmImp70");
  {
    TFrmImp70 d;
    d.move(40, 50);
    // The first dialog is gone after this block, so the second can take its place from the node
    // alone. Its size stays the fixed 530 by 131.
    d.SaveWindowSize(node);
  }
  EXPECT_EQ(node.ReadInteger("Left"), 40);
  EXPECT_EQ(node.ReadInteger("Top"), 50);
  TFrmImp70 d;
  d.LoadWindowSize(node);
  EXPECT_EQ(d.pos(), QPoint(40, 50));
  EXPECT_EQ(d.size(), QSize(530, 131));
}

// The export of the shared library, as the migration program calls it.
TEST(FrmImp70, TheLibraryExportConvertsAFolder) {
  orv::test::WidgetApp();
  test::TOldBaseFolder old(orv::test::FreshTestDir("imp70lib"));
  test::AddMaterial(*test::TopGroup(old.M, "Плиты"), "ДСП", "кв.м", 12);
  test::TopGroup(old.O, "Работы");
  test::TopGroup(old.Z, "Затраты");
  // The conversion reads the folder from disk, so the old base has to be written before the call.
  old.Save();
  const std::string file = orv::test::NewTestBaseName("exported");
  orv::TDynamicLibrary lib;
  const std::string folder =
      (std::filesystem::path(ORV_TEST_OUTPUT_DIR) / ".." / "apps" / "tessalorn8" / "").lexically_normal().string();
  // The empty last path part leaves a trailing separator, so the library name can simply be
  // appended to folder.
  ASSERT_NO_THROW(lib.Load(folder + orv::LibraryFileName("Stoverk")));
  // The cast is unchecked: TImportOldBaseProc has to match the exported function in parameters and
  // calling convention, or the call is undefined.
  auto import = reinterpret_cast<TImportOldBaseProc>(lib.Procedure("ImportOldBase"));
  EXPECT_EQ(import(old.Dir.c_str(), "", "", file.c_str(), "fbclient.dll", "ru", 10.0), 1);
  // SET LIST ON makes isql print each column as a name and value pair, so the value can be looked
  // up by column name.
  const std::string out = orv::test::IsqlOnFile(file, "SET LIST ON;\nSELECT NAME_MAT FROM MATERIAL;\n");
  EXPECT_EQ(orv::test::IsqlValue(out, "NAME_MAT"), "ДСП");
}

} // namespace
} // namespace stoverk
