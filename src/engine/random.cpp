#include "engine/random.h"

#include <cmath>

namespace eng {
namespace {
RandomStream& gen() {
    static RandomStream g(Random::kDefaultSeed);
    return g;
}
}  // namespace

int RandomStream::range(int lo, int hi) {
    if (hi <= lo) return lo;  // an empty range yields its lower bound
    std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
    return static_cast<int>(d(gen_));
}

float RandomStream::range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    double t = static_cast<double>(d(gen_)) / static_cast<double>(1u << 24);
    float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
    return v < lo ? lo : (v > hi ? hi : v);
}

void Random::seed(std::uint64_t s) { gen().seed(s); }
int Random::range(int lo, int hi) { return gen().range(lo, hi); }
float Random::range(float lo, float hi) { return gen().range(lo, hi); }
float Random::value() { return gen().value(); }
std::uint64_t Random::next64() { return gen().next64(); }

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t salt) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace eng
