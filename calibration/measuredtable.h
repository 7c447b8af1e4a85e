#pragma once

// A table of measured retention times: one peptide a row, its columns separated by tabs, commas
// or blanks. A header row that names a peptide column ("peptide" or "sequence") and a time
// column ("rt", "time" or "retention time"), in any case, tells where they are; without one the
// first two columns are peptide and time. The time column's name may carry its unit in brackets,
// "rt (min)" or "time [s]".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

/// The peptides and times of a table, in row order.
struct MeasuredTable {
    /// The letters of every peptide as a line of the peptide box is scored: upper-cased, only
    /// "A" to "Z" kept; peptide i runs from ends[i - 1] (0 for the first) to ends[i].
    std::string letters;
    std::vector<std::size_t> ends;
    std::vector<double> times;
    /// Rows left out: a time that is no number, a peptide without a letter, a missing column.
    std::size_t skipped = 0;
    /// The unit the header gives the time column, "min" for "rt (min)"; empty when none.
    std::string timeUnit;
    /// "line 7: the time "inf" is not a finite number" for the first such row; empty when none.
    std::string error;

    std::size_t Size() const { return times.size(); }
    std::string_view Peptide(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(letters).substr(begin, ends[i] - begin);
    }
};

/// The table in text, after a UTF-8 byte order mark if it begins with one. Lines end at LF,
/// CR LF or a lone CR; blank lines are no rows. The
/// separator is the tab when the first line that is not blank holds one, else the comma when it
/// holds one, else runs of blanks. Each field is taken without its surrounding blanks and
/// without one pair of double quotes around it. A time reads as a whole field, "." as decimal
/// point, an optional sign and exponent.
MeasuredTable ParseMeasuredTable(std::string_view text);

} // namespace kelvo
