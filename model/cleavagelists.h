#pragma once

// The peptide lists of records under the cleavage options, for digest, predict and chart alike.
#include "model/cleavage.h"
#include "model/peptidelines.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

/// The peptides of record after record under one cleavage rule, made a part at a time, so that
/// memory holds the record's segments and one part of its peptides, however many missed
/// cleavages are asked for.
class CleavageLists {
  public:
    /// Peptides of parts of about this many lines.
    static constexpr std::size_t kPartLines = 4096;

    CleavageLists(const ParameterTables& tables, const CleavageOptions& options)
        : rule_(tables, options), joiner_(options) {}

    const CleavageRule& Rule() const { return rule_; }

    /// Calls use(peptides, spans) for each part of the peptides of sequence in order: spans holds
    /// where each line lies, or is null when the part is the cut itself, whose line k starts at
    /// starts[k] and spans no cut. Every line is a peptide, a last one of a single residue too
    /// (which the line walk of "draw chart" never reaches, once the list stands in the box).
    template <class Use> void ForEachPart(std::string_view sequence, Use&& use) {
        rule_.Split(sequence, segments_);
        const std::size_t segments = segments_.LineCount();
        if (segments_.starts[segments] == 0) {
            return; // no letters, no peptides
        }
        if (rule_.Options().KeepsEverySegment()) {
            use(static_cast<const PeptideLines&>(segments_),
                static_cast<const PeptideSpan*>(nullptr));
            return;
        }
        const std::size_t step = joiner_.SegmentsFor(kPartLines);
        for (std::size_t first = 0; first < segments; first += step) {
            joiner_.Join(segments_, first, step, part_, spans_);
            use(static_cast<const PeptideLines&>(part_),
                static_cast<const PeptideSpan*>(spans_.data()));
        }
    }

    /// Keeps the lines of lines, a typed list as the walk over the peptide box gives it, whose
    /// length lies within the limits; without limits all lines stay.
    void Keep(PeptideLines& lines) const;

    /// The lines of lines as the peptide box holds them, joined by CR LF, without site marks.
    static std::string BoxList(const PeptideLines& lines);

    /// The peptide list of sequence as the peptide box would hold it: the lines of every part,
    /// without site marks, joined by CR LF.
    std::string BoxList(std::string_view sequence);

  private:
    CleavageRule rule_;
    PeptideJoiner joiner_;
    PeptideLines segments_;
    PeptideLines part_;
    std::vector<PeptideSpan> spans_;
};

} // namespace kelvo
