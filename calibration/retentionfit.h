#pragma once

// Residue retention values fitted to measured times by least squares:
//   time = a + Σ count(residue) × c(residue)
// over the twenty residues, each c pulled toward a base value so that a residue the data hardly
// holds keeps a sensible one, and the same fit cross-validated over folds.
#include "calibration/measuredtable.h"
#include "model/parametertables.h"
#include "model/residues.h"

#include <array>
#include <cstddef>
#include <vector>

namespace kelvo {

/// Twenty values in the order of kResidueLetters ("A" first, "Y" last).
using ResidueValues = std::array<double, kResidueCount>;

/// The twenty retention values of a parsed set, in the order of kResidueLetters.
ResidueValues RetentionValuesOf(const ParameterTables& tables);

/// The outcome of one fit.
struct RetentionFit {
    ResidueValues values{}; ///< c, in time units per residue
    double intercept = 0.0; ///< a, in time units
    /// True for a residue that occurs in no peptide: its value is the scaled base value.
    std::array<bool, kResidueCount> absent{};
    /// The factor that brings the base values into the times' units: the spread of the times
    /// over the spread of the base sums.
    double baseScale = 0.0;
    /// Standard error of each value, from the residual scatter; 0 for an absent residue.
    ResidueValues standardErrors{};
    double residualSd = 0.0; ///< the scatter of the times around the fit
};

/// A fit of every peptide and the cross-validated predictions.
struct CrossValidatedFit {
    RetentionFit fit;
    /// For each peptide the time predicted by the fit to the other folds, a + Σ count × c.
    std::vector<double> heldOut;
};

/// Fits the values and intercept to every peptide of table, pulled toward base × baseScale, and
/// cross-validates over folds: peptide i (in table order) lies in fold i mod folds and is
/// predicted by the fit to all others. Only the twenty letters count; other letters add
/// nothing, as a table without a line for them gives. folds lies from 2 to the table's peptides,
/// and its times vary.
CrossValidatedFit FitRetention(const MeasuredTable& table, const ResidueValues& base,
                               std::size_t folds);

} // namespace kelvo
