/*
 * Describes the property rows of a drawer's side and facade and binds their names to values. Side
 * properties point straight at fields of params, while facade properties reach into its hole lists
 * through getter and setter functions. Both kinds refer to params, which must outlive the returned
 * table.
 */
#include "boxes/FrameBoxParamsKorob.h"

#include "boxes/Boxes.BoxKorob.h"
#include "furniture/ParamFasteners.h"

namespace orv {

namespace {

THoleFastener* HoleOf(TBoxPanelHoleList& list, int index) {
  // Gives null past the end of the list; index must not be negative.
  return index < list.Count() ? list.Items(index).Hole() : nullptr;
}

// One field of the hole of a list, by index.
void AddHoleField(TFloatProperties& props, const std::string& name, TBoxPanelHoleList* list, int index,
                  double THoleFastener::*field) {
  // The hole is looked up by index at each read and write, so no pointer to a hole is kept.
  // Without a hole a read gives 0 and a write is dropped.
  props.Add(
      name,
      [list, index, field] {
        THoleFastener* h = HoleOf(*list, index);
        return h ? h->*field : 0.0;
      },
      [list, index, field](double v) {
        if (THoleFastener* h = HoleOf(*list, index)) h->*field = v;
      });
}

} // namespace

std::vector<std::pair<std::string, std::string>> BoxKorobSidePropRows() {
  return {{"OffsetFastSideBottom", "Y1"}, {"OffsetFastHole2", "Y11"}};
}

TFloatProperties BoxKorobSideProperties(TBoxParamsKorob& params) {
  TFloatProperties props;
  props.Add("OffsetFastSideBottom", &params.FOffsetFastSideBottom);
  props.Add("OffsetFastHole2", &params.FOffsetFastHole2);
  return props;
}

std::vector<std::pair<std::string, std::string>> BoxKorobFacadePropRows() {
  return {{"D", "D"}, {"H", "H"}, {"X", "X"}, {"Y1", "Y1"}, {"Y2", "Y2"}, {"Y3", "Y3"}};
}

TFloatProperties BoxKorobFacadeProperties(TBoxParamsKorob& params) {
  TFloatProperties props;
  TBoxPanelHoleList* facade = &params.HoleListFacade();
  TBoxPanelHoleList* center = &params.HoleListFacadeCenter();
  // D, H, X and Y1 belong to the first facade hole; Y2 is the height of the second, and Y3 comes
  // from the separate centre list.
  AddHoleField(props, "D", facade, 0, &THoleFastener::d);
  AddHoleField(props, "H", facade, 0, &THoleFastener::h);
  AddHoleField(props, "X", facade, 0, &THoleFastener::x);
  AddHoleField(props, "Y1", facade, 0, &THoleFastener::y);
  AddHoleField(props, "Y2", facade, 1, &THoleFastener::y);
  AddHoleField(props, "Y3", center, 0, &THoleFastener::y);
  return props;
}

const char* BoxKorobBottomWidthCaption(bool noBottom) {
  return noBottom ? "На сколько ширина ящика меньше ширины ниши" : "Ширина дна ширина ниши минус";
}

const char* BoxKorobFacadePicture(bool fourHoles) {
  return fourHoles ? "KULAKFAS4" : "KULAKFAS5";
}

} // namespace orv
