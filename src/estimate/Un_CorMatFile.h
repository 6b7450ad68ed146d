// The remembered answers of the correspondence window,
// "EstCorrespMaterials.xml" in the settings folder: under the root
// ("Settings" when the estimate made the file) the element "Materials"
// holds one "Material" per answer, oldest first, each with the texts
//   "MaterialModel"    the model's material (or groove) name
//   "ArticleModel"     the model's article (empty for grooves)
//   "MaterialCorresp"  the chosen base material or groove kind
//   "ArticleCorresp"   the chosen material's article (empty for grooves)
//   "IDCorresp"        the chosen material's identifier (-1 for grooves)
//   "TypeMaterial"     0 a material, 1 a groove
// An answer replaces the entry of the same model name, article and type;
// the oldest entries beyond 1500 are dropped.
//
// Also the work-duration figures of the estimate window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "estimate/Un_ComputeParam.h"

namespace estimate {

inline constexpr int32_t MaxCorrespEntries = 1500;

// Whether the base holds a material of that name (and article, when one is
// given); whether it holds a groove kind of that name.
using TMaterialExists = std::function<bool(const std::string& name, const std::string& article)>;
using TGrooveExists = std::function<bool(const std::string& name)>;

// Applies the remembered answers to the items of the list (the newest
// answer wins); an answer whose material or groove kind the base no longer
// holds is not taken. A missing or unreadable file gives nothing.
void LoadCorrespFromFile(TListMaterCorresp& list, const std::string& fileName, const TMaterialExists& materialExists,
                         const TGrooveExists& grooveExists);
// Appends (or replaces) one entry per item and saves; the writer's error
// reaches the caller.
void SaveCorrespToFile(const TListMaterCorresp& list, const std::string& fileName);
// No item without a chosen name (true for an empty list).
bool AllCorrespAssigned(const TListMaterCorresp& list);
// The name alone, or "%s (Артикул %s)" translated.
std::string CorrespCaption(const std::string& name, const std::string& article);

// The groove kinds of the base (the user groove parameters of the
// estimate list's user tables): whether one of that name exists, and a
// plain pick list of their names offered through the input form, until
// the base's own groove-kind chooser is bound. An answer that is no kind
// counts as not chosen.
TGrooveExists GrooveKindExists(const TListParamModel& grooves);
bool ChooseGrooveKind(const TListParamModel& grooves, std::string& name);

// The window itself: shows the sorted list for the user's choices and
// answers whether it closed with "OK".
using TCorrespWindow = std::function<bool(TListMaterCorresp& list)>;

// The flow of the correspondence window: the remembered answers applied;
// with noVisible and every item answered, true at once (nothing shown,
// nothing written); else the list sorted and shown; on "OK" the items
// without a choice dropped, the rest remembered in the file, true.
bool ShowCorrespForm(TListMaterCorresp& list, const std::string& fileName, bool noVisible,
                     const TMaterialExists& materialExists, const TGrooveExists& grooveExists,
                     const TCorrespWindow& window);

// The work duration of an estimate: labour in norm-hours for one product
// and for the order, and the days of work of the product and of the order
// for the least and the most workers. A workers text that is not a whole
// number counts as 1, an hours text as 8.
struct TWorkDuration {
  std::string ByProduct, ByOrder;
  std::string ProductMax, ProductMin, OrderMax, OrderMin;
};
TWorkDuration CalcWorkDuration(double labour, int32_t orderCount, const std::string& minWorkers,
                               const std::string& maxWorkers, const std::string& hours);
// A duration as shown: the smallest whole number not below x - 1e-9.
std::string FormatDuration(double x);

} // namespace estimate
