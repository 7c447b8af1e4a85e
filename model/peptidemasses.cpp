#include "model/peptidemasses.h"

#include "model/masses.h"

namespace kelvo {

void LineMasses(const PeptideLines& lines, std::size_t first, std::size_t count,
                std::int64_t* masses, std::vector<std::int64_t>& scratch) {
    // Running sums of the masses and of the letters without one, so that a line's are the
    // difference of the sums at its two ends.
    const std::size_t from = lines.starts[first];
    const std::size_t size = lines.starts[first + count] - from;
    scratch.resize(2 * (size + 1));
    std::int64_t* const sums = scratch.data();
    const auto* const letters = reinterpret_cast<const unsigned char*>(lines.letters.data()) + from;
    std::int64_t mass = 0;
    std::int64_t unknown = 0;
    sums[0] = 0;
    sums[1] = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::int64_t m = kMassOfByte[letters[i]];
        mass += m;
        unknown += m >> 63; // -1 for a letter without a mass
        sums[2 * i + 2] = mass;
        sums[2 * i + 3] = unknown;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t start = 2 * (lines.starts[first + k] - from);
        const std::size_t end = 2 * (lines.starts[first + k + 1] - from);
        const bool known = sums[end + 1] == sums[start + 1];
        masses[k] = known ? sums[end] - sums[start] + kWaterMass : -1;
    }
}

} // namespace kelvo
