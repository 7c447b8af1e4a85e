/*
 * Drives the line scanner, the number reader, the parameter parsers and the peptide cutter with
 * random and with very large texts. TextMaker draws the texts from a seeded generator, and the
 * results are compared with plain reimplementations in this file, with strtod, or with properties
 * that must hold for any input, such as finite tables and a peptide list that joins back into its
 * sequence. The random tests use different offsets from one seed. The tests at the end build fixed
 * extremes of up to ten million characters and expect clamped values instead of overflow.
 */
#include "model/digestion.h"
#include "model/leadingnumber.h"
#include "model/parametertables.h"
#include "model/scanlines.h"
#include "model/workspace.h"
#include "tests/tablefixtures.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

using Lines = std::vector<std::string>;

// Fixed, so that a failing iteration number leads to the same text again on the next run.
constexpr std::uint32_t kSeed = 20050310;
constexpr int kIterations = 2000;
// The limits that out-of-range values are expected to stop at, in place of infinity or a wrapped
// integer.
constexpr double kDoubleMax = std::numeric_limits<double>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// The twenty residue letters in slot order, written out here so that the checks below do not
// lean on the lookup they check.
constexpr std::string_view kLetters = "ACDEFGHIKLMNPQRSTVWY";

// The letters take slots 1 to 20 and any other character shares slot 0: 'A' gives 1, 'C' 2 and 'Y'
// 20, while 'B', 'X' and lower-case letters give 0.
std::size_t SlotOf(char c) {
    const std::size_t at = kLetters.find(c);
    return at == std::string_view::npos ? 0 : at + 1;
}

// Codes 65 to 90 are A to Z, and 45 to 58 are the minus, the point, the slash, the digits and the
// colon. The plus (43), the comma (44), blanks and lower-case letters fail both filters, so an
// exponent survives only as a capital E.
bool Passes(char c, LineFilter filter) {
    const auto code = static_cast<unsigned char>(c);
    const bool capital = code >= 65 && code <= 90;
    return filter == LineFilter::Letter ? capital : capital || (code >= 45 && code <= 58);
}

