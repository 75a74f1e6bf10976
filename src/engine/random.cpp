#include "engine/random.h"

#include <cmath>

namespace eng {
namespace {
RandomStream& gen() {
    static RandomStream g(Random::kDefaultSeed);
    return g;
}

// A whole number in [0, n) from the 64-bit generator, by Lemire's
// multiply-and-reject (the way GCC's standard library draws it). Spelled out
// here because each standard library draws its uniform distributions its own
// way, and the same seed must give the same game on every build (the browser
// build's library is another one).
std::uint64_t below(std::mt19937_64& g, std::uint64_t n) {
    using u128 = unsigned __int128;
    u128 product = static_cast<u128>(g()) * n;
    auto low = static_cast<std::uint64_t>(product);
    if (low < n) {
        std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            product = static_cast<u128>(g()) * n;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}
}  // namespace

int RandomStream::range(int lo, int hi) {
    if (hi <= lo) return lo;  // an empty range yields its lower bound
    auto span = static_cast<std::uint64_t>(static_cast<long long>(hi) - lo);
    return static_cast<int>(lo + static_cast<long long>(below(gen_, span)));
}

float RandomStream::range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    double t = static_cast<double>(below(gen_, (1u << 24) + 1)) / static_cast<double>(1u << 24);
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
