/*
 * Drives the access, base chooser, base creation and alias windows as a user would, with key
 * events sent straight to the widgets, and checks both what they show and what reaches the base.
 * Most tests share a fixture with a fresh base and two users, while the alias test runs a Firebird
 * server of its own. A modal window blocks the call that opens it, so its answers are queued with
 * WhenModal before the key press that brings it up. Message boxes go to a TNotingPresenter, which
 * notes the texts and gives a fixed answer.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/forms/FormAccess.h"
#include "stoverk/forms/FormCreateBase.h"

ORV_FIREBIRD_LEAK_SUPPRESSIONS()

namespace stoverk {
namespace {

using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

// Every visible control lies inside the window and none covers another.
void ExpectLaidOut(QWidget& w) {
  // The window is shown and its events are run first, because layouts give the controls their
  // final geometry only then.
  w.show();
  QCoreApplication::processEvents();
  std::vector<QWidget*> leaves;
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (!c->isVisible()) continue;
    // Only controls of these kinds are compared. Plain containers are left out, as they would
    // cover the controls they hold.
    if (qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c) ||
        qobject_cast<QComboBox*>(c) || qobject_cast<QTableView*>(c)) {
      // An editable combo box has a line edit of its own inside it, which would count as an
      // overlap.
      if (qobject_cast<QLineEdit*>(c) && qobject_cast<QComboBox*>(c->parentWidget())) continue;
      leaves.push_back(c);
    }
  }
  const QRect inside = w.rect();
  std::vector<QRect> rects;
  for (QWidget* c : leaves) {
    // A control's own position is relative to its parent, so it is mapped to the window; otherwise
    // controls in different panels could not be compared.
    const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
    EXPECT_TRUE(inside.contains(r)) << c->objectName().toStdString() << " " << w.objectName().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      // A button narrower than its size hint would cut its caption; one pixel is allowed for
      // rounding.
      EXPECT_GE(b->width(), b->sizeHint().width() - 1) << b->text().toStdString();
    }
    if (auto* l = qobject_cast<QLabel*>(c)) {
      EXPECT_GE(l->width(), l->sizeHint().width() - 1) << l->text().toStdString();
    }
    rects.push_back(r);
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) {
      // A control nested in another one lies over it by design, so such pairs are passed over.
      if (leaves[i]->isAncestorOf(leaves[j]) || leaves[j]->isAncestorOf(leaves[i])) continue;
      // Touching edges are allowed: a control 10 wide at x = 0 covers pixels 0 to 9 and does not
      // intersect a neighbour starting at 10.
      EXPECT_FALSE(rects[i].intersects(rects[j]))
          << leaves[i]->objectName().toStdString() << " / " << leaves[j]->objectName().toStdString() << " in "
          << w.objectName().toStdString();
    }
}

// sendEvent delivers at once, so whatever the key sets off, even a whole modal window, is over
// when it returns. The release goes to the same pointer, so w must outlive the press.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// Types text into the widget with focus, a key event a character.
void Type(const QString& text) {
  // The focus is looked up anew for each character, as typing may move it. The event carries the
  // text with key code 0, so no keyboard layout is involved.
  for (QChar c : text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
  }
}

// Acts on the modal window that opens next, once it is up; the action
// must close it.
template <class TWindow> void WhenModal(std::function<void(TWindow&)> act) {
  // The timer fires in the next event loop that runs, which should be that of the modal window.
  // Call this right before the press that opens the window: events processed in between would fire
  // it too early and fail with "no modal window".
  QTimer::singleShot(0, [act] {
    auto* w = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr) << "no modal window";
    w->activateWindow();
    QCoreApplication::processEvents();
    act(*w);
    if (w->isVisible()) { // never leave a test waiting on a card
      ADD_FAILURE() << "the window is still open";
      w->reject();
    }
  });
}

// Presses a button the way a keyboard user does: focus and space.
void Press(QAbstractButton* b) {
  // A Qt button clicks when space is released, so if the click opens a modal window, Press returns
  // only after that window has closed.
  b->setFocus();
  Key(b, Qt::Key_Space);
}

// Each test starts with a base of two users: the administrator at position 0 with an empty
// password, and a second one at position 1 with password "k9", whose id is kept in Petrov.
class AccessWindows : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    Folder = orv::test::NewTestBaseName("forms") + "/";
    std::filesystem::create_directories(Folder);
    Options.SetBaseName(Base.FileName());
    Options.SetDirectorySetting(Folder);
    ASSERT_TRUE(Mdm.ConnectionBase(Options, false));
    RegisterAccessLoader(Mdm);
    // The changes of users are made in the administrator's session.
    {
      TAccessLogin admin(Mdm, Options);
      // The administrator of a new base has no password yet, so position 0 with an empty string
      // must log in.
      ASSERT_EQ(admin.Login(0, "", false), TAccessLogin::TResult::Ok);
    }
    Options.ClearPassword();
    TUserAccessModel m(Mdm);
    ASSERT_TRUE(m.AddUser("Петров", "k9", Petrov));
    m.Commit();
  }
  // The loader belongs to the class and not to Options, so it would outlive the fixture, and with
  // it Mdm, if it were not cleared here.
  void TearDown() override { TBaseOption::SetFillListAccess(nullptr); }

  // Base comes first so that it is destroyed last: members go in reverse order, and the connection
  // in Mdm has to be gone before the base it is open on.
  TTestMaterialBase Base;
  std::string Folder;
  TBaseOption Options;
  Tmdm Mdm;
  int32_t Petrov = 0;
};

// Enter in the password box only moves the focus, so the login itself is tried with accept(), once
// with a wrong password and once with the right one.
TEST_F(AccessWindows, TheLoginWindowKeepsItsPlaceOnAWrongPassword) {
  FormAccess f(Mdm, Options);
  ExpectLaidOut(f);
  EXPECT_EQ(f.windowTitle().toStdString(), "Авторизация доступа");
  ASSERT_EQ(f.UserBox()->count(), 2);
  EXPECT_EQ(f.UserBox()->currentText().toStdString(), "Администратор");
  EXPECT_FALSE(f.UserBox()->isEditable());
  EXPECT_EQ(f.PasswordBox()->echoMode(), QLineEdit::Password);
  f.activateWindow();
  f.PasswordBox()->setFocus();
  f.UserBox()->setCurrentIndex(1);
  // Differs from the stored "k9" only in case, so the refusal below also shows that case counts.
  f.PasswordBox()->setText("K9");
  Key(f.PasswordBox(), Qt::Key_Return);
  // No focus widget at all is accepted too, since a test run may have no active window.
  EXPECT_TRUE(f.OkButton()->hasFocus() || QApplication::focusWidget() == nullptr);
  EXPECT_TRUE(f.isVisible()); // Enter only moves on

  TNotingPresenter p;
  f.accept();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Неправильный пароль"}));
  f.PasswordBox()->setText("k9");
  f.accept();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Options.IDUserApp(), Petrov);
}

// Starts from a user already set, so that -1 afterwards can only come from reject().
TEST_F(AccessWindows, CancellingTheLoginLogsOut) {
  Options.SetIDUserApp(Petrov);
  FormAccess f(Mdm, Options);
  f.show();
  f.reject();
  EXPECT_EQ(Options.IDUserApp(), -1);
  EXPECT_TRUE(Options.VisiblePassword());
}

// Two sessions of the same window: the first ends with OK and its change must be found in the
// base, the second is cancelled and its change must be lost.
TEST_F(AccessWindows, TheUsersWindowTogglesRightsAndCommitsOnOk) {
  {
    FormUserAccess f(Mdm);
    ExpectLaidOut(f);
    ASSERT_EQ(f.UsersView()->model()->rowCount(), 2);
    f.SelectUser(1);
    EXPECT_EQ(f.CurrentUser(), Petrov);
    QAbstractItemModel* rights = f.RightsView()->model();
    ASSERT_EQ(rights->rowCount(), 3);
    EXPECT_EQ(rights->headerData(1, Qt::Horizontal).toString().toStdString(), "Объекты доступа");
    // Row 1 stands for access object 2, as the check after the window shows. Taking the mark in
    // column 2 away also clears column 3 of that row.
    f.ClickRight(rights->index(1, 2)); // read off on operations
    EXPECT_EQ(rights->index(1, 2).data().toString(), "");
    EXPECT_EQ(rights->index(1, 3).data().toString(), "");
    f.accept();
  }
  // Must follow the accept above, because the rights read for this user are those already
  // committed.
  Options.SetIDUserApp(Petrov);
  EXPECT_FALSE(HasAccessRead(Options, 2));
  EXPECT_TRUE(HasAccessRead(Options, 1));
  {
    FormUserAccess f(Mdm);
    f.SelectUser(0);
    TNotingPresenter p;
    // The administrator's rights are locked: the click brings only the message that p notes.
    f.ClickRight(f.RightsView()->model()->index(0, 3));
    EXPECT_EQ(p.Shown, (std::vector<std::string>{"Редактирование параметров у данного пользователя запрещено"}));
    f.SelectUser(1);
    // Toggles the read right on object 1, which reject() must then undo.
    f.ClickRight(f.RightsView()->model()->index(0, 2));
    f.reject();
  }
  // Loads the rights again, so that the check sees what the base holds after the cancel and not
  // the list read earlier.
  Options.FillListAccess();
  EXPECT_TRUE(HasAccessRead(Options, 1));
}

// Spaces do not count as a name, and both fields are trimmed when read: " Гость " gives "Гость"
// and " g " gives "g".
TEST_F(AccessWindows, TheUserCardWantsAName) {
  FormUserCard card;
  ExpectLaidOut(card);
  EXPECT_EQ(card.PasswordBox()->echoMode(), QLineEdit::Password);
  TNotingPresenter p;
  card.NameBox()->setText("  ");
  card.accept();
  EXPECT_TRUE(card.isVisible());
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Не введено имя пользователя"}));
  card.NameBox()->setText(" Гость ");
  card.PasswordBox()->setText(" g ");
  card.accept();
  EXPECT_FALSE(card.isVisible());
  EXPECT_EQ(card.Name(), "Гость");
  EXPECT_EQ(card.Password(), "g");
}

// One user is added, then renamed twice, first with Escape and then with Enter. The steps build on
// each other: the rename cards rely on the added user still being the current row.
TEST_F(AccessWindows, TheUserCardOpensFromTheUsersWindowAndAnswersItsKeys) {
  FormUserAccess f(Mdm);
  f.show();
  QCoreApplication::processEvents();
  auto* add = f.findChild<QPushButton*>("Add");
  auto* rename = f.findChild<QPushButton*>("Rename");
  ASSERT_NE(add, nullptr);
  ASSERT_NE(rename, nullptr);

  // Add: type the name, Tab to the password, Enter confirms.
  WhenModal<FormUserCard>([](FormUserCard& card) {
    EXPECT_TRUE(card.NameBox()->text().isEmpty());
    card.NameBox()->setFocus();
    Type("Сидоров");
    card.PasswordBox()->setFocus();
    Type("s1");
    Key(QApplication::focusWidget(), Qt::Key_Return);
  });
  Press(add);
  // The card has already closed here, since Press returned, so the new row can be checked without
  // waiting.
  ASSERT_EQ(f.UsersView()->model()->rowCount(), 3);
  const int32_t sidorov = f.CurrentUser();
  EXPECT_GT(sidorov, 0);
  EXPECT_EQ(f.UsersView()->currentIndex().siblingAtColumn(1).data().toString().toStdString(), "Сидоров");

  // Rename: the card shows the name but never the password; Escape leaves all as it was.
  WhenModal<FormUserCard>([](FormUserCard& card) {
    EXPECT_EQ(card.NameBox()->text().toStdString(), "Сидоров");
    EXPECT_TRUE(card.PasswordBox()->text().isEmpty());
    // Sent to the card itself, as QDialog turns Escape into reject().
    Key(&card, Qt::Key_Escape);
  });
  Press(rename);
  EXPECT_EQ(f.UsersView()->currentIndex().siblingAtColumn(1).data().toString().toStdString(), "Сидоров");

  // Enter with an empty name keeps the card open with the message; a name then confirms.
  WhenModal<FormUserCard>([](FormUserCard& card) {
    // This presenter lives only inside the step, so the message of the empty name is the only one
    // it notes.
    TNotingPresenter p;
    card.NameBox()->setFocus();
    card.NameBox()->selectAll();
    // With the whole text selected, one Backspace empties the field.
    Key(card.NameBox(), Qt::Key_Backspace);
    Key(card.NameBox(), Qt::Key_Return);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(p.Shown, (std::vector<std::string>{"Не введено имя пользователя"}));
    Type("Сидорова");
    Key(card.NameBox(), Qt::Key_Return);
    EXPECT_FALSE(card.isVisible());
  });
  Press(rename);
  EXPECT_EQ(f.CurrentUser(), sidorov);
  EXPECT_EQ(f.UsersView()->currentIndex().siblingAtColumn(1).data().toString().toStdString(), "Сидорова");
  f.accept();

  // The empty password field of the rename kept the stored one.
  TAccessLogin l(Mdm, Options);
  // Login takes a position in Users() and not an id, so the position is searched for by the id
  // kept from the adding.
  int index = -1;
  for (size_t i = 0; i < l.Users().size(); ++i)
    if (l.Users()[i].Id == sidorov) index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  EXPECT_EQ(l.Login(index, "s1", false), TAccessLogin::TResult::Ok);
}

// A user without a password is asked to set one at login. Escape on that card still lets the user
// in, but the next login asks again.
TEST_F(AccessWindows, AFirstLoginOpensTheCardAndEscapeLeavesThePasswordToSet) {
  int32_t guest = 0;
  {
    TUserAccessModel m(Mdm);
    ASSERT_TRUE(m.AddUser("Гость", "", guest));
    m.Commit();
  }
  // The order matters: the pass with Escape leaves the password unset, so the second pass meets a
  // first login again. The other way round, no card would open in the second pass.
  for (const bool setIt : {false, true}) {
    FormAccess f(Mdm, Options);
    f.show();
    QCoreApplication::processEvents();
    const int index = f.UserBox()->findText("Гость");
    ASSERT_GE(index, 0);
    f.UserBox()->setCurrentIndex(index);
    bool opened = false;
    WhenModal<FormUserCard>([&](FormUserCard& card) {
      opened = true;
      EXPECT_EQ(card.NameBox()->text().toStdString(), "Гость");
      // Only the password can be set here; the name is shown for information.
      EXPECT_TRUE(card.NameBox()->isReadOnly());
      if (!setIt) {
        Key(&card, Qt::Key_Escape);
        return;
      }
      card.PasswordBox()->setFocus();
      Type("g1");
      Key(card.PasswordBox(), Qt::Key_Return);
    });
    // Enter in the password box moves to OK; Enter there logs in.
    f.PasswordBox()->setFocus();
    Key(f.PasswordBox(), Qt::Key_Return);
    // The first Enter moved the focus to OK, so this one presses it. The card opens and closes
    // within this call, which is why opened can be checked right after it.
    Key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(opened);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Options.IDUserApp(), guest);

    TAccessLogin next(Mdm, Options);
    // The place in the combo box is used as the position for Login, so both must list the users in
    // the same order.
    const int i = f.UserBox()->findText("Гость");
    if (!setIt) {
      ASSERT_EQ(next.Login(i, "", false), TAccessLogin::TResult::Ok);
      EXPECT_TRUE(next.MustSetPassword());
    } else {
      TNotingPresenter p;
      // Once set, the password is required: the empty one that worked before is refused.
      EXPECT_EQ(next.Login(i, "", false), TAccessLogin::TResult::WrongPassword);
      EXPECT_EQ(next.Login(i, "g1", false), TAccessLogin::TResult::Ok);
      EXPECT_FALSE(next.MustSetPassword());
    }
  }
}

// Walks through the local and network modes, then names a file that does not exist and declines to
// create it.
TEST_F(AccessWindows, TheChooserSwitchesModesAndStaysOpenWithoutANewFile) {
  TBaseOption o;
  o.SetDirectorySetting(Folder);
  Tmdm mdm;
  FormOpenBase f(mdm, o, true);
  ExpectLaidOut(f);
  EXPECT_EQ(f.windowTitle().toStdString(), "Выбор базы материалов");
  EXPECT_TRUE(f.LocalButton()->isChecked());
  EXPECT_EQ(f.FileBox()->text().toStdString(), DefaultBaseFileName());
  EXPECT_TRUE(f.FileBox()->isReadOnly());
  EXPECT_FALSE(f.ComputerBox()->isEnabled());
  f.NetworkButton()->setChecked(true);
  EXPECT_TRUE(f.ComputerBox()->isEnabled());
  EXPECT_TRUE(f.LoadButton()->isEnabled());
  EXPECT_FALSE(f.FileBox()->isEnabled());
  // Answers No, which matters for the question about creating the file further down.
  TNotingPresenter p(orv::mrNo);
  f.LoadAliases();
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Не указано имя компьютера"}));
  f.FindComputers();
  EXPECT_EQ(f.ComputerBox()->count(), 0);

  f.LocalButton()->setChecked(true);
  const std::string file = orv::test::NewTestBaseName("absent");
  // The path is given in quotation marks, and the box must show it without them.
  f.SetFileText(QString::fromStdString("\"" + file + "\""));
  EXPECT_EQ(f.FileBox()->text().toStdString(), file);
  f.accept();
  EXPECT_TRUE(f.isVisible());
  // Only the last message is compared, because p still holds the one about the computer name.
  EXPECT_EQ(p.Shown.back(), "Файл не существует. Создать файл базы материалов?");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A new base at the path the chooser proposes, in folders not made yet:
// while it is made the cursor is busy and a window names the step.
TEST_F(AccessWindows, CreatingABaseShowsABusyCursorAndItsSteps) {
  RegisterCreateBaseProgress();
  struct TSeen {
    std::string Step;
    bool Busy = false;
    bool WindowShown = false;
    std::string Label;
  };
  std::vector<TSeen> seen;
  // Setting nullptr hands back the callback just registered, so the test can put its own in front
  // and still call the real one.
  TCreateBaseProgress window = SetCreateBaseProgress(nullptr);
  SetCreateBaseProgress([&](const std::string& step, int32_t number, int32_t count) {
    // The real callback runs first, so the cursor and the window noted below are those of this
    // step and not of the one before.
    window(step, number, count);
    TSeen s;
    s.Step = step;
    // overrideCursor() is null when no busy cursor is set, so it is tested before its shape is
    // read.
    s.Busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->objectName() == "CreateBaseProgress" && d->isVisible()) {
        s.WindowShown = true;
        s.Label = d->labelText().toStdString();
        EXPECT_EQ(d->windowTitle().toStdString(), "Создание базы материалов");
      }
    seen.push_back(s);
  });

  // None of these folders exist yet, so creating the base has to make the whole chain down to
  // Bases.
  const std::filesystem::path home = std::filesystem::path(Folder) / "fresh-user";
  const std::string proposed = (home / "Orvel8" / "Bases" / "Materials.fdb").string();
  TBaseOption o;
  o.SetDirectorySetting(Folder);
  Tmdm mdm;
  FormOpenBase f(mdm, o, true);
  f.show();
  f.SetFileText(QString::fromStdString(proposed));
  QPushButton* ok = nullptr;
  for (QPushButton* b : f.findChildren<QPushButton*>())
    if (b->text() == "ОК") ok = b;
  ASSERT_NE(ok, nullptr);
  TNotingPresenter p(orv::mrYes);
  Press(ok);
  QCoreApplication::processEvents();
  // Puts the real callback back; the test's own one refers to local variables that end with this
  // test.
  SetCreateBaseProgress(window);

  EXPECT_TRUE(std::filesystem::exists(proposed));
  // Three steps and a closing call with an empty step name make four.
  ASSERT_EQ(seen.size(), 4u);
  const char* steps[] = {"Создание файла базы", "Создание структуры базы", "Заполнение начальных данных"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].Step, steps[i]);
    EXPECT_TRUE(seen[i].Busy) << steps[i];
    EXPECT_TRUE(seen[i].WindowShown) << steps[i];
    EXPECT_EQ(seen[i].Label, steps[i]);
  }
  // At the end the window is gone and the cursor is the user's again.
  EXPECT_EQ(seen[3].Step, "");
  EXPECT_FALSE(seen[3].Busy);
  EXPECT_FALSE(seen[3].WindowShown);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Two messages are needed before they are read by index; a failed check stops the test here.
  ASSERT_GE(p.Shown.size(), 2u);
  EXPECT_EQ(p.Shown[0], "Файл не существует. Создать файл базы материалов?");
  EXPECT_EQ(p.Shown[1], "Файл базы материалов создан");
  f.close();
}

// Uses a server of its own because the registry is reached through an alias, which has to be
// written into that server's databases.conf.
TEST(AliasWindow, AliasesAreAddedAndDeletedInTheRegistry) {
  orv::test::WidgetApp();
  orv::test::TPrivateFirebirdServer server;
  // Where the server cannot be started the test is skipped with the reason, not failed.
  if (!server.Started()) GTEST_SKIP() << server.Failure();
  const std::string registry = server.Root() + "/orvelbases.fdb";
  {
    orv::TFbDatabase db;
    db.Params().Server = server.ServerName();
    db.Params().FileName = registry;
    db.Params().Password = server.Password();
    db.CreateDatabase();
    orv::TFbTransaction t(db);
    t.Start();
    t.ExecuteImmediate("CREATE TABLE ORVEL_BASE (KODBASE INTEGER NOT NULL PRIMARY KEY, KOD_TYPE INTEGER, "
                       "NAMEALIAS VARCHAR(250), FULLPATH VARCHAR(1000))");
    t.ExecuteImmediate("CREATE SEQUENCE GEN_ORVEL_BASE_ID");
    // Firebird makes a new table usable only after the commit, so the row is inserted in a second
    // transaction.
    t.Commit();
    t.Start();
    t.ExecuteImmediate("INSERT INTO ORVEL_BASE VALUES (100, 2, 'MAIN', '/srv/main.fdb')");
    t.Commit();
  }
  // The server sees a changed databases.conf by its time stamp, in seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // The stream is a temporary, so the line is flushed and the file closed at the end of this
  // statement, before the registry is opened. Append mode keeps the settings already there.
  std::ofstream(server.Root() + "/databases.conf", std::ios::app) << "OrvelBases = " << registry << "\n";
  TNotingPresenter p(orv::mrYes);
  TBaseOption o;
  o.SetServerPort(server.Port());
  o.SetServerLogin("127.0.0.1", "SYSDBA", server.Password());
  TAliasRegistry r(o);
  ASSERT_TRUE(r.Open("127.0.0.1")) << (p.Shown.empty() ? "" : p.Shown.back());
  FormAliases f(r);
  ExpectLaidOut(f);
  QAbstractItemModel* m = f.View()->model();
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString().toStdString(), "Псевдоним");
  // "Добавить псевдоним" opens the card; Enter with a field empty keeps it open.
  WhenModal<FormAliasCard>([](FormAliasCard& card) {
    ExpectLaidOut(card);
    card.AliasBox()->setFocus();
    Type("ARCH");
    // The file box is still empty, so this Enter must bring the message and leave the card open;
    // the second Enter, with both fields filled, closes it.
    Key(card.AliasBox(), Qt::Key_Return);
    EXPECT_TRUE(card.isVisible());
    card.FileBox()->setFocus();
    Type("/srv/arch.fdb");
    Key(card.FileBox(), Qt::Key_Return);
  });
  // The button is taken by its place among the children, so its caption is checked before it is
  // pressed.
  auto* add = f.findChildren<QPushButton*>().at(0);
  ASSERT_EQ(add->text().toStdString(), "Добавить псевдоним");
  Press(add);
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Некорректно введены данные"}));
  // Emptied so that the check after the deletion sees only the question it asks.
  p.Shown.clear();
  ASSERT_EQ(m->rowCount(), 2);
  // The new alias comes before MAIN, which moves from row 0 to row 1; that is why row 1 is
  // selected for deletion below.
  EXPECT_EQ(m->index(0, 1).data().toString().toStdString(), "ARCH");
  EXPECT_EQ(m->index(0, 2).data().toString().toStdString(), "/srv/arch.fdb");
  f.View()->setCurrentIndex(m->index(1, 1));
  f.DeleteAlias();
  EXPECT_EQ(p.Shown, (std::vector<std::string>{"Удалить псевдоним \"MAIN\"?"}));
  ASSERT_EQ(m->rowCount(), 1);
  // The registry's own list must shrink along with the table shown in the window.
  EXPECT_EQ(r.Rows().size(), 1u);
}

} // namespace
} // namespace stoverk
