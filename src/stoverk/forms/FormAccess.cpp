/*
 * Qt windows for logging in, editing users and their rights, choosing the materials base and
 * keeping base aliases. Each dialog only gathers input and shows results, while the decisions are
 * left to the object it holds: a login, a rights model, a base chooser or an alias registry. OK
 * and Cancel reach the overridden accept and reject, where a window may refuse to close or pass
 * the outcome on to that object. Lists are shown through one text table model whose rows run
 * parallel to a vector kept by the window, so the vector and the model have to be refilled
 * together. RegisterAccessWindows installs the login window and the base chooser as callbacks for
 * the rest of the program.
 */
#include "stoverk/forms/FormAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/UserFolders.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
// Q and S convert between UTF-8 std::string, used by the models, and QString, used by the widgets.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string S(const QString& s) {
  return s.toStdString();
}

// The signals are bound to QDialog::accept and reject, which are virtual, so a window's own
// override runs when its button is pressed. The object names "ok" and "cancel" let a window find a
// button later, as FormAccess does.
QDialogButtonBox* OkCancel(QDialog* d) {
  auto* box = new QDialogButtonBox(d);
  box->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  box->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

// The model is set here because a view gets its selection model from setModel; FormUserAccess
// connects to that selection model right after this call. Rows are selected whole and one at a
// time, so the current row alone identifies the entry to act on.
QTableView* NewGrid(QWidget* parent, QAbstractItemModel* model) {
  auto* v = new QTableView(parent);
  v->setModel(model);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->verticalHeader()->hide();
  v->horizontalHeader()->setStretchLastSection(true);
  return v;
}

// Returns the chosen path, or an empty string when the dialog is cancelled, which callers take as
// "keep what was there".
std::string PickBaseFile(QWidget* parent, const char* title, const std::string& current) {
  orv::TFileDialogFilter f;
  f.FilterName = orv::TranslateStr("База материалов");
  f.Filter = "*.fdb";
  std::error_code ec;
  // The dialog starts in the folder of the current file: "/bases/a.fdb" gives "/bases". Without a
  // current file it starts in a subfolder of the user's documents.
  std::string dir = current.empty() ? orv::GetSpecialFolder(orv::CSIDL_PERSONAL) + "Orvel8/"
                                    : std::filesystem::path(current).parent_path().string();
  f.Path = dir;
  std::string file = current;
  (void)parent;
  if (!orv::TDialogs::OpenDialog({f}, file, orv::TranslateStr(title), dir)) return "";
  return file;
}

} // namespace

// The headers name only the text columns; the model puts a row number column in front of them, so
// text column n of a row is model column n + 1.
TTextTableModel::TTextTableModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), FHeaders(std::move(headers)) {}

// A full reset makes attached views drop their current index and selection, so a caller that needs
// a current row has to set it again afterwards, as FormUserAccess::Reload does.
void TTextTableModel::SetRows(std::vector<QStringList> rows) {
  beginResetModel();
  FRows = std::move(rows);
  endResetModel();
}

// A valid parent means a child of a cell; a flat table has none, hence 0 here and in columnCount.
int TTextTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TTextTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FHeaders.size() + 1;
}

// Column 0 is the row number counted from 1, and column 2 reads row[1]. A row shorter than the
// headers shows empty cells instead of being read past its end.
QVariant TTextTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  if (index.column() == 0) return index.row() + 1;
  const QStringList& row = FRows[index.row()];
  return index.column() - 1 < row.size() ? row[index.column() - 1] : QString();
}

QVariant TTextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  // QStringList::value returns an empty string for an index out of range, so an unexpected section
  // is harmless.
  return section == 0 ? QString("№") : FHeaders.value(section - 1);
}

// The login window.

