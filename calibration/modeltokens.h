#pragma once

// The alphabet of the sequence retention model. A peptide for the model is a string of one-byte
// tokens: the capitals of the twenty residues, and a letter of its own for each modified residue
// it knows: "m" oxidised methionine, "s", "t", "y" phosphoserine, -threonine and -tyrosine, and
// "n" an acetylated N-terminus. "n" is a token of its own that stands first, before the first
// residue, and counts in the peptide's length like a residue: "nMPEPTIDE" has length 9.
//
// Each token belongs to one of five classes. Capitals and "m" go where their side chains put
// them. The phosphorylated residues are acidic: their phosphate is a stronger acid than the
// carboxyl of D and E and still carries charge at the low pH of the separation. The acetylated
// N-terminus is small: the acetyl is a small neutral cap that takes the terminal amine's charge
// away. Only F I L M V W Y and "m" count as hydrophobic (Y(a) = 1 in the model's order terms);
// a phosphotyrosine does not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

/// Every token of the model, in slot order: the twenty capitals as in kResidueLetters, then the
/// modified residues and the acetylated N-terminus.
inline constexpr std::string_view kModelTokens = "ACDEFGHIKLMNPQRSTVWYmstyn";

/// The number of tokens, 25.
inline constexpr std::size_t kModelTokenCount = kModelTokens.size();

/// The classes of the model's class-pair terms, in the order the model file lists them.
enum class ResidueClass : std::uint8_t { Hydrophobic, Small, Polar, Basic, Acidic };

/// The number of classes, 5.
inline constexpr std::size_t kResidueClassCount = 5;

/// The class's name in lower case: "hydrophobic", "small", "polar", "basic", "acidic".
constexpr std::string_view ClassName(ResidueClass c) {
    constexpr std::array<std::string_view, kResidueClassCount> kNames{"hydrophobic", "small",
                                                                      "polar", "basic", "acidic"};
    return kNames[static_cast<std::size_t>(c)];
}

/// Slot of every byte: 0..24 for the tokens in kModelTokens order, -1 for any other byte.
inline constexpr std::array<std::int8_t, 256> kModelTokenSlotOfByte = [] {
    std::array<std::int8_t, 256> slotOfByte{};
    slotOfByte.fill(-1);
    for (std::size_t i = 0; i < kModelTokens.size(); ++i) {
        slotOfByte[static_cast<unsigned char>(kModelTokens[i])] = static_cast<std::int8_t>(i);
    }
    return slotOfByte;
}();

/// The token's slot in kModelTokens, or -1 when c is no token.
constexpr int ModelTokenSlot(char c) {
    return kModelTokenSlotOfByte[static_cast<unsigned char>(c)];
}

/// True for the bytes of kModelTokens.
constexpr bool IsModelToken(char c) {
    return ModelTokenSlot(c) >= 0;
}

/// The residue a token stands on: a capital itself, "M" for "m", "S", "T", "Y" for "s", "t",
/// "y"; 0 for "n" (no residue) and for a byte that is no token.
constexpr char BaseResidue(char token) {
    switch (token) {
    case 'm':
        return 'M';
    case 's':
        return 'S';
    case 't':
        return 'T';
    case 'y':
        return 'Y';
    default:
        return IsModelToken(token) && token != 'n' ? token : '\0';
    }
}

/// Appends the residues tokens stand on to letters, as a retention set scores them: a modified
/// residue as its residue, an acetylated N-terminus as nothing.
inline void AppendResidues(std::string_view tokens, std::string& letters) {
    for (const char token : tokens) {
        if (const char residue = BaseResidue(token); residue != '\0') {
            letters += residue;
        }
    }
}

/// The class of every token, by slot.
inline constexpr std::array<ResidueClass, kModelTokenCount> kTokenClasses = [] {
    std::array<ResidueClass, kModelTokenCount> classes{};
    const auto put = [&](std::string_view tokens, ResidueClass c) {
        for (const char t : tokens) {
            classes[static_cast<std::size_t>(ModelTokenSlot(t))] = c;
        }
    };
    put("FILMVWYm", ResidueClass::Hydrophobic);
    put("AGPn", ResidueClass::Small);
    put("STNQC", ResidueClass::Polar);
    put("KRH", ResidueClass::Basic);
    put("DEsty", ResidueClass::Acidic);
    return classes;
}();

/// The class of a token; c must be a token (IsModelToken).
constexpr ResidueClass ClassOf(char token) {
    return kTokenClasses[static_cast<std::size_t>(ModelTokenSlot(token))];
}

/// Y(a) of the model's order terms: true for F I L M V W Y and "m"; c must be a token.
constexpr bool IsHydrophobic(char token) {
    return ClassOf(token) == ResidueClass::Hydrophobic;
}

} // namespace kelvo
