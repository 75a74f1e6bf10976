#pragma once
#include <cstdint>
#include <random>

namespace eng {

// A seeded generator of its own. Integer ranges exclude the upper bound;
// real ranges include both ends.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t s = 20261223) : gen_(s) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    int range(int minInclusive, int maxExclusive);
    float range(float minInclusive, float maxInclusive);
    float value() { return range(0.0f, 1.0f); }
    std::uint64_t next64() { return gen_(); }

private:
    std::mt19937_64 gen_;
};

// One seeded generator per process, the same rules as a stream.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 20261223;  // a fresh process's seed
    static void seed(std::uint64_t s);
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);
    static float value();  // 0..1 inclusive
    static std::uint64_t next64();
};

// Mixes a seed with a salt into a well spread 64-bit value (splitmix64), so
// streams drawn from one seed do not follow each other.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t salt);

}  // namespace eng
