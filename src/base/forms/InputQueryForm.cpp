#include "base/forms/InputQueryForm.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "base/Localization.h"

namespace orv {

namespace {

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

QRect ToRect(const TTaskRect& r) {
  return QRect(r.Left, r.Top, r.Width, r.Height);
}

} // namespace

TInputQueryForm::TInputQueryForm(TInputQuery& query, QWidget* parent) : TForm(parent), FQuery(query) {
  SetNoTranslate(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ToQ(query.Caption()));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);

  FPrompt = new QLabel(ToQ(query.Prompt()), this);
  FPrompt->setWordWrap(true);
  QWidget* field;
  if (query.HasValueList()) {
    FCombo = new QComboBox(this);
    FCombo->setEditable(true);
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& v : query.ValueList())
      FCombo->addItem(ToQ(v));
    FEdit = FCombo->lineEdit();
    field = FCombo;
  } else {
    FEdit = new QLineEdit(this);
    field = FEdit;
  }
  FEdit->setText(ToQ(query.Text()));
  FEdit->selectAll();
  FPrompt->setBuddy(field);

  auto* panel = new QWidget(this);
  panel->setAutoFillBackground(true);
  panel->setBackgroundRole(QPalette::Button);
  FOk = new QPushButton(panel);
  FOk->setDefault(true);
  FCancel = new QPushButton(panel);

  QFontMetrics fm(font());
  TTaskSize average{fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52, fm.height()};
  TInputQueryLayout l = TInputQuery::Layout(
      average,
      [&](int32_t maxWidth) {
        QRect r = fm.boundingRect(QRect(0, 0, maxWidth, 10240), Qt::TextWordWrap, FPrompt->text());
        return TTaskSize{r.width(), r.height()};
      },
      field->sizeHint().height());
  FPrompt->setGeometry(ToRect(l.Prompt));
  field->setGeometry(ToRect(l.Edit));
  panel->setGeometry(ToRect(l.ButtonPanel));
  FOk->setGeometry(ToRect(l.OkButton));
  FCancel->setGeometry(ToRect(l.CancelButton));
  setFixedSize(l.ClientWidth, l.ClientHeight);
  if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

  QObject::connect(FEdit, &QLineEdit::textChanged, this, [this](const QString& t) { TextChanged(t); });
  QObject::connect(FOk, &QPushButton::clicked, this, [this] { OkClicked(); });
  QObject::connect(FCancel, &QPushButton::clicked, this, [this] { reject(); });
  TextChanged(FEdit->text());
  GTTranslate();
  AfterCreate();
  field->setFocus();
}

void TInputQueryForm::GTTranslate() {
  FOk->setText(ToQ(TranslateStr(TInputQuery::OkCaption)));
  FCancel->setText(ToQ(TranslateStr(TInputQuery::CancelCaption)));
}

void TInputQueryForm::TextChanged(const QString& text) {
  FQuery.SetText(text.toStdString());
  FOk->setEnabled(FQuery.OkEnabled());
}

void TInputQueryForm::OkClicked() {
  if (FQuery.Accept()) accept();
}

} // namespace orv
