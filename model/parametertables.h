#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvo {

/// Slots of each parameter table; only 0..20 are ever addressed, the rest stay 0.
inline constexpr std::size_t kTableSlots = 51;

/// The per-residue values, indexed by residue slot; slot 0 serves every unrecognised letter.
struct ParameterTables {
    std::array<float, kTableSlots> retention{};
    std::array<float, kTableSlots> vertical{};
    std::array<std::int32_t, kTableSlots> cTermCut{};
    std::array<std::int32_t, kTableSlots> nTermCut{};
};

/// Clears retention and vertical, then stores the two numbers of every line of text
/// ("A:2.21:1.00") in the slot of its letter part. Lines without a ":" change nothing.
void ParseRetentionText(std::string_view text, ParameterTables& tables);

/// Clears nTermCut and cTermCut, then stores the two numbers of every line of text ("K:0:1"),
/// rounded half to even and clamped to 32 bits, in the slot of its letter part.
void ParseRestrictionText(std::string_view text, ParameterTables& tables);

/// Sum of the retention values of the peptide's characters, rounded to single precision after
/// every addition; the empty peptide gives 0.
float SumRetention(const ParameterTables& tables, std::string_view peptide);

/// Sum of the vertical values of the peptide's characters, as SumRetention.
float SumVertical(const ParameterTables& tables, std::string_view peptide);

/// Both totals of one peptide.
struct PeptideTotals {
    float retention = 0.0F;
    float vertical = 0.0F;
};

/// SumRetention and SumVertical of the peptide, made in one walk over its characters.
PeptideTotals SumTotals(const ParameterTables& tables, std::string_view peptide);

} // namespace kelvo
