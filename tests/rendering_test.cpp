/*
 * Checks the chart's drawing at two levels: the coordinates and order of calls on a
 * RecordingCanvas, and the resulting pixels on an ImageCanvas. A typical test takes a start-up
 * Workspace, changes some of its text boxes, runs RedrawChart or DrawChart and compares the
 * outcome with numbers worked out by hand. The Expect helpers split one recorded list into peaks
 * and ticks by line colour, by the height of the text position and by a leading blank in the text.
 * The last tests feed in huge, very long and random input, where mostly sizes, counts and scroll
 * ranges are checked.
 */
#include "chart/imagecanvas.h"
#include "chart/rendering.h"
#include "chart/settings.h"
#include "recordingcanvas.h"
#include "tests/tablefixtures.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {
namespace {

using Kind = CanvasCall::Kind;

constexpr Colour kBlue = 0x00EE5555; // the line colour chosen at start-up
// The same colour in the other byte order. Colour keeps blue in the higher byte and red in the
// lowest, while QRgb is alpha, red, green, blue: 0x00EE5555 becomes opaque 5555EE.
constexpr QRgb kBluePixel = 0xFF5555EE;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// With black text on a white ground, antialiased glyphs give only shades of grey, which lets the
// pixel tests tell text from the coloured peak lines.
const CanvasColours kBlackOnWhite{QColor(255, 255, 255), QColor(0, 0, 0)};

// A peptide total as the chart forms it: single precision, rounded after every addition.
float Total(std::initializer_list<float> values) {
    // The sum stays a float on purpose of comparison: adding in double and rounding once could end
    // a unit away from the chart's total. List the values in the order of the letters for the same
    // reason.
    float sum = 0.0F;
    for (const float v : values) {
        sum += v;
    }
    return sum;
}

// The list is stored as given. Turning it into capitals is left to RedrawChart, so tests that call
// DrawChart directly must pass capitals.
Workspace Defaults(std::string peptides) {
    Workspace ws;
    SetDefaults(ws);
    ws.T_can = std::move(peptides);
    return ws;
}

// At 400 by 300 the view holds the 105 by 45 worked example without scrolling; only much larger
// charts need its scroll bars.
ChartView WideView() {
    ChartView view;
    view.innerWidth = 400;
    view.innerHeight = 300;
    return view;
}

// The set-up most tests share: the start-up workspace with a peptide list, a recording canvas
// and a wide view, then the chart drawn.
struct Drawing {
    explicit Drawing(std::string peptides) : ws(Defaults(std::move(peptides))) {}

    // "draw chart" as the button runs it.
    void Redraw() { RedrawChart(ws, canvas, view); }
    // DrawChart alone, on the tables as they stand.
    void Draw() { DrawChart(ws, canvas, view); }

    Workspace ws;
    // Calls pile up over drawings, and ExpectBounds wants exactly one SetBounds, so a Drawing is
    // drawn once before it is checked.
    RecordingCanvas canvas;
    ChartView view = WideView();
};

// The texts drawn for peaks; tick numbers are the ones that begin with a blank.
std::vector<std::string> Labels(const RecordingCanvas& canvas) {
    std::vector<std::string> labels;
    for (const CanvasCall& call : canvas.Of(Kind::DrawText)) {
        // An empty text counts as a peak label, because a visited line without letters still draws
        // one.
        if (call.text.empty() || call.text[0] != ' ') {
            labels.push_back(call.text);
        }
    }
    return labels;
}

std::vector<std::string> TickTexts(const RecordingCanvas& canvas) {
    std::vector<std::string> ticks;
    for (const CanvasCall& call : canvas.Of(Kind::DrawText)) {
        if (!call.text.empty() && call.text[0] == ' ') {
            ticks.push_back(call.text);
        }
    }
    return ticks;
}

// Colour is what separates the two sorts of line: peaks use the workspace's line colour and ticks
// use black, 0.
std::vector<CanvasCall> LinesInColour(const RecordingCanvas& canvas, Colour colour) {
    std::vector<CanvasCall> lines;
    for (const CanvasCall& call : canvas.Of(Kind::DrawLine)) {
        if (call.colour == colour) {
            lines.push_back(call);
        }
    }
    return lines;
}

void ExpectBounds(const RecordingCanvas& canvas, int width, int height) {
    const std::vector<CanvasCall> bounds = canvas.Of(Kind::SetBounds);
    // A failed ASSERT leaves only this helper, not the test that called it. It is needed here
    // because the lines below index the first element.
    ASSERT_EQ(bounds.size(), 1U);
    EXPECT_EQ(bounds[0].left, 0);
    EXPECT_EQ(bounds[0].top, 0);
    EXPECT_EQ(bounds[0].width, width);
    EXPECT_EQ(bounds[0].height, height);
}

// A tick is a black line from y 0 to y 10 with its number one pixel to the right, at y 0. Both
// lists must have the same length and follow the order of drawing, since they are indexed
// together.
void ExpectTicks(const RecordingCanvas& canvas, const std::vector<int>& places,
                 const std::vector<std::string>& numbers) {
    const std::vector<CanvasCall> lines = LinesInColour(canvas, 0x00000000);
    std::vector<CanvasCall> positions;
    for (const CanvasCall& call : canvas.Of(Kind::SetTextPosition)) {
        // Height 0 marks a tick's number. A peak whose label landed exactly on 0 would be counted
        // here too, so the lists used with this helper must avoid that height.
        if (call.y == 0.0F) {
            positions.push_back(call);
        }
    }
    EXPECT_EQ(TickTexts(canvas), numbers);
    ASSERT_EQ(lines.size(), places.size());
    ASSERT_EQ(positions.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tick " << numbers[i]);
        const auto c = static_cast<float>(places[i]);
        EXPECT_EQ(lines[i].x1, c);
        EXPECT_EQ(lines[i].y1, 0.0F);
        EXPECT_EQ(lines[i].x2, c);
        EXPECT_EQ(lines[i].y2, 10.0F);
        EXPECT_EQ(positions[i].x, c + 1.0F);
    }
}

// A peak line from (x, bottom) up to (x, top) and its label at (x + 1, top).
struct Peak {
    float x;
    float bottom;
    float top;
    std::string label;
};

// Checks the peaks in the order of their lines, each drawn from the baseline upwards. A tolerance
// loosens only the x values, for the logarithmic axis; heights are compared as strictly as before.
// Without one, x may differ by the few units in the last place that EXPECT_FLOAT_EQ allows. Peaks
// are found by the start-up line colour, so a test that changes the colour cannot use this helper.
void ExpectPeaks(const RecordingCanvas& canvas, const std::vector<Peak>& peaks,
                 float tolerance = 0.0F) {
    const std::vector<CanvasCall> lines = LinesInColour(canvas, kBlue);
    std::vector<CanvasCall> positions;
    for (const CanvasCall& call : canvas.Of(Kind::SetTextPosition)) {
        // The counterpart of the test in ExpectTicks: a text position at any height but 0 belongs
        // to a peak.
        if (call.y != 0.0F) {
            positions.push_back(call);
        }
    }
    ASSERT_EQ(lines.size(), peaks.size());
    ASSERT_EQ(positions.size(), peaks.size());
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "peak " << peaks[i].label);
        const Peak& p = peaks[i];
        if (tolerance == 0.0F) {
            EXPECT_FLOAT_EQ(lines[i].x1, p.x);
            EXPECT_FLOAT_EQ(lines[i].x2, p.x);
            EXPECT_FLOAT_EQ(positions[i].x, p.x + 1.0F);
        } else {
            EXPECT_NEAR(lines[i].x1, p.x, tolerance);
            EXPECT_NEAR(lines[i].x2, p.x, tolerance);
            EXPECT_NEAR(positions[i].x, p.x + 1.0F, tolerance);
        }
        EXPECT_EQ(lines[i].y1, p.bottom);
        EXPECT_FLOAT_EQ(lines[i].y2, p.top);
        EXPECT_FLOAT_EQ(positions[i].y, p.top);
        labels.push_back(p.label);
    }
    EXPECT_EQ(Labels(canvas), labels);
}

