#include "model/cleavagelists.h"

namespace kelvo {

void CleavageLists::Keep(PeptideLines& lines) const {
    const CleavageOptions& options = rule_.Options();
    if (!options.HasLengthLimits()) {
        return;
    }
    PeptideLines kept;
    for (std::size_t k = 0; k < lines.LineCount(); ++k) {
        const std::size_t length = lines.starts[k + 1] - lines.starts[k];
        if (length >= options.minLength && length <= options.maxLength) {
            kept.AddLine(std::string_view(lines.letters).substr(lines.starts[k], length));
        }
    }
    kept.Pad();
    lines = std::move(kept);
}

std::string CleavageLists::BoxList(const PeptideLines& lines) {
    std::string box;
    for (std::size_t k = 0; k < lines.LineCount(); ++k) {
        if (k != 0) {
            box += "\r\n";
        }
        for (std::size_t i = lines.starts[k]; i < lines.starts[k + 1]; ++i) {
            box += static_cast<char>(static_cast<unsigned char>(lines.letters[i]) & ~kSiteMark);
        }
    }
    return box;
}

std::string CleavageLists::BoxList(std::string_view sequence) {
    std::string box;
    bool any = false;
    ForEachPart(sequence, [&](const PeptideLines& part, const PeptideSpan*) {
        if (part.LineCount() == 0) {
            return;
        }
        box += any ? "\r\n" : "";
        box += BoxList(part);
        any = true;
    });
    return box;
}

} // namespace kelvo
