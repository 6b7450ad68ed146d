/*
 * Maps object classes to their stream identifiers and XML names, and back, by linear search
 * through one shared list. RegisterClass fills that list through RegisteredClasses; the free
 * functions and the TObject3D members are thin forwards to the same instance. A failed tag or
 * class look-up raises an exception, so callers that only want to ask use the ClassRegistered or
 * IsRegistered path.
 */
#include "kernel/Kernel3D.Registry.h"

#include "kernel/Kernel3D.Object.h"

namespace orv {

namespace {

// Being noreturn, it lets the look-ups below end with this call and no return value.
[[noreturn]] void RaiseNotRegistered(const std::string& what) {
  throw E3DError(Format("class %s have not been registered", what.c_str()));
}

} // namespace

void T3DRegisteredClasses::Add(T3DObjectClass class3D, int32_t streamID, const std::string& xmlName) {
  FList.push_back({class3D, streamID, xmlName});
}

bool T3DRegisteredClasses::IsRegistered(T3DObjectClass class3D) const {
  for (const T3DClassRegisterInfo& info : FList)
    if (info.Class3D == class3D) return true;
  return false;
}

// The reference points into FList and may dangle after the next Add, which can reallocate the
// vector; the two callers here copy the field out at once.
const T3DClassRegisterInfo& T3DRegisteredClasses::FindClass(T3DObjectClass class3D) const {
  for (const T3DClassRegisterInfo& info : FList)
    if (info.Class3D == class3D) return info;
  RaiseNotRegistered(class3D ? class3D->ClassName() : "nil");
}

int32_t T3DRegisteredClasses::GetStreamID(T3DObjectClass class3D) const {
  return FindClass(class3D).StreamID;
}

std::string T3DRegisteredClasses::GetXmlName(T3DObjectClass class3D) const {
  return FindClass(class3D).XmlName;
}

T3DObjectClass T3DRegisteredClasses::Get3DClass(int32_t streamID) const {
  for (const T3DClassRegisterInfo& info : FList)
    if (info.StreamID == streamID) return info.Class3D;
  // Unknown identifiers raise E3DUnknownObj, whereas unknown names raise E3DError, so handlers can
  // tell the two look-ups apart.
  throw E3DUnknownObj(Format("class %d have not been registered", streamID));
}

T3DObjectClass T3DRegisteredClasses::Get3DClass(const std::string& xmlName) const {
  for (const T3DClassRegisterInfo& info : FList)
    if (info.XmlName == xmlName) return info.Class3D;
  RaiseNotRegistered(xmlName);
}

T3DRegisteredClasses& RegisteredClasses() {
  // Built on the first call, so registrations made from static initialisers in other source files
  // find a constructed list whatever their order.
  static T3DRegisteredClasses registry;
  return registry;
}

void RegisterClass(T3DObjectClass class3D, int32_t id, const std::string& xmlName) {
  RegisteredClasses().Add(class3D, id, xmlName);
}

int32_t GetRegisteredID(T3DObjectClass class3D) {
  return RegisteredClasses().GetStreamID(class3D);
}

std::string GetRegisteredXml(T3DObjectClass class3D) {
  return RegisteredClasses().GetXmlName(class3D);
}

T3DObjectClass Find3DClass(int32_t id) {
  return RegisteredClasses().Get3DClass(id);
}

T3DObjectClass Find3DClass(const std::string& xmlName) {
  return RegisteredClasses().Get3DClass(xmlName);
}

bool ClassRegistered(T3DObjectClass class3D) {
  return RegisteredClasses().IsRegistered(class3D);
}

int32_t TObject3D::GetRegisteredID() const {
  // The leading :: is needed here and in the members below: the member name hides the free
  // function, and an unqualified Find3DClass would call itself without end.
  return ::orv::GetRegisteredID(ClassType());
}
std::string TObject3D::GetRegisteredXml() const {
  return ::orv::GetRegisteredXml(ClassType());
}
bool TObject3D::ClassRegistered() const {
  return ::orv::ClassRegistered(ClassType());
}
T3DObjectClass TObject3D::Find3DClass(int32_t id) {
  return ::orv::Find3DClass(id);
}
T3DObjectClass TObject3D::Find3DClass(const std::string& xmlName) {
  return ::orv::Find3DClass(xmlName);
}

} // namespace orv