// The bytes of the UTF-8 character at the start of text, by the table of well-formed
// sequences (the Unicode Standard, table 3-7); one byte for anything else.
std::size_t Utf8LengthByHand(std::string_view text) {
    // Guards at(0) below. WalkByHand relies on the zero too, as its text may end right after a CR.
    if (text.empty()) {
        return 0;
    }
    // The second byte has a range of its own because some lead bytes narrow it; later bytes always
    // lie between 0x80 and 0xBF.
    struct Form {
        unsigned char leadLow, leadHigh, secondLow, secondHigh;
        std::size_t length;
    };
    // The narrowed rows keep out overlong forms (0xE0, 0xF0), surrogates (0xED) and values past
    // U+10FFFF (0xF4). Lead bytes in no row, such as 0xC0 or 0xF5, fall through to the final
    // return.
    static constexpr Form kForms[] = {
        {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
        {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
        {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Form& form : kForms) {
        if (at(0) < form.leadLow || at(0) > form.leadHigh) {
            continue;
        }
        // The size is tested first, so that at(1) and the loop below stay inside the text. The
        // lead ranges do not overlap, so a failure here is final: E2 82 AC gives 3, the cut-off E2
        // 82 gives 1.
        if (text.size() < form.length || at(1) < form.secondLow || at(1) > form.secondHigh) {
            return 1;
        }
        for (std::size_t i = 2; i < form.length; ++i) {
            if (at(i) < 0x80 || at(i) > 0xBF) {
                return 1;
            }
        }
        return form.length;
    }
    return 1;
}

// The line walk step by step, positions counted from 1, as the boxes are read.
Lines WalkByHand(std::string_view text, LineFilter filter) {
    Lines lines;
    std::string_view remainder = text;
    for (;;) {
        const std::size_t n = remainder.size();
        std::string line;
        std::size_t i = 1;
        // Ends at a CR or at the last character, and i then tells which: it is below n only if a
        // CR was found with text after it.
        for (;;) {
            // The test of n matters for an empty text alone, which still gives one empty line.
            // Later passes start with at least two bytes.
            if (n > 0 && remainder[i - 1] == '\r') {
                break;
            }
            if (n > 0 && Passes(remainder[i - 1], filter)) {
                line.push_back(remainder[i - 1]);
            }
            if (i >= n) {
                break;
            }
            ++i;
        }
        // Pushed before the end is tested, so the last line is kept even when no CR closes it.
        lines.push_back(line);
        if (i >= n) {
            break;
        }
        // The CR, then one character: a whole UTF-8 sequence, or one byte.
        remainder.remove_prefix(i);
        // The character after a CR is dropped whatever it is, so "A\rBCD" gives "A" and "CD".
        remainder.remove_prefix(Utf8LengthByHand(remainder));
        // A remainder of a single character, even one of several bytes, does not start another
        // line: "A\r\nB" gives only "A".
        if (remainder.size() < 2 || Utf8LengthByHand(remainder) == remainder.size()) {
            break;
        }
    }
    return lines;
}

Lines Visited(std::string_view text, LineFilter filter) {
    Lines lines;
    // The lines are copied inside the callback, so nothing depends on the view after the call
    // returns.
    ScanLines(text, filter, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Raises a to z first and then keeps A to Z, so "M(ox)k1" becomes "MOXK". Plain ASCII comparisons
// keep the locale out of it.
std::string CleanByHand(std::string_view text) {
    std::string cleaned;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c >= 'A' && c <= 'Z') {
            cleaned.push_back(c);
        }
    }
    return cleaned;
}

// The value of a well-formed number by the C library, in the "C" locale the tests run in.
double ReadByLibrary(const std::string& number) {
    const double value = std::strtod(number.c_str(), nullptr);
    // strtod gives infinity on overflow, while LeadingNumber has to stay finite, so 1E400 is
    // expected as the largest double.
    if (std::isinf(value)) {
        return value > 0 ? kDoubleMax : -kDoubleMax;
    }
    return value;
}

// Converting a double beyond the range of float is undefined, so the limits are tested before the
// cast.
float ToFloatByHand(double value) {
    if (value > kFloatMax) {
        return kFloatMax;
    }
    if (value < -kFloatMax) {
        return -kFloatMax;
    }
    return static_cast<float>(value);
}

// Random texts built from the characters the model reacts to, now and then with a long run.
class TextMaker {
  public:
    explicit TextMaker(std::uint32_t seed) : rng_(seed) {}

    // Gives 0 to bound - 1; the bound must not be 0. The plain remainder is used because the
    // results of the standard distributions differ between libraries.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(rng_() % bound); }

    std::string Piece() {
        // The NUL needs its length spelled out, or the view would be empty. The CR LF pair is
        // listed twice and so turns up twice as often as its neighbours.
        static constexpr std::string_view kPieces[] = {std::string_view("\0", 1),
                                                       "\r",
                                                       "\n",
                                                       "\r\n",
                                                       "\r\n",
                                                       ":",
                                                       "E",
                                                       "e",
                                                       ".",
                                                       "-",
                                                       "+",
                                                       " ",
                                                       "\t",
                                                       ",",
                                                       "/",
                                                       "K",
                                                       "R",
                                                       "A",
                                                       "X",
                                                       "k",
                                                       "m",
                                                       "INF",
                                                       "NAN",
                                                       "0x",
                                                       "\xC3\xA9",
                                                       "\xE2\x82\xAC",
                                                       "\xF0\x9F\x98\x80"};
        // Cases 0 to 3 have one chance in six each, and the table takes the remaining two.
        switch (Below(6)) {
        case 0:
            // A lone byte from 0x80 to 0xFF, which often makes the UTF-8 ill-formed.
            return std::string(1, static_cast<char>(0x80 + Below(128)));
        case 1:
            return std::string(1, static_cast<char>('0' + Below(10)));
        case 2:
            return std::string(1, static_cast<char>('A' + Below(26)));
        case 3:
            return std::string(1, static_cast<char>(Below(256)));
        default:
            return std::string(kPieces[Below(std::size(kPieces))]);
        }
    }

    std::string Text(std::size_t maxPieces) {
        std::string text;
        // Can be 0, so empty texts are among the inputs.
        const std::size_t pieces = Below(maxPieces + 1);
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::string piece = Piece();
            // One piece in 25 is repeated 50 to 449 times, which makes long runs of a single
            // character, line break or digit.
            const std::size_t repeat = Below(25) == 0 ? 50 + Below(400) : 1;
            for (std::size_t r = 0; r < repeat; ++r) {
                text += piece;
            }
        }
        return text;
    }

    // A number of the form the parameter lines use: only characters that pass the filter.
    std::string Number() {
        std::string number;
        if (Below(3) == 0) {
            number += '-';
        }
        // One number in four may have up to 59 digits, far more than a double holds, so that
        // rounding is tested as well.
        const std::size_t digits = Below(4) == 0 ? Below(60) : Below(5);
        for (std::size_t i = 0; i < digits; ++i) {
            number += static_cast<char>('0' + Below(10));
        }
        if (Below(2) == 0) {
            number += '.';
            for (std::size_t i = Below(6); i > 0; --i) {
                number += static_cast<char>('0' + Below(10));
            }
        }
        // Ensures a digit before the exponent is added: "-." becomes something like "-.7". Done
        // later, the digits of the exponent would satisfy the test and let ".E5" through.
        if (number.find_first_of("0123456789") == std::string::npos) {
            number += static_cast<char>('0' + Below(10));
        }
        if (Below(4) == 0) {
            number += 'E';
            if (Below(2) == 0) {
                number += '-';
            }
            // Usually below 40, but one exponent in five may reach 419, past the range of a double
            // in either direction. No plus is written, because the parameter filter would drop it.
            number += std::to_string(Below(Below(5) == 0 ? 420 : 40));
        }
        return number;
    }

    // A restriction or retention text: mostly well-formed lines, some noise between them.
    std::string ParameterText() {
        std::string text;
        // Zero to seven lines, so the text may be empty.
        const std::size_t lines = Below(8);
        for (std::size_t i = 0; i < lines; ++i) {
            if (i > 0) {
                text += "\r\n";
            }
            // One line in five is noise, which may itself contain line breaks and so shift where
            // the next line begins.
            if (Below(5) == 0) {
                text += Text(6);
                continue;
            }
            // Any of the 26 capitals, so letters without a residue occur too and land in slot 0.
            text += static_cast<char>('A' + Below(26));
            text += ':';
            text += Number();
            if (Below(4) != 0) {
                text += ':';
                text += Number();
            }
        }
        return text;
    }

    std::string Sequence() {
        std::string sequence;
        for (std::size_t i = Below(40); i > 0; --i) {
            // Six characters in eight are capitals, one is lower-case, and one is a piece that may
            // be a blank, a control character or several bytes.
            switch (Below(8)) {
            case 0:
                sequence += Piece();
                break;
            case 1:
                sequence += static_cast<char>('a' + Below(26));
                break;
            default:
                sequence += static_cast<char>('A' + Below(26));
                break;
            }
        }
        return sequence;
    }

  private:
    // Shared by all methods, so one more draw anywhere changes every text that follows within the
    // same test.
    std::mt19937 rng_;
};

// Breaks only at the full CR LF pair and keeps empty parts: "A\r\nKA\r\nK" gives three lines, and
// an empty text gives one empty line.
Lines SplitAtLineBreaks(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", start);
        lines.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) {
            return lines;
        }
        start = at + 2;
    }
}

