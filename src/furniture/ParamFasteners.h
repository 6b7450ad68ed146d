// Parametric fasteners: templates that describe a piece of hardware by a
// few sizes and build a real fastener (TFastener) for the panel thicknesses
// at hand, and the template base "Fasteners.config" that keeps them in
// named groups of one kind.
//
// A template persists its published values (TXBSObject properties): "Name",
// "Elements", "Path", "Color" and the sizes of its kind. Placement values
// (kind, datum mode, interfacial angle, hinge offset, thicknesses, default
// through depth) are not stored; they come from the kind's constructor and
// from the caller.
//
// Template base file (XBS, root "Fasteners"): one child "Group" per group
// with "Class" (the kind, omitted when 0), "Name" (omitted when empty) and
// one child "Fastener" per template (no "Class": the group's kind applies).
// Reading takes every child of the root as a group and every child of a
// group other than "Class" and "Name" as a template. The XML form (read
// only) has group elements with the attributes "Class" and "Name" whose
// child elements are templates with the child elements "Name", "Color",
// "Path" and the sizes.
//
// Frames of the holes a kind makes, by datum mode of the fastener:
//   fdmFace      one panel below z = 0, holes along -Z;
//   fdmFaceFace  first panel below y = 0 along +X, second behind x = 0
//                along +Y, turning about Z with the interfacial angle;
//   fdmFaceButt  first panel in 0 <= x <= T1, the butt of the second at
//                x = T1;
//   fdmFaceEdge  two panels below z = 0 meeting at x = 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "formats/XBSObject.h"
#include "furniture/FastenerTypes.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TDesigner3D;
class TFastener;
class THole;
class TModelLimits;
class T3DObjectList;
class TTriMesh;
class TParamFastGroup;

class TParamFastener : public TXBSObject {
public:
  TParamFastener();
  ~TParamFastener() override;

  // A new template of the class of the kind; E3DError "Invalid param
  // fastener type" for pftNone and unknown values.
  static std::unique_ptr<TParamFastener> CreateNew(TParamFastType type);
  // Nil for a nil node; else CreateNew of the node's "Class", then LoadFrom.
  static std::unique_ptr<TParamFastener> CreateFromNode(const TXBSNode* node);
  // Nil for a null element; else CreateNew of the attribute "Class", then
  // LoadFromXML.
  static std::unique_ptr<TParamFastener> CreateFromNodeXML(TXmlNode node);
  // Both written with SaveToNode into fresh documents: the same bytes.
  static bool FastenerEqual(const TParamFastener* fast1, const TParamFastener* fast2);

  // "Class" (unless 0), then SaveTo.
  void SaveToNode(TXBSNode* node) const;
  // A new template of the same class with its constructor's values, given
  // the published values of this one.
  std::unique_ptr<TParamFastener> MakeCopy() const;

  // A new fastener in the designer with the holes and bodies of the
  // template; the caller owns it.
  std::unique_ptr<TFastener> MakeFastener(TDesigner3D* ds);
  // The same with the datum mode, first thickness (ParamOffset) and extra
  // parameters of an existing fastener.
  std::unique_ptr<TFastener> MakeFastener(const TFastener* original, TDesigner3D* ds);

  // Adds the holes (and bodies) of the kind; the base sets the fastener's
  // name, colour, datum mode, kind, ParamOffset and element names.
  virtual void Build(TFastener* fast);
  // The extra parameters kept in the fastener's "ParData" document.
  virtual void SaveAdvParams(TXBSNode* node) const;
  virtual void LoadAdvParams(const TXBSNode* node);
  virtual bool IsValid() const { return true; }
  // The preview's limits box: 50 x 50 x 50.
  virtual void SetLimitsSize(TModelLimits* limits) const;
  // "Name", "Color", "Path", then the sizes as floating-point elements.
  virtual void SaveToXML(TXmlNode node) const;
  virtual void LoadFromXML(TXmlNode node);

  // While a fastener is being made: a hole with radius diameter / 2. A depth
  // below -0.001 asks for a through hole of DefaultThroughDepth (unless the
  // mode is already hdmThrough); nothing is made (nil) for a diameter or a
  // depth of 0.001 or less.
  THole* AddHole(const TVector3d& dir, THoleDrillMode drillMode, double x, double y, double z, double diameter,
                 double depth);
  // A hole of the second panel: the movable part starts with the first of
  // them, and the hole is turned about Z by InterfacialAngle - pi/2.
  THole* AddRotatedHole(const TVector3d& dir, THoleDrillMode drillMode, double x, double y, double z, double diameter,
                        double depth);
  // Gives a mesh without material the default material, builds it when it
  // has no triangles and copies its triangles into the fastener.
  void AddBody(TTriMesh* mesh);

