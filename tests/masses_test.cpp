#include "model/masses.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo {
namespace {

double Daltons(std::int64_t mass) {
    return static_cast<double>(mass) / static_cast<double>(kMassUnitsPerDalton);
}

TEST(PeptideMass, MatchesPublishedPeptideMasses) {
    // Monoisotopic neutral masses as published: angiotensin II and bradykinin, to four decimals.
    EXPECT_NEAR(Daltons(*PeptideMass("DRVYIHPF")), 1045.5345, 0.00005);
    EXPECT_NEAR(Daltons(*PeptideMass("RPPGFSPFR")), 1059.5614, 0.00005);
}

TEST(PeptideMass, IsNoneForLettersOfSeveralResiduesAndIgnoresSiteMarks) {
    for (const char* peptide : {"B", "AJA", "PEPTIDEX", "ZK"}) {
        EXPECT_FALSE(PeptideMass(peptide)) << peptide;
    }
    EXPECT_EQ(PeptideMass("\xC7K"), PeptideMass("GK")); // G with its mark
    EXPECT_EQ(PeptideMass(""), kWaterMass);
}

// The isotope masses the table is computed from (AME2016), in daltons.
const std::map<std::string, double> kIsotopeMasses{
    {"C", 12.0},           {"H", 1.00782503223}, {"N", 14.00307400443},
    {"O", 15.99491461957}, {"S", 31.9720711744}, {"Se", 79.9165218},
};

double FormulaMass(const std::string& formula) {
    double mass = 0.0;
    for (std::size_t i = 0; i < formula.size();) {
        std::size_t end = i + 1;
        while (end < formula.size() && std::islower(static_cast<unsigned char>(formula[end]))) {
            ++end;
        }
        const std::string element = formula.substr(i, end - i);
        std::size_t digits = end;
        while (digits < formula.size() &&
               std::isdigit(static_cast<unsigned char>(formula[digits]))) {
            ++digits;
        }
        const int count = digits == end ? 1 : std::stoi(formula.substr(end, digits - end));
        EXPECT_TRUE(kIsotopeMasses.count(element)) << element;
        mass += count * kIsotopeMasses.at(element);
        i = digits;
    }
    return mass;
}

TEST(ResidueMasses, AreTheTableOfDataMassesAndItsFormulas) {
    std::ifstream file(KELVO_MASSES_TABLE);
    ASSERT_TRUE(file) << KELVO_MASSES_TABLE;
    std::string line;
    std::getline(file, line); // the column names
    std::string letters;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');) {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 5U) << line;
        const std::string& formula = fields[3];
        const double mass = std::stod(fields[4]);
        SCOPED_TRACE(line);
        EXPECT_NEAR(mass, FormulaMass(formula), 0.5e-7);
        const auto units = static_cast<std::int64_t>(std::llround(mass * 1e7));
        if (fields[0] == "-") {
            EXPECT_EQ(formula, "H2O");
            EXPECT_EQ(units, kWaterMass);
        } else {
            ASSERT_EQ(fields[0].size(), 1U);
            letters += fields[0];
            EXPECT_EQ(units, kResidueMasses[static_cast<std::size_t>(fields[0][0] - 'A')]);
        }
    }
    // Every letter but the four that stand for several residues has its row.
    EXPECT_EQ(letters, "ACDEFGHIKLMNOPQRSTUVWY");
    for (const char c : std::string("BJXZ")) {
        EXPECT_EQ(kResidueMasses[static_cast<std::size_t>(c - 'A')], -1) << c;
    }
}

} // namespace
} // namespace kelvo
