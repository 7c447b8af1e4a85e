#include "model/masses.h"
#include "model/peptidemasses.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

TEST(LineMasses, AreThePeptideMassesOfTheLines) {
    PeptideLines lines;
    for (const char* line : {"DRVYIHPF", "", "AKB", "\xC7K", "RPPGFSPFR", "X"}) {
        lines.AddLine(line);
    }
    lines.Pad();
    std::vector<std::int64_t> scratch;
    std::vector<std::int64_t> masses(4);
    LineMasses(lines, 1, 4, masses.data(), scratch); // from the second line on
    for (std::size_t k = 0; k < masses.size(); ++k) {
        const std::size_t line = k + 1;
        const std::string_view letters =
            std::string_view(lines.letters)
                .substr(lines.starts[line], lines.starts[line + 1] - lines.starts[line]);
        EXPECT_EQ(masses[k], PeptideMass(letters).value_or(-1)) << letters;
    }
}

} // namespace
} // namespace kelvo
