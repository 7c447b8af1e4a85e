#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvo {

/// Number of residue letters; slots 1..kResidueCount name them, slot 0 is every other text.
inline constexpr int kResidueCount = 20;

/// The twenty one-letter codes in slot order: "A" is slot 1, "Y" slot 20.
inline constexpr std::string_view kResidueLetters = "ACDEFGHIKLMNPQRSTVWY";

/// Slot of every single byte: 1..20 for the twenty capitals, 0 for any other byte.
inline constexpr std::array<std::uint8_t, 256> kResidueSlotOfByte = [] {
    // Not named "slots": Qt defines that word as a macro, and this header is read after Qt's.
    std::array<std::uint8_t, 256> slotOfByte{};
    for (std::size_t i = 0; i < kResidueLetters.size(); ++i) {
        slotOfByte[static_cast<unsigned char>(kResidueLetters[i])] =
            static_cast<std::uint8_t>(i + 1);
    }
    return slotOfByte;
}();

/// Slot of a text compared whole and case-sensitively with the twenty letters; 0 when none matches.
std::int32_t ResidueIndex(std::string_view text);

/// Slot of one character: the same as ResidueIndex of the one-character text.
inline std::int32_t ResidueSlot(char c) {
    return kResidueSlotOfByte[static_cast<unsigned char>(c)];
}

} // namespace kelvo
