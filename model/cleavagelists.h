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

    /// Calls use(peptides, spans, count) for each part of the peptides of sequence in order:
    /// spans holds where each line lies, or is null when the part is the cut itself, whose
    /// line k starts at starts[k] and spans no cut; count is how many of the part's lines are
    /// peptides the chart draws, all of them but a last line of a single letter, as the line
    /// walk of "draw chart" never reaches it.
    template <class Use> void ForEachPart(std::string_view sequence, Use&& use) {
        rule_.Split(sequence, segments_);
        const std::size_t segments = segments_.LineCount();
        if (segments_.starts[segments] == 0) {
            return; // no letters, no peptides
        }
        if (rule_.Options().KeepsEverySegment()) {
            use(static_cast<const PeptideLines&>(segments_),
                static_cast<const PeptideSpan*>(nullptr), VisitedLineCount(segments_));
            return;
        }
        const std::size_t step = joiner_.SegmentsFor(kPartLines);
        bool earlier = false; // a part before this one held a peptide
        for (std::size_t first = 0; first < segments; first += step) {
            joiner_.Join(segments_, first, step, part_, spans_);
            std::size_t count = part_.LineCount();
            const bool last = first + step >= segments;
            if (last && count != 0 && (earlier || count >= 2) &&
                part_.starts[count] - part_.starts[count - 1] == 1) {
                --count;
            }
            earlier = earlier || part_.LineCount() != 0;
            use(static_cast<const PeptideLines&>(part_),
                static_cast<const PeptideSpan*>(spans_.data()), count);
        }
    }

    /// Keeps the lines of lines, a typed list as the walk over the peptide box gives it, whose
    /// length lies within the limits, and returns how many of them the chart draws once they
    /// stand in the box on their own (BoxList); without limits all lines stay, and all are drawn.
    std::size_t Keep(PeptideLines& lines) const;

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
