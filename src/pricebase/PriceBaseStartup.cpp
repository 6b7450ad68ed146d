/*
 * Fills the load and save hooks of the estimate entries: layout 0 goes to the old loader, any
 * other to the list loader, and saving uses the list form.
 */
#include "pricebase/PriceBaseStartup.h"

#include "pricebase/gprdatSmeta.h"

namespace orv {

void StartUpPriceBase() {
  TSmetaEntriesIO& hook = EstimateEntriesHook();
  hook.Load = [](TOvStreamWrapper& s, TSmeta& smeta, int32_t layout) {
    if (layout == 0)
      SmetaLoadFileOld(smeta, s);
    else
      SmetaLoadLists(smeta, s, layout);
  };
  hook.Save = [](TOvStreamWrapper& s, const TSmeta& smeta) { SmetaSaveLists(s, smeta); };
}

} // namespace orv