FormAccess::FormAccess(Tmdm& mdm, TBaseOption& options, QWidget* parent) : QDialog(parent), FLogin(mdm, options) {
  setObjectName("FormAccess");
  setWindowTitle(Tr("Авторизация доступа"));
  auto* form = new QFormLayout;
  FUser = new QComboBox(this);
  FUser->setObjectName("User");
  FUser->setEditable(false);
  // The entries keep the order of FLogin.Users(), because accept identifies the user to the login
  // by the index in this box, not by name.
  for (const TUserRow& u : FLogin.Users())
    FUser->addItem(Q(u.Name));
  if (FUser->count() > 0) FUser->setCurrentIndex(0);
  FPassword = new QLineEdit(this);
  FPassword->setObjectName("Password");
  FPassword->setEchoMode(QLineEdit::Password);
  FPassword->installEventFilter(this);
  form->addRow(Tr("Пользователь"), FUser);
  form->addRow(Tr("Пароль"), FPassword);
  FDontAsk = new QCheckBox(Tr("Не спрашивать при следующем запуске"), this);
  FDontAsk->setObjectName("DontAsk");
  auto* buttons = OkCancel(this);
  // Looked up by the object name OkCancel gave it; eventFilter needs the button to move the focus
  // to it.
  FOk = buttons->findChild<QPushButton*>("ok");
  FOk->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(FDontAsk);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

// Enter in the password field moves the focus to OK instead of confirming at once. Returning true
// consumes the key, otherwise it would go on to the dialog, which presses its default button on
// Enter.
bool FormAccess::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPassword && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FOk->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Any result but Ok leaves the window open with the password selected, so that typing replaces it.
// With an empty user list the index passed to Login is -1.
void FormAccess::accept() {
  const TAccessLogin::TResult r = FLogin.Login(FUser->currentIndex(), S(FPassword->text()), FDontAsk->isChecked());
  if (r != TAccessLogin::TResult::Ok) {
    FPassword->selectAll();
    FPassword->setFocus();
    return;
  }
  // This runs only after a successful login. The card reuses the user's name, locked against
  // editing, and SetPassword is called only if the card was accepted with a password that isn't
  // blank; the login window is accepted in either case.
  if (FLogin.MustSetPassword()) {
    FormUserCard card(this);
    card.NameBox()->setText(FUser->currentText());
    card.NameBox()->setReadOnly(true);
    if (card.exec() == QDialog::Accepted && !card.Password().empty()) FLogin.SetPassword(card.Password());
  }
  QDialog::accept();
}

// Esc and the window's close button also end up here, so the login object is told of every way of
// giving up.
void FormAccess::reject() {
  FLogin.Cancel();
  QDialog::reject();
}

bool ShowFormAccess(Tmdm& mdm, TBaseOption& options) {
  FormAccess f(mdm, options, QApplication::activeWindow());
  return f.exec() == QDialog::Accepted;
}

// The user card.

FormUserCard::FormUserCard(QWidget* parent) : QDialog(parent) {
  setObjectName("FormUserCard");
  setWindowTitle(Tr("Пользователь"));
  auto* form = new QFormLayout;
  FName = new QLineEdit(this);
  FName->setObjectName("Name");
  FPassword = new QLineEdit(this);
  FPassword->setObjectName("Password");
  FPassword->setEchoMode(QLineEdit::Password);
  form->addRow(Tr("Имя"), FName);
  form->addRow(Tr("Пароль"), FPassword);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  setMinimumWidth(340);
}

// Blanks at both ends are dropped, so a name made only of blanks counts as empty and is refused by
// accept.
std::string FormUserCard::Name() const {
  return S(FName->text().trimmed());
}

// Trimmed as well: a password of blanks alone reads as empty, which FormAccess::accept takes as no
// new password.
std::string FormUserCard::Password() const {
  return S(FPassword->text().trimmed());
}

// Only the name is required. An empty password passes, since RenameUser uses it to mean that the
// stored one stays.
void FormUserCard::accept() {
  if (Name().empty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Не введено имя пользователя"));
    FName->setFocus();
    return;
  }
  QDialog::accept();
}

// The users window.

FormUserAccess::FormUserAccess(Tmdm& mdm, QWidget* parent) : QDialog(parent), FModel(mdm) {
  setObjectName("FormUserAccess");
  setWindowTitle(Tr("Пользователи"));
  FUsersModel = new TTextTableModel({Tr("Пользователь")}, this);
  FRightsModel = new TTextTableModel({Tr("Объекты доступа"), Tr("Чтение"), Tr("Запись")}, this);
  FUsersView = NewGrid(this, FUsersModel);
  FUsersView->setObjectName("Users");
  FRightsView = NewGrid(this, FRightsModel);
  FRightsView->setObjectName("Rights");
  auto* add = new QPushButton(Tr("Добавить"), this);
  auto* rename = new QPushButton(Tr("Переименовать"), this);
  auto* del = new QPushButton(Tr("Удалить"), this);
  add->setObjectName("Add");
  rename->setObjectName("Rename");
  del->setObjectName("Delete");
  connect(add, &QPushButton::clicked, this, [this] { AddUser(); });
  connect(rename, &QPushButton::clicked, this, [this] { RenameUser(); });
  connect(del, &QPushButton::clicked, this, [this] { DeleteUser(); });
  // Moving to another user, by mouse or keyboard, refills the rights grid. The connection relies
  // on NewGrid having already set the model.
  connect(FUsersView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex&, const QModelIndex&) { ReloadRights(); });
  connect(FRightsView, &QTableView::clicked, this, [this](const QModelIndex& i) { ClickRight(i); });
  auto* tools = new QHBoxLayout;
  tools->addWidget(add);
  tools->addWidget(rename);
  tools->addWidget(del);
  tools->addStretch();
  auto* grids = new QHBoxLayout;
  grids->addWidget(FUsersView, 1);
  grids->addWidget(FRightsView, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addLayout(grids, 1);
  layout->addWidget(OkCancel(this));
  resize(720, 420);
  // Comes last because it fills both grids and reads the current row of the view. No user to keep
  // is given, so the first one is selected.
  Reload(0);
}

// Maps the current row to the user's id, with 0 for no user. An invalid index has row -1, which
// the range check catches.
int32_t FormUserAccess::CurrentUser() const {
  const int row = FUsersView->currentIndex().row();
  return row >= 0 && row < static_cast<int>(FUsers.size()) ? FUsers[row].Id : 0;
}

// Column 1 holds the name, as column 0 is the row number. The rights are reloaded explicitly
// because currentRowChanged isn't emitted when the row is already current.
void FormUserAccess::SelectUser(int row) {
  FUsersView->setCurrentIndex(FUsersModel->index(row, 1));
  ReloadRights();
}

// Rereads the users and selects the one with the id keepUser, or the first row if it isn't found.
// With ids 5, 7, 9 and keepUser 7, row 1 is selected. FUsers is replaced before the rows are
// shown, since CurrentUser looks up ids in it by row.
void FormUserAccess::Reload(int32_t keepUser) {
  FUsers = FModel.Users();
  std::vector<QStringList> rows;
  int select = 0;
  for (size_t i = 0; i < FUsers.size(); ++i) {
    rows.push_back({Q(FUsers[i].Name)});
    if (FUsers[i].Id == keepUser) select = static_cast<int>(i);
  }
  FUsersModel->SetRows(std::move(rows));
  if (!FUsers.empty()) SelectUser(select);
}

// FRights is kept in the order of the grid's rows because ClickRight finds the clicked object by
// row. Without a current user both are emptied.
void FormUserAccess::ReloadRights() {
  const int32_t user = CurrentUser();
  FRights = user > 0 ? FModel.Rights(user) : std::vector<TUserRight>{};
  std::vector<QStringList> rows;
  for (const TUserRight& r : FRights)
    rows.push_back({Q(r.Name), r.Read ? "✓" : "", r.Write ? "✓" : ""});
  FRightsModel->SetRows(std::move(rows));
}

void FormUserAccess::AddUser() {
  FormUserCard card(this);
  if (card.exec() != QDialog::Accepted) return;
  int32_t id = 0;
  // AddUser hands back the new id through its last argument, and Reload uses it to make the new
  // user current.
  if (FModel.AddUser(card.Name(), card.Password(), id) && id > 0) Reload(id);
}

void FormUserAccess::RenameUser() {
  const int row = FUsersView->currentIndex().row();
  if (row < 0 || row >= static_cast<int>(FUsers.size())) return;
  FormUserCard card(this);
  card.NameBox()->setText(Q(FUsers[row].Name));
  // The stored password is never shown: an empty field keeps it.
  if (card.exec() != QDialog::Accepted) return;
  // The row found before the card was opened still fits, as the card is modal and FUsers is
  // replaced only by Reload.
  const int32_t id = FUsers[row].Id;
  if (FModel.RenameUser(id, card.Name(), card.Password())) Reload(id);
}

void FormUserAccess::DeleteUser() {
  const int32_t id = CurrentUser();
  // The deleted id can't be kept, so 0 is passed and the selection falls back to the first user.
  if (id != 0 && FModel.DeleteUser(id)) Reload(0);
}

// Only the marks react: column 2 is reading and column 3 writing, while 0 and 1 are the row number
// and the object's name. The last argument of ToggleRight is true for a click on writing. The grid
// is then reread instead of flipping the one mark, so it shows what the model holds.
void FormUserAccess::ClickRight(const QModelIndex& index) {
  if (!index.isValid() || (index.column() != 2 && index.column() != 3)) return;
  if (index.row() >= static_cast<int>(FRights.size())) return;
  if (FModel.ToggleRight(CurrentUser(), FRights[index.row()].IDObject, index.column() == 3)) ReloadRights();
}

// The window works on the model as the user goes; Commit is called here and Rollback in reject,
// which Cancel, Esc and closing the window all reach. Leaving either call out would leave the
// outcome of the edits undecided on that path.
void FormUserAccess::accept() {
  FModel.Commit();
  QDialog::accept();
}

void FormUserAccess::reject() {
  FModel.Rollback();
  QDialog::reject();
}

bool ShowFormUserAccess(Tmdm& mdm) {
  FormUserAccess f(mdm, QApplication::activeWindow());
  return f.exec() == QDialog::Accepted;
}

// The base chooser.

FormOpenBase::FormOpenBase(Tmdm& mdm, TBaseOption& options, bool hasSave, QWidget* parent)
    : QDialog(parent), FChooser(mdm, options, hasSave) {
  setObjectName("FormOpenBase");
  setWindowTitle(Tr("Выбор базы материалов"));
  auto* mode = new QGroupBox(Tr("Режим работы"), this);
  FLocal = new QRadioButton(Tr("Локально"), mode);
  FNetwork = new QRadioButton(Tr("По сети"), mode);
  FLocal->setObjectName("Local");
  FNetwork->setObjectName("Network");
  auto* modeLayout = new QHBoxLayout(mode);
  modeLayout->addWidget(FLocal);
  modeLayout->addWidget(FNetwork);

  auto* local = new QVBoxLayout;
  local->addWidget(
      new QLabel(Tr("Откройте файл базы данных или введите имя для создания новой базы материалов"), this));
  FFile = new QLineEdit(this);
  FFile->setObjectName("File");
  FFile->setReadOnly(true);
  local->addWidget(FFile);
  auto* localButtons = new QHBoxLayout;
  FFileButton = new QPushButton(Tr("Выбор файла базы"), this);
  FAliasButton = new QPushButton(Tr("Псевдонимы баз"), this);
  localButtons->addWidget(FFileButton);
  localButtons->addWidget(FAliasButton);
  localButtons->addStretch();
  local->addLayout(localButtons);

  auto* net = new QGridLayout;
  FFind = new QPushButton(Tr("Поиск компьютеров в сети"), this);
  FFind->setObjectName("Find");
  FProgress = new QProgressBar(this);
  FProgress->setRange(0, 100);
  FProgress->hide();
  net->addWidget(FFind, 0, 0);
  net->addWidget(FProgress, 0, 1);
  net->addWidget(new QLabel(Tr("Имя компьютера"), this), 1, 0, 1, 2);
  FComputer = new QComboBox(this);
  FComputer->setObjectName("Computer");
  FComputer->setEditable(true);
  FLoad = new QPushButton(Tr("Загрузить псевдонимы баз"), this);
  FLoad->setObjectName("Load");
  net->addWidget(FComputer, 2, 0);
  net->addWidget(FLoad, 2, 1);
  net->addWidget(new QLabel(Tr("Локальный путь к файлу базы или псевдоним базы из списка"), this), 3, 0, 1, 2);
  FBase = new QComboBox(this);
  FBase->setObjectName("Base");
  FBase->setEditable(true);
  net->addWidget(FBase, 4, 0, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mode);
  layout->addLayout(local);
  layout->addLayout(net);
  layout->addWidget(OkCancel(this));

  // Switching the mode toggles both buttons, so UpdateMode can run twice for one click; it only
  // copies the state of the network button, so repeating it changes nothing.
  connect(FLocal, &QRadioButton::toggled, this, [this] { UpdateMode(); });
  connect(FNetwork, &QRadioButton::toggled, this, [this] { UpdateMode(); });
  // Text with a quote in it, however it got into the field, is passed through the chooser, and the
  // field then takes the chooser's form of it.
  connect(FFile, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t.contains('"')) SetFileText(t);
  });
  connect(FFileButton, &QPushButton::clicked, this, [this] {
    const std::string file = PickBaseFile(this, "Введите имя файла", FChooser.FileBox());
    if (!file.empty()) SetFileText(Q(file));
  });
  connect(FAliasButton, &QPushButton::clicked, this, [this] { ShowFormAliases(BaseOption()); });
  connect(FFind, &QPushButton::clicked, this, [this] { FindComputers(); });
  connect(FLoad, &QPushButton::clicked, this, [this] { LoadAliases(); });

  (FChooser.Network() ? FNetwork : FLocal)->setChecked(true);
  // The chooser's own file is preferred and its proposal fills in when there is none. The next
  // line writes the shown text back, so that the chooser and the field agree even if the user
  // touches nothing.
  FFile->setText(Q(FChooser.FileBox().empty() ? FChooser.ProposedFile() : FChooser.FileBox()));
  FChooser.SetFileBox(S(FFile->text()));
  FComputer->setEditText(Q(FChooser.Computer()));
  FBase->setEditText(Q(FChooser.BaseBox()));
  UpdateMode();
  setMinimumWidth(620);
}

