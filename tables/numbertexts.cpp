#include "tables/numbertexts.h"

#include "model/masses.h"

#include <array>
#include <bit>
#include <cstring>

namespace kelvo {

char* WriteMass(char* out, std::int64_t mass) {
    constexpr std::uint64_t kPlaces = 100'000;
    constexpr auto kUnitsPerPlace = static_cast<std::uint64_t>(kMassUnitsPerDalton) / kPlaces;
    const std::uint64_t rounded =
        (static_cast<std::uint64_t>(mass) + kUnitsPerPlace / 2) / kUnitsPerPlace;
    out = WriteWhole(out, rounded / kPlaces);
    const std::uint64_t fraction = rounded % kPlaces;
    out[0] = '.';
    out[1] = static_cast<char>('0' + fraction / 10'000);
    std::memcpy(out + 2, &detail::kPairs[2 * (fraction % 10'000 / 100)], 2);
    std::memcpy(out + 4, &detail::kPairs[2 * (fraction % 100)], 2);
    return out + 6;
}

} // namespace kelvo