  TParamFastType FastType() const { return FType; }
  double Thickness1() const { return FThickness1; }
  void SetThickness1(double value) { FThickness1 = value; }
  double Thickness2() const { return FThickness2; }
  void SetThickness2(double value) { FThickness2 = value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode value) { FDatumMode = value; }
  double InterfacialAngle() const { return FInterfacialAngle; }
  void SetInterfacialAngle(double value) { FInterfacialAngle = value; }
  double HingeOffset() const { return FHingeOffset; }
  void SetHingeOffset(double value) { FHingeOffset = value; }
  const std::string& Path() const { return FPath; }
  void SetPath(const std::string& value) { FPath = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  double DefaultThroughDepth() const { return FDefaultThroughDepth; }
  void SetDefaultThroughDepth(double value) { FDefaultThroughDepth = value; }
  // Names of the hardware elements separated by vertical tabs (code 11).
  const std::string& Elements() const { return FElements; }
  void SetElements(const std::string& value) { FElements = value; }
  const std::string& DefaultMaterial() const { return FDefaultMaterial; }
  void SetDefaultMaterial(const std::string& value) { FDefaultMaterial = value; }
  // Set only while MakeFastener runs.
  TFastener* Fast() const { return FFast; }
  T3DObjectList* BodyList() const { return FBodyList; }

protected:
  void DeclareProperties(TXmlProperties& props) const override;

  TParamFastType FType = pftNone;
  double FThickness2 = 0;
  double FThickness1 = 0;
  TFastener* FFast = nullptr;
  std::string FName;
  TFastenerDatumMode FDatumMode = fdmNone;
  double FInterfacialAngle;
  double FHingeOffset = 0;
  std::string FPath;
  T3DObjectList* FBodyList = nullptr;
  TColor FColor = clNone;
  double FDefaultThroughDepth = 1;
  std::string FElements;
  std::string FDefaultMaterial;
};

// A named list of templates of one kind; owns them.
class TParamFastGroup {
public:
  explicit TParamFastGroup(TParamFastType type = pftNone, const std::string& name = std::string());
  ~TParamFastGroup();
  TParamFastGroup(const TParamFastGroup&) = delete;
  TParamFastGroup& operator=(const TParamFastGroup&) = delete;

  // A new template of the group's kind whose Path is the group's name,
  // appended.
  TParamFastener* AddNew();
  // Through an XBS document "Data"; SelectedIndex is copied too.
  void Assign(const TParamFastGroup& source);
  // Whether an item is FastenerEqual to the template.
  bool FindDuplicate(const TParamFastener* original) const;
  void SaveTo(TXBSNode* node) const;
  // Empties the group first; a group without kind holding a template raises
  // E3DError "Invalid param fastener type".
  void LoadFrom(const TXBSNode* node);
  void LoadFromXML(TXmlNode node);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TParamFastener* Items(int32_t index) const; // EListError outside the list
  void Add(std::unique_ptr<TParamFastener> item);
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }

  TParamFastType FastType() const { return FType; }
  // Another kind empties the group.
  void SetFastType(TParamFastType value);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  int32_t SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int32_t value) { FSelectedIndex = value; }

private:
  TParamFastType FType;
  std::string FName;
  int32_t FSelectedIndex = 0;
  std::vector<std::unique_ptr<TParamFastener>> FItems;
};

// The template base; owns its groups.
class TParamFastDB {
public:
  TParamFastDB();
  ~TParamFastDB();
  TParamFastDB(const TParamFastDB&) = delete;
  TParamFastDB& operator=(const TParamFastDB&) = delete;

  TParamFastGroup* AddGroup(TParamFastType type, const std::string& name);
  // The first group whose name equals the given one regardless of case; nil
  // when none.
  TParamFastGroup* FindGroup(const std::string& name) const;
  TParamFastGroup* FindGroup(const std::string& name, TParamFastType type) const;

  void SaveTo(TXBSNode* node) const;
  void LoadFrom(const TXBSNode* node);
  void LoadFromXML(TXmlNode node);
  // Written as an XBS document to a temporary file renamed over the old
  // one. Before the first write over a file that could not be read, that
  // file is moved aside to "<name>.bak" (or "<name>.<n>.bak" when that
  // exists) and the user is told once where the copy is.
  void SaveToFile(const std::string& fileName);
  // XBS, else XML, else the default groups; never raises. The file name is
  // kept either way.
  void LoadFromFile(const std::string& fileName);
  // The base as an XBS document from bytes (the same fallbacks as a file).
  void LoadFromBytes(const std::string& bytes);
  // Thirteen empty groups of the standard kinds.
  void LoadDefaults();
  // SaveToFile(FileName) when the base came from a file.
  void Flush();

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TParamFastGroup* Items(int32_t index) const; // EListError outside the list
  void Clear() { FItems.clear(); }
  const std::string& FileName() const { return FFileName; }
  // The last LoadFromFile found a file it could not read, not yet moved
  // aside.
  bool LoadFailed() const { return FLoadFailed; }
  // Where the unreadable file was moved; empty when it was not.
  const std::string& BackupFileName() const { return FBackupFileName; }

private:
  bool LoadBytes(const std::string& bytes);
  void MoveUnreadableAside();

  std::vector<std::unique_ptr<TParamFastGroup>> FItems;
  std::string FFileName;
  bool FLoadFailed = false;
  std::string FBackupFileName;
};

// ---- The kinds (ParamFasteners.Kinds.cpp) ----
// T1, T2: Thickness1, Thickness2. Sizes default to 0.

