/*
 * Lists the materials used in an object tree and swaps them by means of two parallel lists.
 * ForEachLeaf walks the tree and hands each object to a visitor that branches on its dynamic type.
 * For sheet materials FindReplacement turns a name and thickness into an index in the old list,
 * and that index picks the entry of the new one; edge bands are paired by index in the same way.
 * Where an undo history is given, it is told of an object before the first write to it, so that it
 * can still see the old state.
 */
#include "quelvin/MaterialReplacement3D.h"

#include <cmath>
#include <memory>

#include "contour/BodyEditors.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.h"
#include "view3d/ImportedMesh.h"
#include "view3d/UndoRedo3D.h"

namespace orv::quelvin {

namespace {

// The objects of the tree that are not lists, in depth-first list order.
template <class F> void ForEachLeaf(TObject3D* obj, const F& visit) {
  // A null root or child is skipped, so visitors can rely on a non-null object.
  if (!obj) return;
  if (auto* list = dynamic_cast<T3DObjectList*>(obj)) {
    for (int32_t i = 0; i < list->Count(); ++i)
      ForEachLeaf(list->Objects(i), visit);
    return;
  }
  // This compares the exact class, so an object of a class derived from TModelLimits would still
  // be visited.
  if (obj->ClassType() == &TModelLimits::ClassInfo) return;
  visit(obj);
}

bool IsPlainBody(TObject3D* obj) {
  // Callers test for panels first, so an object that is both a panel and a solid body takes the
  // panel branch.
  return dynamic_cast<TSolidBody*>(obj) && !dynamic_cast<TFastenerHole*>(obj);
}

int32_t FindByName(IMebrinerialBase* list, const std::string& name) {
  // A thickness of -1 switches the thickness test off.
  return TMtReplace3D::FindReplacement(list, name, -1);
}

} // namespace

int32_t TMtReplace3D::FindReplacement(IMebrinerialBase* list, const std::string& name, double thickness) {
  for (int32_t i = 0; i < list->MtCount(); ++i) {
    TIntf<IMebrinerial> mt = list->GetMebrinerial(i);
    // A null entry is skipped but still takes up an index, which keeps the result valid for the
    // parallel list. With duplicate names the first match wins.
    if (!mt || mt->Name() != name) continue;
    // 16.0005 matches an entry of 16, but 16.01 does not. The negated comparison also rejects a
    // NaN difference. A thickness of 0 or less matches by name alone.
    if (thickness > 0 && !(std::fabs(mt->GetThickness() - thickness) < 0.001)) continue;
    return i;
  }
  return -1;
}

void TMtReplace3D::FindMaterials(TObject3D* obj, TTempMebrinerials& materials) {
  // The collection is not cleared first, so calls for several trees can add to the same one.
  ForEachLeaf(obj, [&](TObject3D* o) {
    if (auto* panel = dynamic_cast<TFurnPanel*>(o)) {
      materials.Add(panel->MaterialName(), panel->Thickness(), -1);
      for (int32_t i = 0; i < panel->Plastics()->Count(); ++i) {
        const TFurnPlastic* facing = panel->Plastics()->Plastics(i);
        materials.Add(facing->Material(), facing->Thickness(), -1);
      }
    } else if (IsPlainBody(o)) {
      materials.Add(static_cast<TSolidBody*>(o)->MaterialName(), -1, -1);
    } else if (auto* mesh = dynamic_cast<TImportedMesh*>(o)) {
      for (int32_t i = 0; i < mesh->TriListsCount(); ++i)
        if (TMaterial* mt = mesh->TriLists(i)->Material()) materials.Add(mt->MaterialName(), -1, -1);
    }
  });
}

void TMtReplace3D::FindButtMaterials(TObject3D* obj, TTempButtMaterials& materials) {
  ForEachLeaf(obj, [&](TObject3D* o) {
    auto* panel = dynamic_cast<TFurnPanel*>(o);
    if (!panel) return;
    for (int32_t i = 0; i < panel->Butts()->Count(); ++i) {
      const TFurnButt* butt = panel->Butts()->Butts(i);
      materials.Add(butt->Material(), butt->Thickness());
    }
  });
}

void TMtReplace3D::ReplaceMaterials(TUndo3D* undo, TObject3D* obj, IMebrinerialBase* oldMt, IMebrinerialBase* newMt,
                                    IActionNotificationWindow* notifyWnd) {
  if (!oldMt || !newMt) return;
  auto replacement = [&](int32_t index) -> TIntf<IMebrinerial> {
    // An index of -1, or one past the end of a shorter new list, gives an empty pointer, which the
    // branches below take as "keep the material". With five old entries and three new ones,
    // matches at 3 and 4 change nothing.
    return index >= 0 && index < newMt->MtCount() ? newMt->GetMebrinerial(index) : TIntf<IMebrinerial>();
  };
  ForEachLeaf(obj, [&](TObject3D* o) {
    if (auto* panel = dynamic_cast<TFurnPanel*>(o)) {
      // The copy doubles as the "changed" flag. It is made just before the first setter runs, so
      // panels without a match cost no clone and no undo record, and a panel with several matches
      // is recorded once.
      std::unique_ptr<TObject3D> copy;
      auto first = [&] {
        if (copy) return;
        if (undo) undo->Changing(panel);
        copy = panel->CloneTemp();
      };
      // The lookup uses the panel's own old name and thickness and is finished before the setters
      // change them. Facings are looked up by their own values, so the order of the two steps does
      // not affect the matches.
      if (auto mt = replacement(FindReplacement(oldMt, panel->MaterialName(), panel->Thickness()))) {
        first();
        panel->SetMaterialName(mt->Name());
        panel->SetMaterialWidth(mt->GetWidth());
        panel->SetThickness(mt->GetThickness());
      }
      for (int32_t i = 0; i < panel->Plastics()->Count(); ++i)
        if (TFurnPlastic* facing = panel->Plastics()->Plastics(i);
            auto mt = replacement(FindReplacement(oldMt, facing->Material(), facing->Thickness()))) {
          first();
          facing->SetMaterial(mt->Name());
          facing->SetThickness(mt->GetThickness());
          facing->SetMaterialWidth(mt->GetWidth());
        }
      if (!copy) return;
      // The check runs after all materials are set, because it has to see the new thicknesses
      // together. On failure the panel is assigned back from the copy, which undoes the facings'
      // changes along with its own; the rebuild follows in both cases.
      if (!TFurnPanelCustomEditor::CheckPanelContour(panel, *panel->Contour(), notifyWnd, nullptr))
        panel->Assign(copy.get());
      panel->FullBuild();
    } else if (auto* bent = dynamic_cast<TObsoleteBentPanel*>(o)) {
      // Old-style bent panels are matched by name alone. Their names and the layers' widths
      // change; the thicknesses are left as they are.
      bool hit = false;
      auto first = [&] {
        if (!hit && undo) undo->Changing(bent);
        hit = true;
      };
      if (auto mt = replacement(FindByName(oldMt, bent->MaterialName()))) {
        first();
        bent->SetMaterialName(mt->Name());
      }
      for (int32_t i = 0; i < bent->BentMaterials()->Count(); ++i)
        if (TFurnPlastic* material = bent->BentMaterials()->Plastics(i);
            auto mt = replacement(FindByName(oldMt, material->Material()))) {
          first();
          material->SetMaterial(mt->Name());
          material->SetMaterialWidth(mt->GetWidth());
        }
    } else if (IsPlainBody(o)) {
      auto* body = static_cast<TSolidBody*>(o);
      if (auto mt = replacement(FindByName(oldMt, body->MaterialName()))) {
        if (undo) undo->Changing(body);
        body->SetMaterialName(mt->Name());
        body->SetMaterialWidth(mt->GetWidth());
        body->FullBuild();
      }
    } else if (auto* mesh = dynamic_cast<TImportedMesh*>(o)) {
      // The flag keeps a mesh with many matching triangle lists to one undo record and one rebuild
      // after the loop.
      bool hit = false;
      for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
        TTriangleList* list = mesh->TriLists(i);
        if (!list->Material()) continue;
        auto mt = replacement(FindByName(oldMt, list->Material()->MaterialName()));
        if (!mt || !mesh->DS()) continue;
        if (!hit && undo) undo->Changing(mesh);
        hit = true;
        // A triangle list refers to a material object and not to a name, so the new name has to go
        // through the material list of the mesh's DS; without a DS the list is skipped above.
        list->SetMaterial(mesh->DS()->MtList()->AddMaterial(mt->Name()));
      }
      if (hit) mesh->FullBuild();
    }
  });
}

