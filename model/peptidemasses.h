#pragma once

// The masses of the lines of a peptide list, for predict's mass column.
#include "model/peptidelines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo {

/// Writes the masses of count lines from line first of lines at masses, each as PeptideMass
/// gives it, -1 for none; scratch is room it reuses. One pass over the letters, with no branch
/// on where a line ends.
void LineMasses(const PeptideLines& lines, std::size_t first, std::size_t count,
                std::int64_t* masses, std::vector<std::int64_t>& scratch);

} // namespace kelvo
