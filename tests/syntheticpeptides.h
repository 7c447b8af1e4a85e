#pragma once

// Peptides timed by known retention values, for the tests of fitting: values with two decimals,
// so exact times fit back to these very numbers, and noise from a fixed seed.
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

/// Known values in the order A C D E F G H I K L M N P Q R S T V W Y.
inline constexpr std::array<double, 20> kKnownValues{1.90,  2.40,  0.30, 1.20, 8.30,  -0.40, -2.20,
                                                     7.10,  -1.90, 8.40, 5.20, -0.70, 1.80,  0.10,
                                                     -0.90, -0.30, 0.50, 4.80, 9.10,  4.20};
inline constexpr std::string_view kKnownLetters = "ACDEFGHIKLMNPQRSTVWY";

struct TimedPeptide {
    std::string peptide;
    double time = 0.0;
};

/// count peptides of 5 to 25 residues drawn with equal odds from letters, each timed by the sum
/// of kKnownValues over its residues plus intercept plus a normal deviate of sd (none when 0).
inline std::vector<TimedPeptide> SyntheticPeptides(int count, double intercept, double sd,
                                                   std::string_view letters = kKnownLetters,
                                                   unsigned seed = 1414) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::size_t> length(5, 25);
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::normal_distribution<double> noise(0.0, sd > 0 ? sd : 1.0);
    std::vector<TimedPeptide> peptides;
    for (int i = 0; i < count; ++i) {
        TimedPeptide p;
        p.time = intercept + (sd > 0 ? noise(random) : 0.0);
        for (std::size_t n = length(random); n > 0; --n) {
            p.peptide += letters[letter(random)];
            p.time += kKnownValues[kKnownLetters.find(p.peptide.back())];
        }
        peptides.push_back(std::move(p));
    }
    return peptides;
}

/// The peptides as a measured table, "peptide<TAB>rt (min)" and one row each, times to six
/// decimals.
inline std::string SyntheticTableText(const std::vector<TimedPeptide>& peptides) {
    std::string text = "peptide\trt (min)\n";
    for (const TimedPeptide& p : peptides) {
        char number[32];
        std::snprintf(number, sizeof number, "%.6f", p.time);
        text += p.peptide + "\t" + number + "\n";
    }
    return text;
}

} // namespace kelvo
