#include "cli/shortestfloat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelvo {

namespace {

// Decimal places tried by the quick way: below kQuickHigh times 10^10, a scaled value stays
// below 2^52, where the rounding by kRoundingBias is exact.
constexpr int kMostPlaces = 10;

constexpr std::array<double, kMostPlaces + 1> kPowersOfTen{1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                                           1e6, 1e7, 1e8, 1e9, 1e10};

// The quick way covers magnitudes where the fixed notation is never longer than the scientific
// one, so that the shortest text is the one with the fewest decimal places.
constexpr float kQuickLow = 1e-3F;
constexpr float kQuickHigh = 1e5F;

// Adding and taking away 2^52 rounds a double in [0, 2^52) to an integer, ties to even.
constexpr double kRoundingBias = 4503599627370496.0;

constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the decimal digits of n backward so that they end at end; returns where they start.
char* DigitsBefore(char* end, std::uint64_t n) {
    while (n >= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (n % 100)], 2);
        n /= 100;
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * n], 2);
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

// Writes n with places digits after the point (n has no trailing zero when places > 0), in
// fixed-size copies that may write up to kShortestFloatChars bytes.
char* WriteFixed(char* out, std::uint64_t n, int places) {
    char digits[48] = {};
    char* const end = digits + 24;
    char* start = DigitsBefore(end, n);
    auto length = static_cast<int>(end - start);
    if (places >= length) {
        const int zeros = places + 1 - length; // one digit stands before the point: "0.05"
        start -= zeros;
        std::memset(start, '0', static_cast<std::size_t>(zeros));
        length = places + 1;
    }
    const int whole = length - places;
    std::memcpy(out, start, 16);
    if (places == 0) {
        return out + length;
    }
    out[whole] = '.';
    std::memcpy(out + whole + 1, start + whole, 16);
    return out + length + 1;
}

// The shortest text of a positive a in [kQuickLow, kQuickHigh) whose significand is not a
// power of two, or null when it needs more than kMostPlaces decimal places.
//
// Every decimal strictly between the two half-way points to a's neighbours reads back as a,
// and so do the half-way points themselves when a's last bit is 0 (ties go to even). The
// neighbours lie equally far on both sides, so at any count of places the integer nearest to
// a × 10^places is the only one that can lie between the scaled half-way points, and the one
// std::to_chars picks when several do. All these numbers are exact in double: a has 24
// significant bits, the half gap is a power of two, 10^10 has 24 bits after its factor 2^10,
// and the scaled values stay below 2^52.
char* WriteQuick(char* out, float value, std::uint32_t bits) {
    // The gap to either neighbour is 2^(exponent − 150) for the float's biased exponent; half of
    // it is made as a double directly, which is faster than asking for the neighbour.
    const auto exponent = static_cast<std::int64_t>((bits >> 23) & 0xFFU);
    const auto halfGap =
        std::bit_cast<double>(static_cast<std::uint64_t>(exponent - 151 + 1023) << 52);
    const double a = value;
    const bool boundsRead = (bits & 1U) == 0;
    for (std::size_t places = 0; places <= kMostPlaces; ++places) {
        const double scale = kPowersOfTen[places];
        const double scaled = a * scale;
        const double nearest = (scaled + kRoundingBias) - kRoundingBias;
        const double distance = std::fabs(scaled - nearest);
        const double bound = halfGap * scale;
        if (distance < bound || (boundsRead && distance == bound)) {
            // 100000 and up reads shorter as "1e+05".
            if (nearest >= kPowersOfTen[5] * scale) {
                return nullptr;
            }
            return WriteFixed(out, static_cast<std::uint64_t>(nearest), static_cast<int>(places));
        }
    }
    return nullptr;
}

} // namespace

char* WriteShortest(char* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const float magnitude = std::fabs(value);
    constexpr std::uint32_t kSignificand = 0x7FFFFFU;
    // A significand that is a power of two has a nearer neighbour below than above, which the
    // quick way does not cover.
    if (magnitude >= kQuickLow && magnitude < kQuickHigh && (bits & kSignificand) != 0) {
        char* start = out;
        if (value < 0) {
            *start++ = '-';
        }
        if (char* end = WriteQuick(start, magnitude, bits)) {
            return end;
        }
    }
    return std::to_chars(out, out + kShortestFloatChars, value).ptr;
}

ShortestFloatCache::ShortestFloatCache(int slotBits)
    : shift_(32 - slotBits), slots_(std::size_t{1} << slotBits) {}

char* ShortestFloatCache::Write(char* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Fibonacci hashing: the multiplier spreads neighbouring values over all slots.
    Slot& slot = slots_[(bits * 0x9E3779B1U) >> shift_];
    if (slot.bits == bits && slot.length != 0) {
        std::memcpy(out, slot.text, sizeof slot.text);
        return out + slot.length;
    }
    char* const end = WriteShortest(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= sizeof slot.text) {
        slot.bits = bits;
        slot.length = static_cast<std::uint8_t>(length);
        std::memcpy(slot.text, out, length);
    }
    return end;
}

} // namespace kelvo
