#include "model/parametertables.h"

#include "model/leadingnumber.h"
#include "model/residues.h"
#include "model/rounding.h"
#include "model/scanlines.h"

namespace kelvo {

namespace {

struct ParameterLine {
    std::int32_t slot;
    double first;
    double second;
};

// Splits a filtered line "letters:first:second"; a line without ":" holds no parameters.
template <class Store> void ForEachParameterLine(std::string_view text, Store&& store) {
    ScanLines(text, LineFilter::Parameter, [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            return;
        }
        std::string_view rest = line.substr(colon + 1);
        const double first = LeadingNumber(rest);
        if (const std::size_t second = rest.find(':'); second != std::string_view::npos) {
            rest = rest.substr(second + 1);
        }
        store(ParameterLine{ResidueIndex(line.substr(0, colon)), first, LeadingNumber(rest)});
    });
}

template <class Table> float Sum(const Table& table, std::string_view peptide) {
    float sum = 0.0F;
    for (char c : peptide) {
        sum = SaturatingAdd(sum, table[static_cast<std::size_t>(ResidueSlot(c))]);
    }
    return sum;
}

// Clears both tables, then stores the two numbers of every line of text at its residue's slot,
// each as convert makes it.
template <class Table, class Convert>
void ParsePairs(std::string_view text, Table& first, Table& second, Convert&& convert) {
    first.fill({});
    second.fill({});
    ForEachParameterLine(text, [&](const ParameterLine& line) {
        const auto slot = static_cast<std::size_t>(line.slot);
        first[slot] = convert(line.first);
        second[slot] = convert(line.second);
    });
}

} // namespace

void ParseRetentionText(std::string_view text, ParameterTables& tables) {
    ParsePairs(text, tables.retention, tables.vertical, ToSingle);
}

void ParseRestrictionText(std::string_view text, ParameterTables& tables) {
    ParsePairs(text, tables.nTermCut, tables.cTermCut, RoundToInt32);
}

float SumRetention(const ParameterTables& tables, std::string_view peptide) {
    return Sum(tables.retention, peptide);
}

float SumVertical(const ParameterTables& tables, std::string_view peptide) {
    return Sum(tables.vertical, peptide);
}

PeptideTotals SumTotals(const ParameterTables& tables, std::string_view peptide) {
    // One walk for both sums: the two run side by side, and the end of a peptide, which cannot
    // be foreseen, is guessed wrong once instead of twice.
    PeptideTotals totals;
    for (char c : peptide) {
        const auto slot = static_cast<std::size_t>(ResidueSlot(c));
        totals.retention = SaturatingAdd(totals.retention, tables.retention[slot]);
        totals.vertical = SaturatingAdd(totals.vertical, tables.vertical[slot]);
    }
    return totals;
}

} // namespace kelvo
