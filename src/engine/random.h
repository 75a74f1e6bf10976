#pragma once
#include <cstdint>

namespace eng {

// One seeded generator per process. Integer ranges exclude the upper bound;
// real ranges include both ends.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 20261223;  // a fresh process's seed
    static void seed(std::uint64_t s);
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);
    static float value();  // 0..1 inclusive
};

}  // namespace eng