// Passes the mode to the chooser and enables only the controls of that mode. The others keep their
// text, so switching back loses nothing.
void FormOpenBase::UpdateMode() {
  const bool net = FNetwork->isChecked();
  FChooser.SetNetwork(net);
  FFile->setEnabled(!net);
  FFileButton->setEnabled(!net);
  FAliasButton->setEnabled(!net);
  FComputer->setEnabled(net);
  FFind->setEnabled(net);
  FLoad->setEnabled(net);
  FBase->setEnabled(net);
}

// The chooser gets the text first and the field shows what it made of it. The comparison matters
// because setText emits textChanged, whose handler calls back here for text with a quote; once
// both are equal the calls stop.
void FormOpenBase::SetFileText(const QString& text) {
  FChooser.SetFileBox(S(text));
  const QString clean = Q(FChooser.FileBox());
  if (FFile->text() != clean) FFile->setText(clean);
}

// The computer's name is handed over first, since the chooser loads for the computer it holds. On
// failure the old list is cleared, so aliases of another computer don't stay on offer, and the
// focus goes to the name if it is empty.
void FormOpenBase::LoadAliases() {
  FChooser.SetComputer(S(FComputer->currentText()));
  if (!FChooser.LoadAliases()) {
    if (FChooser.Computer().empty()) FComputer->setFocus();
    FBase->clear();
    return;
  }
  FBase->clear();
  for (const std::string& n : FChooser.AliasNames())
    FBase->addItem(Q(n));
  // The first item added to an empty combo box becomes current and puts its text in the edit.
  // Clearing the edit leaves the choice to the user: with aliases "A" and "B" the field would
  // otherwise show "A".
  FBase->setEditText(QString());
}

