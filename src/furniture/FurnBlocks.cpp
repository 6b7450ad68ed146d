/*
 * Opens and closes furniture blocks by recomputing their placement from a saved closed one, and
 * stores blocks with their animation type, axis and parameters. AnimateTo sets a target and marks
 * the block animated; Animate then steps the opening until the target is met. Stepping and
 * SetAnimPos both end in ApplyAnimPos, which restores the closed placement before it turns or
 * slides the block. Saving closes the block before the base class writes, and loading drops the
 * old animation before the base class reads.
 */
#include "furniture/FurnBlocks.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "formats/NativeXml.Objects.h"
#include "geometry/Geometry3D.IO.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/TickCount.h"

namespace orv {

// The second argument must mirror the C++ base class, because FindAnimation and
// ResetAnimationRecursive rely on InheritsFrom before they static_cast.
const TObject3DClass TAnimBlock3D::ClassInfo{"TAnimBlock3D", &T3DObjectList::ClassInfo,
                                             &TObject3DClass::New<TAnimBlock3D>};
const TObject3DClass TFurnBlock::ClassInfo{"TFurnBlock", &TAnimBlock3D::ClassInfo, &TObject3DClass::New<TFurnBlock>};
const TObject3DClass TFurnAsm::ClassInfo{"TFurnAsm", &TAnimBlock3D::ClassInfo, &TObject3DClass::New<TFurnAsm>};
const TObject3DClass TAsmKit::ClassInfo{"TAsmKit", &TFurnAsm::ClassInfo, &TObject3DClass::New<TAsmKit>};
const TObject3DClass TParamBlock3D::ClassInfo{"TParamBlock3D", &TFurnBlock::ClassInfo,
                                              &TObject3DClass::New<TParamBlock3D>};

namespace {

// A stored ordinal outside the enumeration reads as its first value.
template <class T> T Clamped(int32_t value, T last) {
  // Out of range gives 0, not the nearest value: 12 with last = fatFacade (11) reads as fatNone.
  // An enumerator added at the end needs the callers' last argument changed too.
  return value < 0 || value > static_cast<int32_t>(last) ? static_cast<T>(0) : static_cast<T>(value);
}

// The document version below which blocks without "Anim" were written
// before animations existed.
constexpr int32_t AnimationDocumentVersion = 8;

// Both range tests, and HasAnimation, depend on the order of TFalvisAnimType: 2 to 5 turn, 6 to 8
// slide.
bool IsRotation(TFalvisAnimType type) {
  return type >= fatDoorLeft && type <= fatDoorLift;
}

bool IsMovement(TFalvisAnimType type) {
  return type >= fatSDoorLeft && type <= fatBox;
}

} // namespace

// ---------------------------------------------------------------------------
// TFurnAnimation

TFurnAnimation::TFurnAnimation(TObject3D* obj) : FObj(obj) {}

TFurnAnimation::~TFurnAnimation() {
  FObj->SetAnimated(false);
  if (FOrigTransformAssigned) RestoreOrigTransform();
}

void TFurnAnimation::SaveOrigTransform() {
  FOrigTransform = FObj->Transformation();
  FOrigDefault = FObj->HasDefaultTransform();
  FOrigTransformAssigned = true;
}

void TFurnAnimation::RestoreOrigTransform() {
  if (FOrigDefault)
    FObj->SetDefaultTransform();
  else
    FObj->SetTransformation(FOrigTransform);
}

// A block already under way only gets the new target and turns round from where it is.
void TFurnAnimation::AnimateTo(double pos) {
  if (std::fabs(FAnimPos - pos) < PosTolerance) return;
  FDestAnimPos = pos;
  if (FObj->Animated()) return;
  // Without a fresh start tick the first frame would count the idle time as elapsed and jump
  // ahead.
  FLastAnimTime = GetTickCount();
  if (!FOrigTransformAssigned) SaveOrigTransform();
  FObj->SetAnimated(true);
}

// At opening 0.4 with target 1, a frame 50 ms after the last gives 0.45. The min and max stop an
// overshoot: 0.98 plus 0.05 lands on 1, so the final comparison ends the animation.
void TFurnAnimation::AnimateObject(uint32_t time) {
  const double step = TickDifference(time, FLastAnimTime) / 1000.0;
  FLastAnimTime = time;
  double pos = FAnimPos;
  if (FDestAnimPos > pos)
    pos = std::min(pos + step, FDestAnimPos);
  else
    pos = std::max(pos - step, FDestAnimPos);
  ApplyAnimPos(pos);
  if (std::fabs(FAnimPos - FDestAnimPos) < PosTolerance) FObj->SetAnimated(false);
}

void TFurnAnimation::ToggleAnimatePos() {
  // The present opening decides, not the target: a block opening at 0.3 carries on to 1, at 0.6 it
  // turns back to 0.
  AnimateTo(FAnimPos >= 0.5 ? 0 : 1);
}

// FDestAnimPos keeps its old value; AnimateTo writes a new one before the block is animated again.
void TFurnAnimation::SetAnimPos(double value) {
  FObj->SetAnimated(false);
  ApplyAnimPos(value);
}

void TFurnAnimation::ResetAnimation() {
  FObj->SetAnimated(false);
  // A closed block is not written to. FOrigTransformAssigned stays set, so the next opening starts
  // from the same saved placement.
  if (std::fabs(FAnimPos) >= PosTolerance && FOrigTransformAssigned) RestoreOrigTransform();
  FAnimPos = 0;
  FDestAnimPos = 0;
}

void TFurnAnimation::Close() {
  FObj->SetAnimated(false);
  if (FOrigTransformAssigned) RestoreOrigTransform();
  FAnimPos = 0;
  FDestAnimPos = 0;
}

// Reverses the direction of the axis, so a door turns the other way about the same line and a
// drawer slides the opposite way.
void TFurnAnimation::Invert() {
  std::swap(FAxisStart, FAxisEnd);
}

void TFurnAnimation::Transform(const TMatrix4& mt) {
  FAxisStart = VectorTransform(FAxisStart, mt);
  FAxisEnd = VectorTransform(FAxisEnd, mt);
}

// Starting over from the closed placement each time keeps rounding errors from adding up over the
// frames.
void TFurnAnimation::ApplyAnimPos(double x) {
  if (!FOrigTransformAssigned) SaveOrigTransform();
  RestoreOrigTransform();
  if (std::fabs(x) >= PosTolerance) {
    TVector3d d = FAxisEnd - FAxisStart;
    if (IsRotation(FAnimType)) {
      // Equal axis points give no direction, so the turn falls back to the Y axis. At opening 0.5
      // the angle is 37.5 degrees.
      if (d.Empty())
        d = {0, 1, 0};
      else
        d.Normalize();
      // The hinge line is in the block's own coordinates; the turn about it
      // is applied to the placement in the owner's.
      FObj->Rotate(FObj->ObjectToGlobal(FAxisStart), FObj->NObjectToLocal(d),
                   x * OpenAngleDegrees * std::numbers::pi / 180);
    } else if (IsMovement(FAnimType)) {
      // The length of the axis is the full travel: with an axis 300 long, opening 0.5 slides the
      // block by 150.
      FObj->TranslateLCS(d * x);
    }
  } else {
    // Once closed, the saved placement is dropped, so the next opening takes the placement the
    // block has by then.
    FOrigTransformAssigned = false;
  }
  // Recorded for types that move nothing as well, so a fatCustom block can be at opening 1 without
  // having moved.
  FAnimPos = x;
}

void TFurnAnimation::SaveToXBS(TXBSNode* node) const {
  node->WriteInteger("AnimType", FAnimType);
  SaveVectorToXBS(node, "AxisStart", FAxisStart);
  SaveVectorToXBS(node, "AxisEnd", FAxisEnd);
}

void TFurnAnimation::LoadFromXBS(const TXBSNode* node) {
  FAnimType = Clamped(node->ReadInteger("AnimType", 0), fatFacade);
  FAxisStart = LoadVectorFromXBS(node, "AxisStart");
  FAxisEnd = LoadVectorFromXBS(node, "AxisEnd");
}

void TFurnAnimation::SaveToXml(TXmlNode node) const {
  node.WriteInteger("AnimType", FAnimType, 0);
  SaveVectorToXml(node, "AxisStart", FAxisStart);
  SaveVectorToXml(node, "AxisEnd", FAxisEnd);
}

void TFurnAnimation::LoadFromXml(const TXmlNode& node) {
  FAnimType = Clamped(node.ReadInteger("AnimType", 0), fatFacade);
  FAxisStart = LoadVectorFromXml(node, "AxisStart");
  FAxisEnd = LoadVectorFromXml(node, "AxisEnd");
}

// ---------------------------------------------------------------------------
// TAnimBlock3D

TAnimBlock3D::~TAnimBlock3D() {
  // A block being freed is not moved back: that would only notify owners
  // and a designer that may be going away themselves.
  if (FAnimation) FAnimation->FOrigTransformAssigned = false;
  // ~TFurnAnimation calls SetAnimated on this block, so it has to run while the T3DObjectList base
  // still exists.
  FAnimation.reset();
}

// Creating has lasting effects: even an animation of type fatNone is saved as an "Anim" node and
// makes FindAnimation pick this block. Code that only tests should use ExistingAnimation.
TFurnAnimation* TAnimBlock3D::Animation() {
  if (!FAnimation) FAnimation = std::make_unique<TFurnAnimation>(this);
  return FAnimation.get();
}

void TAnimBlock3D::SetAnimType(TFalvisAnimType value) {
  if (value == fatNone) {
    // An open block returns to its closed placement here, through the destructor of the animation.
    FAnimation.reset();
    return;
  }
  // Setting the same type again keeps an axis that was adjusted or loaded.
  if (value == AnimType()) return;
  Animation()->SetAnimType(value);
  ApplyDefaultAnimation();
}

bool TAnimBlock3D::HasAnimation() const {
  return FAnimation && FAnimation->AnimType() >= fatDoorLeft && FAnimation->AnimType() <= fatBox;
}

void TAnimBlock3D::AnimateTo(double pos) {
  if (FAnimation) FAnimation->AnimateTo(pos);
}

void TAnimBlock3D::ToggleAnimatePos() {
  if (FAnimation) FAnimation->ToggleAnimatePos();
}

void TAnimBlock3D::ResetAnimation() {
  if (FAnimation) FAnimation->ResetAnimation();
}

void TAnimBlock3D::ApplyDefaultAnimation() {
  TFurnAnimation* anim = Animation();
  // The box must be measured closed; an open door would give a displaced hinge line.
  anim->ResetAnimation();
  const TVector3d mn = GMin(), mx = GMax(), c = GCenter(), size = GSize();
  TVector3d start, end;
  switch (anim->AnimType()) {
  // Left and right hinges run in opposite Y directions, and flap and lift in opposite X
  // directions, so the same positive angle swings each pair opposite ways.
  case fatDoorLeft:
    start = {mn.x, mx.y, mn.z};
    end = {mn.x, mn.y, mn.z};
    break;
  case fatDoorRight:
    start = {mx.x, mn.y, mn.z};
    end = {mx.x, mx.y, mn.z};
    break;
  case fatDoorFlap:
    start = {mn.x, mn.y, mn.z};
    end = {mx.x, mn.y, mn.z};
    break;
  case fatDoorLift:
    start = {mx.x, mx.y, mn.z};
    end = {mn.x, mx.y, mn.z};
    break;
  // Sliding types travel three quarters of the block's size: a door 600 wide moves 450 along X.
  case fatSDoorLeft:
    start = {mn.x, c.y, c.z};
    end = start + TVector3d{0.75 * size.x, 0, 0};
    break;
  case fatSDoorRight:
    start = {mx.x, c.y, c.z};
    end = start - TVector3d{0.75 * size.x, 0, 0};
    break;
  case fatBox:
    start = {c.x, c.y, mx.z};
    end = start + TVector3d{0, 0, 0.75 * size.z};
    break;
  default: return;
  }
  anim->SetAxisStart(start);
  anim->SetAxisEnd(end);
}

TAnimBlock3D* TAnimBlock3D::FindAnimation(TObject3D* obj) {
  TAnimBlock3D* found = nullptr;
  for (TObject3D* p = obj; p; p = p->Owner())
    if (p->InheritsFrom(&TAnimBlock3D::ClassInfo)) {
      auto* block = static_cast<TAnimBlock3D*>(p);
      // Overwritten on the way up, so the outermost block wins: for an animated drawer in an
      // animated cabinet the cabinet is returned. The type is not checked, so HasAnimation may be
      // false for the result.
      if (block->FAnimation) found = block;
    }
  return found;
}

void TAnimBlock3D::ResetAnimationRecursive(TObject3D* obj) {
  if (!obj) return;
  if (obj->InheritsFrom(&TAnimBlock3D::ClassInfo)) static_cast<TAnimBlock3D*>(obj)->ResetAnimation();
  if (obj->List()) {
    const auto* list = static_cast<const T3DObjectList*>(obj);
    for (TObject3D* child : list->ObjList())
      ResetAnimationRecursive(child);
  }
}

void TAnimBlock3D::Animate(int32_t time) {
  T3DObjectList::Animate(time);
  // Ticks above 2147483647 arrive as negative numbers; the cast restores the unsigned value that
  // FLastAnimTime is measured in.
  if (FAnimation) FAnimation->AnimateObject(static_cast<uint32_t>(time));
}

void TAnimBlock3D::Transforming() {
  T3DObjectList::Transforming();
  // Opening 0 also drops the saved placement, so a later opening starts from where the block was
  // moved to.
  if (FAnimation) FAnimation->SetAnimPos(0);
}

void TAnimBlock3D::CloseForSaving() const {
  // Files hold closed blocks, and the block stays closed in the view.
  if (FAnimation) FAnimation->Close();
}

void TAnimBlock3D::SaveToXBS(TXBSNode* node) const {
  // Must come before the base class writes, or the open placement could reach the file.
  CloseForSaving();
  T3DObjectList::SaveToXBS(node);
  if (FAnimation) FAnimation->SaveToXBS(node->NodeNew("Anim"));
}

void TAnimBlock3D::LoadFromXBS(TXBSNode* node) {
  // Freeing an open animation restores its placement; done after the base class has read, that
  // could overwrite a placement just loaded.
  FAnimation.reset();
  T3DObjectList::LoadFromXBS(node);
  if (const TXBSNode* anim = node->FindNode("Anim")) {
    // Reads type and axis straight into the animation; the block's SetAnimType would replace the
    // axis with the default one.
    Animation()->LoadFromXBS(anim);
  } else if (node->Doc()->Version() < AnimationDocumentVersion) {
    // Such a block moves nothing and HasAnimation stays false, yet FindAnimation finds it.
    Animation()->SetAnimType(fatCustom);
  }
}

void TAnimBlock3D::SaveToXml(TXmlNode node) const {
  CloseForSaving();
  T3DObjectList::SaveToXml(node);
  if (FAnimation) FAnimation->SaveToXml(node.NodeNew("Anim"));
}

void TAnimBlock3D::LoadFromXml(TXmlNode node) {
  FAnimation.reset();
  T3DObjectList::LoadFromXml(node);
  if (const TXmlNode anim = node.NodeByName("Anim")) Animation()->LoadFromXml(anim);
}

// ---------------------------------------------------------------------------
// TFurnBlock

void TFurnBlock::SaveToXBS(TXBSNode* node) const {
  TAnimBlock3D::SaveToXBS(node);
  node->WriteInteger("DatumMode", FDatumMode);
}

void TFurnBlock::LoadFromXBS(TXBSNode* node) {
  TAnimBlock3D::LoadFromXBS(node);
  // A stored mode beyond fdmParallelFaces reads as 0.
  FDatumMode = Clamped(node->ReadInteger("DatumMode", 0), fdmParallelFaces);
}

void TFurnBlock::SaveToXml(TXmlNode node) const {
  TAnimBlock3D::SaveToXml(node);
  node.WriteInteger("DatumMode", FDatumMode, 0);
}

void TFurnBlock::LoadFromXml(TXmlNode node) {
  TAnimBlock3D::LoadFromXml(node);
  FDatumMode = Clamped(node.ReadInteger("DatumMode", 0), fdmParallelFaces);
}

// ---------------------------------------------------------------------------
// TParamBlock3D

TParamBlock3D::TParamBlock3D(const TObject3DInit& init)
    : TFurnBlock(init), FParams(std::make_unique<TXBSDoc>("Params")) {}

void TParamBlock3D::SaveToXBS(TXBSNode* node) const {
  TFurnBlock::SaveToXBS(node);
  node->WriteString("ModelMaker", FModelMaker);
  node->WriteInteger("Kind", FBlockKind);
  node->NodeNew("Params")->Assign(*FParams);
}

void TParamBlock3D::LoadFromXBS(TXBSNode* node) {
  TFurnBlock::LoadFromXBS(node);
  FModelMaker = node->ReadString("ModelMaker");
  // A missing node is created empty, so Assign also replaces parameters left from an earlier load.
  FParams->Assign(*node->FindOrCreate("Params"));
  FParams->SetName("Params");
  FBlockKind = Clamped(node->ReadInteger("Kind", 0), pbkDoor);
}

void TParamBlock3D::SaveToXml(TXmlNode node) const {
  TFurnBlock::SaveToXml(node);
  node.WriteString("ModelMaker", FModelMaker, "");
  node.WriteInteger("Kind", FBlockKind, 0);
  // A node can hold children, data of its own, or both; either is reason enough to write it.
  if (!FParams->IsEmpty() || FParams->DataSize() > 0) {
    // Saved through a fresh document, so that only names in use are in its
    // name table.
    const std::string bytes = FParams->TXBSNode::DataString();
    node.WriteString("Params", EncodeBase64(bytes.data(), bytes.size()), "");
  }
}

void TParamBlock3D::LoadFromXml(TXmlNode node) {
  TFurnBlock::LoadFromXml(node);
  FModelMaker = node.ReadString("ModelMaker", "");
  FBlockKind = Clamped(node.ReadInteger("Kind", 0), pbkDoor);
  // Children and data are cleared separately, and before the early return, so text without
  // "Params" leaves no old parameters behind.
  FParams->Clear();
  FParams->SetData(nullptr, 0);
  const std::string text = node.ReadString("Params", "");
  if (text.empty()) return;
  std::vector<uint8_t> bytes;
  // When this throws, the base keys, ModelMaker and Kind are already replaced and the parameters
  // are empty.
  if (!DecodeBase64(text, bytes)) throw EReadError("Invalid parameters of a parametric block");
  TXBSDoc doc;
  doc.SetDataString(std::string(bytes.begin(), bytes.end()));
  // Parsing goes through a local document, so an exception from SetDataString leaves FParams
  // empty, not half filled.
  FParams->Assign(doc);
  FParams->SetName("Params");
  FParams->SetCompress(false);
}

} // namespace orv
