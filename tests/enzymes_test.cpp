#include "model/asciitext.h"
#include "model/enzymes.h"
#include "model/residues.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

TEST(FindEnzyme, MatchesANameInAnyCaseAndNothingElse) {
    ASSERT_NE(FindEnzyme("LYS-c"), nullptr);
    EXPECT_EQ(FindEnzyme("LYS-c")->name, "Lys-C");
    EXPECT_EQ(FindEnzyme("cnbr")->name, "CNBr");
    EXPECT_EQ(FindEnzyme("Trypsin/p")->name, "trypsin/P");
    for (const std::string_view name : {"", "lys", "lys-c ", "trypsin/", "list"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindEnzyme(name), nullptr);
    }
}

// A restriction text as the restriction files hold it: the letters in order, 1 on the side cut.
TEST(RestrictionText, HoldsALineForEverySiteWithItsSides) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"trypsin", "K:0:1\r\nR:0:1"},
        {"Asp-N", "D:1:0"},
        {"Glu-C-phosphate", "D:0:1\r\nE:0:1"},
        {"pepsin-pH1.3", "F:1:1\r\nL:1:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(FindEnzyme(c.name), nullptr);
        EXPECT_EQ(RestrictionText(*FindEnzyme(c.name)), c.text);
    }
}

// What the table may hold: names told apart in any case, and residues among the twenty, each
// once, every peptidase cutting somewhere.
TEST(Enzymes, NameTheirSitesAmongTheTwentyResidues) {
    std::set<std::string> names;
    for (const Enzyme& enzyme : Enzymes()) {
        SCOPED_TRACE(std::string(enzyme.name));
        EXPECT_TRUE(names.insert(UpperCaseAscii(enzyme.name)).second);
        EXPECT_FALSE(enzyme.after.empty() && enzyme.before.empty());
        EXPECT_FALSE(enzyme.peptidase.empty());
        for (const std::string_view residues : {enzyme.after, enzyme.before, enzyme.notBefore}) {
            for (std::size_t i = 0; i < residues.size(); ++i) {
                EXPECT_NE(kResidueLetters.find(residues[i]), std::string_view::npos) << residues;
                EXPECT_EQ(residues.find(residues[i], i + 1), std::string_view::npos) << residues;
            }
        }
    }
}

} // namespace
} // namespace kelvo
