// Kernel3D: the registry of persistent classes. Stored model documents do
// not name classes directly: an XBS model document tags every object with an
// integer stream identifier, an XML model stream with a short XML name. The
// registry maps between the object classes and these two tags; reading a
// document creates each object through the class found here.
//
// One process-wide registry exists. It is filled once at start-up, before
// any document is read, and only read afterwards (also from worker threads,
// without locks). The same class may be registered several times and one
// identifier may be registered for several classes: every look-up takes the
// first matching record in registration order, so writers always write the
// tags of a class's first registration while readers accept all of them.
// Classes match exactly: a derived class that is not registered itself has
// no tags, even when its ancestor has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/Kernel3D.Types.h"

namespace orv {

struct T3DClassRegisterInfo {
  T3DObjectClass Class3D = nullptr;
  int32_t StreamID = 0;
  std::string XmlName; // compared byte by byte (case-sensitive)
};

class T3DRegisteredClasses {
public:
  // Appends a record; no checks.
  void Add(T3DObjectClass class3D, int32_t streamID, const std::string& xmlName);
  // A record with exactly this class exists.
  bool IsRegistered(T3DObjectClass class3D) const;
  // Tags of the first record of exactly this class; an unregistered class
  // raises E3DError "class %s have not been registered" with its name.
  int32_t GetStreamID(T3DObjectClass class3D) const;
  std::string GetXmlName(T3DObjectClass class3D) const;
  // Class of the first record with the identifier; an unknown one raises
  // E3DUnknownObj "class %d have not been registered".
  T3DObjectClass Get3DClass(int32_t streamID) const;
  // Class of the first record with the name; an unknown one raises E3DError
  // "class %s have not been registered".
  T3DObjectClass Get3DClass(const std::string& xmlName) const;

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  const std::vector<T3DClassRegisterInfo>& Items() const { return FList; }

private:
  const T3DClassRegisterInfo& FindClass(T3DObjectClass class3D) const;
  std::vector<T3DClassRegisterInfo> FList; // in registration order
};

// The process-wide registry.
T3DRegisteredClasses& RegisteredClasses();

// The class operations of the registry as the object classes use them.
void RegisterClass(T3DObjectClass class3D, int32_t id, const std::string& xmlName);
int32_t GetRegisteredID(T3DObjectClass class3D);
std::string GetRegisteredXml(T3DObjectClass class3D);
T3DObjectClass Find3DClass(int32_t id);
T3DObjectClass Find3DClass(const std::string& xmlName);
bool ClassRegistered(T3DObjectClass class3D);

} // namespace orv