// Euro screw, wood screw, nail: a clearance hole through the first panel
// and a pilot hole into the butt of the second.
class TScrewFastener : public TXBSClass<TScrewFastener, TParamFastener> {
public:
  TScrewFastener();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  double d1 = 0, d2 = 0, h = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Cam connector: bolt, cam and dowel holes of a face-to-face joint.
class TMiniFixFastener : public TXBSClass<TMiniFixFastener, TParamFastener> {
public:
  TMiniFixFastener();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  double D = 0, H = 0, Y = 0, D1 = 0, H1 = 0, A1 = 0, D2 = 0, H2 = 0, x2 = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Dowel: two blind holes from the joint point.
class TPinFastener : public TXBSClass<TPinFastener, TParamFastener> {
public:
  TPinFastener();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  double d = 0, h = 0, h1 = 0, h2 = 0, y = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// The sizes of both hinge kinds; the extra parameter "HingeOffset".
class TCustomHingeFastener : public TParamFastener {
public:
  bool IsValid() const override;
  void SaveAdvParams(TXBSNode* node) const override;
  void LoadAdvParams(const TXBSNode* node) override;
  double A2 = 0, H = 0, D2 = 0, A1 = 0, D1 = 0, X2 = 0, X3 = 0, X1 = 0, Y1 = 0, D = 0, Y = 0, H2 = 0, H1 = 0, D3 = 0,
         H3 = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Cup hinge: plate holes in the first panel, the cup in the second.
class THingeFastener : public TXBSClass<THingeFastener, TCustomHingeFastener> {
public:
  THingeFastener();
  void Build(TFastener* fast) override;
};

// A single hole (through for pftHole, blind for pftBlindHole); x and y are
// used only inside corner brackets.
class THoleFastener : public TXBSClass<THoleFastener, TParamFastener> {
public:
  THoleFastener();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  THoleDrillMode DrillMode() const { return FDrillMode; }
  double x = 0, y = 0, d = 0, h = 10;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
  THoleDrillMode FDrillMode = hdmThrough;
};

class TBlindHoleFastener : public TXBSClass<TBlindHoleFastener, THoleFastener> {
public:
  TBlindHoleFastener();
};

// Corner bracket: hole templates on each of its two planes. Stored with two
// empty children "Plane1Holes", "Plane2Holes" and the groups "Plane1",
// "Plane2".
class TLCornerFastener : public TXBSClass<TLCornerFastener, TParamFastener> {
public:
  TLCornerFastener();
  ~TLCornerFastener() override;
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  void LoadFromXML(TXmlNode node) override;
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  TParamFastGroup& Plane1Holes() const { return *FPlane1Holes; }
  TParamFastGroup& Plane2Holes() const { return *FPlane2Holes; }

protected:
  void DeclareProperties(TXmlProperties& props) const override;

private:
  std::unique_ptr<TParamFastGroup> FPlane1Holes;
  std::unique_ptr<TParamFastGroup> FPlane2Holes;
};

// Shelf support: one hole and optional rows above and below it. The rows
// are extra parameters "Top", "Bottom", "Step", "Dir".
class TShelfPinFastener : public TXBSClass<TShelfPinFastener, TParamFastener> {
public:
  TShelfPinFastener();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  void SaveAdvParams(TXBSNode* node) const override;
  void LoadAdvParams(const TXBSNode* node) override;
  double d = 0, h = 0, y = 0;
  int32_t TopHoles = 0;
  double HoleStep = 32;
  int32_t BottomHoles = 0;
  TVector3d HoleDir{0, 1, 0};

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Double cam connector across an edge joint: symmetric, or asymmetric when
// x and H2 are set.
class TDoubleMiniFixFastener : public TXBSClass<TDoubleMiniFixFastener, TParamFastener> {
public:
  TDoubleMiniFixFastener();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  // Width 2 x D1 + A.
  void SetLimitsSize(TModelLimits* limits) const override;
  double D = 0, H = 0, H2 = 0, Y = 0, x = 0, D1 = 0, H1 = 0, A = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Handles: placed on a face; the body's material is named after the handle.
class TFurnitureHandle : public TParamFastener {
public:
  void Build(TFastener* fast) override;
};

class TKnobHandle : public TXBSClass<TKnobHandle, TFurnitureHandle> {
public:
  TKnobHandle();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  double d = 0, d1 = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

class TCabinetHandle : public TXBSClass<TCabinetHandle, TFurnitureHandle> {
public:
  TCabinetHandle();
  void Build(TFastener* fast) override;
  bool IsValid() const override;
  // h is stored but not used in building.
  double d = 0, d1 = 0, h = 0, l = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// Hinge mounted across an edge joint (opening 180 degrees): every hole
// from the face.
class THinge180Fastener : public TXBSClass<THinge180Fastener, TCustomHingeFastener> {
public:
  THinge180Fastener();
  void Build(TFastener* fast) override;
  // Height 65, width 2 x max(0, Y + Y1 + D, max(D1, D2, D3) + max(X1, X2, X3)).
  void SetLimitsSize(TModelLimits* limits) const override;
};

} // namespace orv
