#pragma once

// The cut of a sequence into lines for predict: the peptide list of "make peptide", held as
// PeptideLines with the first letter of every line after the first marked.
#include "model/parametertables.h"
#include "throughput/peptidelines.h"

#include <array>
#include <string_view>

namespace kelvo {

/// The marked-line cut at the cleavage sites of one pair of cut tables, made ready once for any
/// number of sequences.
class MarkedLineCutter {
  public:
    /// A cutter at the sites of tables' cut tables, as they are now.
    explicit MarkedLineCutter(const ParameterTables& tables);

    /// Replaces lines with the peptide list PeptideCutter::Write writes for text, held as
    /// lines: the letters of text cleaned, each line after the first beginning at a site, whose
    /// letter carries kSiteMark. The first line is empty when the first letter is a site; a text
    /// without letters gives one empty line.
    void Cut(std::string_view text, PeptideLines& lines) const;

  private:
    std::array<unsigned char, 256> marked_{}; ///< the letter a byte keeps, marked at a site; or 0
};

} // namespace kelvo
