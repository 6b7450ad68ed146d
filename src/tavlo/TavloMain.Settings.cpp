// "TavloSettings.xml": the root "Documents" with "ConstantParams" (lines
// name=value), "ComplexParams" (one "ComplexParam" per composite) and
// "DesignParam" (the designer's scale and grid-step choices, the window's
// size and state, the last CSV export settings file).
#include <filesystem>

#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "tavlo/TavloMain.h"

namespace orv::tavlo {

namespace fs = std::filesystem;

void TTavloMain::ReadSettings() {
  const std::string file = SettingsFile();
  std::error_code ec;
  // A missing file is no error: the values already held stay as they are.
  if (!fs::is_regular_file(file, ec)) return;
  TNativeXml doc;
  try {
    doc.LoadFromFile(file);
  } catch (const std::exception&) {
    // Kept beside, so that no constant or composite is lost.
    const std::string bak = file + ".bak";
    // An earlier .bak gives way to the newest unreadable file. Both calls report through ec
    // instead of throwing, so a failure here does not stop the start.
    fs::remove(bak, ec);
    fs::rename(file, bak, ec);
    TMessageRequest next;
    next.MessageCaption = "Ошибка";
    TDialogs::ErrBox("Файл настроек " + file + " повреждён и не может быть прочитан. Он сохранён как " + bak +
                     ", программа запущена с настройками по умолчанию.");
    return;
  }
  // The parsed document goes on as text, so a file and a text are taken in by the same code.
  ReadSettingsText(doc.WriteToString());
}

// A section that is absent leaves its part unchanged. Inside "DesignParam", a missing width or
// height keeps the present value, while the two index choices fall back to 2.
void TTavloMain::ReadSettingsText(const std::string& xml) {
  TNativeXml doc;
  doc.ReadFromString(xml);
  TXmlNode root = doc.Root();
  if (TXmlNode n = root.NodeByName("ConstantParams")) FParams.SetConstantParamAsText(n.ValueAsString());
  if (TXmlNode n = root.NodeByName("ComplexParams")) FParams.LoadComplexParamFromXML(n);
  if (TXmlNode d = root.NodeByName("DesignParam")) {
    FDesign.ScaleIndex = d.ReadInteger("ScaleIndex", 2);
    FDesign.GridStepIndex = d.ReadInteger("GridStepIndex", 2);
    FDesign.Width = d.ReadInteger("Width", FDesign.Width);
    FDesign.Height = d.ReadInteger("Height", FDesign.Height);
    FDesign.WindowState = d.ReadInteger("WindowState", 0);
    FDesign.ExportCSVSetting = d.ReadString("ExportCSVSetting");
  }
  // Columns are built from the parameter lists, so this must follow both loads. Constant columns
  // start hidden and are offered in the chooser.
  RebuildConstantColumns(false);
  RebuildComplexColumns();
}

// The node and value names must stay the same as those ReadSettingsText looks for, or a saved
// setting is not found again.
std::string TTavloMain::SettingsText() const {
  TNativeXml doc("Documents");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  TXmlNode root = doc.Root();
  root.WriteString("ConstantParams", FParams.ConstantParamAsText());
  TXmlNode complex = root.NodeNew("ComplexParams");
  FParams.SaveComplexParamToXML(complex);
  TXmlNode d = root.NodeNew("DesignParam");
  d.WriteInteger("ScaleIndex", FDesign.ScaleIndex);
  d.WriteInteger("GridStepIndex", FDesign.GridStepIndex);
  d.WriteInteger("Width", FDesign.Width);
  d.WriteInteger("Height", FDesign.Height);
  d.WriteInteger("WindowState", FDesign.WindowState);
  d.WriteString("ExportCSVSetting", FDesign.ExportCSVSetting);
  return doc.WriteToString();
}

void TTavloMain::WriteSettings() const {
  TNativeXml doc;
  doc.ReadFromString(SettingsText());
  // This is a second document, parsed from the text, so the format is set on it as well.
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  doc.SaveToFile(SettingsFile());
}

} // namespace orv::tavlo
