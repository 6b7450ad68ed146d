/*
 * Ties the persistent model classes to their numeric identifiers and names, and implements the XML
 * form of the model document. Constructing a TXml3D fills the class table if that has not happened
 * yet, so object elements can be resolved by the time a load begins. The library manager supplies
 * the file streams, and the inherited stream methods do the conversion. WriteHeader() has to run
 * before content is added, because it clears the document first.
 */
#include "view3d/FileFormatX3D.h"

#include <mutex>

#include "base/LibManager.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"
#include "view3d/ImportedMesh.h"
#include "view3d/ParamObjects.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

namespace {

// Row order matters wherever a class has several rows: TFurnBlock appears under 1005, 4003, 20000,
// 20001 and 20003, TFurnPanel under 4002 and 20002. An identifier alone does not name one class
// either, as 1000 serves both "Model" and "List".
void RegisterClassTable() {
  TModel3D::RegisterClass(1000, "Model");
  T3DObjectList::RegisterClass(1000, "List");
  TModelLimits::RegisterClass(1001, "Limits");
  TLayer3D::RegisterClass(1002, "Layer");
  T3DObjectClone::RegisterClass(1003, "Clone");
  TCSGOperation::RegisterClass(1004, "Bool");
  // The rows of the classes still to come, each at its place:
  TFurnBlock::RegisterClass(1005, "Block");
  TFurnBlock::RegisterClass(4003, "Block");
  TLightSource::RegisterClass(1006, "Light");
  TSolidBody::RegisterClass(2000, "Solid");
  T2DTrajectoryBody::RegisterClass(2001, "Trajectory");
  T2DRotationBody::RegisterClass(2002, "Rotation");
  TSphere3D::RegisterClass(2003, "Sphere");
  TExtrusionBody::RegisterClass(2004, "Extrusion");
  TPyramid3D::RegisterClass(2005, "Pyramid");
  TFastenerHole::RegisterClass(3000, "Hole");
  TFastener::RegisterClass(3001, "Furniture");
  TFurnAsm::RegisterClass(4001, "Assembly");
  TAsmKit::RegisterClass(4004, "AsmKit");
  TFurnPanel::RegisterClass(4002, "Panel");
  TObsoleteBentPanel::RegisterClass(999, "ObsoleteBentPanel");
  TAuxLine3D::RegisterClass(6000, "AuxLine");
  TLine3D::RegisterClass(8001, "Line");
  TCircle3D::RegisterClass(8002, "Circle");
  TAxis3D::RegisterClass(8004, "Axis");
  TContour3D::RegisterClass(8100, "Contour");
  TSize3D::RegisterClass(9000, "Size");
  TParamFurnPanel::RegisterClass(7000, "ParamPanel");
  TParamContainter::RegisterClass(7001, "ParamContainer");
  TParametricFastener::RegisterClass(7002, "ParamFurniture");
  TParamAuxLine3D::RegisterClass(7003, "ParamAuxLine");
  TParamBlock3D::RegisterClass(7004, "ParamBlock");
  TImportedMesh::RegisterClass(10000, "ImportedMesh");
  TImportedAsm::RegisterClass(10001, "ImportedAsm");
  TFurnBlock::RegisterClass(20000, "SM");
  TFurnBlock::RegisterClass(20001, "SR");
  TFurnPanel::RegisterClass(20002, "SW");
  TFurnBlock::RegisterClass(20003, "SG");
}

} // namespace

void RegisterPersistentClasses() {
  static std::once_flag once;
  // Concurrent callers wait here until the table is complete; if filling it throws, the flag stays
  // unset and the next call tries again.
  std::call_once(once, RegisterClassTable);
}

namespace FileFormatX3D {

namespace {
constexpr int32_t DocumentVersion = 8;
}

TXml3D::TXml3D(TDesigner3D* ds) : orv::TXml3D(ds) {
  RegisterPersistentClasses();
}

void TXml3D::WriteHeader() {
  Doc().Clear();
  Doc().SetRootName("Document");
  SetCompress(true);
  Doc().SetWriteOnDefault(false);
  Doc().SetXmlFormat(TXmlFormat::xfCompact);
  TXmlNode root = Root();
  root.WriteInteger("VersionMajor", DocumentVersion);
  root.WriteInteger("VersionMinor", DocumentVersion);
  for (const char* name : {"Thumbnail", "Article", "Estimate", "FurnList", "Model"})
    root.NodeNew(name);
}

void TXml3D::SaveToFile(const std::string& fileName) {
  // Library paths are written into the library through its manager.
  GetLibManager().WriteFile(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TXml3D::LoadFromFile(const std::string& fileName) {
  auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  try {
    LoadFromStream(*stream);
  } catch (...) {
    // Drops the nodes read before the failure, so no half-loaded document remains; the same
    // exception then goes on to the caller.
    Doc().Clear();
    throw;
  }
}

std::string TXml3D::GetXMLString(const std::string& fileName) {
  auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  // Resolves to the inherited stream overload, which this overload would hide without the using
  // declaration in the class.
  return GetXMLString(*stream);
}

void TXml3D::LoadLights(TDesigner3D* ds) {
  // NodeByName() does not create, unlike LightsNode(), so loading adds no "Lights" element to a
  // document that lacks one. The objects go to the designer passed in, which need not be the one
  // given to the constructor.
  const TXmlNode lights = Root().NodeByName("Lights");
  if (const TXmlNode objs = lights.NodeByName("Objs")) LoadList(objs, ds->ActiveRoot());
}

TXmlNode TXml3D::CameraNode(bool create) {
  return create ? Root().NodeFindOrCreate("Camera") : Root().NodeByName("Camera");
}

} // namespace FileFormatX3D
} // namespace orv