// A letter is a site if either of its two cut numbers is not zero. Unknown letters share slot 0,
// so one of them in the restriction text affects all of them.
bool IsSite(const ParameterTables& tables, char c) {
    const std::size_t slot = SlotOf(c);
    return tables.nTermCut[slot] != 0 || tables.cTermCut[slot] != 0;
}

TEST(ModelFuzz, ScanLinesWalksRandomTextsLineByLine) {
    TextMaker maker(kSeed);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const std::string text = maker.Text(40);
        SCOPED_TRACE(testing::Message() << "iteration " << iteration);
        // Both filters run on the same text, since the line breaks must not depend on which
        // characters are kept.
        for (LineFilter filter : {LineFilter::Parameter, LineFilter::Letter}) {
            const Lines lines = Visited(text, filter);
            // Even an empty text has to produce one visit.
            ASSERT_FALSE(lines.empty());
            for (const std::string& line : lines) {
                for (char c : line) {
                    // The code is printed as a number because the character may be unprintable.
                    ASSERT_TRUE(Passes(c, filter)) << static_cast<int>(c);
                }
            }
            ASSERT_EQ(lines, WalkByHand(text, filter));
        }
    }
}

TEST(ModelFuzz, LeadingNumberIsFiniteAndIgnoresBlanksAnywhere) {
    TextMaker maker(kSeed + 1);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const std::string text = maker.Text(20);
        SCOPED_TRACE(testing::Message() << "iteration " << iteration);
        // Must hold for the pieces "INF" and "NAN" and for overflowing digit runs as well.
        const double value = LeadingNumber(text);
        ASSERT_TRUE(std::isfinite(value));

        // The text without blanks, tabs and LF. CR is left in, so it is not claimed to be ignored.
        std::string packed;
        for (char c : text) {
            if (c != ' ' && c != '\t' && c != '\n') {
                packed.push_back(c);
            }
        }
        ASSERT_EQ(LeadingNumber(packed), value);
        // ":" never continues a number, so nothing after it counts.
        ASSERT_EQ(LeadingNumber(text + ":" + maker.Text(5)), value);
        // A leading minus turns the sign of a number that starts with a digit or a point.
        if (!packed.empty() && (packed[0] == '.' || (packed[0] >= '0' && packed[0] <= '9'))) {
            ASSERT_EQ(LeadingNumber("-" + text), -value);
        }
    }
}

