// The pieces of the base windows' settings in "BaseSettings.xml": one
// element per window below the root "Settings", one child element per value
// holding its text. A missing or unreadable file reads as an empty
// document, and a writer keeps the other elements of the file.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "formats/NativeXml.h"

namespace stoverk {

// The file, or an empty document with the root "Settings".
void LoadSettingsTolerant(orv::TNativeXml& doc, const std::string& fileName);
// The child's value, def when there is no node or no child.
int32_t ReadSettingInt(orv::TXmlNode node, const char* name, int32_t def);
// A new child holding the value (written whatever it is).
void WriteSettingInt(orv::TXmlNode node, const char* name, int32_t value);
// Column widths: one child per field below the child "name".
void ReadSettingWidths(orv::TXmlNode node, const char* name, std::map<std::string, int32_t>& widths);
void WriteSettingWidths(orv::TXmlNode node, const char* name, const std::map<std::string, int32_t>& widths);

} // namespace stoverk
