#pragma once

// What digest and predict write for each record.
#include "chart/rendering.h"
#include "cli/outputstream.h"
#include "cli/shortestfloat.h"
#include "model/parametertables.h"

#include <array>
#include <string>
#include <string_view>

namespace kelvo {

/// The first line of the predict table: its column names.
inline constexpr std::string_view kPredictColumns =
    "record\tindex\tpeptide\tretention\tvertical\tx\theight\n";

/// Appends the digest of one record: ">", its header and LF, then its peptide list, a list
/// made by MakePeptides, line for line with LF in place of CR LF and an LF after the last line;
/// an empty list adds nothing after the header.
void WriteDigestRecord(OutputStream& out, std::string_view header, std::string_view peptideList);

/// The predict table, written record by record.
class PredictTable {
  public:
    /// A table onto out of the totals in tables and the peaks in style.
    PredictTable(OutputStream& out, const ParameterTables& tables, const PeakStyle& style);

    /// Appends kPredictColumns.
    void WriteColumns() { out_.Append(kPredictColumns); }

    /// Appends one row for every peptide the chart draws from peptideList: its lines as
    /// DrawChart walks them (ScanLines, capitals only), numbered from 1. A row holds the record
    /// (its tabs as blanks), the number, the peptide, its retention and vertical totals and the
    /// x and height of its peak, the four numbers as WriteShortest writes them, separated by
    /// tabs and ended by LF. Stops early once out is no longer open.
    void WriteRecord(std::string_view record, std::string_view peptideList);

  private:
    OutputStream& out_;
    const ParameterTables& tables_;
    PeakStyle style_;
    std::string record_;
    std::array<ShortestFloatCache, 4> columns_; ///< numbers repeat from record to record
};

} // namespace kelvo
