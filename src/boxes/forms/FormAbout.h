// The about box of Tessalorn8, "О программе": the picture "IMAGELOGO_2",
// the file version and date, the maker's notices and its web and mail
// links, and "ОК".
#pragma once

#include <QDialog>
#include <QLabel>

#include <string>

class QPushButton;

namespace orv {

// A link label: blue and underlined under the pointer, black otherwise (its
// other font styles kept); a click opens its address through the desktop.
class TLinkLabel : public QLabel {
public:
  TLinkLabel(const QString& text, QString url, QWidget* parent);
  const QString& Url() const { return FUrl; }
  // Opens the address; failures of the desktop are ignored.
  void Open() const;

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void SetHot(bool hot);
  QString FUrl;
};

class TFormAbout : public QDialog {
public:
  // version and date: the texts shown; by default those of the program
  // (GetFileVersionAndDate).
  explicit TFormAbout(QWidget* parent = nullptr);
  TFormAbout(const std::string& version, const std::string& date, QWidget* parent = nullptr);

  // Shows the about box modally over the active window.
  static void ShowForm();

  QLabel* ImageLogo = nullptr;
  QLabel* LabelVer = nullptr;
  QLabel* LabelDate = nullptr;
  QLabel* LabelCopyright = nullptr;
  QLabel* LabelLegal = nullptr;
  TLinkLabel* LabelWWW = nullptr;
  TLinkLabel* LabelMail = nullptr;
  QPushButton* ButtonOK = nullptr;
  QWidget* Panel2 = nullptr;
  QWidget* PanelVer = nullptr;

private:
  void Build(const std::string& version, const std::string& date);
};

// The maker's addresses shown by the about box.
constexpr const char* MakerWebAddress = "https://orvel.example.org";
constexpr const char* MakerMailAddress = "support@orvel.example.org";

} // namespace orv
