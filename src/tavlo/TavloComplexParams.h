// The files the parameter dialogs load and save.
//
// Composite parameter files (".xml"): the root "Document" with the child
// "ComplexParams", which holds one "Param" per composite in the file form of
// TComplexParam (SaveToXML / LoadFromXML).
//
// Constants files (".txt"): lines "name=value" in the ANSI code page, each
// ended by CR LF.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tavlo/TavloMain.h"
#include "tavlo/UN_TavloClass.h"

namespace orv::tavlo {

// An owning list of composites: the composite dialog's working copy.
class TComplexParamList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TComplexParam* Items(int32_t i) const { return FItems[i].get(); }
  TComplexParam* Add(std::unique_ptr<TComplexParam> param);
  void Delete(int32_t i);
  void Clear() { FItems.clear(); }

  // A missing file is ignored; a file without "ComplexParams" changes
  // nothing; else the list becomes the file's "Param" elements in order.
  // Raises EXmlError for a file that is no XML.
  void LoadFromFile(const std::string& path);
  void LoadFromText(const std::string& xml);
  void SaveToFile(const std::string& path) const;
  std::string Text() const;

private:
  std::vector<std::unique_ptr<TComplexParam>> FItems;
};

// The lines of a constants file, and the file of such lines.
std::vector<std::string> LoadConstantsFile(const std::string& path);
void SaveConstantsFile(const std::string& path, const std::vector<std::string>& lines);

// What the main window does when the parameter dialogs close with OK: every
// constant (composite) is deleted, the new ones are added in order and
// their columns and list entries are made again. Constant lines whose name
// is a data parameter are skipped.
void ReplaceConstantParams(TTavloMain& main, const std::vector<std::string>& lines);
void ReplaceComplexParams(TTavloMain& main, const TComplexParamList& list);

} // namespace orv::tavlo
