#include "calibration/modifications.h"

#include "model/asciitext.h"
#include "model/residues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

namespace kelvo {

namespace {

enum class Modification { Oxidation, Phospho, Acetyl, Carbamidomethyl };

struct KnownModification {
    Modification modification;
    std::string_view name;      // Unimod's name, in lower case
    std::string_view shortName; // the short form of older MaxQuant tables and others
    std::string_view accession; // "unimod:35"
    double mass;                // monoisotopic mass shift, Da
};

// The modifications the model has tokens for, with their monoisotopic mass shifts as Unimod
// gives them: accession 35 Oxidation (O), 21 Phospho (H O(3) P), 1 Acetyl
// (H(2) C(2) O), 4 Carbamidomethyl (H(3) C(2) N O).
constexpr std::array<KnownModification, 4> kKnownModifications = {{
    {Modification::Oxidation, "oxidation", "ox", "unimod:35", 15.994915},
    {Modification::Phospho, "phospho", "ph", "unimod:21", 79.966331},
    {Modification::Acetyl, "acetyl", "ac", "unimod:1", 42.010565},
    {Modification::Carbamidomethyl, "carbamidomethyl", "cam", "unimod:4", 57.021464},
}};

char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A mass shift: an optional sign, digits, and a point with more digits; the number of digits
// after the point in decimals.
std::optional<double> MassShift(std::string_view text, int& decimals) {
    std::string_view number = text;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        number.remove_prefix(1);
    }
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), IsDigit);
    };
    if (whole.empty() || !digits(whole) || (point != std::string_view::npos && fraction.empty()) ||
        !digits(fraction)) {
        return std::nullopt;
    }
    double shift = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), shift);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    decimals = static_cast<int>(fraction.size());
    return text.front() == '-' ? -shift : shift;
}

// The known modification a bracket's text names or weighs, or none.
const KnownModification* KnownModificationOf(std::string_view text) {
    std::string name = LowerCaseAscii(TrimBlanks(text));
    if (name.starts_with("u:")) { // the Unimod prefix of a name, "U:Oxidation"
        name.erase(0, 2);
    }
    int decimals = 0;
    if (const std::optional<double> shift = MassShift(name, decimals)) {
        // Rounded or cut off at the last digit written; a whole number is a rounded nominal mass,
        // so that +43 (no known shift) is not taken for acetylation's 42.01.
        const double tolerance = decimals == 0 ? 0.5 : std::max(std::pow(10.0, -decimals), 0.001);
        for (const KnownModification& known : kKnownModifications) {
            if (std::abs(*shift - known.mass) < tolerance) {
                return &known;
            }
        }
        return nullptr;
    }
    // The site MaxQuant writes after a name, "Oxidation (M)", "Acetyl (Protein N-term)".
    if (const std::size_t open = name.find(" (");
        open != std::string::npos && name.ends_with(')')) {
        name = std::string(TrimBlanks(std::string_view(name).substr(0, open)));
    }
    for (const KnownModification& known : kKnownModifications) {
        if (name == known.name || name == known.shortName || name == known.accession) {
            return &known;
        }
    }
    return nullptr;
}

// True when the model has a token for the residue with the modification; an acetylated residue
// has none, only the acetylated N-terminus.
bool Fits(Modification modification, char residue) {
    switch (modification) {
    case Modification::Oxidation:
        return residue == 'M';
    case Modification::Phospho:
        return residue == 'S' || residue == 'T' || residue == 'Y';
    case Modification::Carbamidomethyl:
        return residue == 'C';
    case Modification::Acetyl:
        return false;
    }
    return false;
}

struct Site {
    char residue = 0; // a capital
    std::optional<Modification> modification;
    bool modified = false; // a modification is written on it, known or not
};

// A peptide as read so far: its residues, its N-terminus, and the first reason to refuse it.
struct Reading {
    std::vector<Site> sites;
    bool acetylated = false;
    bool nTermModified = false;
    std::string refusal;

    void Refuse(std::string reason) {
        if (refusal.empty()) {
            refusal = std::move(reason);
        }
    }
    void RefuseModification(std::string_view written) {
        Refuse("the model has no letter for \"" + std::string(written) + "\"");
    }

    void ModifyNTerm(const KnownModification* known, std::string_view written) {
        if (known == nullptr || known->modification != Modification::Acetyl || nTermModified) {
            RefuseModification(written);
        } else {
            acetylated = true;
        }
        nTermModified = true;
    }

    void ModifySite(Site& site, const KnownModification* known, std::string_view written) {
        if (known == nullptr || site.modified || !Fits(known->modification, site.residue)) {
            RefuseModification(written);
        } else {
            site.modification = known->modification;
        }
        site.modified = true;
    }
};

