// The row filter of the material pickers (the selection window and the
// add dialogs share it) and the group the selection window remembers in
// "BaseSettings.xml" ("Table_SelectionMaterial"/"IDActiveGroup").
#pragma once

#include <cstdint>
#include <string>

namespace estimate {

class TMaterialFilter {
public:
  enum TField : uint8_t { mfArticle = 0, mfName = 1 };

  TField Field() const { return FField; }
  void SetField(TField f) { FField = f; }
  const std::string& Text() const { return FText; }
  bool Active() const { return FActive; }

  // Enter in the edit: on for a non-empty trimmed text, off otherwise.
  void Enter(const std::string& text);
  // The filter button: off, then on again for a non-empty text.
  void Button(const std::string& text) { Enter(text); }
  // The tree focus moved: the edit emptied and the filter off.
  void Reset();
  // A row passes when the filter is off, or the upper-cased text occurs in
  // the upper-cased article or name (by the field chosen).
  bool Passes(const std::string& article, const std::string& name) const;

private:
  TField FField = mfName;
  std::string FText, FKey;
  bool FActive = false;
};

// The remembered group: 0 when the file is missing or cannot be read.
int32_t LoadSelectedGroup(const std::string& fileName);
// Into the file (a new one with the root "Settings" when it cannot be
// read), its other elements kept.
void SaveSelectedGroup(const std::string& fileName, int32_t idGroup);

} // namespace estimate