TEST(ModelFuzz, LeadingNumberAgreesWithTheLibraryOnWellFormedNumbers) {
    TextMaker maker(kSeed + 2);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const std::string number = maker.Number();
        SCOPED_TRACE(number);
        // Equality is exact, so the reader has to round as the library does even for numbers of
        // nearly sixty digits.
        ASSERT_EQ(LeadingNumber(number), ReadByLibrary(number));
    }
}

TEST(ModelFuzz, ParsersKeepEveryTableFiniteAndTouchOnlyTheirOwn) {
    TextMaker maker(kSeed + 3);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        // Half of the texts are mostly well-formed lines that fill the tables, the other half pure
        // noise.
        const std::string text = maker.Below(2) == 0 ? maker.ParameterText() : maker.Text(40);
        SCOPED_TRACE(testing::Message() << "iteration " << iteration);

        // Each parser gets its own marked tables. A mark that is still there shows that the parser
        // did not write to that column.
        ParameterTables retention = MarkedTables();
        ParseRetentionText(text, retention);
        ParameterTables restriction = MarkedTables();
        ParseRestrictionText(text, restriction);
        for (std::size_t slot = 0; slot < kTableSlots; ++slot) {
            ASSERT_TRUE(std::isfinite(retention.retention[slot])) << slot;
            ASSERT_TRUE(std::isfinite(retention.vertical[slot])) << slot;
            // The retention parser must leave both cut columns at their marks of -9 and -10; the
            // restriction parser must leave -7 and -8 in the other two.
            ASSERT_EQ(retention.nTermCut[slot], -9);
            ASSERT_EQ(retention.cTermCut[slot], -10);
            ASSERT_EQ(restriction.retention[slot], -7.0F);
            ASSERT_EQ(restriction.vertical[slot], -8.0F);
            // No letter maps above slot 20, so these entries must be zero whatever the text says.
            // As they began as marks, this shows that a parser clears its whole column.
            if (slot > 20) {
                ASSERT_EQ(retention.retention[slot], 0.0F) << slot;
                ASSERT_EQ(retention.vertical[slot], 0.0F) << slot;
                ASSERT_EQ(restriction.nTermCut[slot], 0) << slot;
                ASSERT_EQ(restriction.cTermCut[slot], 0) << slot;
            }
        }

        // The first round scores the raw parameter text itself, the others random sequences.
        for (int peptide = 0; peptide < 4; ++peptide) {
            const std::string letters = peptide == 0 ? text : maker.Sequence();
            // Entries may be as large as the largest float, so the sums have to stay finite where
            // plain addition would overflow.
            ASSERT_TRUE(std::isfinite(SumRetention(retention, letters)));
            ASSERT_TRUE(std::isfinite(SumVertical(retention, letters)));
        }
    }
}

