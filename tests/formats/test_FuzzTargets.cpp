// Every file reader is under the fuzzer: each target in tests/fuzz has its
// seeds, and the readers the suite has are all there (scripts/fuzz builds
// and runs every fuzz_*.cpp it finds).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

TEST(FuzzTargets, EveryReaderHasATargetWithSeeds) {
  const fs::path fuzz = fs::path(ORV_FIXTURES_DIR).parent_path() / "fuzz";
  ASSERT_TRUE(fs::is_directory(fuzz)) << fuzz;
  std::set<std::string> targets;
  for (const auto& e : fs::directory_iterator(fuzz)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with("fuzz_") || e.path().extension() != ".cpp") continue;
    const std::string target = e.path().stem().string().substr(5);
    targets.insert(target);
    const fs::path seeds = fuzz / "corpus" / target;
    ASSERT_TRUE(fs::is_directory(seeds)) << "no seeds for " << name;
    EXPECT_FALSE(fs::is_empty(seeds)) << "no seeds for " << name;
  }
  for (const char* reader :
       {"native_xml", "mo_catalogue", "xml_model_file", "tagged_sections", "tagged_reader", "xbs_load", "xbs_model"})
    EXPECT_EQ(targets.count(reader), 1u) << "no fuzz target for " << reader;
  EXPECT_TRUE(fs::exists(fuzz.parent_path().parent_path() / "scripts" / "fuzz"));
}
