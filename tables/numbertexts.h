#pragma once

// The texts of whole numbers and masses in the predict table, written straight into the output.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelvo {

/// Bytes WriteWhole and WriteMass write at most.
inline constexpr std::size_t kNumberChars = 32;

namespace detail {

// "00" to "99": two digits a step, half the divisions of one digit a step.
inline constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

} // namespace detail

/// 10 to the power of the index, as far as 64 bits hold them.
inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

/// The number of decimal digits of n, 1 for 0; without a branch: an estimate from its bit
/// length (1233 / 2^12 is close to log10 2), which is one too small at most.
inline int DigitCount(std::uint64_t n) {
    n |= 1U; // as many digits, and 0 has one
    const int estimate = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
    return estimate + (n >= kPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

/// Writes n in decimal at out and returns its end; up to kNumberChars bytes are written.
inline char* WriteWhole(char* out, std::uint64_t n) {
    // Written from its end towards its start, two digits a step.
    char* const end = out + DigitCount(n);
    char* p = end;
    while (n >= 100) {
        p -= 2;
        std::memcpy(p, &detail::kPairs[2 * (n % 100)], 2);
        n /= 100;
    }
    if (n >= 10) {
        std::memcpy(p - 2, &detail::kPairs[2 * n], 2);
    } else {
        p[-1] = static_cast<char>('0' + n);
    }
    return end;
}

/// Writes mass, in units of 1e-7 Da (kMassUnitsPerDalton) and not negative, in daltons with
/// five decimals, rounded half up ("1045.53451"), at out and returns its end.
char* WriteMass(char* out, std::int64_t mass);

} // namespace kelvo
