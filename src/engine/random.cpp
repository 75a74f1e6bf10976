#include "engine/random.h"

#include <cmath>
#include <random>

namespace eng {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(20261223);
    return g;
}

// A whole number in [0, n) from the 64-bit generator, by Lemire's
// multiply-and-reject (the way GCC's standard library draws it). Spelled out
// here because each standard library draws its uniform distributions its own
// way, and the same seed must give the same game on every build (the browser
// build's library is another one).
std::uint64_t below(std::uint64_t n) {
    using u128 = unsigned __int128;
    u128 product = static_cast<u128>(gen()()) * n;
    auto low = static_cast<std::uint64_t>(product);
    if (low < n) {
        std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            product = static_cast<u128>(gen()()) * n;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}
}  // namespace

void Random::seed(std::uint64_t s) { gen().seed(s); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;  // an empty range yields its lower bound
    auto span = static_cast<std::uint64_t>(static_cast<long long>(hi) - lo);
    return static_cast<int>(lo + static_cast<long long>(below(span)));
}

float Random::range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    double t = static_cast<double>(below((1u << 24) + 1)) / static_cast<double>(1u << 24);
    float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
    return v < lo ? lo : (v > hi ? hi : v);
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace eng