// Per-residue values of the start-up retention text.
constexpr float kG[] = {-0.21F, 1.55F};
// The first number is the retention value, which sets the place along the axis, and the second the
// vertical value, which sets the height.
constexpr float kA[] = {2.21F, 1.00F};
constexpr float kS[] = {-0.51F, 1.55F};
constexpr float kK[] = {-0.22F, 1.88F};
constexpr float kV[] = {5.71F, 1.77F};
constexpr float kR[] = {0.92F, 1.44F};

// For GASK the sums are −0.21 + 2.21 − 0.51 − 0.22 = 1.27 and 1.55 + 1.00 + 1.55 + 1.88 = 5.98.
// For AVR they are 8.84 and 4.21.
const float kGaskR = Total({kG[0], kA[0], kS[0], kK[0]});
const float kGaskV = Total({kG[1], kA[1], kS[1], kK[1]});
const float kAvrR = Total({kA[0], kV[0], kR[0]});
const float kAvrV = Total({kA[1], kV[1], kR[1]});

TEST(DrawChart, LinearWorkedExampleCoordinates) {
    Drawing chart("GASK\r\nAVR");
    chart.Redraw();

    ASSERT_GE(chart.canvas.calls.size(), 2U);
    EXPECT_EQ(chart.canvas.calls[0].kind, Kind::Clear);
    EXPECT_EQ(chart.canvas.calls[1].kind, Kind::SetBounds);
    // The longest peptide has 4 letters, so the width is 10 × 4 + 5 + 15 × 4 = 105 and the height
    // 2 × 5 × 4 + 5 = 45.
    ExpectBounds(chart.canvas, 105, 45);

    // x = r × 5 + 5 and y = v × 5 in single precision: GASK near 11.35 and 29.9, AVR near
    // 49.2 and 21.05.
    const float gaskX = kGaskR * 5.0F + 5.0F;
    const float gaskY = kGaskV * 5.0F;
    const float avrX = kAvrR * 5.0F + 5.0F;
    const float avrY = kAvrV * 5.0F;
    // The sums above use the same steps as the chart, so these lines tie them to the values worked
    // out by hand; otherwise a wrong constant could go unnoticed.
    EXPECT_NEAR(gaskX, 11.35F, 1e-5F);
    EXPECT_NEAR(gaskY, 29.9F, 1e-5F);
    EXPECT_NEAR(avrX, 49.2F, 1e-5F);
    EXPECT_NEAR(avrY, 21.05F, 1e-5F);
    ExpectPeaks(chart.canvas,
                {{gaskX, 45.0F, 45.0F - gaskY, "GASK"}, {avrX, 45.0F, 45.0F - avrY, "AVR"}});

    // 155 is drawn although it lies beyond the width of 105, and ends the series.
    ExpectTicks(chart.canvas, {55, 105, 155}, {" 10 ", " 20 ", " 30 "});

    for (const CanvasCall& size : chart.canvas.Of(Kind::SetFontSize)) {
        EXPECT_EQ(size.points, 8.0F);
    }
}

TEST(DrawChart, LogWorkedExampleCoordinates) {
    Drawing chart("GASK\r\nAVR");
    chart.ws.L_h_log = "log";
    chart.Redraw();

    ExpectBounds(chart.canvas, 149, 45); // 40 + 5 + 75 ln 4 = 148.97
    // Only the place is logarithmic: 50 × ln 1.27 + 5 = 16.95 and 50 × ln 8.84 + 5 = 113.96. The
    // heights below are the linear ones. The logarithm is taken in double and narrowed once, hence
    // the small tolerance on x.
    const auto gaskX = static_cast<float>(50.0 * std::log(double{kGaskR}) + 5.0);
    const auto avrX = static_cast<float>(50.0 * std::log(double{kAvrR}) + 5.0);
    EXPECT_NEAR(gaskX, 16.95F, 0.01F);
    EXPECT_NEAR(avrX, 113.96F, 0.01F);
    ExpectPeaks(
        chart.canvas,
        {{gaskX, 45.0F, 45.0F - kGaskV * 5.0F, "GASK"}, {avrX, 45.0F, 45.0F - kAvrV * 5.0F, "AVR"}},
        1e-4F);
    // 50 ln t + 5 rounded: 120 for 10, 235 for 100 (beyond 149: the series ends), then 155 for
    // 20 and 201 for 50, each ending its series at once.
    ExpectTicks(chart.canvas, {120, 235, 155, 201}, {" 10 ", " 100 ", " 20 ", " 50 "});
}

