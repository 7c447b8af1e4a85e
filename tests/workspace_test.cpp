#include "model/digestion.h"
#include "model/workspace.h"
#include "tests/tablefixtures.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kelvo {
namespace {

TEST(Workspace, NewWorkspaceHasLinearAxisAndZeroTables) {
    const Workspace ws;
    EXPECT_EQ(ws.L_h_log, "linear");
    ExpectAllTablesZero(ws.tables);
}

// A workspace as the main window has it right after loading: boxes emptied, then defaults.
class StartedWorkspace : public testing::Test {
  protected:
    void SetUp() override { SetDefaults(ws); }
    Workspace ws;
};

TEST_F(StartedWorkspace, BoxesHoldTheirStartTexts) {
    EXPECT_EQ(ws.T_rt, kTypedRetentionText);
    EXPECT_EQ(ws.T_rs, "K:0:1\r\nR:0:1");
    EXPECT_EQ(ws.Th, "5");
    EXPECT_EQ(ws.Tv, "5");
    EXPECT_EQ(ws.T_font, "8");
    EXPECT_EQ(ws.L_h_log, "linear");
    EXPECT_EQ(ws.T_seq, "");
    EXPECT_EQ(ws.T_can, "");
    EXPECT_EQ(ws.L_seq_info, "");
}

TEST_F(StartedWorkspace, ScalesAndMarginAreFive) {
    EXPECT_EQ(ws.hScale, 5);
    EXPECT_EQ(ws.vScale, 5);
    EXPECT_EQ(ws.xOffset, 5);
}

TEST_F(StartedWorkspace, PaletteAndChosenColour) {
    const Colour expected[kPaletteSize] = {0x00000000, 0x005555EE, 0x0055EE55, 0x00EE5555,
                                           0x0055AAAA, 0x00AA55AA, 0x00AAAA55};
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ws.palette[i], expected[i]);
    }
    EXPECT_EQ(ws.Option_colour, 3);
    const Colour chosen = ws.palette[static_cast<std::size_t>(ws.Option_colour)];
    EXPECT_EQ(chosen & 0xFF, 85u);          // red
    EXPECT_EQ((chosen >> 8) & 0xFF, 85u);   // green
    EXPECT_EQ((chosen >> 16) & 0xFF, 238u); // blue
}

TEST_F(StartedWorkspace, TablesStayZeroUntilTheFirstParse) {
    ExpectAllTablesZero(ws.tables);
}

TEST_F(StartedWorkspace, MarginStaysFiveAfterActions) {
    ws.T_seq = "MAKRPKE";
    MakePeptideAction(ws);
    ws.T_rs = "A:1:1";
    MakePeptideAction(ws);
    EXPECT_EQ(ws.xOffset, 5);
}

TEST(Workspace, SetDefaultsLeavesSequenceListInfoAxisAndTables) {
    Workspace ws;
    ws.T_seq = "MAKRPKE";
    ws.T_can = "MA\r\nK";
    ws.L_seq_info = "7 residues";
    ws.L_h_log = "log";
    ws.tables.retention[Slot('A')] = 2.5F;
    ws.tables.vertical[Slot('C')] = 3.5F;
    ws.tables.cTermCut[Slot('K')] = 1;
    ws.tables.nTermCut[Slot('R')] = -4;
    SetDefaults(ws);
    EXPECT_EQ(ws.T_seq, "MAKRPKE");
    EXPECT_EQ(ws.T_can, "MA\r\nK");
    EXPECT_EQ(ws.L_seq_info, "7 residues");
    EXPECT_EQ(ws.L_h_log, "log");
    EXPECT_EQ(ws.tables.retention[Slot('A')], 2.5F);
    EXPECT_EQ(ws.tables.vertical[Slot('C')], 3.5F);
    EXPECT_EQ(ws.tables.cTermCut[Slot('K')], 1);
    EXPECT_EQ(ws.tables.nTermCut[Slot('R')], -4);
}

TEST(Workspace, SetDefaultsReplacesEditedSettings) {
    Workspace ws;
    ws.T_rt = "A:1:1";
    ws.T_rs = "";
    ws.Th = "12";
    ws.Tv = "x";
    ws.T_font = "30";
    ws.Option_colour = 6;
    ws.palette.fill(0x00FFFFFF);
    ws.hScale = 40;
    ws.vScale = -3;
    ws.xOffset = 99;
    SetDefaults(ws);
    EXPECT_EQ(ws.T_rt, kTypedRetentionText);
    EXPECT_EQ(ws.T_rs, "K:0:1\r\nR:0:1");
    EXPECT_EQ(ws.Th, "5");
    EXPECT_EQ(ws.Tv, "5");
    EXPECT_EQ(ws.T_font, "8");
    EXPECT_EQ(ws.Option_colour, 3);
    EXPECT_EQ(ws.palette[0], 0x00000000u);
    EXPECT_EQ(ws.palette[6], 0x00AAAA55u);
    EXPECT_EQ(ws.hScale, 5);
    EXPECT_EQ(ws.vScale, 5);
    EXPECT_EQ(ws.xOffset, 5);
}

TEST(Workspace, DefaultTextConstantsAreTheStartTexts) {
    EXPECT_EQ(kDefaultRetentionText, kTypedRetentionText);
    EXPECT_EQ(kDefaultRestrictionText, "K:0:1\r\nR:0:1");
    EXPECT_EQ(kLinearAxis, "linear");
    EXPECT_EQ(kLogAxis, "log");
}

} // namespace
} // namespace kelvo