TEST(ModelFuzz, WellFormedLinesStoreTheirNumbersAndTheLastLineWins) {
    TextMaker maker(kSeed + 4);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        // Lines "L:first:second" or "L:number" for random capitals L, joined by CR LF.
        std::string text;
        // Slot 0 for unknown letters plus the twenty residues. Slots no line names stay at zero,
        // which the parsers have to match.
        std::vector<float> retention(21, 0.0F);
        std::vector<float> vertical(21, 0.0F);
        std::vector<double> nTerm(21, 0.0);
        std::vector<double> cTerm(21, 0.0);
        for (std::size_t line = maker.Below(10); line > 0; --line) {
            const char letter = static_cast<char>('A' + maker.Below(26));
            const std::string first = maker.Number();
            const bool two = maker.Below(4) != 0;
            // A line with a single number stands for both columns, so the expected second value is
            // the first one again.
            const std::string second = two ? maker.Number() : first;
            text += std::string(1, letter) + ":" + first + (two ? ":" + second : "");
            // The counter runs down to 1, so the last line gets no line break.
            if (line > 1) {
                text += "\r\n";
            }
            // Later lines overwrite earlier ones here too. Unknown letters collide as well: after
            // "B:1" and "Z:2" slot 0 holds 2.
            const std::size_t slot = SlotOf(letter);
            retention[slot] = ToFloatByHand(ReadByLibrary(first));
            vertical[slot] = ToFloatByHand(ReadByLibrary(second));
            // Kept as doubles, because the expected rounding and the integer limits have to be
            // judged before any narrowing.
            nTerm[slot] = ReadByLibrary(first);
            cTerm[slot] = ReadByLibrary(second);
        }
        SCOPED_TRACE(text);
        // Both parsers fill the same tables, which works because each writes only its own pair of
        // columns.
        ParameterTables tables;
        ParseRetentionText(text, tables);
        ParseRestrictionText(text, tables);
        for (std::size_t slot = 0; slot <= 20; ++slot) {
            ASSERT_EQ(tables.retention[slot], retention[slot]) << slot;
            ASSERT_EQ(tables.vertical[slot], vertical[slot]) << slot;
            // Away from ties and from the range limits, rounding is the nearest integer.
            if (std::abs(nTerm[slot]) < 1e9 && std::abs(std::fmod(nTerm[slot], 1.0)) != 0.5) {
                // A value such as 2.6 must be stored as 3. The bound of 1e9 also keeps the result
                // of lround within a 32-bit long.
                ASSERT_EQ(tables.nTermCut[slot], std::lround(nTerm[slot])) << slot;
            }
            if (std::abs(cTerm[slot]) < 1e9 && std::abs(std::fmod(cTerm[slot], 1.0)) != 0.5) {
                ASSERT_EQ(tables.cTermCut[slot], std::lround(cTerm[slot])) << slot;
            }
            // From 2 to the power of 31 upwards the stored number stays at the largest integer;
            // the mirrored test below starts at the first whole number under the smallest one.
            if (nTerm[slot] >= 2147483648.0) {
                ASSERT_EQ(tables.nTermCut[slot], kIntMax) << slot;
            }
            if (nTerm[slot] <= -2147483649.0) {
                ASSERT_EQ(tables.nTermCut[slot], kIntMin) << slot;
            }
        }
    }
}

TEST(ModelFuzz, CleanSequenceKeepsExactlyTheLetters) {
    TextMaker maker(kSeed + 5);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        // Noise followed by a sequence, so that the input nearly always holds letters to keep as
        // well as bytes to drop.
        const std::string text = maker.Text(40) + maker.Sequence();
        SCOPED_TRACE(testing::Message() << "iteration " << iteration);
        ASSERT_EQ(CleanSequence(text), CleanByHand(text));
    }
}