void TMtReplace3D::ReplaceButtMaterials(TUndo3D* undo, TObject3D* obj, IButtMaterialBase* oldMt,
                                        IButtMaterialBase* newMt, IActionNotificationWindow*) {
  if (!oldMt || !newMt) return;
  ForEachLeaf(obj, [&](TObject3D* o) {
    auto* panel = dynamic_cast<TFurnPanel*>(o);
    if (!panel) return;
    bool hit = false;
    for (int32_t i = 0; i < panel->Butts()->Count(); ++i) {
      TFurnButt* butt = panel->Butts()->Butts(i);
      for (int32_t k = 0; k < oldMt->MtCount(); ++k) {
        TIntf<IButtMaterial> old = oldMt->GetButtMaterial(k);
        // Edge bands are matched by name only; their thickness is not compared.
        if (!old || old->Name() != butt->Material()) continue;
        if (k < newMt->MtCount())
          if (TIntf<IButtMaterial> mt = newMt->GetButtMaterial(k)) {
            if (!hit && undo) undo->Changing(panel);
            hit = true;
            TFurnPanelCustomEditor::ReplaceButt(mt.Get(), *butt, panel);
          }
        // The first old entry with the band's name decides, even if the new list has no
        // counterpart for it. Later entries of the same name are not tried, and a band just
        // replaced is not matched again.
        break;
      }
    }
    // One build after the loop covers all the bands replaced on this panel.
    if (hit) panel->Build();
  });
}

} // namespace orv::quelvin