// Every pixel of the chart: the line colour only on the peak columns, grey only in labels and
// ticks, white elsewhere.
void ExpectWorkedExamplePixels(const QImage& image, int gaskColumn, int avrColumn, int tick) {
    ASSERT_EQ(image.height(), 45);
    // GASK reaches from the baseline up to 15.1, AVR up to 23.95.
    for (int y = 0; y < 45; ++y) {
        // A top of 45 − 29.9 = 15.1 makes row 15 the first coloured one, and 45 − 21.05 = 23.95
        // makes it row 23. The fraction is dropped, not rounded.
        EXPECT_EQ(image.pixel(gaskColumn, y), y >= 15 ? kBluePixel : kWhite) << "GASK row " << y;
        EXPECT_EQ(image.pixel(avrColumn, y), y >= 23 ? kBluePixel : kWhite) << "AVR row " << y;
    }
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(image.pixel(tick, y), kBlack) << "tick row " << y;
    }
    // The tick covers rows 0 to 9, so row 10 must be background again.
    EXPECT_EQ(image.pixel(tick, 10), kWhite);

    int blue = 0;
    bool gaskLabel = false;
    bool avrLabel = false;
    bool tickLabel = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == kBluePixel) {
                ++blue;
                continue;
            }
            if (p == kWhite) {
                continue;
            }
            // Labels and tick numbers are antialiased black on white: shades of grey.
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << ", " << y;
            // Glyph edges may be any shade, so only pixels darker than the middle grey count as
            // proof of a label. Each box begins right of its line, where the text starts, and its
            // upper rows match the peak's top.
            const bool dark = qGray(p) < 128;
            gaskLabel |= dark && x > gaskColumn && x <= gaskColumn + 30 && y >= 15 && y <= 26;
            avrLabel |= dark && x > avrColumn && x <= avrColumn + 25 && y >= 23 && y <= 34;
            tickLabel |= dark && x > tick && x <= tick + 20 && y <= 12;
        }
    }
    // Rows 15 to 44 are 30 pixels and rows 23 to 44 are 22. An exact total also shows that no line
    // colour appears outside the two columns.
    EXPECT_EQ(blue, 30 + 22);
    EXPECT_TRUE(gaskLabel);
    EXPECT_TRUE(avrLabel);
    EXPECT_TRUE(tickLabel);
}

TEST(DrawChart, LinearWorkedExampleInPixels) {
    Workspace ws = Defaults("GASK\r\nAVR");
    ImageCanvas canvas(kBlackOnWhite);
    ChartView view = WideView();
    RedrawChart(ws, canvas, view);
    const QImage& image = canvas.Bitmap();
    ASSERT_EQ(image.width(), 105);
    // The columns are the places without their fractions: 11.35 gives 11 and 49.2 gives 49. The
    // tick for 10 stands at 10 × 5 + 5 = 55.
    ExpectWorkedExamplePixels(image, 11, 49, 55);
    // The tick at 105 lies just outside; nothing reaches the last column.
    for (int y = 0; y < 45; ++y) {
        EXPECT_EQ(image.pixel(104, y), kWhite) << y;
    }
}

TEST(DrawChart, LogWorkedExampleInPixels) {
    Workspace ws = Defaults("GASK\r\nAVR");
    ws.L_h_log = "log";
    ImageCanvas canvas(kBlackOnWhite);
    ChartView view = WideView();
    RedrawChart(ws, canvas, view);
    const QImage& image = canvas.Bitmap();
    ASSERT_EQ(image.width(), 149);
    // Here dropping the fraction matters: 16.95 is drawn in column 16 and 113.96 in column 113,
    // where rounding would give 17 and 114.
    ExpectWorkedExamplePixels(image, 16, 113, 120);
}

// Draws twice on one canvas, first the larger chart and then a smaller one, so that anything left
// over from the first would show in the second.
TEST(DrawChart, StartsFromABlankCanvas) {
    Workspace ws = Defaults("GASK\r\nAVR");
    ImageCanvas canvas(kBlackOnWhite);
    ChartView view = WideView();
    RedrawChart(ws, canvas, view);
    ws.T_can = "AVR";
    RedrawChart(ws, canvas, view);

    const QImage& image = canvas.Bitmap();
    ASSERT_EQ(image.width(), 80); // 10 × 3 + 5 + 15 × 3
    ASSERT_EQ(image.height(), 35);
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            blue += image.pixel(x, y) == kBluePixel ? 1 : 0;
        }
        EXPECT_EQ(image.pixel(11, y), kWhite) << "GASK is gone, row " << y;
        // The canvas is now 35 high, so the top of AVR moves to 35 − 21.05 = 13.95, row 13. Rows
        // 13 to 34 are again 22 pixels, the total checked below.
        EXPECT_EQ(image.pixel(49, y), y >= 13 ? kBluePixel : kWhite) << "AVR row " << y;
    }
    EXPECT_EQ(blue, 22);
}

// One row of input and the size expected for it. The linear width is (f + 2) × L + 5 + 3 × hScale
// × L; with log set the last term is 15 × hScale × ln L. The height is 2 × vScale × L + 5 on both
// axes. Halves round to the even number, so 30.5 gives 30 and 81.5 gives 82.
struct SizeCase {
    bool log;
    double f;
    std::int32_t L;
    std::int32_t hScale;
    std::int32_t vScale;
    int width;
    int height;
};

