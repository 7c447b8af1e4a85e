#include "model/digestion.h"
#include "model/workspace.h"
#include "tests/tablefixtures.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t kK = 9;
constexpr std::size_t kR = 15;

struct CleanCase {
    std::string_view text;
    std::string_view expected;
};

TEST(Digestion, CleanSequenceKeepsOnlyLettersAsCapitals) {
    const CleanCase cases[] = {
        {"", ""},
        {"MAKRPKE", "MAKRPKE"},
        {"mak rpke", "MAKRPKE"},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"MAK\r\nRPKE\r\n", "MAKRPKE"},
        {"1 MAKR 5 PKE*\t-", "MAKRPKE"},
        {"0123456789 \t\r\n", ""},
        {">sp|P1|X_Y desc", "SPPXYDESC"},
        // Neighbours of the letter ranges.
        {"@[`{", ""},
        // UTF-8 "é", Latin-1 "á" (0xE1 = 'a' + 0x80) and 'A' + 0x80 are no letters.
        {"M\xC3\xA9"
         "A\xE1K\xC1",
         "MAK"},
        {"M\0A"sv, "MA"},
    };
    for (const CleanCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(CleanSequence(c.text), c.expected);
    }
}

// A started workspace with a sequence typed into T_seq.
class MakePeptide : public testing::Test {
  protected:
    void SetUp() override { SetDefaults(ws); }
    std::string Run(std::string_view sequence) {
        ws.T_seq = sequence;
        MakePeptideAction(ws);
        return ws.T_can;
    }
    Workspace ws;
};

TEST_F(MakePeptide, DefaultSitesBeginPeptides) {
    const CleanCase cases[] = {
        {"MAKRPKE", "MA\r\nK\r\nRP\r\nKE"},
        {"mak rpke", "MA\r\nK\r\nRP\r\nKE"},
        {"MAK\r\nRPKE", "MA\r\nK\r\nRP\r\nKE"},
        {"KAR", "\r\nKA\r\nR"},
        {"KK", "\r\nK\r\nK"},
        {"K", "\r\nK"},
        {"MAE", "MAE"},
        {"MAEK", "MAE\r\nK"},
        {"BJOUXZ", "BJOUXZ"},
        {"12 34\r\n", ""},
    };
    for (const CleanCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Run(c.text), c.expected);
    }
}

TEST_F(MakePeptide, CleansTheSequenceBox) {
    Run("mak rpke\r\n*");
    EXPECT_EQ(ws.T_seq, "MAKRPKE");
    Run("12 34");
    EXPECT_EQ(ws.T_seq, "");
    EXPECT_EQ(ws.T_can, "");
}

TEST_F(MakePeptide, FillsTheCutTablesFromTheRestrictionBox) {
    Run("MAKRPKE");
    EXPECT_EQ(ws.tables.cTermCut[kK], 1);
    EXPECT_EQ(ws.tables.cTermCut[kR], 1);
    EXPECT_EQ(ws.tables.nTermCut[kK], 0);
    EXPECT_EQ(ws.T_rs, "K:0:1\r\nR:0:1");
}