// The peptide list must give the cleaned sequence back and begin a line exactly at each site.
void ExpectValidPeptideList(const Workspace& ws) {
    // With no residues there is no list either. The ASSERT macros end only this helper on a
    // failure; the calling test carries on.
    if (ws.T_seq.empty()) {
        ASSERT_EQ(ws.T_can, "");
        return;
    }
    const Lines lines = SplitAtLineBreaks(ws.T_can);
    std::string joined;
    std::size_t sites = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The first line is exempt: a sequence that starts with a site has an empty first line, as
        // in "KA" cut into "" and "KA" when K is a site.
        if (i > 0) {
            ASSERT_FALSE(line.empty()) << "line " << i;
            ASSERT_TRUE(IsSite(ws.tables, line[0])) << "line " << i << ": " << line;
        }
        // Later lines start at their second character, since their first one has to be a site. The
        // first line may not contain a site at all.
        for (std::size_t at = i > 0 ? 1 : 0; at < line.size(); ++at) {
            ASSERT_FALSE(IsSite(ws.tables, line[at])) << "line " << i << ": " << line;
        }
        joined += line;
    }
    for (char c : ws.T_seq) {
        sites += IsSite(ws.tables, c) ? 1 : 0;
    }
    ASSERT_EQ(joined, ws.T_seq);
    // Each site opens one line after the first: "AKAK" with K as the only site has two sites and
    // gives "A", "KA" and "K".
    ASSERT_EQ(lines.size(), sites + 1);
}

TEST(ModelFuzz, MakePeptideActionGivesTheSequenceBackCutAtEverySite) {
    TextMaker maker(kSeed + 6);
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        Workspace ws;
        SetDefaults(ws);
        // One sequence in ten is raw noise, so a few have no letters at all.
        ws.T_seq = maker.Below(10) == 0 ? maker.Text(20) : maker.Sequence();
        // One time in three the default restriction text stays in place.
        if (maker.Below(3) != 0) {
            ws.T_rs = maker.ParameterText();
        }
        // This and the cut number for F below are marks that show whether the action ran.
        ws.T_can = "OLD";
        ws.tables.nTermCut[Slot('F')] = 3;
        // Copied before the call, because the action replaces T_seq with its cleaned form.
        const std::string typed = ws.T_seq;
        const std::string restriction = ws.T_rs;
        SCOPED_TRACE(testing::Message() << "iteration " << iteration);

        MakePeptideAction(ws);
        ASSERT_EQ(ws.T_rs, restriction);
        // With either box empty the action must do nothing: sequence, old list and tables all stay
        // as they were.
        if (typed.empty() || restriction.empty()) {
            ASSERT_EQ(ws.T_seq, typed);
            ASSERT_EQ(ws.T_can, "OLD");
            ASSERT_EQ(ws.tables.nTermCut[Slot('F')], 3);
            continue;
        }
        // Cleaning may leave nothing of a text without letters; ExpectValidPeptideList then wants
        // an empty list in place of "OLD".
        ASSERT_EQ(ws.T_seq, CleanByHand(typed));
        ExpectValidPeptideList(ws);
    }
}

TEST(ModelFuzz, ParameterLineOfTenMillionDigits) {
    std::string line = "A:";
    line.reserve(10'000'002);
    std::mt19937 rng(kSeed);
    // A leading 1 keeps the number from starting with zeros, so it has ten million digits and lies
    // far above every limit tested below.
    line += '1';
    for (int i = 1; i < 10'000'000; ++i) {
        line += static_cast<char>('0' + rng() % 10);
    }

    ParameterTables tables;
    ParseRetentionText(line, tables);
    // The line has one number, so both columns get it, each clamped to the range of its type.
    EXPECT_EQ(tables.retention[Slot('A')], kFloatMax);
    EXPECT_EQ(tables.vertical[Slot('A')], kFloatMax);
    ParseRestrictionText(line, tables);
    EXPECT_EQ(tables.nTermCut[Slot('A')], kIntMax);
    EXPECT_EQ(tables.cTermCut[Slot('A')], kIntMax);

    for (LineFilter filter : {LineFilter::Parameter, LineFilter::Letter}) {
        std::size_t visits = 0;
        std::size_t length = 0;
        ScanLines(line, filter, [&](std::string_view visited) {
            ++visits;
            length = visited.size();
        });
        EXPECT_EQ(visits, 1u);
        // The parameter filter keeps the whole line, the letter "A", the colon and the digits; the
        // letter filter keeps only the "A".
        EXPECT_EQ(length, filter == LineFilter::Parameter ? 10'000'002u : 1u);
    }
}