void FormOpenBase::FindComputers() {
  FProgress->setValue(0);
  FProgress->show();
  const std::vector<std::string> found = FChooser.FindComputers();
  FProgress->setMaximum(static_cast<int>(found.size()) + 1);
  // The typed name has to be saved before clear, which empties the edit as well; it is put back
  // after the list is filled, replacing the first computer found.
  const QString current = FComputer->currentText();
  FComputer->clear();
  for (const std::string& c : found)
    FComputer->addItem(Q(c));
  FComputer->setEditText(current);
  FProgress->hide();
}

// The edits in the combo boxes aren't tracked while typing, so all fields are copied to the
// chooser before it decides. If its Accept returns false, the window stays open.
void FormOpenBase::accept() {
  FChooser.SetNetwork(FNetwork->isChecked());
  FChooser.SetFileBox(S(FFile->text()));
  FChooser.SetComputer(S(FComputer->currentText()));
  FChooser.SetBaseBox(S(FBase->currentText()));
  if (FChooser.Accept()) QDialog::accept();
}

bool ShowFormOpenBase(Tmdm& mdm, TBaseOption& options, bool hasSave) {
  FormOpenBase f(mdm, options, hasSave, QApplication::activeWindow());
  if (f.exec() == QDialog::Accepted) return true;
  // After a cancelled window the chooser decides the answer, so the result isn't necessarily
  // false. The form is still alive here, and its chooser with it.
  return f.Chooser().Cancel();
}

