#include "tables/numbertexts.h"

#include "model/masses.h"

#include <array>
#include <charconv>
#include <cstring>

namespace kelvo {

namespace {

// "00" to "99", for the decimals two at a time.
constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

} // namespace

char* WriteMass(char* out, std::int64_t mass) {
    constexpr std::uint64_t kPlaces = 100'000;
    constexpr auto kUnitsPerPlace = static_cast<std::uint64_t>(kMassUnitsPerDalton) / kPlaces;
    const std::uint64_t rounded =
        (static_cast<std::uint64_t>(mass) + kUnitsPerPlace / 2) / kUnitsPerPlace;
    out = std::to_chars(out, out + kNumberChars, rounded / kPlaces).ptr;
    const std::uint64_t fraction = rounded % kPlaces;
    out[0] = '.';
    out[1] = static_cast<char>('0' + fraction / 10'000);
    std::memcpy(out + 2, &kPairs[2 * (fraction % 10'000 / 100)], 2);
    std::memcpy(out + 4, &kPairs[2 * (fraction % 100)], 2);
    return out + 6;
}

} // namespace kelvo
