#include "model/enzymes.h"

#include "model/asciitext.h"

#include <algorithm>
#include <array>

namespace kelvo {

namespace {

// Made by CMake from data/enzymes/enzymes.tsv.
constexpr Enzyme kEnzymes[] = {
#include "enzymetable.inc"
};

} // namespace

std::span<const Enzyme> Enzymes() {
    return kEnzymes;
}

const Enzyme* FindEnzyme(std::string_view name) {
    const std::string wanted = UpperCaseAscii(name);
    const auto* found = std::ranges::find_if(
        kEnzymes, [&](const Enzyme& enzyme) { return UpperCaseAscii(enzyme.name) == wanted; });
    return found == std::end(kEnzymes) ? nullptr : found;
}

std::string RestrictionText(const Enzyme& enzyme) {
    std::string text;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const bool before = enzyme.before.find(letter) != std::string_view::npos;
        const bool after = enzyme.after.find(letter) != std::string_view::npos;
        if (!before && !after) {
            continue;
        }
        if (!text.empty()) {
            text += kLineBreak;
        }
        text += letter;
        text += before ? ":1" : ":0";
        text += after ? ":1" : ":0";
    }
    return text;
}

} // namespace kelvo