TEST_F(MakePeptide, OtherRestrictionTexts) {
    struct Case {
        std::string_view restriction;
        std::string_view sequence;
        std::string_view expected;
    };
    const Case cases[] = {
        // An N-terminal value cuts at the same place as a C-terminal one.
        {"K:1:0", "MAKRPKE", "MA\r\nKRP\r\nKE"},
        {"K:-2:0", "MAKE", "MA\r\nKE"},
        {"X:1:0", "MAKBRJOXUZ", "MAK\r\nBR\r\nJ\r\nO\r\nX\r\nU\r\nZ"},
        // The box is not upper-cased: "k" lands in slot 0.
        {"k:0:1", "MAKBX", "MAK\r\nB\r\nX"},
        {"K:0:0.5", "MAKRPKE", "MAKRPKE"},
        {"K:0:0.6", "MAKRPKE", "MA\r\nKRP\r\nKE"},
        {"K:0:0", "MAKRPKE", "MAKRPKE"},
        {"M:0:1\r\nE:1:1", "MAKRPKE", "\r\nMAKRPK\r\nE"},
        // A box of blanks is not empty: the tables are cleared and nothing cuts.
        {" ", "MAKRPKE", "MAKRPKE"},
        {"\r\n", "MAKRPKE", "MAKRPKE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.restriction) << " / " << std::string(c.sequence));
        ws.T_rs = c.restriction;
        EXPECT_EQ(Run(c.sequence), c.expected);
        EXPECT_EQ(ws.T_rs, c.restriction);
    }
}

TEST_F(MakePeptide, ReplacesTheWholeListEachTime) {
    EXPECT_EQ(Run("MAKRPKEMAKRPKE"), "MA\r\nK\r\nRP\r\nKEMA\r\nK\r\nRP\r\nKE");
    EXPECT_EQ(Run("AK"), "A\r\nK");
    ws.T_rs = "A:0:1";
    EXPECT_EQ(Run("AK"), "\r\nAK");
}

TEST_F(MakePeptide, EmptySequenceOrRestrictionBoxDoesNothing) {
    struct Case {
        std::string_view sequence;
        std::string_view restriction;
    };
    const Case cases[] = {{"", "K:0:1"}, {"MAKRPKE", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << std::string(c.sequence) << "\" / \""
                                        << std::string(c.restriction) << '"');
        Workspace before;
        before.T_seq = c.sequence;
        before.T_rs = c.restriction;
        before.T_can = "OLD\r\nLIST";
        before.tables.nTermCut[Slot('D')] = 7;
        before.tables.cTermCut[Slot('E')] = 8;
        before.tables.retention[Slot('F')] = 1.5F;
        Workspace after = before;
        MakePeptideAction(after);
        EXPECT_EQ(after.T_seq, before.T_seq);
        EXPECT_EQ(after.T_can, before.T_can);
        EXPECT_EQ(after.T_rs, before.T_rs);
        EXPECT_EQ(after.tables.nTermCut, before.tables.nTermCut);
        EXPECT_EQ(after.tables.cTermCut, before.tables.cTermCut);
        EXPECT_EQ(after.tables.retention, before.tables.retention);
    }
}

TEST_F(MakePeptide, SequenceOfBlanksPassesTheEmptyTestAndEmptiesBothBoxes) {
    ws.T_can = "OLD";
    EXPECT_EQ(Run("  \r\n"), "");
    EXPECT_EQ(ws.T_seq, "");
}

TEST_F(MakePeptide, LeavesRetentionAndVerticalTablesAlone) {
    ws.tables.retention[Slot('A')] = 2.5F;
    ws.tables.vertical[Slot('K')] = 4.5F;
    Run("MAKRPKE");
    EXPECT_EQ(ws.tables.retention[Slot('A')], 2.5F);
    EXPECT_EQ(ws.tables.vertical[Slot('K')], 4.5F);
}

TEST(Digestion, MakePeptidesUsesTheTablesAsTheyAre) {
    // MakePeptides does not parse T_rs: with zero tables nothing cuts, whatever T_rs says.
    Workspace ws;
    ws.T_rs = "K:0:1";
    ws.T_seq = "ma kr";
    MakePeptides(ws);
    EXPECT_EQ(ws.T_seq, "MAKR");
    EXPECT_EQ(ws.T_can, "MAKR");

    ws.tables.nTermCut[Slot('R')] = -1;
    ws.tables.cTermCut[kOtherSlot] = 5; // every unrecognised letter
    ws.T_seq = "MARXAZ";
    MakePeptides(ws);
    EXPECT_EQ(ws.T_can, "MA\r\nR\r\nXA\r\nZ");

    ws.T_seq = "";
    ws.T_can = "OLD";
    MakePeptides(ws);
    EXPECT_EQ(ws.T_can, "");
}

// A cutter at the start-up sites, K and R.
ParameterTables DefaultCutTables() {
    ParameterTables tables;
    ParseRestrictionText(kDefaultRestrictionText, tables);
    return tables;
}

std::string Written(const PeptideCutter& cutter, std::string_view text) {
    std::string out(PeptideCutter::Room(text.size()), '#');
    out.resize(static_cast<std::size_t>(cutter.Write(text, out.data()) - out.data()));
    return out;
}

TEST(PeptideCutter, WritesTheListWithEitherLineBreak) {
    struct Case {
        std::string_view text;
        std::string_view crLf;
        std::string_view lf;
    };
    const Case cases[] = {
        {"", "", ""},
        {"MAKRPKE", "MA\r\nK\r\nRP\r\nKE", "MA\nK\nRP\nKE"},
        // Cleaned as it is cut, line breaks and all: only the letters reach the list.
        {"ma kr\r\npke\n", "MA\r\nK\r\nRP\r\nKE", "MA\nK\nRP\nKE"},
        {"K", "\r\nK", "\nK"},
        {"kK", "\r\nK\r\nK", "\nK\nK"},
        {"12 *\r\n", "", ""},
        {"M\xC3\xA9K\xCB", "M\r\nK", "M\nK"},
    };
    const ParameterTables tables = DefaultCutTables();
    const PeptideCutter crLf(tables, PeptideLineBreak::CrLf);
    const PeptideCutter lf(tables, PeptideLineBreak::Lf);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Written(crLf, c.text), c.crLf);
        EXPECT_EQ(Written(lf, c.text), c.lf);
    }
}

TEST(PeptideCutter, TakesTheSitesOfTheTablesAsTheyWereWhenMade) {
    ParameterTables tables;
    tables.nTermCut[Slot('R')] = -3;
    tables.cTermCut[kOtherSlot] = 1; // every unrecognised letter
    const PeptideCutter cutter(tables, PeptideLineBreak::Lf);
    tables.nTermCut.fill(0);
    tables.cTermCut.fill(0);
    EXPECT_EQ(Written(cutter, "makrxbz"), "MAK\nR\nX\nB\nZ");
}

TEST(PeptideCutter, GivesTheSameListForATextCutAnywhere) {
    const PeptideCutter cutter(DefaultCutTables(), PeptideLineBreak::CrLf);
    const std::string_view text = "mAk\r\nRP k1e\r\nKK";
    const std::string_view list = "MA\r\nK\r\nRP\r\nKE\r\nK\r\nK";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(Written(cutter, text.substr(0, cut)) + Written(cutter, text.substr(cut)), list);
    }
}

TEST(PeptideCutter, StaysWithinItsRoomWhenEveryResidueIsASite) {
    const PeptideCutter cutter(DefaultCutTables(), PeptideLineBreak::CrLf);
    for (std::size_t length = 0; length < 40; ++length) {
        SCOPED_TRACE(length);
        const std::string text(length, 'K');
        std::string out(PeptideCutter::Room(length) + 8, '#');
        const char* const end = cutter.Write(text, out.data());
        EXPECT_EQ(static_cast<std::size_t>(end - out.data()), 3 * length);
        EXPECT_EQ(out.substr(PeptideCutter::Room(length)), "########");
    }
}

} // namespace
} // namespace kelvo
