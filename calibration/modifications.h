#pragma once

// Modified residues as the sequence model reads them. The model's alphabet is one byte a token:
// the twenty residues in capitals, "m" for oxidised methionine, "s", "t" and "y" for
// phosphorylated serine, threonine and tyrosine, and "n" for an acetylated N-terminus, which
// stands first, before the first residue. Cysteine counts as carbamidomethylated throughout, so
// a carbamidomethyl cysteine is the plain "C".
//
// The notations read, all giving the same tokens ("nmEsCtyK" for the same peptide):
//   MaxQuant     _(Acetyl (Protein N-term))M(Oxidation (M))ES(Phospho (STY))...K_, and the short
//                forms (ac), (ox), (ph); the underscores at either end are dropped
//   brackets     [Acetyl]-, n[+42.011], [+42.011]-, M[Oxidation], M[+15.995], S[Phospho],
//                S[+79.966], C[Carbamidomethyl], C[+57.021], M[UNIMOD:35], Spectronaut's
//                _[Acetyl (Protein N-term)]M[Oxidation (M)]..._
//   parentheses  M(ox), M(Oxidation), S(+79.966), C(cam), C(Carbamidomethyl (C))
//   digits       1 for an oxidised M, 2, 3 and 4 for a phosphorylated S, T and Y, standing in
//                the residue's place
//   a list       DeepLC's modifications column, "2|Oxidation|0|Acetyl": a position (1 for the
//                first residue, 0 for the N-terminus, -1 for the C-terminus) and a Unimod name
//                a pair, beside a sequence of residues
// A modification before the first residue belongs to the N-terminus, any other to the residue
// before it. Names are matched in any case, with or without a site in parentheses after them
// ("Oxidation (M)"), or as Unimod accessions ("UNIMOD:35"). A number is a mass shift in daltons:
// it stands for the modification whose Unimod mass it gives to the digits written, rounded or
// cut off (+15.99, +15.995 and +15.9949 are oxidation; +79.96 and +79.97 phosphorylation, but
// +79.957 is not), within 0.001 Da however many digits follow, and a whole number within 0.5 as
// a nominal mass (+16 and +80, but +43 is no acetylation). Residue letters count in
// either case, a lower-case one being the plain residue, since whole tables come in lower case;
// the one notation lower-case by design, "n[...]" for the N-terminus, is taken as such only in
// lower case and before the first residue ("N[...]" is a modified asparagine).
//
// The model has no token for any other modification (deamidation, pyro-glutamate, an acetylated
// lysine, a C-terminal one, two on one residue), for a residue letter outside the twenty (B, J,
// O, U, X, Z) or for a character of no notation; such a peptide is refused for the model.
#include "calibration/modeltokens.h"

#include <string>
#include <string_view>

namespace kelvo {

/// A peptide read for the sequence model.
struct ModelPeptide {
    /// Its tokens, "nmPEPK"; empty when refused.
    std::string tokens;
    /// Its residues as capitals, whether or not refused: "MPEPK" for "_(ac)M(ox)PEPK_", "MS" for
    /// "12"; any letter counts, X too.
    std::string residues;
    /// Why the model cannot take it, "the model has no letter for "N(Deamidation (NQ))""; empty
    /// when it can.
    std::string refusal;
};

/// The peptide written in sequence, in any notation above.
ModelPeptide ReadModelPeptide(std::string_view sequence);

/// The peptide written in sequence, with the modifications of a DeepLC list added; an empty list,
/// or "Unmodified", adds none.
ModelPeptide ReadModelPeptide(std::string_view sequence, std::string_view modifications);

} // namespace kelvo
