#include "calibration/fitfigures.h"
#include "calibration/reporttext.h"
#include "calibration/retentionfit.h"
#include "model/parametertables.h"
#include "model/residues.h"
#include "model/workspace.h"
#include "syntheticpeptides.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvo {
namespace {

constexpr double kIntercept = 4.0;
constexpr const std::array<double, 20>& kTrue = kKnownValues;

// The start-up retention values, the base the fit is pulled toward.
ResidueValues StartUpValues() {
    ParameterTables tables;
    ParseRetentionText(kDefaultRetentionText, tables);
    return RetentionValuesOf(tables);
}

// The synthetic peptides as a table, with a seed of their own.
MeasuredTable SyntheticTable(int count, double sd, std::string_view letters = kResidueLetters) {
    MeasuredTable table;
    for (const TimedPeptide& p : SyntheticPeptides(count, kIntercept, sd, letters, 20241220)) {
        table.letters += p.peptide;
        table.ends.push_back(table.letters.size());
        table.times.push_back(p.time);
    }
    return table;
}

// The in-sample predictions of a fit, a + Σ c.
std::vector<double> Predictions(const MeasuredTable& table, const RetentionFit& fit) {
    std::vector<double> predicted;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        double time = fit.intercept;
        for (const char c : table.Peptide(i)) {
            time += fit.values[static_cast<std::size_t>(ResidueSlot(c) - 1)];
        }
        predicted.push_back(time);
    }
    return predicted;
}

// The standard error least squares gives a value on independent counts: the noise over the
// root of the squared deviations of that residue's count from its mean.
double IndependentStandardError(const MeasuredTable& table, std::size_t r, double sd) {
    std::vector<double> counts;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        double n = 0;
        for (const char c : table.Peptide(i)) {
            n += static_cast<std::size_t>(ResidueSlot(c) - 1) == r ? 1 : 0;
        }
        counts.push_back(n);
    }
    double mean = 0;
    for (const double n : counts) {
        mean += n / static_cast<double>(counts.size());
    }
    double squares = 0;
    for (const double n : counts) {
        squares += (n - mean) * (n - mean);
    }
    return sd / std::sqrt(squares);
}

TEST(FitRetention, RecoversKnownValuesWithinWhatTheNoiseAllows) {
    constexpr double kNoise = 0.8;
    const MeasuredTable table = SyntheticTable(3000, kNoise);
    const RetentionFit fit = FitRetention(table, StartUpValues(), 5).fit;
    for (std::size_t r = 0; r < kTrue.size(); ++r) {
        // The counts of a peptide share its length, which inflates an error a little beyond
        // the independent one (about 0.015 here): five of those are far outside chance.
        const double se = IndependentStandardError(table, r, kNoise);
        EXPECT_NEAR(fit.values[r], kTrue[r], 5.0 * 1.2 * se) << kResidueLetters[r];
        EXPECT_GT(fit.standardErrors[r], 0.7 * se) << kResidueLetters[r];
        EXPECT_LT(fit.standardErrors[r], 1.5 * se) << kResidueLetters[r];
        EXPECT_FALSE(fit.absent[r]);
    }
    EXPECT_NEAR(fit.intercept, kIntercept, 0.3);
    EXPECT_NEAR(fit.residualSd, kNoise, 0.05);
}

TEST(FitRetention, CrossValidatesBelowTheFitOnNoisyDataAndEquallyOnExactData) {
    const ResidueValues base = StartUpValues();
    {
        const MeasuredTable table = SyntheticTable(200, 1.5);
        const CrossValidatedFit fitted = FitRetention(table, base, 5);
        const FitFigures in = MeasureFigures(Predictions(table, fitted.fit), table.times);
        const FitFigures out = MeasureFigures(fitted.heldOut, table.times);
        EXPECT_LT(out.pearson, in.pearson);
        EXPECT_LT(out.spearman, in.spearman);
        EXPECT_GT(out.meanAbsoluteError, in.meanAbsoluteError);
        EXPECT_GT(out.window95, in.window95);
    }
    {
        const MeasuredTable table = SyntheticTable(200, 0.0);
        const CrossValidatedFit fitted = FitRetention(table, base, 5);
        const FitFigures in = MeasureFigures(Predictions(table, fitted.fit), table.times);
        const FitFigures out = MeasureFigures(fitted.heldOut, table.times);
        for (const FitFigures& f : {in, out}) {
            EXPECT_NEAR(f.pearson, 1.0, 1e-12);
            // Sums of values of two decimals tie now and then; the last bits of the two
            // predictions may still order them, which costs rho a few parts in 100,000.
            EXPECT_NEAR(f.spearman, 1.0, 1e-4);
            EXPECT_NEAR(f.slope, 1.0, 1e-9);
            EXPECT_NEAR(f.intercept, 0.0, 1e-8);
            EXPECT_NEAR(f.meanAbsoluteError, 0.0, 1e-8);
            EXPECT_NEAR(f.window95, 0.0, 1e-8);
        }
        for (std::size_t r = 0; r < kTrue.size(); ++r) {
            EXPECT_NEAR(fitted.fit.values[r], kTrue[r], 1e-9);
        }
        EXPECT_EQ(SupportedDecimals(fitted.fit), 4);
    }
}