// Where the bracket opened at text[open] closes, counting brackets of its kind inside it, as in
// MaxQuant's "(Oxidation (M))"; npos when it does not.
std::size_t ClosingBracket(std::string_view text, std::size_t open) {
    const char opening = text[open];
    const char closing = opening == '[' ? ']' : ')';
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == opening) {
            ++depth;
        } else if (text[i] == closing && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The character at text[i] whole: a UTF-8 sequence is not cut after its first byte.
std::string_view CharacterAt(std::string_view text, std::size_t i) {
    std::size_t end = i + 1;
    if (static_cast<unsigned char>(text[i]) >= 0xC0) {
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(i, end - i);
}

// The residue and modification a digit stands for, as several public tables write them.
std::optional<Site> DigitSite(char c) {
    switch (c) {
    case '1':
        return Site{'M', Modification::Oxidation, true};
    case '2':
        return Site{'S', Modification::Phospho, true};
    case '3':
        return Site{'T', Modification::Phospho, true};
    case '4':
        return Site{'Y', Modification::Phospho, true};
    default:
        return std::nullopt;
    }
}

Reading ReadSequence(std::string_view sequence) {
    Reading reading;
    // MaxQuant's and Spectronaut's underscores around the peptide.
    std::string_view text = TrimBlanks(sequence);
    while (text.starts_with('_')) {
        text.remove_prefix(1);
    }
    while (text.ends_with('_')) {
        text.remove_suffix(1);
    }
    std::size_t siteStart = 0; // where the last residue is written
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool nTerm = reading.sites.empty();
        if (c == 'n' && nTerm && i + 1 < text.size() && text[i + 1] == '[') {
            ++i; // the N-terminus written "n[+42.011]"
            continue;
        }
        const bool cTerm = c == '-' && !nTerm && i + 1 < text.size() && text[i + 1] == '[';
        if (c == '[' || c == '(' || cTerm) {
            const std::size_t open = cTerm ? i + 1 : i;
            const std::size_t close = ClosingBracket(text, open);
            if (close == std::string_view::npos) {
                reading.Refuse("\"" + std::string(text.substr(open)) + "\" is not closed");
                break;
            }
            std::size_t end = close + 1;
            const KnownModification* known =
                KnownModificationOf(text.substr(open + 1, close - open - 1));
            if (cTerm) { // ProForma's "PEPTIDE-[Amidated]"
                reading.RefuseModification(text.substr(i, end - i));
            } else if (nTerm) {
                if (end < text.size() && text[end] == '-') { // ProForma's "[Acetyl]-PEPTIDE"
                    ++end;
                }
                // All that stands before the first residue, the "n" of "n[+42.011]" too.
                reading.ModifyNTerm(known, text.substr(0, end));
            } else {
                reading.ModifySite(reading.sites.back(), known,
                                   text.substr(siteStart, end - siteStart));
            }
            i = end;
            continue;
        }
        if (IsAsciiLetter(c)) {
            const char residue = UpperCase(c);
            if (ResidueSlot(residue) == 0) {
                reading.RefuseModification(text.substr(i, 1));
            }
            reading.sites.push_back(Site{residue, std::nullopt, false});
        } else if (const std::optional<Site> site = DigitSite(c)) {
            reading.sites.push_back(*site);
        } else {
            const std::string_view character = CharacterAt(text, i);
            reading.RefuseModification(character);
            i += character.size();
            continue;
        }
        siteStart = i;
        ++i;
    }
    return reading;
}

// Adds the modifications of a DeepLC list, "2|Oxidation|0|Acetyl".
void AddListed(Reading& reading, std::string_view list) {
    list = TrimBlanks(list);
    // MaxQuant's own "Modifications" column, read as a list when a table has lost its modified
    // sequence, says "Unmodified" for none; its names without places are refused below.
    if (list.empty() || LowerCaseAscii(list) == "unmodified") {
        return;
    }
    std::vector<std::string_view> parts;
    for (std::string_view rest = list;;) {
        const std::size_t bar = rest.find('|');
        parts.push_back(TrimBlanks(rest.substr(0, bar)));
        if (bar == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(bar + 1);
    }
    if (parts.size() % 2 != 0) {
        reading.Refuse("the modifications \"" + std::string(list) +
                       "\" do not pair positions with names");
        return;
    }
    for (std::size_t p = 0; p < parts.size(); p += 2) {
        const std::string_view place = parts[p];
        const std::string written = std::string(place) + "|" + std::string(parts[p + 1]);
        const KnownModification* known = KnownModificationOf(parts[p + 1]);
        long position = 0;
        const auto [end, error] =
            std::from_chars(place.data(), place.data() + place.size(), position);
        const long residues = static_cast<long>(reading.sites.size());
        if (error != std::errc() || end != place.data() + place.size() || position < -1 ||
            position > residues) {
            reading.Refuse("the modification \"" + written + "\" lies outside the peptide's " +
                           std::to_string(residues) + " residues");
        } else if (position == 0) {
            reading.ModifyNTerm(known, written);
        } else if (position == -1) { // the C-terminus
            reading.RefuseModification(written);
        } else {
            reading.ModifySite(reading.sites[static_cast<std::size_t>(position - 1)], known,
                               written);
        }
    }
}

ModelPeptide Tokens(const Reading& reading, std::string_view sequence) {
    ModelPeptide peptide;
    for (const Site& site : reading.sites) {
        peptide.residues.push_back(site.residue);
    }
    peptide.refusal = reading.refusal;
    if (peptide.refusal.empty() && reading.sites.empty()) {
        peptide.refusal = "\"" + std::string(TrimBlanks(sequence)) + "\" holds no residue";
    }
    if (!peptide.refusal.empty()) {
        return peptide;
    }
    if (reading.acetylated) {
        peptide.tokens.push_back('n');
    }
    for (const Site& site : reading.sites) {
        const bool lower = site.modification == Modification::Oxidation ||
                           site.modification == Modification::Phospho;
        peptide.tokens.push_back(lower ? static_cast<char>(site.residue - 'A' + 'a')
                                       : site.residue);
    }
    return peptide;
}

} // namespace

ModelPeptide ReadModelPeptide(std::string_view sequence) {
    return Tokens(ReadSequence(sequence), sequence);
}

ModelPeptide ReadModelPeptide(std::string_view sequence, std::string_view modifications) {
    Reading reading = ReadSequence(sequence);
    AddListed(reading, modifications);
    return Tokens(reading, sequence);
}

} // namespace kelvo
