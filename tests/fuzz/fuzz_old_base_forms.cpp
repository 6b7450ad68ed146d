// Feeds arbitrary bytes to the output-table file reader of the old base
// import and prepares the tables read as the import does: either a list
// of tables (never empty) or the import's error.
#include <cstdint>
#include <cstdlib>

#include "platform/Classes.h"
#include "stoverk/Un_OldBaseFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TMemoryStream in(data, size);
  try {
    std::vector<stoverk::TFormTabl> tables = stoverk::PrepareFormList(stoverk::ReadFormFile(in, "BazaForm.dat"));
    if (tables.empty()) std::abort();
    for (const stoverk::TFormTabl& t : tables)
      (void)stoverk::SplitClassCodes(t.nomera);
  } catch (const stoverk::EOldBaseError&) {
  }
  return 0;
}
