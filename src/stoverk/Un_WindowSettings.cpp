/*
 * Reads and writes integers and column widths as child elements of an XML node, with readers that
 * fall back to a default or leave the map alone when an element is absent.
 */
#include "stoverk/Un_WindowSettings.h"

#include "platform/Exceptions.h"

namespace stoverk {

void LoadSettingsTolerant(orv::TNativeXml& doc, const std::string& fileName) {
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::Exception&) {
    doc.Clear();
    doc.SetRootName("Settings");
  }
}

int32_t ReadSettingInt(orv::TXmlNode n, const char* name, int32_t def) {
  if (!n) return def;
  orv::TXmlNode c = n.NodeByName(name);
  return c ? c.ValueAsIntegerDef(def) : def;
}

void WriteSettingInt(orv::TXmlNode n, const char* name, int32_t v) {
  n.NodeNew(name).SetValueAsString(std::to_string(v));
}

// Widths already in the map stay for fields without an element. Text that is no number gives 0,
// which ApplyColumnWidths skips.
void ReadSettingWidths(orv::TXmlNode n, const char* name, std::map<std::string, int32_t>& widths) {
  orv::TXmlNode c = n ? n.NodeByName(name) : orv::TXmlNode();
  if (!c) return;
  for (orv::TXmlNode w : c.Children())
    widths[w.Name()] = w.ValueAsIntegerDef(0);
}

void WriteSettingWidths(orv::TXmlNode n, const char* name, const std::map<std::string, int32_t>& widths) {
  orv::TXmlNode c = n.NodeNew(name);
  for (const auto& [field, width] : widths)
    WriteSettingInt(c, field.c_str(), width);
}

} // namespace stoverk
