// The things a drawing run draws and the forms it draws them in.
//
// TDrawingObj is one object of the model to draw, with the number of equal
// objects it stands for, its drilled holes and the windows made for it
// earlier; its record ("DrawingInfo" of a drawing window) lets a later run
// tell whether the object changed since. TDrawingObjects collects them from
// a model. TDrawingMaterialList holds, per material, whether its parts get
// drawings and whether they go into the specification. TCustomDrawingForm
// and TCustomDrawing2DForm build a drawing in a 2D document of its own and
// show it in a new host window or write it into a library or a file;
// TDrawingForms finds the windows a model's earlier runs made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

class ILibrary;
class TCustomChild;
class TCustomChild3D;
class TChild2D;
class TFurnArticle;
class TOblOkn;
class TXBSNode;

enum TDrawingObjType : uint8_t {
  dotNone,
  dotDrawing,
  dotAssembly,
  dotSpecific,
  dotFastTable,
  dotSchemeAssembly,
  dotSchemeAssemblyInLines,
};

enum TDrawingObjReplaceType : uint8_t { rwtReplace, rwtLeave };

class TDrawingMaterialList;

class TDrawingObj {
public:
  explicit TDrawingObj(TObject3D* obj);
  ~TDrawingObj();
  TDrawingObj(const TDrawingObj&) = delete;
  TDrawingObj& operator=(const TDrawingObj&) = delete;

  // The object drawn: the model object, or its working copy while one exists.
  TObject3D* Obj() const { return FObj; }
  // The model object (never the working copy).
  TObject3D* OriginalObj() const { return FOrigObj ? FOrigObj : FObj; }
  int32_t ObjUID() const;
  // The article position as the drawings show it.
  std::string Position() const;
  int32_t Count() const { return FCount; }
  void IncCount() { ++FCount; }
  TDrillHoleList& HoleList() { return FHoleList; }
  const TDrillHoleList& HoleList() const { return FHoleList; }
  TDrawingObjType DrawingObjType() const { return FDrawingObjType; }
  void SetDrawingObjType(TDrawingObjType value) { FDrawingObjType = value; }
  TList3D& LinkObjects() { return FLinkObjects; }
  const TList3D& LinkObjects() const { return FLinkObjects; }
  bool IsChanged() const { return FIsChanged; }
  void SetIsChanged(bool value) { FIsChanged = value; }
  TDrawingObjReplaceType ReplaceType() const { return FReplaceType; }
  void SetReplaceType(TDrawingObjReplaceType value) { FReplaceType = value; }
  std::vector<TCustomChild*>& ExistWindows() { return FExistWindows; }
  TCustomChild3D* Child3D() const { return FChild3D; }
  void SetChild3D(TCustomChild3D* value) { FChild3D = value; }

  // A panel is drawn from a working copy in drawing mode (its workpiece with
  // the allowances) placed where the panel is; other objects keep none.
  void MakeCopy();
  void DeleteCopy();
  // The object's material is in the list in use and gets drawings.
  bool IsMakeDrawing(const TDrawingMaterialList& materials) const;
  // The names of the fasteners that drilled the holes, sorted, once each.
  std::vector<std::string> FastNames() const;
  // The article of the 3D window; nil without one.
  TFurnArticle* FurnInfo() const;

  // The record of the drawing (values equal to their defaults left out).
  void SaveTo(TXBSNode* node) const;
  // Whether the object is unchanged since the record was written; sets
  // IsChanged to the opposite. A damaged stored object or hole list raises
  // the read error.
  bool Compare(const TXBSNode* node);

private:
  bool DoCompare(const TXBSNode* node);

  TObject3D* FObj;
  TObject3D* FOrigObj = nullptr;
  std::unique_ptr<TObject3D> FCopy; // the working copy while it exists
  int32_t FCount = 1;
  TDrillHoleList FHoleList{true};
  TDrawingObjType FDrawingObjType = dotNone;
  TList3D FLinkObjects;
  bool FIsChanged = false;
  TDrawingObjReplaceType FReplaceType = rwtReplace;
  std::vector<TCustomChild*> FExistWindows;
  TCustomChild3D* FChild3D = nullptr;
};

class TDrawingObjects {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TDrawingObj* Items(int32_t index) const;
  TDrawingObj* operator[](int32_t index) const { return Items(index); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  void Clear() { FItems.clear(); }
  // Takes the object over.
  TDrawingObj* Add(std::unique_ptr<TDrawingObj> obj);

  // The drawing object for obj: one of an equal position counts one more
  // (an empty position too, unless SetMergeWithoutPosition(false): then a
  // part without a position gets a drawing object of its own).
  TDrawingObj* AddObject(TObject3D* obj);
  void SetMergeWithoutPosition(bool merge) { FMergeWithoutPosition = merge; }
  void AddObjectList(const T3DObjectList* src, bool selected, bool recursive);
  // Collects a model's objects (only the selected ones when the settings
  // say so, their counts completed over the whole model), then sorts.
  void AddObjects(const T3DObjectList* list);
  void AddObjects(const T3DObjectList* list, bool selected);
  void SortList();
  TDrawingObj* ObjectByArtPos(const std::string& artPos) const;
  int32_t GetCountReplaceObjects() const;
  void MakeObjsCopy();
  void DeleteObjsCopy();

private:
  std::vector<std::unique_ptr<TDrawingObj>> FItems;
  bool FMergeWithoutPosition = true;
};

class TDrawingMaterial {
public:
  explicit TDrawingMaterial(std::string name = std::string()) : Name(std::move(name)) {}
  void Assign(const TDrawingMaterial& source);
  std::unique_ptr<TDrawingMaterial> CreateCopy() const;
  void SaveTo(TXBSNode* node) const;
  void LoadFrom(const TXBSNode* node);

