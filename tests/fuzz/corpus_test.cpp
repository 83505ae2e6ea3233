// Each fuzz target once over every input of its corpus, as `make fuzz` starts from them: the
// inputs that found faults stay here, and so do those that reach the readers' corners.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/targets.h"
#include "support/headless.h"

namespace {

struct FuzzCorpus : ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzCorpus, TheTargetTakesEveryInputOfItsCorpus) {
  const fuzz::Target& target = GetParam();
  const auto corpus = std::filesystem::path(REELCHRONICLE_FUZZ_CORPUS) / target.name;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    target.run(testing_support::read_bytes(entry.path().string()));
    ++inputs;
  }
  EXPECT_GE(inputs, 5) << "a corpus to start from";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzz::Targets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
