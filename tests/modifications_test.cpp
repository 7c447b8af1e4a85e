/*
 * Feeds peptide texts in many notations to ReadModelPeptide and checks either the one-letter
 * tokens it returns or the sentence that says why it refused. The two outcomes exclude each other:
 * the first suite wants tokens with an empty refusal, the second a refusal with empty tokens,
 * while the plain residues are still filled in. A row carries a sequence and a separate
 * modification list, and both go into the same call, so a row can use one notation or mix the two.
 */
#include "calibration/modifications.h"

#include <gtest/gtest.h>
#include <string>

namespace kelvo {
namespace {

// The instantiations pass no name generator, so GoogleTest numbers the tests; the name of a row
// shows up through PrintTo.
struct TokensCase {
    const char* name;
    std::string sequence;
    // Places and names alternate, parted by "|". Place 0 is the N-terminus and residues count from
    // 1, so in MESCTYK "1|Oxidation" falls on M and "3|Phospho" on S. The pairs may come in any
    // order and add to what the sequence itself marks. An empty text adds nothing.
    std::string modifications; // a DeepLC list
    // Capitals are plain residues and lower-case letters modified ones, with a leading "n" for the
    // acetylated N-terminus. C stays a capital with or without carbamidomethyl, so
    // "C[Carbamidomethyl]" and a bare "C" give the same token.
    std::string tokens;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TokensCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const TokensCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadModelPeptideGives : public testing::TestWithParam<TokensCase> {};

TEST_P(ReadModelPeptideGives, TheTokensOfTheModel) {
    const TokensCase& c = GetParam();
    const ModelPeptide peptide = ReadModelPeptide(c.sequence, c.modifications);
    // EXPECT rather than ASSERT: when the tokens come back empty, the next check still runs and
    // prints the refusal that explains it.
    EXPECT_EQ(peptide.tokens, c.tokens);
    EXPECT_EQ(peptide.refusal, "");
}

// One peptide, M E S C T Y K with an acetylated N-terminus, an oxidised M, a carbamidomethyl C
// and S, T and Y phosphorylated, written in every notation: "nmEsCtyK". The digits cannot write
// the acetylated N-terminus, so theirs is "mEsCtyK".
INSTANTIATE_TEST_SUITE_P(
    EveryNotation, ReadModelPeptideGives,
    testing::Values(
        TokensCase{"MaxQuant",
                   "_(Acetyl (Protein N-term))M(Oxidation (M))ES(Phospho (STY))"
                   "C(Carbamidomethyl (C))T(Phospho (STY))Y(Phospho (STY))K_",
                   "", "nmEsCtyK"},
        TokensCase{"MaxQuantShortForms", "_(ac)M(ox)ES(ph)CT(ph)Y(ph)K_", "", "nmEsCtyK"},
        TokensCase{"BracketNames",
                   "[Acetyl]-M[Oxidation]ES[Phospho]C[Carbamidomethyl]T[Phospho]Y[Phospho]K", "",
                   "nmEsCtyK"},
        TokensCase{"BracketMassesWithALowerCaseNTerminus",
                   "n[+42.011]M[+15.995]ES[+79.966]C[+57.021]T[+79.966]Y[+79.966]K", "",
                   "nmEsCtyK"},
        TokensCase{"BracketMassesWithAHyphenatedNTerminus",
                   "[+42.011]-M[+15.9949]ES[+79.966]CT[+79.966]Y[+79.966]K", "", "nmEsCtyK"},
        TokensCase{"UnimodAccessionsAndPrefixedNames",
                   "[UNIMOD:1]-M[U:Oxidation]ES[UNIMOD:21]C[UNIMOD:4]T[UNIMOD:21]Y[UNIMOD:21]K", "",
                   "nmEsCtyK"},
        TokensCase{"SpectronautBracketsWithMaxQuantNames",
                   "_[Acetyl (Protein N-term)]M[Oxidation (M)]ES[Phospho (STY)]CT[Phospho (STY)]"
                   "Y[Phospho (STY)]K_",
                   "", "nmEsCtyK"},
        TokensCase{"ParenthesesNames", "(Acetyl)M(Oxidation)ES(Phospho)C(cam)T(Phospho)Y(Phospho)K",
                   "", "nmEsCtyK"},
        TokensCase{"DeepLCList", "MESCTYK",
                   "0|Acetyl|1|Oxidation|3|Phospho|4|Carbamidomethyl|5|Phospho|6|Phospho",
                   "nmEsCtyK"},
        TokensCase{"DeepLCListInAnyOrderBesideAModifiedSequence", "M[Oxidation]ESCTYK",
                   "6|Phospho|0|Acetyl|3|Phospho|5|Phospho", "nmEsCtyK"},
        TokensCase{"Digits", "1E2C34K", "", "mEsCtyK"},
        // MaxQuant's "Modifications" column where a table has it but no modified sequence.
        TokensCase{"AnUnmodifiedList", "MESCTYK", "Unmodified", "MESCTYK"},
        // Lower case: a whole table in lower case is plain residues, and so is a lower-case
        // letter among capitals; "n[...]" alone is lower-case by design, and only before the
        // first residue.
        TokensCase{"LowerCaseResidues", "m(ox)es(PH)ct(ph)y(ph)k", "", "mEsCtyK"},
        TokensCase{"LowerCaseIsNoModification", "mesctyK", "", "MESCTYK"},
        TokensCase{"LowerCaseNTerminusBeforeLowerCaseResidues", "n[Acetyl]pepk", "", "nPEPK"},
        TokensCase{"ALowerCaseNWithoutABracketIsAsparagine", "nPEPK", "", "NPEPK"}));

// A shift is compared at the precision it is written with. Oxidation's 15.9949 gives 15.99 at two
// decimals and 16.0 at one; phosphorylation's 79.966331 cut at two decimals is 79.96, though
// rounding would give 79.97, and as an integer it rounds to 80. A number without a sign counts as
// positive.
INSTANTIATE_TEST_SUITE_P(MassShifts, ReadModelPeptideGives,
                         testing::Values(
                             // Rounded or cut off at the last digit written.
                             TokensCase{"TwoDecimalsRounded", "M[+15.99]K", "", "mK"},
                             TokensCase{"TwoDecimalsCutOff", "S[+79.96]K", "", "sK"},
                             TokensCase{"OneDecimal", "M(+16.0)K", "", "mK"},
                             TokensCase{"ManyDecimals", "S[+79.966331]K", "", "sK"},
                             TokensCase{"NominalMasses", "[+42]-M[+16]S[+80]C[+57]K", "", "nmsCK"},
                             TokensCase{"WithoutASign", "M[15.995]K", "", "mK"}));

struct RefusalCase {
    const char* name;
    std::string sequence;
    std::string modifications;
    // Compared whole, so the wording is part of the contract. It quotes the offending piece as
    // typed, brackets and letter case included: "n[Acetyl]" inside a peptide is reported with its
    // small n.
    std::string refusal;
    // Capitals with the modifications taken off. A digit that stands for a modified residue
    // becomes that residue, so "A1[Oxidation]K" leaves "AMK". A digit without a meaning is
    // dropped, "PEP5K" leaving "PEPK", whereas unknown letters such as U and X stay.
    std::string residues;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadModelPeptideRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(ReadModelPeptideRefuses, NamingTheFirstReasonAndKeepingTheResidues) {
    const RefusalCase& c = GetParam();
    const ModelPeptide peptide = ReadModelPeptide(c.sequence, c.modifications);
    // One bad piece empties the tokens altogether; the part read before it is not handed out.
    EXPECT_EQ(peptide.tokens, "");
    EXPECT_EQ(peptide.refusal, c.refusal);
    // Reading has to go on after the first refusal: "PEPXN[Deamidated]K" is refused at X, yet the
    // residues must reach the final K.
    EXPECT_EQ(peptide.residues, c.residues);
}

// One letter can carry one modification, so "M(ox)(ox)" is refused as a single piece. In a list, a
// place beyond the peptide and a place that is no number get the "lies outside" sentence, but
// "-1|Amidated" gets the "no letter" one. "1|Phospho" on MEK fails because residue 1 is M.
// "4|Oxidation|2" has three parts and cannot be split into pairs, so the whole list is quoted, not
// one entry.
INSTANTIATE_TEST_SUITE_P(
    Peptides, ReadModelPeptideRefuses,
    testing::Values(
        RefusalCase{"Deamidation", "_PEPN(Deamidation (NQ))K_", "",
                    "the model has no letter for \"N(Deamidation (NQ))\"", "PEPNK"},
        RefusalCase{"PyroGlutamateBeforeTheFirstResidue", "_(Gln->pyro-Glu)QPEPK_", "",
                    "the model has no letter for \"(Gln->pyro-Glu)\"", "QPEPK"},
        RefusalCase{"AnAcetylatedLysine", "PEK[Acetyl]R", "",
                    "the model has no letter for \"K[Acetyl]\"", "PEKR"},
        RefusalCase{"AcetylOnTheFirstResidueIsNoNTerminus", "N[+42.011]PEPK", "",
                    "the model has no letter for \"N[+42.011]\"", "NPEPK"},
        RefusalCase{"ALowerCaseNWithABracketAfterAResidueIsAsparagine", "PEn[Acetyl]K", "",
                    "the model has no letter for \"n[Acetyl]\"", "PENK"},
        RefusalCase{"OxidationOfAnotherResidue", "AW[+15.995]K", "",
                    "the model has no letter for \"W[+15.995]\"", "AWK"},
        RefusalCase{"PhosphoOfAnotherResidue", "AH(ph)K", "",
                    "the model has no letter for \"H(ph)\"", "AHK"},
        RefusalCase{"TwoModificationsOnOneResidue", "AM(ox)(ox)K", "",
                    "the model has no letter for \"M(ox)(ox)\"", "AMK"},
        RefusalCase{"ADigitWithAModificationOnIt", "A1[Oxidation]K", "",
                    "the model has no letter for \"1[Oxidation]\"", "AMK"},
        RefusalCase{"TwoNTerminalModifications", "[Acetyl][Acetyl]-AK", "",
                    "the model has no letter for \"[Acetyl][Acetyl]-\"", "AK"},
        RefusalCase{"ACTerminalModification", "PEPTIDE-[Amidated]", "",
                    "the model has no letter for \"-[Amidated]\"", "PEPTIDE"},
        // Three decimals that miss phosphorylation by 0.009 Da are another modification; an
        // integer is a rounded nominal mass, and 43 is not acetylation's 42.
        RefusalCase{"AMassNearButNotAtPhospho", "S[+79.957]K", "",
                    "the model has no letter for \"S[+79.957]\"", "SK"},
        RefusalCase{"ANominalMassOneAbove", "n[+43]PEPK", "",
                    "the model has no letter for \"n[+43]\"", "PEPK"},
        RefusalCase{"ANegativeShift", "M[-15.995]K", "",
                    "the model has no letter for \"M[-15.995]\"", "MK"},
        RefusalCase{"ALetterOutsideTheTwenty", "PEPUK", "", "the model has no letter for \"U\"",
                    "PEPUK"},
        RefusalCase{"ADigitOfNoResidue", "PEP5K", "", "the model has no letter for \"5\"", "PEPK"},
        RefusalCase{"ACharacterOfNoNotation", "PEPM*K", "", "the model has no letter for \"*\"",
                    "PEPMK"},
        RefusalCase{"AWholeUtf8Character", "PEPK\xC2\xB0", "",
                    "the model has no letter for \"\xC2\xB0\"", "PEPK"},
        RefusalCase{"TheFirstOfTwoReasons", "PEPXN[Deamidated]K", "",
                    "the model has no letter for \"X\"", "PEPXNK"},
        RefusalCase{"AnUnclosedBracket", "PEPM[Oxidation", "", "\"[Oxidation\" is not closed",
                    "PEPM"},
        RefusalCase{"NoResidue", "_[Acetyl]-_", "", "\"_[Acetyl]-_\" holds no residue", ""},
        RefusalCase{"DeepLCDeamidation", "PEPNK", "4|Deamidated",
                    "the model has no letter for \"4|Deamidated\"", "PEPNK"},
        RefusalCase{"DeepLCCTerminus", "PEPK", "-1|Amidated",
                    "the model has no letter for \"-1|Amidated\"", "PEPK"},
        RefusalCase{"DeepLCWrongResidue", "MEK", "1|Phospho",
                    "the model has no letter for \"1|Phospho\"", "MEK"},
        RefusalCase{"DeepLCAPlaceBeyondThePeptide", "PEPMK", "6|Oxidation",
                    "the modification \"6|Oxidation\" lies outside the peptide's 5 residues",
                    "PEPMK"},
        RefusalCase{"DeepLCAPlaceThatIsNoNumber", "PEPMK", "M|Oxidation",
                    "the modification \"M|Oxidation\" lies outside the peptide's 5 residues",
                    "PEPMK"},
        RefusalCase{"MaxQuantNamesWithoutPlaces", "PEPMK", "Oxidation (M)",
                    "the modifications \"Oxidation (M)\" do not pair positions with names",
                    "PEPMK"},
        RefusalCase{"DeepLCANameWithoutAPlace", "PEPMK", "4|Oxidation|2",
                    "the modifications \"4|Oxidation|2\" do not pair positions with names",
                    "PEPMK"}));

} // namespace
} // namespace kelvo
