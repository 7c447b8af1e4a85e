#pragma once

// The table predict writes, record by record.
#include "chart/rendering.h"
#include "model/parametertables.h"
#include "throughput/outputstream.h"
#include "throughput/peptidelines.h"
#include "throughput/shortestfloat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

/// The first line of the predict table: its column names.
inline constexpr std::string_view kPredictColumns =
    "record\tindex\tpeptide\tretention\tvertical\tx\theight\n";

/// The predict table, written record by record.
class PredictTable {
  public:
    /// A table onto out of the totals in tables and the peaks in style.
    PredictTable(OutputStream& out, const ParameterTables& tables, const PeakStyle& style);

    /// Appends kPredictColumns.
    void WriteColumns() { out_.Append(kPredictColumns); }

    /// Appends one row for every peptide the chart draws from the list a cut gave
    /// (MarkedLineCutter::Cut): the lines its walk visits (VisitedLineCount), numbered from 1.
    /// A row holds the record (its tabs as blanks), the number, the peptide, its retention and
    /// vertical totals and the x and height of its peak, the four numbers as WriteShortest
    /// writes them, separated by tabs and ended by LF. Stops early once out is no longer open.
    void WriteCut(std::string_view record, const PeptideLines& lines);

    /// Appends the rows of a list whose every line the chart draws, as the walk over the
    /// peptide box gave them, as WriteCut does.
    void WriteList(std::string_view record, const PeptideLines& lines);

  private:
    void StartRecord(std::string_view record);
    // Writes the rows of the first count lines a window at a time, each after sum(first, size)
    // has put the totals of its lines into totals_.
    template <class SumWindow>
    void WriteWindows(const PeptideLines& lines, std::size_t count, SumWindow&& sum);
    void WriteRows(const PeptideLines& lines, std::size_t first, std::size_t count);

    OutputStream& out_;
    const ParameterTables& tables_;
    PeakStyle style_;
    LineTotals lineTotals_;
    std::string record_; ///< the record's name, tabs as blanks, then padding
    std::size_t recordSize_ = 0;
    std::vector<PeptideTotals> totals_; ///< of the lines being written
    std::uint64_t index_ = 0;           ///< the number of the last row written
    ShortestFloatCache retention_;      ///< the retention totals and the x of their peaks
    ShortestFloatCache vertical_;       ///< the vertical totals and the heights of their peaks
};

} // namespace kelvo