TEST(FitRetention, PredictsEachFoldFromTheOthersOnly) {
    MeasuredTable table = SyntheticTable(100, 1.0);
    const CrossValidatedFit before = FitRetention(table, StartUpValues(), 4);
    EXPECT_EQ(FitRetention(table, StartUpValues(), 4).heldOut, before.heldOut); // repeats
    table.times[6] += 50.0; // row 6 lies in fold 6 mod 4 = 2
    const CrossValidatedFit after = FitRetention(table, StartUpValues(), 4);
    for (std::size_t i = 0; i < table.Size(); ++i) {
        if (i % 4 == 2) {
            EXPECT_NEAR(after.heldOut[i], before.heldOut[i], 1e-9) << i;
        } else {
            EXPECT_GT(std::abs(after.heldOut[i] - before.heldOut[i]), 1e-3) << i;
        }
    }
}

TEST(FitRetention, GivesAResidueThatNeverOccursItsScaledBaseValue) {
    // No W, no C.
    const MeasuredTable table = SyntheticTable(400, 0.5, "ADEFGHIKLMNPQRSTVY");
    const ResidueValues base = StartUpValues();
    const RetentionFit fit = FitRetention(table, base, 5).fit;
    EXPECT_GT(fit.baseScale, 0.0);
    for (const char absent : {'C', 'W'}) {
        const auto r = static_cast<std::size_t>(ResidueSlot(absent) - 1);
        EXPECT_TRUE(fit.absent[r]);
        EXPECT_NEAR(fit.values[r], fit.baseScale * base[r], 1e-9);
        EXPECT_EQ(fit.standardErrors[r], 0.0);
    }
    const auto a = static_cast<std::size_t>(ResidueSlot('A') - 1);
    EXPECT_NEAR(fit.values[a], kTrue[a], 0.1);
}

TEST(SupportedDecimals, PlacesTheLastDigitAtTheSmallestStandardError) {
    struct Case {
        double smallest;
        int decimals;
    };
    for (const Case c : {Case{2.0, 0}, Case{0.5, 1}, Case{0.1, 1}, Case{0.03, 2}, Case{0.004, 3},
                         Case{0.00002, 4}, Case{0.0, 4}}) {
        RetentionFit fit;
        fit.standardErrors.fill(5.0);
        fit.standardErrors[3] = c.smallest;
        fit.standardErrors[4] = 1e-9; // an absent residue's error does not count
        fit.absent[4] = true;
        EXPECT_EQ(SupportedDecimals(fit), c.decimals) << c.smallest;
    }
}

TEST(FittedRetentionText, WritesLinesTheWindowReadsBackAsWritten) {
    ResidueValues values{};
    values[0] = -0.00004; // rounds to zero, written without a sign
    values[1] = 2.71828;
    values[19] = -12.5;
    std::array<float, kTableSlots> vertical{};
    vertical[1] = 1.0F;
    vertical[2] = 0.1F;
    vertical[20] = 29.973F;
    const std::string text = FittedRetentionText(values, 4, vertical);
    EXPECT_TRUE(text.starts_with("A:0.0000:1\r\nC:2.7183:0.1\r\nD:0.0000:0\r\n")) << text;
    EXPECT_TRUE(text.ends_with("\r\nW:0.0000:0\r\nY:-12.5000:29.973")) << text;
    ParameterTables tables;
    ParseRetentionText(text, tables);
    EXPECT_EQ(tables.retention[2], 2.7183F);
    EXPECT_EQ(tables.retention[20], -12.5F);
    EXPECT_EQ(tables.vertical[2], 0.1F);
    EXPECT_EQ(tables.vertical[20], 29.973F);
}

} // namespace
} // namespace kelvo
