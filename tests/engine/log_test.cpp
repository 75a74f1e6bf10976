#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace {

TEST(DebugLog, DrainReturnsOnlyNewLinesAndALongSessionKeepsTheNewest) {
    eng::Log::clear();
    eng::debugLog("a");
    eng::debugLog("b");
    EXPECT_EQ(eng::Log::drain(), (std::vector<std::string>{"a", "b"}));
    for (int i = 0; i < 10000; ++i) eng::debugLog("line " + std::to_string(i));
    EXPECT_LE(eng::Log::all().size(), 4096u);
    EXPECT_EQ(eng::Log::all().back(), "line 9999");
    // Lines dropped from the history are gone from the next drain too, and
    // nothing comes twice.
    auto lines = eng::Log::drain();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "line 9999");
    EXPECT_TRUE(eng::Log::drain().empty());
    eng::Log::clear();
}

}  // namespace
