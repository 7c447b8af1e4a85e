#pragma once

// The named peptidases of kelvo-cli --enzyme: each a cleavage rule of the cleavage options, its
// sites cut on their C-terminal or N-terminal side and the residues before which no cut is made.
#include <span>
#include <string>
#include <string_view>

namespace kelvo {

/// A peptidase (or a chemical that cleaves) as a rule of CleavageSide::Sides.
struct Enzyme {
    std::string_view name;      ///< as --enzyme takes it, in any case
    std::string_view peptidase; ///< what it is, for a person
    std::string_view after;     ///< capitals cut on their C-terminal side
    std::string_view before;    ///< capitals cut on their N-terminal side
    std::string_view notBefore; ///< capitals right before which no cut is made
};

/// The peptidases of data/enzymes/enzymes.tsv, in its order.
std::span<const Enzyme> Enzymes();

/// The peptidase whose name is name in any case; none when no row has it.
const Enzyme* FindEnzyme(std::string_view name);

/// The restriction text of enzyme's sites as a restriction file holds it: one line
/// "letter:N-terminal:C-terminal" per site in alphabetical order, 1 on each side that is cut,
/// joined by CR LF.
std::string RestrictionText(const Enzyme& enzyme);

} // namespace kelvo
