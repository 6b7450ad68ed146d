// The splash window of Tessalorn8, shown while the main window is being
// made: no border, on top, centred, the picture "IMAGELOGO" with the maker's
// notice at its lower edge.
#pragma once

#include <QWidget>

#include "platform/Exceptions.h"

class QFrame;
class QLabel;
class QPixmap;

namespace orv {

class EResNotFound : public Exception {
public:
  using Exception::Exception;
};

// Loads a JPEG picture of the program's resources ("IMAGELOGO",
// "IMAGELOGO_2"); raises EResNotFound "Resource %s not found" when it is
// missing or unreadable.
QPixmap LoadResourcePicture(const char* name);

class TFormSplash : public QWidget {
public:
  explicit TFormSplash(QWidget* parent = nullptr);

  QLabel* ImageLogo = nullptr;
  QLabel* LabelNotice = nullptr;

private:
  QFrame* FPanel = nullptr;
};

} // namespace orv