TEST(ModelFuzz, AMillionEmptyLines) {
    std::string text;
    text.reserve(2'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        text += "\r\n";
    }
    for (LineFilter filter : {LineFilter::Parameter, LineFilter::Letter}) {
        std::size_t visits = 0;
        std::size_t characters = 0;
        ScanLines(text, filter, [&](std::string_view line) {
            ++visits;
            characters += line.size();
        });
        // Each CR LF closes one line, and nothing is left after the last pair, so there is no
        // extra visit for an empty tail.
        EXPECT_EQ(visits, 1'000'000u);
        EXPECT_EQ(characters, 0u);
    }

    // Starts from marked tables, so the zeros below must have been written by the two parsers.
    ParameterTables tables = MarkedTables();
    ParseRetentionText(text, tables);
    ParseRestrictionText(text, tables);
    for (std::size_t slot = 0; slot < kTableSlots; ++slot) {
        ASSERT_EQ(tables.retention[slot], 0.0F);
        ASSERT_EQ(tables.vertical[slot], 0.0F);
        ASSERT_EQ(tables.nTermCut[slot], 0);
        ASSERT_EQ(tables.cTermCut[slot], 0);
    }
}

TEST(ModelFuzz, ExponentsFarBeyondTheRange) {
    // The exponent alone is too large for a 32-bit integer, so it must not wrap around into a
    // small or negative one. The same digits after a minus have to end at zero.
    EXPECT_EQ(LeadingNumber("1E999999999999999999"), kDoubleMax);
    EXPECT_EQ(LeadingNumber("-1E999999"), -kDoubleMax);
    EXPECT_EQ(LeadingNumber("1E-999999999999999999"), 0.0);

    ParameterTables tables;
    ParseRetentionText("A:1E999999999999999999:-1E999999", tables);
    EXPECT_EQ(tables.retention[Slot('A')], kFloatMax);
    EXPECT_EQ(tables.vertical[Slot('A')], -kFloatMax);
    // Four times the largest float must stay at that float and not become infinity; the negative
    // sum below mirrors this.
    EXPECT_EQ(SumRetention(tables, "AAAA"), kFloatMax);
    EXPECT_EQ(SumVertical(tables, "AAAA"), -kFloatMax);
    ParseRestrictionText("A:1E999999999999999999:-1E999999", tables);
    EXPECT_EQ(tables.nTermCut[Slot('A')], kIntMax);
    // The second number is negative, so it stops at the smallest integer while the first stops at
    // the largest.
    EXPECT_EQ(tables.cTermCut[Slot('A')], kIntMin);
}

TEST(ModelFuzz, TenMillionResiduesAreCutAtEverySite) {
    Workspace ws;
    SetDefaults(ws);
    std::string sequence;
    sequence.reserve(10'000'000);
    for (int i = 0; i < 5'000'000; ++i) {
        sequence += "AK";
    }
    ws.T_seq = sequence;
    // Runs with the default restriction text, under which K is a site and A is not.
    MakePeptideAction(ws);
    // "A", then "KA" again and again, then the final "K".
    std::string expected;
    expected.reserve(20'000'000);
    for (int i = 0; i < 5'000'000; ++i) {
        expected += "A\r\nK";
    }
    // Each "AK" gains one CR LF, so ten million letters become twenty million characters.
    // Comparing sizes first stops early on a wrong length.
    ASSERT_EQ(ws.T_can.size(), expected.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both strings of twenty million
    // characters.
    EXPECT_TRUE(ws.T_can == expected);
    EXPECT_TRUE(ws.T_seq == sequence);
}

TEST(ModelFuzz, TenMillionRandomLettersGiveAValidList) {
    Workspace ws;
    SetDefaults(ws);
    std::mt19937 rng(kSeed);
    // Filled with a placeholder only to set the length; the loop replaces every character.
    std::string sequence(10'000'000, 'A');
    for (char& c : sequence) {
        c = static_cast<char>((rng() % 2 == 0 ? 'a' : 'A') + rng() % 26);
    }
    ws.T_seq = sequence;
    MakePeptideAction(ws);
    // The input holds nothing but letters, so cleaning changes case and must not drop a single
    // character.
    ASSERT_EQ(ws.T_seq.size(), 10'000'000u);
    // The expected cuts are not known in advance here, so the list is checked by its properties.
    ExpectValidPeptideList(ws);
}

} // namespace
} // namespace kelvo