// The alias card and window.

FormAliasCard::FormAliasCard(QWidget* parent) : QDialog(parent) {
  setObjectName("FormAliasCard");
  setWindowTitle(Tr("Псевдоним"));
  auto* form = new QFormLayout;
  FAlias = new QLineEdit(this);
  FAlias->setObjectName("Alias");
  FFile = new QLineEdit(this);
  FFile->setObjectName("File");
  auto* pick = new QPushButton("…", this);
  connect(pick, &QPushButton::clicked, this, [this] {
    // A cancelled file dialog returns an empty string and leaves the typed path as it was.
    const std::string f = PickBaseFile(this, "Выберите файл базы материалов и комплектующих", S(FFile->text()));
    if (!f.empty()) FFile->setText(Q(f));
  });
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FFile, 1);
  fileRow->addWidget(pick);
  form->addRow(Tr("Псевдоним базы"), FAlias);
  form->addRow(Tr("Файл базы"), fileRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  setMinimumWidth(420);
}

// Both fields must hold more than blanks; otherwise the card reports it and stays open with the
// input intact.
void FormAliasCard::accept() {
  if (FAlias->text().trimmed().isEmpty() || FFile->text().trimmed().isEmpty()) {
    orv::TDialogs::ErrBox(orv::TranslateStr("Некорректно введены данные"));
    return;
  }
  QDialog::accept();
}

