// The system clipboard of the 2D documents through QClipboard: the
// program's formats travel as MIME data ("application/x-orvel-frw",
// "application/x-orvel-3d-objects").
#pragma once

#include "doc2d/ExtClipboard.h"

namespace orv {

class TQtClipboard2D : public IClipboard2D {
public:
  bool HasFormat(const std::string& mime) override;
  // EClipboardError "Can not get access to clipboard data" without a
  // running application.
  bool GetData(const std::string& mime, std::vector<uint8_t>& data) override;
  void SetData(const std::string& mime, const std::vector<uint8_t>& data) override;
};

// Makes the 2D clipboard of the process the system clipboard.
void RegisterQtClipboard2D();

} // namespace orv
