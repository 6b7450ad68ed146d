// The place of a price window kept in its work's settings values: the
// window's state ("WindowState": 0 normal, 1 minimised, 2 maximised), size
// ("FormHeight", "FormWidth") and one width per grid column by the
// column's name.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace estimate {

struct TColumnWidths {
  std::vector<std::string> Names;
  std::function<int(int)> Get;
  std::function<void(int, int)> Set;
};

inline void PutWindowPlace(const QWidget& w, const TColumnWidths& c, std::map<std::string, int32_t>& values) {
  values["WindowState"] = w.isMaximized() ? 2 : w.isMinimized() ? 1 : 0;
  values["FormHeight"] = w.height();
  values["FormWidth"] = w.width();
  for (size_t i = 0; i < c.Names.size(); ++i)
    values[c.Names[i]] = c.Get(static_cast<int>(i));
}

inline void TakeWindowPlace(QWidget& w, const TColumnWidths& c, std::map<std::string, int32_t>& values) {
  w.resize(values["FormWidth"], values["FormHeight"]);
  if (values["WindowState"] == 2) w.setWindowState(Qt::WindowMaximized);
  for (size_t i = 0; i < c.Names.size(); ++i)
    c.Set(static_cast<int>(i), values[c.Names[i]]);
}

} // namespace estimate
