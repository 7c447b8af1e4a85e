#include "model/masses.h"

#include "model/asciitext.h"

namespace kelvo {

// data/masses/residue-masses.tsv, in units of 1e-7 Da.
const std::array<std::int64_t, 26> kResidueMasses{
    710'371'138,   // A
    -1,            // B
    1'030'091'850, // C
    1'150'269'430, // D
    1'290'425'931, // E
    1'470'684'139, // F
    570'214'637,   // G
    1'370'589'119, // H
    1'130'840'640, // I
    -1,            // J
    1'280'949'630, // K
    1'130'840'640, // L
    1'310'404'851, // M
    1'140'429'274, // N
    2'371'477'269, // O
    970'527'638,   // P
    1'280'585'775, // Q
    1'561'011'110, // R
    870'320'284,   // S
    1'010'476'785, // T
    1'509'536'356, // U
    990'684'139,   // V
    1'860'793'130, // W
    -1,            // X
    1'630'633'285, // Y
    -1,            // Z
};

const std::array<std::int64_t, 256> kMassOfByte = [] {
    std::array<std::int64_t, 256> masses{};
    masses.fill(-1);
    for (std::size_t byte = 0; byte < masses.size(); ++byte) {
        const auto letter = static_cast<char>(byte & 0x7F);
        if (IsCapital(letter)) {
            masses[byte] = kResidueMasses[static_cast<std::size_t>(letter - 'A')];
        }
    }
    return masses;
}();

std::optional<std::int64_t> PeptideMass(std::string_view letters) {
    // Two sums, so that the loop never branches: the masses, and whether any letter has none.
    std::int64_t mass = kWaterMass;
    std::int64_t unknown = 0;
    for (const char c : letters) {
        const std::int64_t m = kMassOfByte[static_cast<unsigned char>(c)];
        mass += m;
        unknown |= m;
    }
    if (unknown < 0) {
        return std::nullopt;
    }
    return mass;
}

} // namespace kelvo
