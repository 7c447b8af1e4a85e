#pragma once

// The texts of masses in the predict table, written straight into the output.
#include <cstddef>
#include <cstdint>

namespace kelvo {

/// Bytes WriteMass writes at most, which also hold any 64-bit whole number.
inline constexpr std::size_t kNumberChars = 32;

/// Writes mass, in units of 1e-7 Da (kMassUnitsPerDalton) and not negative, in daltons with
/// five decimals, rounded half up ("1045.53451"), at out and returns its end.
char* WriteMass(char* out, std::int64_t mass);

} // namespace kelvo
