#include "model/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
} // namespace

double RoundHalfEven(double value) {
    // The default rounding mode is to nearest with ties to even; nearbyint honours it.
    return std::nearbyint(value);
}

std::int32_t RoundToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = RoundHalfEven(value);
    if (rounded <= kInt32Min) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded >= kInt32Max) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t ClampToInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b) {
    // Both factors fit 32 bits, so their product always fits 64.
    return ClampToInt32(static_cast<std::int64_t>(a) * b);
}

float ToSingle(double value) {
    if (std::isnan(value)) {
        return 0.0F;
    }
    if (value > kFloatMax) {
        return kFloatMax;
    }
    if (value < -kFloatMax) {
        return -kFloatMax;
    }
    return static_cast<float>(value);
}

std::int64_t RoundToInt64(double value) {
    constexpr double kLimit = 9.0e18;
    return static_cast<std::int64_t>(RoundHalfEven(std::clamp(value, -kLimit, kLimit)));
}

} // namespace kelvo
