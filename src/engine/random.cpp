#include "engine/random.h"

#include <cmath>
#include <random>

namespace eng {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(Random::kDefaultSeed);
    return g;
}
}  // namespace

void Random::seed(std::uint64_t s) { gen().seed(s); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;  // an empty range yields its lower bound
    std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
    return static_cast<int>(d(gen()));
}

float Random::range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    double t = static_cast<double>(d(gen())) / static_cast<double>(1u << 24);
    float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
    return v < lo ? lo : (v > hi ? hi : v);
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace eng