// The registry is held by reference and must outlive the window. There is only a Close button, as
// additions and deletions go to the registry at once and there is nothing to confirm at the end.
FormAliases::FormAliases(TAliasRegistry& registry, QWidget* parent) : QDialog(parent), FRegistry(registry) {
  setObjectName("FormAliases");
  setWindowTitle(Tr("Псевдонимы баз материалов и комплектующих"));
  FModel = new TTextTableModel({Tr("Псевдоним"), Tr("Локальный путь к файлу базы")}, this);
  FView = NewGrid(this, FModel);
  FView->setObjectName("Aliases");
  auto* add = new QPushButton(Tr("Добавить псевдоним"), this);
  auto* del = new QPushButton(Tr("Удалить псевдоним"), this);
  connect(add, &QPushButton::clicked, this, [this] { AddAlias(); });
  connect(del, &QPushButton::clicked, this, [this] { DeleteAlias(); });
  auto* tools = new QHBoxLayout;
  tools->addWidget(add);
  tools->addWidget(del);
  tools->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(FView, 1);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(close);
  resize(640, 360);
  Reload();
}

// FRows mirrors the grid row by row, which lets DeleteAlias find the entry behind the current row.
void FormAliases::Reload() {
  FRows = FRegistry.Rows();
  std::vector<QStringList> rows;
  for (const TAliasRow& r : FRows)
    rows.push_back({Q(r.Name), Q(r.Path)});
  FModel->SetRows(std::move(rows));
}

// The list is reread only if the registry took the alias; the overload without arguments gets the
// values from the card and ends here.
void FormAliases::AddAlias(const std::string& name, const std::string& path) {
  if (FRegistry.Add(name, path)) Reload();
}

void FormAliases::AddAlias() {
  FormAliasCard card(this);
  if (card.exec() == QDialog::Accepted) AddAlias(S(card.AliasBox()->text()), S(card.FileBox()->text()));
}

void FormAliases::DeleteAlias() {
  const int row = FView->currentIndex().row();
  if (row < 0 || row >= static_cast<int>(FRows.size())) return;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить псевдоним \"%s\"?", {FRows[row].Name}),
                                  orv::mtConfirmation))
    return;
  // The user is asked by the alias's name, but the entry is deleted by its key. The row is used
  // before Reload, which replaces FRows.
  FRegistry.Delete(FRows[row].Key);
  Reload();
}

void ShowFormAliases(const TBaseOption& options) {
  TAliasRegistry registry(options);
  // If the registry can't be opened, no window appears. It is declared before the form, so it is
  // destroyed after it.
  if (!registry.Open("localhost")) return;
  FormAliases f(registry, QApplication::activeWindow());
  f.exec();
}

// Has to run before the login or the base chooser is first asked for, since the callbacks set here
// are what opens these windows. Each passes back the bool of its Show function.
void RegisterAccessWindows() {
  SetLoginWindow([](Tmdm& mdm, TBaseOption& o) { return ShowFormAccess(mdm, o); });
  SetBaseChooser([](Tmdm& mdm, TBaseOption& o, bool save) { return ShowFormOpenBase(mdm, o, save); });
}

} // namespace stoverk
