#pragma once

// Monoisotopic masses of peptides, from the residue masses of data/masses.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvo {

/// Masses are held as whole numbers of this many units a dalton, so sums are exact.
inline constexpr std::int64_t kMassUnitsPerDalton = 10'000'000;

/// The mass of one water, in mass units.
inline constexpr std::int64_t kWaterMass = 180'105'647;

/// The monoisotopic residue mass of each capital "A" to "Z" in mass units, index 0 for "A";
/// -1 for B, J, X and Z, which stand for more than one residue.
extern const std::array<std::int64_t, 26> kResidueMasses;

/// The residue mass of each byte in mass units, a capital with kSiteMark set or not; -1 for B,
/// J, X, Z and every byte that is no capital.
extern const std::array<std::int64_t, 256> kMassOfByte;

/// The monoisotopic neutral mass of the unmodified peptide in mass units: its residues plus one
/// water. The letters are capitals, each possibly with kSiteMark set; none when one of them is
/// B, J, X or Z.
std::optional<std::int64_t> PeptideMass(std::string_view letters);

} // namespace kelvo
