#include "chart/rendering.h"
#include "model/cleavage.h"
#include "model/digestion.h"
#include "model/workspace.h"
#include "tables/outputstream.h"
#include "tables/predicttable.h"
#include "tests/recordingcanvas.h"

#include <QString>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

// The rows PredictTable writes for one record cut from text, as the lines of the file.
std::vector<std::vector<std::string>> TableRows(Workspace ws, const std::string& text) {
    PrepareCut(ws);
    const ChartStyle chart = PrepareChart(ws);
    PeptideLines lines;
    CleavageRule(ws.tables, CleavageOptions{}).Split(text, lines);
    std::FILE* file = std::tmpfile();
    {
        OutputStream out(fileno(file));
        PredictTable table(out, ws.tables, chart.peaks);
        table.WriteCut("record", lines);
        out.Flush();
    }
    std::rewind(file);
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\t' || c == '\n') {
            rows.back().push_back(field);
            field.clear();
            if (c == '\n') {
                rows.emplace_back();
            }
        } else {
            field += static_cast<char>(c);
        }
    }
    std::fclose(file);
    rows.pop_back();
    return rows;
}

std::uint32_t BitsOf(const std::string& text) {
    float value = 0.0F;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::bit_cast<std::uint32_t>(value);
}

TEST(PredictTable, RowsAreThePeaksTheChartDraws) {
    // Random records with sites at both ends and runs of sites; the chart's calls are recorded
    // and each row's x and height must give its peak's line to the bit.
    std::mt19937 random(19860427);
    static constexpr char kLetters[] = "ACDEFGHIKLMNPQRSTVWYKKRRkrw 1\n";
    const struct {
        const char* axis;
        const char* hScale;
        const char* vScale;
    } styles[] = {{"linear", "5", "5"}, {"log", "3", "2"}, {"linear", "17", "1"}};
    for (const auto& style : styles) {
        for (int record = 0; record < 20; ++record) {
            SCOPED_TRACE(testing::Message() << style.axis << " record " << record);
            std::string text;
            const auto length = random() % 600;
            for (std::uint32_t i = 0; i < length; ++i) {
                text += kLetters[random() % (sizeof kLetters - 1)];
            }
            Workspace ws;
            SetDefaults(ws);
            ws.L_h_log = style.axis;
            ws.Th = style.hScale;
            ws.Tv = style.vScale;
            ws.T_seq = text;
            const std::vector<std::vector<std::string>> rows = TableRows(ws, text);

            MakePeptideAction(ws);
            RecordingCanvas canvas;
            ChartView view{800, 400, {}, {}};
            RedrawChart(ws, canvas, view);
            const std::vector<CanvasCall> lines = canvas.Of(CanvasCall::Kind::DrawLine);
            const std::vector<CanvasCall> labels = canvas.Of(CanvasCall::Kind::DrawText);
            const auto bottom = static_cast<float>(canvas.Height());
            ASSERT_LE(rows.size(), lines.size());
            // After the peaks come the ticks of the scale, whose lines start at the top edge.
            if (rows.size() < lines.size()) {
                EXPECT_EQ(lines[rows.size()].y1, 0.0F);
            }
            for (std::size_t k = 0; k < rows.size(); ++k) {
                ASSERT_EQ(rows[k].size(), 7U);
                EXPECT_EQ(rows[k][1], std::to_string(k + 1));
                EXPECT_EQ(rows[k][2], labels[k].text);
                EXPECT_EQ(BitsOf(rows[k][5]), std::bit_cast<std::uint32_t>(lines[k].x1));
                const float top = bottom - std::bit_cast<float>(BitsOf(rows[k][6]));
                EXPECT_EQ(std::bit_cast<std::uint32_t>(top),
                          std::bit_cast<std::uint32_t>(lines[k].y2));
            }
        }
    }
}

} // namespace
} // namespace kelvo