TEST(ChartCanvasSize, FromTheLongestPeptide) {
    // The largest 32-bit value. Products such as 3 × kMax do not fit in 32 bits, so the rows that
    // use it also show that the size ends at its limit instead of wrapping round. A side stops at
    // 32767, and the height drops further when the area would pass 32,000,000: 32,000,000 / 32767
    // is 976 and a fraction. A low chart such as 32767 by 45 keeps its height.
    constexpr std::int32_t kMax = 2147483647;
    const SizeCase cases[] = {
        {false, 8, 4, 5, 5, 105, 45},   // 10 × 4 + 5 + 3 × 5 × 4
        {true, 8, 4, 5, 5, 149, 45},    // 10 × 4 + 5 + 75 ln 4 = 148.97
        {false, 8, 1, 5, 5, 30, 15},    // the smallest list
        {true, 8, 1, 5, 5, 15, 15},     // ln 1 = 0
        {false, 8.5, 1, 5, 5, 30, 15},  // 30.5 rounds to even
        {false, 9.5, 1, 5, 5, 32, 15},  // 31.5 rounds to even
        {false, 8.5, 3, 5, 5, 82, 35},  // 81.5 rounds to even
        {true, 12, 10, 7, 5, 387, 105}, // 14 × 10 + 5 + 105 ln 10 = 386.77
        {false, 8, 4, 10, 2, 165, 21},  // 40 + 5 + 120; 2 × 2 × 4 + 5
        {false, 8, 35000, 5, 5, 32767, 976},
        {true, 8, 35000, 5, 5, 32767, 976},
        {false, 1e6, 4, 5, 5, 32767, 45},
        {false, 8, 1, kMax, 5, 32767, 15},
        {true, 8, 2, kMax, 5, 32767, 25},
        {false, 8, 1, 5, kMax, 30, 32767},
        {false, 8, 100, kMax, kMax, 32767, 976},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.log ? "log" : "linear") << " f " << c.f << " L "
                                        << c.L << " scales " << c.hScale << ", " << c.vScale);
        PeakStyle style;
        style.logAxis = c.log;
        style.hScale = c.hScale;
        style.vScale = c.vScale;
        style.xOffset = 5;
        const CanvasSize size = ChartCanvasSize(style, c.f, c.L);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(DrawChart, OnePeakForEveryVisitedLine) {
    const struct {
        const char* list;
        std::vector<std::string> labels;
    } cases[] = {
        {"MA\r\nK\r\nRP\r\nKE", {"MA", "K", "RP", "KE"}},
        {"GASK\r\nAVR\r\n", {"GASK", "AVR"}},     // a final line break adds nothing
        {"MA\r\nK", {"MA"}},                      // nor does a last line of one letter
        {"\r\nMA", {"", "MA"}},                   // a leading break gives an empty peak
        {"GASK\r\n\r\nAVR", {"GASK", "", "AVR"}}, // and so does a blank line
        {"AB 12 C", {"ABC"}},                     // only capitals make the peptide
        {"12\r\n--", {"", ""}},                   // lines without letters still count
        {"GA\nSK", {"GASK"}},                     // LF alone is no line break
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Drawing chart(c.list);
        // DrawChart runs without the steps of the button. The labels depend on the list alone, so
        // the totals in the tables do not matter here.
        chart.Draw();
        EXPECT_EQ(Labels(chart.canvas), c.labels);
        // Each label must have its line, also the empty ones, which checks that a peak without
        // letters is not drawn by halves.
        EXPECT_EQ(LinesInColour(chart.canvas, kBlue).size(), c.labels.size());
    }
}

// A line without letters has totals of 0. On the logarithmic axis ln 0 has no finite value, so 0
// is placed at the margin, x 5, as on the linear one. GASK keeps the canvas 45 high, and the peak
// begins and ends on that baseline.
TEST(DrawChart, EmptyLineGivesAFlatPeakAtTheMargin) {
    for (const char* axis : {"linear", "log"}) {
        SCOPED_TRACE(axis);
        Drawing chart("GASK\r\n\r\nAVR");
        chart.ws.L_h_log = axis;
        chart.Draw();
        const std::vector<CanvasCall> lines = LinesInColour(chart.canvas, kBlue);
        ASSERT_EQ(lines.size(), 3U);
        EXPECT_EQ(lines[1].x1, 5.0F);
        EXPECT_EQ(lines[1].y1, 45.0F);
        EXPECT_EQ(lines[1].x2, 5.0F);
        EXPECT_EQ(lines[1].y2, 45.0F);
        // Index 1 is the second peak only because peaks are drawn before ticks; otherwise tick
        // numbers would come first in this list.
        const std::vector<CanvasCall> positions = chart.canvas.Of(Kind::SetTextPosition);
        ASSERT_GE(positions.size(), 2U);
        EXPECT_EQ(positions[1].x, 6.0F);
        EXPECT_EQ(positions[1].y, 45.0F);
    }
}

TEST(DrawChart, LabelKeepsOnlyTheCapitalsOfItsLine) {
    // "B" has no line of its own, so it adds slot 0, which the start-up text leaves at 0.
    Drawing chart("AB 12 C");
    chart.Redraw();
    ExpectBounds(chart.canvas, 80, 35); // L = 3
    const float r = Total({2.21F, 0.0F, 2.62F});
    const float v = Total({1.00F, 0.0F, 1.11F});
    // With totals of 4.83 and 2.11 the line stands at 4.83 × 5 + 5 = 29.15 and ends at 35 − 10.55
    // = 24.45.
    ExpectPeaks(chart.canvas, {{r * 5.0F + 5.0F, 35.0F, 35.0F - v * 5.0F, "ABC"}});
}

// The size is that of a single letter: 10 + 5 + 15 = 30 wide on the linear axis, 15 on the
// logarithmic one because ln 1 is 0, and 15 high.
TEST(DrawChart, ListWithoutLettersGetsTheSmallestCanvas) {
    for (const auto& [axis, width] : {std::pair{"linear", 30}, std::pair{"log", 15}}) {
        SCOPED_TRACE(axis);
        Drawing chart("12\r\n--");
        chart.ws.L_h_log = axis;
        chart.Draw();
        ExpectBounds(chart.canvas, width, 15);
    }
}

// The width follows from the number of letters, not from the totals, so a peptide of high
// retention can land outside. The line is still requested at its true place, and the image shows
// nothing of it.
TEST(DrawChart, PeakBeyondTheWidthIsNotSeen) {
    // F + L + I + K = 26.13, so x = 135.65 on a canvas 105 wide.
    Drawing chart("FLIK");
    chart.Redraw();
    const std::vector<CanvasCall> lines = LinesInColour(chart.canvas, kBlue);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NEAR(lines[0].x1, 135.65F, 1e-4F);

    ImageCanvas canvas(kBlackOnWhite);
    RedrawChart(chart.ws, canvas, chart.view);
    const QImage& image = canvas.Bitmap();
    ASSERT_EQ(image.width(), 105);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_NE(image.pixel(x, y), kBluePixel) << x << ", " << y;
        }
    }
}

