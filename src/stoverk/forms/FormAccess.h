// The windows of the users of the materials base and of its choice: the
// login "Авторизация доступа", the users window "Пользователи" with its card
// "Пользователь", the base chooser "Выбор базы материалов" and the alias
// window "Псевдонимы баз материалов и комплектующих" with its card.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_OpenBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QProgressBar;

namespace stoverk {

// A table of texts with a running number in its first column.
class TTextTableModel : public QAbstractTableModel {
public:
  explicit TTextTableModel(QStringList headers, QObject* parent = nullptr);
  void SetRows(std::vector<QStringList> rows);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  QStringList FHeaders;
  std::vector<QStringList> FRows;
};

class FormAccess : public QDialog {
public:
  FormAccess(Tmdm& mdm, TBaseOption& options, QWidget* parent = nullptr);
  QComboBox* UserBox() const { return FUser; }
  QLineEdit* PasswordBox() const { return FPassword; }
  QCheckBox* DontAskBox() const { return FDontAsk; }
  QPushButton* OkButton() const { return FOk; }
  void accept() override;
  void reject() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TAccessLogin FLogin;
  QComboBox* FUser;
  QLineEdit* FPassword;
  QCheckBox* FDontAsk;
  QPushButton* FOk;
};

// The login window, modal: true when closed with OK.
bool ShowFormAccess(Tmdm& mdm, TBaseOption& options);

class FormUserCard : public QDialog {
public:
  explicit FormUserCard(QWidget* parent = nullptr);
  QLineEdit* NameBox() const { return FName; }
  QLineEdit* PasswordBox() const { return FPassword; }
  std::string Name() const;
  std::string Password() const;
  void accept() override;

private:
  QLineEdit* FName;
  QLineEdit* FPassword;
};

class FormUserAccess : public QDialog {
public:
  explicit FormUserAccess(Tmdm& mdm, QWidget* parent = nullptr);
  QTableView* UsersView() const { return FUsersView; }
  QTableView* RightsView() const { return FRightsView; }
  TUserAccessModel& Model() { return FModel; }
  int32_t CurrentUser() const;
  void SelectUser(int row);
  void AddUser();
  void RenameUser();
  void DeleteUser();
  void ClickRight(const QModelIndex& index);
  void accept() override;
  void reject() override;

private:
  void Reload(int32_t keepUser);
  void ReloadRights();
  TUserAccessModel FModel;
  std::vector<TUserRow> FUsers;
  std::vector<TUserRight> FRights;
  TTextTableModel* FUsersModel;
  TTextTableModel* FRightsModel;
  QTableView* FUsersView;
  QTableView* FRightsView;
};

// The users window, modal: true when closed with OK.
bool ShowFormUserAccess(Tmdm& mdm);

class FormOpenBase : public QDialog {
public:
  FormOpenBase(Tmdm& mdm, TBaseOption& options, bool hasSave, QWidget* parent = nullptr);
  TOpenBaseChooser& Chooser() { return FChooser; }
  QRadioButton* LocalButton() const { return FLocal; }
  QRadioButton* NetworkButton() const { return FNetwork; }
  QLineEdit* FileBox() const { return FFile; }
  QComboBox* ComputerBox() const { return FComputer; }
  QComboBox* BaseBox() const { return FBase; }
  QPushButton* LoadButton() const { return FLoad; }
  QPushButton* FindButton() const { return FFind; }
  void SetFileText(const QString& text);
  void LoadAliases();
  void FindComputers();
  void accept() override;

private:
  void UpdateMode();
  TOpenBaseChooser FChooser;
  QRadioButton* FLocal;
  QRadioButton* FNetwork;
  QLineEdit* FFile;
  QPushButton* FFileButton;
  QPushButton* FAliasButton;
  QPushButton* FFind;
  QProgressBar* FProgress;
  QComboBox* FComputer;
  QPushButton* FLoad;
  QComboBox* FBase;
};

// The chooser, modal (TFrmOpen.ShowForm): true when a base was chosen; a
// cancel reconnects a base that was connected before.
bool ShowFormOpenBase(Tmdm& mdm, TBaseOption& options, bool hasSave);

class FormAliasCard : public QDialog {
public:
  explicit FormAliasCard(QWidget* parent = nullptr);
  QLineEdit* AliasBox() const { return FAlias; }
  QLineEdit* FileBox() const { return FFile; }
  void accept() override;

private:
  QLineEdit* FAlias;
  QLineEdit* FFile;
};

class FormAliases : public QDialog {
public:
  explicit FormAliases(TAliasRegistry& registry, QWidget* parent = nullptr);
  QTableView* View() const { return FView; }
  // The card's values (a test gives them without the card).
  void AddAlias(const std::string& name, const std::string& path);
  void AddAlias();
  void DeleteAlias();

private:
  void Reload();
  TAliasRegistry& FRegistry;
  std::vector<TAliasRow> FRows;
  TTextTableModel* FModel;
  QTableView* FView;
};

// Opens the registry on "localhost" and shows the alias window.
void ShowFormAliases(const TBaseOption& options);

// Registers the login window and the chooser with the library.
void RegisterAccessWindows();

} // namespace stoverk