  std::string Name;
  bool Drawing = true;
  bool Specific = true;
};

class TMaterials {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TDrawingMaterial* Items(int32_t index) const;
  TDrawingMaterial* operator[](int32_t index) const { return Items(index); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  TDrawingMaterial* Add(std::unique_ptr<TDrawingMaterial> material);
  // A material of that name, with both flags set, unless there is one.
  void AddName(const std::string& name);
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }

  bool Find(const std::string& value) const { return FindMat(value) != nullptr; }
  TDrawingMaterial* FindMat(const std::string& value) const;
  void AddList(const TMaterials& source);
  // Materials of source found here take its flags.
  void Synchronize(const TMaterials& source);
  int32_t SpecificCount() const;
  void SortList();
  void SaveTo(TXBSNode* node) const;
  // Restores stored flags: the stored materials first, in stored order,
  // then the current ones not stored; stored ones no longer current go. A
  // stored value that does not read raises its error and changes nothing.
  void LoadFrom(const TXBSNode* node);

private:
  std::vector<std::unique_ptr<TDrawingMaterial>> FItems;
};

// The materials of a model with their drawing and specification flags (the
// kernel's dictionary of rendering materials is TMaterialList).
class TDrawingMaterialList {
public:
  void Clear();
  void AddMaterials(const T3DObjectList* model);
  TMaterials& MaterialList() { return FOnlySelected ? FSelectedMaterialList : FAllMaterialList; }
  const TMaterials& MaterialList() const { return FOnlySelected ? FSelectedMaterialList : FAllMaterialList; }
  TMaterials& AllMaterialList() { return FAllMaterialList; }
  TMaterials& SelectedMaterialList() { return FSelectedMaterialList; }
  bool OnlySelected() const { return FOnlySelected; }
  void SetOnlySelected(bool value);
  void SortLists();

private:
  void AddObjectMaterials(const T3DObjectList* list);

  TMaterials FAllMaterialList;
  TMaterials FSelectedMaterialList;
  bool FOnlySelected = false;
};

// A drawing made away from the screen, shown or written once.
class TCustomDrawingForm {
public:
  explicit TCustomDrawingForm(TDrawingObj* drawingObj) : FDrawingObj(drawingObj) {}
  virtual ~TCustomDrawingForm() = default;
  TCustomDrawingForm(const TCustomDrawingForm&) = delete;
  TCustomDrawingForm& operator=(const TCustomDrawingForm&) = delete;

  virtual void ActivateWindow() = 0;
  virtual void MakeDrawing() = 0;
  virtual void SaveToLibrary(ILibrary& library, const std::string& name) = 0;
  virtual void SaveToFile(const std::string& fileName) = 0;
  virtual void CreateWindow(const std::string& name) = 0;

  TDrawingObj* DrawingObj() const { return FDrawingObj; }
  TCustomChild* Window() const { return FWindow; }

protected:
  TDrawingObj* FDrawingObj;
  TCustomChild* FWindow = nullptr;
};

class TCustomDrawing2DForm : public TCustomDrawingForm {
public:
  explicit TCustomDrawing2DForm(TDrawingObj* drawingObj);
  ~TCustomDrawing2DForm() override;

  void ActivateWindow() override;
  void MakeDrawing() override {}
  void SaveToLibrary(ILibrary& library, const std::string& name) override;
  void SaveToFile(const std::string& fileName) override;
  // A new host window showing a copy of the drawing, with the drawing
  // object's record; its caption is the name made fit for a file name.
  void CreateWindow(const std::string& name) override;
  // Builds the drawing in its own document, nothing painted; the engine's
  // painting switch, scale and current document are put back on every path.
  void DrawAction();

  TOblOkn* OblOkn() const { return FOblOkn.get(); }
  TChild2D* WindowCore() const { return FWindowCore; }

protected:
  std::unique_ptr<TOblOkn> FOblOkn;
  TChild2D* FWindowCore = nullptr;
};

// The drawing windows of the host by their records.
class TDrawingForms {
public:
  static int32_t GetChildModelID(TCustomChild* child);
  static int32_t GetChildObjectID(TCustomChild* child);
  static TDrawingObjType GetChildDrawingObjType(TCustomChild* child);
  // Every document window of the host (MainFormIntf) made from the model.
  static void GetChildListByModelID(std::vector<TCustomChild*>& list, int32_t modelID);
  // Moves the windows of the object (of the kind) from srcList into list.
  static void GetChildListByObjUID(std::vector<TCustomChild*>& srcList, std::vector<TCustomChild*>& list,
                                   int32_t objID);
  static void GetChildListByDrawingType(std::vector<TCustomChild*>& srcList, std::vector<TCustomChild*>& list,
                                        TDrawingObjType type);
};

// A window or entry name fit for a file name.
std::string DrawingFileName(const std::string& name);

} // namespace orv