// A place is 10 × Th + 5 for the first tick and moves on by 10 × Th. The tick is drawn before its
// place is compared with the width, so one tick beyond the edge belongs to each list. With Th at
// 10 the width is 40 + 5 + 120 = 165 and the tick at 205 is that last one.
TEST(DrawChart, LinearTicksRunUntilOneLiesBeyondTheWidth) {
    const struct {
        const char* Th;
        std::vector<int> places;
        std::vector<std::string> numbers;
    } cases[] = {
        // Width 57: ticks every 10 px from 15; 65 ends the series.
        {"1", {15, 25, 35, 45, 55, 65}, {" 10 ", " 20 ", " 30 ", " 40 ", " 50 ", " 60 "}},
        // Width 105: the tick at exactly 105 does not end the series.
        {"5", {55, 105, 155}, {" 10 ", " 20 ", " 30 "}},
        // Width 165.
        {"10", {105, 205}, {" 10 ", " 20 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Th);
        Drawing chart("GASK\r\nAVR");
        chart.ws.Th = c.Th;
        chart.Redraw();
        ExpectTicks(chart.canvas, c.places, c.numbers);
    }
}

TEST(DrawChart, LogTicksStopAtTheLargestThirtyTwoBitValue) {
    // A peptide of 69 letters: the canvas is 1013 wide, so the series of 50 reaches
    // 500000000 at 1007 and would go on to 5000000000, which has no 32-bit value.
    Drawing chart(std::string(69, 'A'));
    chart.ws.L_h_log = "log";
    chart.Redraw();
    // The width is 690 + 5 + 75 ln 69 = 1012.6, just past the tick at 1007. With 68 letters it
    // would be 1001, and the series of 50 would end because of the width, leaving the 32-bit limit
    // untested.
    ExpectBounds(chart.canvas, 1013, 695);
    // The series follow one another: 10 and its tenfold steps, then 20, then 50. The first two end
    // by passing the width, at 1041 and 1076; the third ends by the limit on the value.
    ExpectTicks(chart.canvas, {120, 235, 350, 466, 581,  696, 811, 926, 1041, 155, 270, 385, 500,
                               615, 730, 846, 961, 1076, 201, 316, 431, 546,  661, 776, 891, 1007},
                {" 10 ",       " 100 ",       " 1000 ",       " 10000 ",      " 100000 ",
                 " 1000000 ",  " 10000000 ",  " 100000000 ",  " 1000000000 ", " 20 ",
                 " 200 ",      " 2000 ",      " 20000 ",      " 200000 ",     " 2000000 ",
                 " 20000000 ", " 200000000 ", " 2000000000 ", " 50 ",         " 500 ",
                 " 5000 ",     " 50000 ",     " 500000 ",     " 5000000 ",    " 50000000 ",
                 " 500000000 "});
}

// A usable number at the start of the box is taken and the text is kept, as with "20 pt". Text
// without one, or a size as small as 0.5, is replaced by 8 both in the drawing and in the box. The
// size changes the width but not the height.
TEST(DrawChart, LabelsAndTicksUseTheFontSizeBox) {
    const struct {
        const char* typed;
        float points;
        const char* shown;
        int width; // (f + 2) × 4 + 5 + 60
    } cases[] = {
        {"12.5", 12.5F, "12.5", 123}, {"8.5", 8.5F, "8.5", 107}, {"20 pt", 20.0F, "20 pt", 153},
        {"0.5", 8.0F, "8", 105},      {"", 8.0F, "8", 105},      {"abc", 8.0F, "8", 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Drawing chart("GASK\r\nAVR");
        chart.ws.T_font = c.typed;
        chart.Redraw();
        EXPECT_EQ(chart.ws.T_font, c.shown);
        ExpectBounds(chart.canvas, c.width, 45);

        // Every size set is the box's, and one is set before the first text.
        bool sizeSet = false;
        // Walks the full list instead of using Of, since the order between different kinds is the
        // point here.
        for (const CanvasCall& call : chart.canvas.calls) {
            if (call.kind == Kind::SetFontSize) {
                EXPECT_EQ(call.points, c.points);
                sizeSet = true;
            }
            if (call.kind == Kind::DrawText) {
                EXPECT_TRUE(sizeSet) << "text before any font size";
            }
        }
        EXPECT_TRUE(sizeSet);
    }
}

TEST(DrawChart, FitsTheScrollBarsToTheNewCanvas) {
    Workspace ws = Defaults("GASK\r\nAVR");
    RecordingCanvas canvas;
    ChartView view;
    view.innerWidth = 50;
    view.innerHeight = 300;
    // The values are enabled, maximum, small change, large change and position. Both bars start
    // enabled so that the test sees one refitted and the other switched off.
    view.horizontal = {true, 20, 1, 4, 10};
    view.vertical = {true, 100, 5, 20, 40};
    RedrawChart(ws, canvas, view);

    // 105 − 50 = 55; the thumb keeps its place: 10 / 20 × 55 = 27.5, to even 28.
    EXPECT_TRUE(view.horizontal.enabled);
    EXPECT_EQ(view.horizontal.maximum, 55);
    // A twentieth of 55 is 2.75, rounded to 3, and a fifth is 11.
    EXPECT_EQ(view.horizontal.smallChange, 3);
    EXPECT_EQ(view.horizontal.largeChange, 11);
    EXPECT_EQ(view.horizontal.value, 28);
    EXPECT_FALSE(view.vertical.enabled); // 45 fits in 300
    // The canvas moves left by as much as the bar's value, hence the minus sign.
    EXPECT_EQ(canvas.Left(), -28);
    EXPECT_EQ(canvas.Top(), 0);
}

constexpr float kFloatMax = std::numeric_limits<float>::max();

// Calls DrawPeak by itself. On the linear axis x is r × hScale + 5, for example 2.5 × 7 + 5 =
// 22.5; on the logarithmic one it is 10 × hScale × ln r + 5, for example 70 × ln 10 + 5 = 166.18.
// The height is v × vScale on either axis.
TEST(DrawPeak, PlaceAndHeightOnEitherAxis) {
    const struct {
        bool log;
        std::int32_t hScale;
        std::int32_t vScale;
        float r;
        float v;
        float x;
        float y;
    } cases[] = {
        {false, 5, 5, 1.27F, 5.98F, 11.35F, 29.9F},
        {false, 7, 4, 2.5F, 3.0F, 22.5F, 12.0F},
        {false, 5, 5, -1.0F, 1.0F, 0.0F, 5.0F},
        {false, 5, 5, 0.0F, 0.0F, 5.0F, 0.0F},
        {false, 5, 5, 2.0F, -2.0F, 15.0F, -10.0F}, // a negative total draws downward
        {true, 5, 5, 0.0F, 1.0F, 5.0F, 5.0F},      // 0 sits at the margin
        {true, 5, 5, 1.0F, 1.0F, 5.0F, 5.0F},      // ln 1 = 0
        {true, 5, 5, 10.0F, 2.0F, 120.12925F, 10.0F},
        {true, 7, 5, 10.0F, 2.0F, 166.18096F, 10.0F},
        {true, 5, 5, 0.5F, 2.0F, -29.657359F, 10.0F}, // left of the margin
        // Beyond the float range the place and height stop at its largest finite value.
        {false, 5, 5, kFloatMax, kFloatMax, kFloatMax, kFloatMax},
        {false, 5, 5, -kFloatMax, -kFloatMax, -kFloatMax, -kFloatMax},
        {false, 2, 2, 2e38F, 2e38F, kFloatMax, kFloatMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.log ? "log" : "linear") << " r " << c.r << " v "
                                        << c.v << " scales " << c.hScale << ", " << c.vScale);
        RecordingCanvas canvas;
        // DrawPeak takes its baseline from the canvas height and sets no bounds of its own, so the
        // height must be in place first. Resize provides it without adding a call.
        canvas.Resize(300, 80);
        PeakStyle style;
        style.colour = 0x00AA55AA;
        style.fontSize = 9.0F;
        style.hScale = c.hScale;
        style.vScale = c.vScale;
        style.xOffset = 5;
        style.logAxis = c.log;
        DrawPeak(canvas, style, c.r, c.v, "PEP");

        const std::vector<CanvasCall> lines = canvas.Of(Kind::DrawLine);
        const std::vector<CanvasCall> positions = canvas.Of(Kind::SetTextPosition);
        const std::vector<CanvasCall> texts = canvas.Of(Kind::DrawText);
        const std::vector<CanvasCall> sizes = canvas.Of(Kind::SetFontSize);
        ASSERT_EQ(lines.size(), 1U);
        ASSERT_EQ(positions.size(), 1U);
        ASSERT_EQ(texts.size(), 1U);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back().points, 9.0F);
        // For the rows at the float limit the place must be exactly that limit: an infinite one is
        // infinitely far off, and the next float below is too far as well.
        EXPECT_NEAR(lines[0].x1, c.x, 1e-4F);
        EXPECT_EQ(lines[0].y1, 80.0F);
        EXPECT_EQ(lines[0].x2, lines[0].x1);
        // At the limit, subtracting from 80 changes nothing, because 80 is far smaller than the
        // gap between neighbouring floats there.
        EXPECT_FLOAT_EQ(lines[0].y2, 80.0F - c.y);
        EXPECT_EQ(lines[0].colour, 0x00AA55AAU);
        EXPECT_FLOAT_EQ(positions[0].x, lines[0].x1 + 1.0F);
        EXPECT_FLOAT_EQ(positions[0].y, 80.0F - c.y);
        EXPECT_EQ(texts[0].text, "PEP");
    }
}

TEST(DrawChart, PeakTallerThanTheFloatRangeIsCutAtTheTopEdge) {
    // A vertical total of 5 x 1E38 holds at the largest float; five times it is cut off at the
    // canvas edge as any peak taller than the canvas.
    Workspace ws = Defaults("MK\r\nAAAAA\r\nKA");
    // Each line reads letter, retention value, vertical value. Five A give 5 × 1E38, above the
    // float maximum of about 3.4E38, while the retention total stays at a plain 15.
    ws.T_rt = "A:3:1E38\r\nK:1:1\r\nM:1:1";
    ImageCanvas canvas(kBlackOnWhite);
    ChartView view = WideView();
    RedrawChart(ws, canvas, view);
    ASSERT_EQ(canvas.Height(), 2 * 5 * 5 + 5);
    const int column = 15 * 5 + 5; // the retention total of AAAAA is 15
    const QImage& image = canvas.Bitmap();
    for (int y = 0; y < image.height(); y += 6) { // x 80 lies between the ticks at 55 and 105
        SCOPED_TRACE(y);
        // The mask removes the alpha byte so that only red, green and blue are compared.
        EXPECT_EQ(image.pixel(column, y) & 0xFFFFFFU, ToQColor(LineColour(ws)).rgb() & 0xFFFFFFU);
    }
}

// Either box being empty must stop the drawing before it changes anything. Each setting here holds
// something that would give a drawing away: small letters and a scale of "abc", which would be
// rewritten, a retention value of 42 that is in no text, and a canvas already scrolled to −17.
TEST(RedrawChart, DoesNothingWhenABoxIsEmpty) {
    for (const auto& [rt, can] : {std::pair{"", "gask"}, std::pair{"a:1:1", ""}}) {
        SCOPED_TRACE(testing::Message() << "T_rt \"" << rt << "\" T_can \"" << can << "\"");
        Workspace ws = Defaults(can);
        ws.T_rt = rt;
        ws.Th = "abc";
        ws.T_font = "0";
        ws.tables.retention[Slot('A')] = 42.0F;
        RecordingCanvas canvas;
        canvas.SetLeft(-17);
        ChartView view = WideView();
        view.horizontal = {true, 100, 5, 20, 17};
        RedrawChart(ws, canvas, view);
        EXPECT_TRUE(canvas.calls.empty());
        EXPECT_EQ(canvas.Left(), -17);
        EXPECT_EQ(ws.T_rt, rt);
        EXPECT_EQ(ws.T_can, can);
        EXPECT_EQ(ws.Th, "abc");
        EXPECT_EQ(ws.T_font, "0");
        EXPECT_EQ(ws.tables.retention[Slot('A')], 42.0F);
        EXPECT_EQ(view.horizontal.value, 17);
    }
}

TEST(RedrawChart, UpperCasesBothBoxesAndDrawsLikeCapitals) {
    Workspace capitals = Defaults("GASK\r\nAVR");
    RecordingCanvas expected;
    ChartView view = WideView();
    RedrawChart(capitals, expected, view);

    Workspace lower = Defaults("gask\r\nAvr");
    for (char& c : lower.T_rt) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values
        // other than EOF, and char may be signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    RecordingCanvas canvas;
    RedrawChart(lower, canvas, view);
    EXPECT_EQ(lower.T_can, "GASK\r\nAVR");
    EXPECT_EQ(lower.T_rt, kDefaultRetentionText);
    // The lengths must match before the loop, which indexes both lists.
    ASSERT_EQ(canvas.calls.size(), expected.calls.size());
    for (std::size_t i = 0; i < canvas.calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(canvas.calls[i] == expected.calls[i]);
    }
}

// Bytes outside a to z must pass through unchanged. The list holds a two-byte UTF-8 letter, a
// single byte above 127, and the characters that lie next to the letter ranges in ASCII: the
// backquote before a, the brace after z and the at sign before A. None of them reaches a label, so
// the peaks read MK and Z.
TEST(RedrawChart, UpperCasesOnlyAToZ) {
    Drawing chart("m\xC3\xA4k\r\n\xE9z{|}`@");
    chart.ws.T_rt = "a:1:1\r\n\xC3\xA9:2:2";
    chart.Redraw();
    EXPECT_EQ(chart.ws.T_can, "M\xC3\xA4K\r\n\xE9Z{|}`@");
    EXPECT_EQ(chart.ws.T_rt, "A:1:1\r\n\xC3\xA9:2:2");
    EXPECT_EQ(Labels(chart.canvas), (std::vector<std::string>{"MK", "Z"}));
}

TEST(RedrawChart, ReadsTheRetentionBoxAtEveryDrawing) {
    Workspace ws = Defaults("GA\r\nVV");
    ws.T_rt = "G:1:1\r\nA:2:1\r\nV:3:2";
    RecordingCanvas first;
    ChartView view = WideView();
    RedrawChart(ws, first, view);
    // GA: r 3, v 2; VV: r 6, v 4.
    ExpectPeaks(first, {{20.0F, 25.0F, 15.0F, "GA"}, {35.0F, 25.0F, 5.0F, "VV"}});

    // V has no line any more, so it counts 0 in both tables.
    ws.T_rt = "G:1:1\r\nA:4:1";
    // A new canvas is needed because ExpectPeaks counts all the peaks recorded so far. The
    // workspace is kept, so values left over from the first text would show up: V would still
    // stand at 35.
    RecordingCanvas second;
    RedrawChart(ws, second, view);
    // GA now has a retention total of 1 + 4 = 5, which moves it to 5 × 5 + 5 = 30. VV falls to the
    // margin and has no height.
    ExpectPeaks(second, {{30.0F, 25.0F, 15.0F, "GA"}, {5.0F, 25.0F, 25.0F, "VV"}});
}

// A scale box ends up showing the number that was really used: "7 px" is read as 7, while 0.2 is
// not accepted and becomes 5. The width then uses the new scale, 3 × 7 × 4 = 84.
TEST(RedrawChart, WritesTheScalesUsedBackIntoTheBoxes) {
    Drawing chart("GASK\r\nAVR");
    chart.ws.Th = "7 px";
    chart.ws.Tv = "0.2";
    chart.Redraw();
    EXPECT_EQ(chart.ws.Th, "7");
    EXPECT_EQ(chart.ws.Tv, "5");
    EXPECT_EQ(chart.ws.hScale, 7);
    EXPECT_EQ(chart.ws.vScale, 5);
    ExpectBounds(chart.canvas, 40 + 5 + 84, 45);
}

// A longest peptide of 35,000 letters asks for far more than the bound allows.
Workspace LongPeptide() {
    Workspace ws = Defaults(std::string(35000, 'A') + "\r\nCC");
    ws.T_rt = "A:0:0\r\nC:0:5"; // both peaks at the margin; CC is 10 × 5 = 50 px high
    return ws;
}

// The unbounded height would be 2 × 5 × 35000 + 5 = 350005. Peaks must start from the bottom of
// the canvas as it really is, 976, or they would fall outside the image; CC then ends at 976 − 50
// = 926.
TEST(DrawChart, BaselineIsTheBottomOfTheBoundedCanvas) {
    Workspace ws = LongPeptide();
    RecordingCanvas recording;
    ChartView view = WideView();
    RedrawChart(ws, recording, view);
    ExpectBounds(recording, 32767, 976);
    ExpectPeaks(recording,
                {{5.0F, 976.0F, 976.0F, std::string(35000, 'A')}, {5.0F, 976.0F, 926.0F, "CC"}});

    ImageCanvas canvas(kBlackOnWhite);
    RedrawChart(ws, canvas, view);
    const QImage& image = canvas.Bitmap();
    ASSERT_EQ(image.width(), 32767);
    ASSERT_EQ(image.height(), 976);
    // Row 925 is the one just above the top of CC, so it shows that the line is not a pixel too
    // long.
    EXPECT_EQ(image.pixel(5, 925), kWhite);
    for (int y = 945; y < 976; ++y) { // below where the label's glyphs can reach
        EXPECT_EQ(image.pixel(5, y), kBluePixel) << y;
    }
    EXPECT_TRUE(view.horizontal.enabled);
    // A bar's range is the part of the canvas that the view cannot show, here 32767 − 400 across
    // and 976 − 300 down.
    EXPECT_EQ(view.horizontal.maximum, 32767 - 400);
    EXPECT_TRUE(view.vertical.enabled);
    EXPECT_EQ(view.vertical.maximum, 976 - 300);
}

// The limits for any input: 32767 for each side and 32,000,000 pixels in all. An enabled bar must
// have room to move and a value within its range; a disabled one is not examined.
void ExpectWithinBound(const Canvas& canvas, const ChartView& view) {
    EXPECT_GE(canvas.Width(), 0);
    EXPECT_GE(canvas.Height(), 0);
    EXPECT_LE(canvas.Width(), 32767);
    EXPECT_LE(canvas.Height(), 32767);
    // The EXPECT lines above do not stop on failure, so the product is formed even for sides that
    // are too large. In 64 bits it cannot overflow.
    EXPECT_LE(std::int64_t{canvas.Width()} * canvas.Height(), 32'000'000);
    for (const ScrollBarState* bar : {&view.horizontal, &view.vertical}) {
        if (bar->enabled) {
            EXPECT_GE(bar->maximum, 1);
            EXPECT_GE(bar->value, 0);
            EXPECT_LE(bar->value, bar->maximum);
        }
    }
}

TEST(DrawChartHostile, HugeSettingsStayWithinTheBound) {
    const struct {
        const char* Th;
        const char* Tv;
        const char* font;
        const char* axis;
    } cases[] = {
        {"1E9", "5", "8", "linear"},        {"1E9", "5", "8", "log"},
        {"5", "1E9", "8", "linear"},        {"1E9", "1E9", "8", "log"},
        {"5", "5", "1E6", "linear"},        {"5", "5", "3E38", "log"},
        {"1E20", "1E20", "3E38", "linear"}, {"2147483647", "2147483647", "1E6", "log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Th " << c.Th << " Tv " << c.Tv << " T_font " << c.font << " " << c.axis);
        Workspace ws = Defaults("GASK\r\nAVR\r\nFLIK");
        ws.Th = c.Th;
        ws.Tv = c.Tv;
        ws.T_font = c.font;
        ws.L_h_log = c.axis;
        ImageCanvas canvas(kBlackOnWhite);
        ChartView view = WideView();
        RedrawChart(ws, canvas, view);
        ExpectWithinBound(canvas, view);
        // A QImage that could not be allocated is null and has a width of 0, so this comparison
        // also shows that the image exists.
        EXPECT_EQ(canvas.Bitmap().width(), canvas.Width());
    }
}

TEST(DrawChartHostile, LongPeptideStaysWithinTheBound) {
    for (const char* axis : {"linear", "log"}) {
        SCOPED_TRACE(axis);
        // Without a limit the linear chart would be 10 × 35000 + 5 + 15 × 35000 = 875005 wide. The
        // logarithmic one would pass 350000 through the letters alone, so both end at the same
        // bounded size.
        Workspace ws = Defaults(std::string(35000, 'W'));
        ws.L_h_log = axis;
        ImageCanvas canvas(kBlackOnWhite);
        ChartView view = WideView();
        RedrawChart(ws, canvas, view);
        EXPECT_EQ(canvas.Width(), 32767);
        EXPECT_EQ(canvas.Height(), 976);
        ExpectWithinBound(canvas, view);
    }
}

TEST(DrawChartHostile, HundredThousandPeptides) {
    // The seed is fixed, but the standard leaves the method of the distributions to each library,
    // so the peptides can differ between platforms. The checks therefore use only the number of
    // lines and the longest length.
    std::mt19937 random(20050310);
    std::uniform_int_distribution<int> length(2, 12); // every line long enough to be visited
    std::uniform_int_distribution<std::size_t> letter(0, 19);
    const std::string letters = "ACDEFGHIKLMNPQRSTVWY";
    std::string list;
    int longest = 0;
    for (int i = 0; i < 100000; ++i) {
        // The first peptide is given the full 12 letters, so the expected canvas size does not
        // depend on chance.
        const int n = i == 0 ? 12 : length(random);
        longest = std::max(longest, n);
        for (int k = 0; k < n; ++k) {
            list += letters[letter(random)];
        }
        // No break follows the last peptide; the breaks only separate lines.
        if (i + 1 < 100000) {
            list += "\r\n";
        }
    }
    ASSERT_EQ(longest, 12);

    Drawing chart(list);
    chart.Redraw();
    EXPECT_EQ(Labels(chart.canvas).size(), 100000U);
    // That is 305 wide, and 2 × 5 × 12 + 5 = 125 high.
    ExpectBounds(chart.canvas, 10 * 12 + 5 + 15 * 12, 125);

    ImageCanvas canvas(kBlackOnWhite);
    RedrawChart(chart.ws, canvas, chart.view);
    EXPECT_EQ(canvas.Width(), 305);
    EXPECT_EQ(canvas.Height(), 125);
}

TEST(DrawChartHostile, RandomBytesInEveryBox) {
    std::mt19937 random(12345);
    // Mostly characters that make numbers and parameter lines, with any byte now and then.
    const std::string likely = "0123456789.-+E:eACDGKLVWYZaz \r\n\t,/";
    std::uniform_int_distribution<std::size_t> pick(0, likely.size() - 1);
    // The distribution is over int because the standard does not allow char as its type; the
    // result is narrowed afterwards.
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> coin(0, 9);
    auto text = [&](int maxLength) {
        std::uniform_int_distribution<int> length(0, maxLength);
        std::string s;
        for (int n = length(random); n > 0; --n) {
            // About one character in ten is an arbitrary byte, zero included. The rest come from
            // the likely set, so many texts get past the first steps of reading numbers and lines.
            s += coin(random) == 0 ? static_cast<char>(anyByte(random)) : likely[pick(random)];
        }
        return s;
    };

    // Canvas and view outlive the rounds, so each drawing starts from the size and scroll position
    // that the previous one left behind.
    ImageCanvas canvas(kBlackOnWhite);
    ChartView view = WideView();
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Workspace ws;
        SetDefaults(ws);
        ws.T_rt = text(200);
        ws.T_can = text(300);
        ws.Th = text(8);
        ws.Tv = text(8);
        ws.T_font = text(6);
        // At least about half of the rounds use the logarithmic axis; the others put random text
        // in the setting.
        ws.L_h_log = coin(random) < 5 ? "log" : text(4);
        ws.Option_colour = std::uniform_int_distribution<int>(-3, 10)(random);
        RedrawChart(ws, canvas, view);
        ExpectWithinBound(canvas, view);
        // With an empty box RedrawChart leaves everything as it was, so the scale boxes still hold
        // their random text. Otherwise both scales must be at least 1 and be written back as plain
        // numbers.
        if (!ws.T_rt.empty() && !ws.T_can.empty()) {
            EXPECT_GE(ws.hScale, 1);
            EXPECT_GE(ws.vScale, 1);
            EXPECT_EQ(ws.Th, std::to_string(ws.hScale));
            EXPECT_EQ(ws.Tv, std::to_string(ws.vScale));
        }
    }
}

} // namespace
} // namespace kelvo
