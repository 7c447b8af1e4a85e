#include "tables/shortestfloat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelvo {

namespace {

// 10 to the power of the index, as far as 64 bits hold them.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The number of decimal digits of n, 1 for 0; without a branch: an estimate from its bit length
// (1233 / 2^12 is close to log10 2), which is one too small at most.
int DigitCount(std::uint64_t n) {
    n |= 1U; // as many digits, and 0 has one
    const int estimate = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
    return estimate + (n >= kPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The quick way covers magnitudes where the fixed notation is never longer than the scientific
// one, so that the shortest text is the one with the fewest decimal places.
constexpr float kQuickLow = 1e-3F;
constexpr float kQuickHigh = 1e5F;

// The sixteen decimal digits of n < 10^16, zero-padded, as two words of digit values 0 to 9,
// the first digit in the lowest byte of the first word. Each word's eight digits are split
// within it, two halves of four, then four pairs, then single digits, each step a
// multiplication by a reciprocal that is exact for the values it meets (10486 / 2^20 for
// dividing up to 9999 by 100, 103 / 2^10 for dividing up to 99 by 10).
std::array<std::uint64_t, 2> SixteenDigits(std::uint64_t n) {
    const auto split = [](std::uint64_t word) {
        const std::uint64_t halves = (word / 10000) | ((word % 10000) << 32);
        const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
        const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
        const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
        return tens | ((pairs - tens * 10) << 8);
    };
    return {split(n / 100000000), split(n % 100000000)};
}

// One bit for each byte of a word of digit values, set for a digit other than 0: bit i for
// byte i. Adding 127 sets the top bit of a byte exactly when it holds 1 to 9, and the
// multiplication gathers the eight top bits into the highest byte.
unsigned NonZeroDigits(std::uint64_t digits) {
    const std::uint64_t tops = ((digits + 0x7F7F7F7F7F7F7F7FULL) & 0x8080808080808080ULL) >> 7;
    return static_cast<unsigned>((tops * 0x0102040810204080ULL) >> 56);
}

// Stores eight bytes held as a word whose lowest byte comes first.
void StoreBytes(char* out, std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::big) {
        bytes = __builtin_bswap64(bytes);
    }
    std::memcpy(out, &bytes, sizeof bytes);
}

// Writes n / 10^places in fixed notation, without the zeros at the end of its decimals, nor
// the point when no decimal is left; 0 < n < 10^5 10^places and places is at most 10, so the
// text has at most five digits before the point. It writes sixteen bytes whatever the length.
//
// Branch-free, and put together in registers: numbers of every length come in any order, and
// digits stored and read back at another offset would wait for the store.
char* WriteFixed(char* out, std::uint64_t n, int places) {
    const int length = std::max(DigitCount(n), places + 1); // one digit before the point: "0.05"
    const int whole = length - places;
    // Scaled to sixteen digits, the text's digits come first, padding zeros after them.
    const std::uint64_t scaled = n * kPowersOfTen[static_cast<std::size_t>(16 - length)];
    const std::array<std::uint64_t, 2> digits = SixteenDigits(scaled);
    const unsigned nonZero = NonZeroDigits(digits[0]) | (NonZeroDigits(digits[1]) << 8);
    const int kept = 32 - std::countl_zero(nonZero | 1U); // up to the last digit that is not 0
    const int decimals = std::max(kept - whole, 0);
    constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
    const std::uint64_t front = digits[0] + kZeros;
    const std::uint64_t back = digits[1] + kZeros;
    // The whole digits, the point, then the rest of the digits (up to the fifteenth).
    const std::uint64_t wholeMask = (std::uint64_t{1} << (8 * whole)) - 1;
    const std::uint64_t first =
        (front & wholeMask) | (std::uint64_t{'.'} << (8 * whole)) | ((front & ~wholeMask) << 8);
    const std::uint64_t second = (front >> 56) | (back << 8);
    StoreBytes(out, first);
    StoreBytes(out + 8, second);
    return out + whole + (decimals > 0 ? decimals + 1 : 0);
}

// For s from 7 to 33: the fewest decimal places p at which 10^p > 2^s, floor(s log10 2) + 1
// (78913 / 2^18 is close enough to log10 2 for every s up to well beyond 33).
constexpr int PlacesBeyond(int s) {
    return ((s * 78913) >> 18) + 1;
}

// The shortest text of a positive normal float in [kQuickLow, kQuickHigh), given by its bits,
// whose significand is not a power of two; null when that text would be 100000 or more.
//
// The float is m / 2^s with m of 24 bits and s from 7 to 33 in this range. Every decimal
// strictly between the two half-way points to its neighbours, m / 2^s +- 1 / 2^(s+1), reads
// back as the float, and so do the half-way points themselves when m is even (ties go to
// even). At p = PlacesBeyond(s) places this interval is longer than one unit (never exactly
// one), so it holds an integer, and shorter than ten, so it holds at most one multiple of ten.
// When it holds one, that is the text, with its zeros at the end dropped: no shorter text
// reads back. Otherwise the text has p places, and of the integers in the interval
// std::to_chars picks the one nearest to the float, ties to even, which never ends in 0.
// Scaled by 2^(s+1), all of this is exact in 64-bit integers: (2m + 1) 10^p stays below
// 2^25 10^10. Which of the two it is takes no branch, as it is as hard to foresee as a coin
// toss.
char* WriteQuick(char* out, std::uint32_t bits) {
    const std::uint64_t m = (bits & 0x7FFFFFU) | 0x800000U;
    const int s = 150 - static_cast<int>(bits >> 23);
    const int places = PlacesBeyond(s);
    const std::uint64_t scale = kPowersOfTen[static_cast<std::size_t>(places)];
    const int shift = s + 1;
    const std::uint64_t fraction = (std::uint64_t{1} << shift) - 1;
    const std::uint64_t centre = 2 * m * scale;
    const std::uint64_t lowerEdge = centre - scale;
    const std::uint64_t upperEdge = centre + scale;
    const std::uint64_t odd = m & 1U; // an odd m does not read back from the edges
    const std::uint64_t low =
        ((lowerEdge + fraction) >> shift) + (odd & ((lowerEdge & fraction) == 0 ? 1U : 0U));
    const std::uint64_t high =
        (upperEdge >> shift) - (odd & ((upperEdge & fraction) == 0 ? 1U : 0U));
    const std::uint64_t tenfold = high - high % 10; // the largest multiple of ten up to high
    const std::uint64_t whole = centre >> shift;
    const std::uint64_t rest = centre & fraction;
    const std::uint64_t half = std::uint64_t{1} << s;
    const std::uint64_t nearest = whole + (rest + (whole & 1U) > half ? 1U : 0U); // ties to even
    const std::uint64_t pick = 0 - static_cast<std::uint64_t>(tenfold >= low); // a mask, no branch
    const std::uint64_t n = (tenfold & pick) | (nearest & ~pick);
    // 100000 and up reads shorter as "1e+05".
    if (n >= 100000 * scale) {
        return nullptr;
    }
    return WriteFixed(out, n, places);
}

} // namespace

// Written by hand rather than left to std::to_chars, for the misses of predict's text caches
// among the rest of a row's work. bench/tables_bench.cpp, three runs, medians of 15:
// LookUps_WriteShortest/krokhin 28.0 to 28.9 ms against 29.9 to 32.6 ms for
// LookUps_ToChars/krokhin, where a quarter of the look-ups miss, and 9.2 to 10.1 ms against 9.9
// to 10.6 ms for the start-up retention text, where 3 in 100 miss. kelvo-cli predict on
// 100,000,000 residues took 5 to 8 % longer with std::to_chars in its place with the Krokhin set,
// and 1 to 4 % longer with the start-up text, in alternating runs. On the misses alone, one after
// another (Misses_*), the two run within a few per cent of each other.
char* WriteShortest(char* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const float magnitude = std::fabs(value);
    constexpr std::uint32_t kSignificand = 0x7FFFFFU;
    // A significand that is a power of two has a nearer neighbour below than above, which the
    // quick way does not cover.
    if (magnitude >= kQuickLow && magnitude < kQuickHigh && (bits & kSignificand) != 0) {
        out[0] = '-'; // kept only for a negative value, so that the sign takes no branch
        if (char* end = WriteQuick(out + (value < 0 ? 1 : 0), bits & 0x7FFFFFFFU)) {
            return end;
        }
    }
    return std::to_chars(out, out + kShortestFloatChars, value).ptr;
}

ShortestFloatCache::ShortestFloatCache(int slotBits)
    : shift_(33 - slotBits), slots_(std::size_t{1} << slotBits) {}

void ShortestFloatCache::Fill(Texts& slot, float value, float derived) {
    const std::array<float, 2> values{value, derived};
    for (std::size_t i = 0; i < values.size(); ++i) {
        char text[kShortestFloatChars] = {};
        const char* const end = WriteShortest(text, values[i]);
        slot.lengths[i] = static_cast<std::uint8_t>(end - text); // at most 15, see above
        std::memcpy(slot.texts[i].data(), text, slot.texts[i].size());
    }
    slot.bits = std::bit_cast<std::uint32_t>(value);
}

} // namespace kelvo
