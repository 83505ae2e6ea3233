/*
 * Loads the C maths library, calls a function found in it, and checks that failures show as null
 * pointers and in loaded().
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SharedLibrary, FindsFunctionsAndReportsAMissingLibraryOrFunction) {
  SharedLibrary math("libm.so.6");
  auto* cosine = math.symbol<double(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_TRUE(math.loaded());
  // One function missing makes the whole table unusable.
  EXPECT_EQ(math.symbol<void()>("no_such_function_here"), nullptr);
  // A failed lookup is remembered, although the library itself did load.
  EXPECT_FALSE(math.loaded());

  SharedLibrary missing("libno-such-library.so.9");
  EXPECT_FALSE(missing.loaded());
  EXPECT_EQ(missing.symbol<double(double)>("cos"), nullptr);
}

}  // namespace
}  // namespace platform
