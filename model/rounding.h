#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvo {

/// Nearest integer to value, a value exactly halfway going to the even neighbour (2.5 gives 2).
double RoundHalfEven(double value);

/// RoundHalfEven of value, clamped to the signed 32-bit range; NaN gives 0.
std::int32_t RoundToInt32(double value);

/// value rounded half to even and held to about ±9e18, for sizes that are clamped afterwards.
std::int64_t RoundToInt64(double value);

/// value clamped to the signed 32-bit range.
std::int32_t ClampToInt32(std::int64_t value);

/// a × b clamped to the signed 32-bit range, without overflow on the way.
std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b);

/// value as the nearest single-precision number; beyond the float range, the largest finite
/// float of its sign, so no infinity is ever produced.
float ToSingle(double value);

/// value held to the finite float range: an infinity becomes the largest finite float of its
/// sign; NaN stays NaN.
inline float HoldToFloatRange(float value) {
    if (std::isinf(value)) [[unlikely]] {
        return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    }
    return value;
}

/// a + b rounded to single precision and held to the finite float range.
inline float SaturatingAdd(float a, float b) {
    // Inline, as the peptide sums add every residue through it. The sum is tested after it is
    // made, so the next addition need not wait for the test.
    return HoldToFloatRange(a + b);
}

} // namespace kelvo
