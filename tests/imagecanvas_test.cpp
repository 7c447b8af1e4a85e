#include "chart/imagecanvas.h"
#include "chart/rendering.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kelvo {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr Colour kBlue = 0x00EE5555; // red 85, green 85, blue 238

const CanvasColours kBlackOnWhite{QColor(255, 255, 255), QColor(0, 0, 0)};

struct InkBox {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = -1; // last column with ink
    int bottom = -1;
    int pixels = 0;
};

// The pixels that differ from the background.
InkBox FindInk(const QImage& image, QRgb background = kWhite) {
    InkBox box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.pixels;
            }
        }
    }
    return box;
}

class ImageCanvasTest : public testing::Test {
  protected:
    ImageCanvasTest() : canvas(kBlackOnWhite) { canvas.SetBounds(0, 0, 20, 50); }

    const QImage& Image() { return canvas.Bitmap(); }

    ImageCanvas canvas;
};

TEST_F(ImageCanvasTest, SetBoundsPlacesAndSizesABlankBitmap) {
    canvas.SetBounds(-7, -9, 30, 12);
    EXPECT_EQ(canvas.Left(), -7);
    EXPECT_EQ(canvas.Top(), -9);
    EXPECT_EQ(canvas.Width(), 30);
    EXPECT_EQ(canvas.Height(), 12);
    EXPECT_EQ(Image().width(), 30);
    EXPECT_EQ(Image().height(), 12);
    EXPECT_EQ(FindInk(Image()).pixels, 0);
}

TEST_F(ImageCanvasTest, SetBoundsKeepsTheOverlapAndBlanksTheNewPart) {
    canvas.DrawLine(2.5F, 0.0F, 2.5F, 50.0F, 0); // column 2, every row
    canvas.DrawLine(0.0F, 4.5F, 20.0F, 4.5F, 0); // row 4, every column
    canvas.SetBounds(0, 0, 10, 8);               // cut to the top-left corner
    canvas.SetBounds(0, 0, 40, 60);              // and grown again
    const QImage& image = Image();
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool kept = (x == 2 && y < 8) || (y == 4 && x < 10);
            EXPECT_EQ(image.pixel(x, y), kept ? kBlack : kWhite) << x << ", " << y;
        }
    }
}

TEST_F(ImageCanvasTest, SameSizeAndMovesKeepTheDrawing) {
    canvas.DrawLine(3.5F, 1.0F, 3.5F, 9.0F, kBlue);
    const QImage before = Image().copy();
    canvas.SetLeft(-40);
    canvas.SetTop(-3);
    EXPECT_EQ(canvas.Left(), -40);
    EXPECT_EQ(canvas.Top(), -3);
    canvas.SetBounds(-12, -1, 20, 50);
    EXPECT_EQ(canvas.Left(), -12);
    EXPECT_EQ(canvas.Top(), -1);
    EXPECT_EQ(Image(), before);
}

TEST_F(ImageCanvasTest, ClearBlanksEveryPixelAndKeepsTheSize) {
    canvas.DrawLine(0.0F, 0.0F, 20.0F, 50.0F, kBlue);
    canvas.SetFontSize(20.0F);
    canvas.SetTextPosition(0.0F, 0.0F);
    canvas.DrawText("HH");
    ASSERT_GT(FindInk(Image()).pixels, 0);
    canvas.Clear();
    EXPECT_EQ(canvas.Width(), 20);
    EXPECT_EQ(canvas.Height(), 50);
    EXPECT_EQ(FindInk(Image()).pixels, 0);
}

TEST_F(ImageCanvasTest, BitmapKeepsEverythingDrawnBetweenCalls) {
    canvas.DrawLine(1.5F, 0.0F, 1.5F, 5.0F, 0);
    EXPECT_EQ(Image().pixel(1, 2), kBlack);
    canvas.DrawLine(7.5F, 0.0F, 7.5F, 5.0F, 0);
    const QImage& image = Image();
    EXPECT_EQ(image.pixel(1, 2), kBlack);
    EXPECT_EQ(image.pixel(7, 2), kBlack);
    EXPECT_EQ(FindInk(image).pixels, 10);
}

struct VerticalLine {
    float x, y1, y2;
    int column, firstRow, lastRow; // lastRow < firstRow: nothing is set
};

TEST_F(ImageCanvasTest, VerticalLineSetsTheRowsItPassesThrough) {
    const VerticalLine cases[] = {
        {11.35F, 45.0F, 15.1F, 11, 15, 44}, // a peak: up from the bottom edge
        {11.35F, 15.1F, 45.0F, 11, 15, 44}, // the same drawn downward
        {3.0F, 2.0F, 5.0F, 3, 2, 4},        // integer ends: row 5 is only touched
        {0.5F, 0.2F, 0.8F, 0, 0, 0},        // inside one pixel
        {4.99F, -10.0F, 100.0F, 4, 0, 49},  // clipped at both edges
        {19.9F, 10.0F, 12.0F, 19, 10, 11},  // the last column
        {6.0F, 50.0F, 40.0F, 6, 40, 49},    // from the baseline one below the last row
        {-0.5F, 0.0F, 50.0F, 0, 0, -1},     // column −1: outside
        {20.0F, 0.0F, 50.0F, 0, 0, -1},     // column 20: outside
        {5.0F, -9.0F, -1.0F, 0, 0, -1},     // above the top
        {5.0F, 50.0F, 60.0F, 0, 0, -1},     // below the bottom
        {5.0F, -3e38F, 3e38F, 5, 0, 49},    // far beyond both edges
    };
    for (const VerticalLine& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " from " << c.y1 << " to " << c.y2);
        canvas.Clear();
        canvas.DrawLine(c.x, c.y1, c.x, c.y2, kBlue);
        const QImage& image = Image();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool set = x == c.column && y >= c.firstRow && y <= c.lastRow;
                EXPECT_EQ(image.pixel(x, y), set ? qRgb(85, 85, 238) : kWhite) << x << ", " << y;
            }
        }
    }
}

TEST_F(ImageCanvasTest, HorizontalLineSetsTheColumnsItPassesThrough) {
    for (const auto& [x1, x2] : {std::pair{2.2F, 7.0F}, std::pair{7.0F, 2.2F}}) {
        SCOPED_TRACE(testing::Message() << "from " << x1 << " to " << x2);
        canvas.Clear();
        canvas.DrawLine(x1, 3.5F, x2, 3.5F, 0);
        const QImage& image = Image();
        const InkBox ink = FindInk(image);
        EXPECT_EQ(ink.pixels, 5);
        EXPECT_EQ(ink.left, 2);
        EXPECT_EQ(ink.right, 6);
        EXPECT_EQ(ink.top, 3);
        EXPECT_EQ(ink.bottom, 3);
    }
}

TEST_F(ImageCanvasTest, DiagonalLineSetsOnePixelPerStep) {
    canvas.DrawLine(0.0F, 0.0F, 4.0F, 4.0F, 0);
    const QImage& image = Image();
    EXPECT_EQ(FindInk(image).pixels, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.pixel(i, i), kBlack) << i;
    }
}

TEST_F(ImageCanvasTest, SlantedLineStaysOnItsPathWithoutGaps) {
    // y = 0.5 + 0.2 x from x = 0 to 10: column i is crossed between the heights
    // 0.5 + 0.2 i and 0.5 + 0.2 (i + 1).
    canvas.DrawLine(0.0F, 0.5F, 10.0F, 2.5F, 0);
    const QImage& image = Image();
    for (int x = 0; x < image.width(); ++x) {
        int inColumn = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == kWhite) {
                continue;
            }
            ++inColumn;
            const double low = 0.5 + 0.2 * x;
            const double high = 0.5 + 0.2 * (x + 1);
            EXPECT_TRUE(x < 10 && y >= std::floor(low) && y < std::ceil(high))
                << "off the path: " << x << ", " << y;
        }
        if (x < 10) {
            EXPECT_GE(inColumn, 1) << "gap in column " << x;
        }
    }
}

TEST_F(ImageCanvasTest, LineOfNoLengthSetsNothing) {
    canvas.DrawLine(3.3F, 4.4F, 3.3F, 4.4F, 0);
    canvas.DrawLine(3.0F, 4.0F, 3.0F, 4.0F, 0);
    canvas.DrawLine(0.0F, 50.0F, 0.0F, 50.0F, 0);
    EXPECT_EQ(FindInk(Image()).pixels, 0);
}

TEST_F(ImageCanvasTest, NonFiniteCoordinatesDrawNothing) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    canvas.SetFontSize(12.0F);
    for (const float v : bad) {
        SCOPED_TRACE(v);
        canvas.DrawLine(v, 0.0F, 5.0F, 40.0F, 0);
        canvas.DrawLine(5.0F, v, 5.0F, 40.0F, 0);
        canvas.DrawLine(5.0F, 0.0F, v, 40.0F, 0);
        canvas.DrawLine(5.0F, 0.0F, 5.0F, v, 0);
        canvas.SetTextPosition(v, 2.0F);
        canvas.DrawText("HH");
        canvas.SetTextPosition(2.0F, v);
        canvas.DrawText("HH");
        EXPECT_EQ(FindInk(Image()).pixels, 0);
    }
}

TEST_F(ImageCanvasTest, LinesTakeTheirOwnColour) {
    const struct {
        Colour colour;
        QRgb pixel;
    } cases[] = {
        {0x00EE5555, qRgb(85, 85, 238)}, {0x005555EE, qRgb(238, 85, 85)},
        {0x0055EE55, qRgb(85, 238, 85)}, {0x00AAAA55, qRgb(85, 170, 170)},
        {0x00000000, qRgb(0, 0, 0)},
    };
    ImageCanvas red({QColor(255, 255, 255), QColor(255, 0, 0)});
    red.SetBounds(0, 0, 10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        red.Clear();
        red.DrawLine(4.5F, 0.0F, 4.5F, 10.0F, c.colour);
        EXPECT_EQ(red.Bitmap().pixel(4, 0), c.pixel);
        EXPECT_EQ(red.Bitmap().pixel(4, 9), c.pixel);
    }
}

class ImageCanvasTextTest : public testing::Test {
  protected:
    // "H" at size points with its corner at (x, y) on a fresh 100 × 60 canvas.
    static QImage TextAt(float x, float y, float points = 24.0F,
                         const CanvasColours& colours = kBlackOnWhite) {
        ImageCanvas canvas(colours);
        canvas.SetBounds(0, 0, 100, 60);
        canvas.SetFontSize(points);
        canvas.SetTextPosition(x, y);
        canvas.DrawText("H");
        return canvas.Bitmap().copy();
    }
};

TEST_F(ImageCanvasTextTest, TextLiesRightOfAndBelowItsCorner) {
    const InkBox ink = FindInk(TextAt(10.0F, 5.0F));
    ASSERT_GT(ink.pixels, 0);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 13);
    EXPECT_GE(ink.top, 5);
    // A capital starts below the top of the line (the ascent is larger than the cap height),
    // but well within one line height of 24 pt = 32 px.
    EXPECT_LT(ink.bottom, 5 + 32);
}

TEST_F(ImageCanvasTextTest, CornerIsTheFloorOfThePosition) {
    const QImage base = TextAt(10.0F, 5.0F);
    EXPECT_EQ(TextAt(10.7F, 5.2F), base);
    EXPECT_EQ(TextAt(10.999F, 5.99F), base);

    const struct {
        float x, y;
        int dx, dy;
    } shifts[] = {{13.0F, 9.0F, 3, 4}, {11.5F, 5.0F, 1, 0}, {-4.5F, -4.5F, -15, -10}};
    for (const auto& s : shifts) {
        SCOPED_TRACE(testing::Message() << "corner " << s.x << ", " << s.y);
        // The same glyph moved by whole pixels; what moves past an edge is clipped.
        const QImage moved = TextAt(s.x, s.y);
        for (int y = 0; y < moved.height(); ++y) {
            for (int x = 0; x < moved.width(); ++x) {
                const int bx = x - s.dx;
                const int by = y - s.dy;
                const bool inside = bx >= 0 && by >= 0 && bx < base.width() && by < base.height();
                ASSERT_EQ(moved.pixel(x, y), inside ? base.pixel(bx, by) : kWhite)
                    << x << ", " << y;
            }
        }
    }
}

TEST_F(ImageCanvasTextTest, TextIsAntialiasedInTheForegroundColour) {
    const QImage image = TextAt(10.0F, 5.0F, 24.0F, {QColor(255, 255, 255), QColor(255, 0, 0)});
    int full = 0;
    int partial = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == kWhite) {
                continue;
            }
            // Every mix of white and red keeps red at 255 and green equal to blue.
            ASSERT_EQ(qRed(p), 255) << x << ", " << y;
            ASSERT_EQ(qGreen(p), qBlue(p)) << x << ", " << y;
            (p == qRgb(255, 0, 0) ? full : partial)++;
        }
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);
}

TEST_F(ImageCanvasTextTest, FontSizeSetsTheGlyphHeight) {
    // A capital is about two thirds of the em: 24 pt is 32 px, 8 pt is 10.7 px at 96 dpi.
    const InkBox large = FindInk(TextAt(10.0F, 5.0F, 24.0F));
    const InkBox small = FindInk(TextAt(10.0F, 5.0F, 8.0F));
    const int largeHeight = large.bottom - large.top + 1;
    const int smallHeight = small.bottom - small.top + 1;
    EXPECT_GE(largeHeight, 18);
    EXPECT_LE(largeHeight, 25);
    EXPECT_GE(smallHeight, 5);
    EXPECT_LE(smallHeight, 10);
}

TEST_F(ImageCanvasTextTest, FontSizeHoldsForLaterText) {
    ImageCanvas canvas(kBlackOnWhite);
    canvas.SetBounds(0, 0, 100, 60);
    canvas.SetFontSize(24.0F);
    canvas.SetTextPosition(50.0F, 50.0F);
    canvas.DrawText("H");
    canvas.Clear(); // the size outlives the drawing
    canvas.SetTextPosition(10.0F, 5.0F);
    canvas.DrawText("H");
    EXPECT_EQ(canvas.Bitmap(), TextAt(10.0F, 5.0F, 24.0F));
}

TEST_F(ImageCanvasTextTest, TextBeyondTheEdgesOrEmptyDrawsNothing) {
    EXPECT_EQ(FindInk(TextAt(100.0F, 5.0F)).pixels, 0);
    EXPECT_EQ(FindInk(TextAt(10.0F, 60.0F)).pixels, 0);
    EXPECT_EQ(FindInk(TextAt(1e30F, 1e30F)).pixels, 0);
    EXPECT_EQ(FindInk(TextAt(-1e30F, -1e30F)).pixels, 0);

    ImageCanvas canvas(kBlackOnWhite);
    canvas.SetBounds(0, 0, 100, 60);
    canvas.SetTextPosition(10.0F, 5.0F);
    canvas.DrawText("");
    EXPECT_EQ(FindInk(canvas.Bitmap()).pixels, 0);
}

TEST_F(ImageCanvasTextTest, TextAtTheRightEdgeIsClipped) {
    ImageCanvas canvas(kBlackOnWhite);
    canvas.SetBounds(0, 0, 100, 60);
    canvas.SetFontSize(24.0F);
    canvas.SetTextPosition(95.0F, 40.0F);
    canvas.DrawText("HHHHHHHHHHHHHHHHHHHH");
    const InkBox ink = FindInk(canvas.Bitmap());
    EXPECT_GT(ink.pixels, 0);
    EXPECT_GE(ink.left, 95);
    EXPECT_EQ(canvas.Width(), 100);
    EXPECT_EQ(canvas.Height(), 60);
}

TEST_F(ImageCanvasTextTest, VeryLongTextShowsAsItsBeginning) {
    // Sixty capitals, kerning pairs among them, reach well past the right edge of 300 px at
    // 8 pt; whatever follows them cannot change a pixel, however long it is.
    const std::string beginning = "AVAWATYAVOLTAKEYNTVRAHHGASKPVWAYTLAVFWMKEQDRIPSCNAYAVAWTYLK";
    auto draw = [](std::string_view text) {
        ImageCanvas canvas(kBlackOnWhite);
        canvas.SetBounds(0, 0, 300, 40);
        canvas.SetFontSize(8.0F);
        canvas.SetTextPosition(3.0F, 10.0F);
        canvas.DrawText(text);
        return canvas.Bitmap().copy();
    };
    const QImage expected = draw(beginning);
    ASSERT_GT(FindInk(expected).right, 295);
    EXPECT_EQ(draw(beginning + std::string(200'000, 'W')), expected);
    EXPECT_EQ(draw(beginning + std::string(200'000, 'A') + "\xC3\xA9"), expected);
}

// Large text drawn in pieces against the same text drawn whole, pixel for pixel (all 32 bits).
// The scenes are where the pieces cut corners: labels hundreds deep, lines drawn between them,
// texts across every edge, sizes changing, text that cannot be taken apart, the bitmap changed
// under what was settled.
class LargeTextTest : public testing::Test {
  protected:
    using Scene = std::function<void(Canvas&)>;

    static QImage Draw(ImageCanvas::LargeText largeText, const CanvasColours& colours, int width,
                       int height, const Scene& scene) {
        ImageCanvas canvas(colours, largeText);
        canvas.SetBounds(0, 0, width, height);
        scene(canvas);
        return canvas.Bitmap().copy();
    }

    static void ExpectSamePixels(const CanvasColours& colours, int width, int height,
                                 const Scene& scene) {
        const QImage pieces = Draw(ImageCanvas::LargeText::InPieces, colours, width, height, scene);
        const QImage whole = Draw(ImageCanvas::LargeText::Whole, colours, width, height, scene);
        ASSERT_EQ(pieces.size(), whole.size());
        int differing = 0;
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < whole.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(pieces.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x) {
                if (a[x] != b[x] && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
        EXPECT_GT(FindInk(whole, colours.background.rgb()).pixels, 0) << "the scene shows nothing";
    }

    // Scale numbers as the chart draws them at one pixel a unit: " 10 ", " 20 ", ... every
    // step pixels, each with its tick.
    static Scene ScaleLabels(float points, int count, int step) {
        return [=](Canvas& canvas) {
            canvas.SetFontSize(points);
            for (int k = 1; k <= count; ++k) {
                const auto x = static_cast<float>(5 + step * k);
                canvas.DrawLine(x, 0.0F, x, 10.0F, 0x00000000);
                canvas.SetTextPosition(x + 1.0F, 0.0F);
                canvas.DrawText(" " + std::to_string(10 * k) + " ");
            }
        };
    }
};

TEST_F(LargeTextTest, ScaleNumbersHundredsDeep) {
    const struct {
        float points;
        int count;
        int step;
    } cases[] = {{120.0F, 300, 3},
                 {200.0F, 250, 5},
                 {650.0F, 200, 10},
                 {2000.0F, 120, 10},
                 {333.3F, 200, 1},
                 // Sizes Qt cannot make: from 1.6e9 pt (2^31 pixels) its font has a negative size,
                 // below that it falls back to a small one.
                 {1e8F, 200, 10},
                 {1610612736.0F, 200, 10},
                 {1e30F, 200, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt");
        ExpectSamePixels(kBlackOnWhite, 3000, 900, ScaleLabels(c.points, c.count, c.step));
    }
}

TEST_F(LargeTextTest, WhiteTextOnBlackAndAColourThatDoesNotAbsorb) {
    const CanvasColours whiteOnBlack{QColor(0, 0, 0), QColor(255, 255, 255)};
    ExpectSamePixels(whiteOnBlack, 2500, 900, ScaleLabels(650.0F, 150, 10));
    const CanvasColours greyOnWhite{QColor(255, 255, 255), QColor(90, 90, 90)};
    ExpectSamePixels(greyOnWhite, 1200, 300, ScaleLabels(200.0F, 40, 10));
}

TEST_F(LargeTextTest, PeaksAndTheirLabelsBetweenTheScale) {
    // Coloured peak lines cross the labels drawn before them, and the scale comes after.
    PeakStyle style;
    style.colour = kBlue;
    style.fontSize = 250.0F;
    style.hScale = 1;
    style.vScale = 3;
    ExpectSamePixels(kBlackOnWhite, 2600, 700, [&](Canvas& canvas) {
        for (int k = 0; k < 60; ++k) {
            const auto r = static_cast<float>(7 * k);
            const auto v = static_cast<float>((k * 37) % 200);
            DrawPeak(canvas, style, r, v, k % 3 == 0 ? "GASKVAWTYL" : "AVRPEPTIDEK");
        }
        DrawScale(canvas, style);
    });
}

TEST_F(LargeTextTest, TextAcrossEveryEdge) {
    ExpectSamePixels(kBlackOnWhite, 1500, 600, [](Canvas& canvas) {
        canvas.SetFontSize(400.0F);
        const struct {
            float x, y;
        } corners[] = {{-700.0F, 0.0F},   {-250.5F, 100.0F},  {1300.0F, 50.0F}, {1499.0F, 0.0F},
                       {200.0F, -400.0F}, {300.0F, -250.7F},  {400.0F, 450.0F}, {500.0F, 599.0F},
                       {-300.0F, 400.0F}, {1200.0F, -300.0F}, {600.0F, 100.0F}, {610.0F, 100.0F}};
        for (const auto& c : corners) {
            canvas.SetTextPosition(c.x, c.y);
            canvas.DrawText(" 8808 ");
        }
    });
}

TEST_F(LargeTextTest, SizesThatChangeAndTextThatCannotBeTakenApart) {
    ExpectSamePixels(kBlackOnWhite, 2000, 700, [](Canvas& canvas) {
        const struct {
            float points;
            float x, y;
            std::string text;
        } texts[] = {
            {300.0F, 10.0F, 0.0F, " 120 "},
            {700.0F, 40.0F, 0.0F, " 130 "},
            {300.0F, 50.0F, 20.0F, "\xC3\x84\xC3\x96 12"}, // Ä and Ö come from the same font
            {8.0F, 60.0F, 200.0F, "small"},
            {250.0F, 70.0F, 10.0F, "\xE2\x88\x9A\xCE\xB1 4"},
            {250.0F, 75.0F, 10.0F, " 140 "},
            {1000.0F, 0.0F, -300.0F, "WAVE"},
        };
        for (const auto& t : texts) {
            canvas.SetFontSize(t.points);
            canvas.SetTextPosition(t.x, t.y);
            canvas.DrawText(t.text);
            canvas.DrawLine(t.x + 100.0F, 0.0F, t.x + 100.0F, 700.0F, kBlue);
        }
    });
}

TEST_F(LargeTextTest, WhatIsSettledIsForgottenWhenTheBitmapChanges) {
    // A resize keeps the overlap but starts the new parts blank; a clear blanks it all. Labels
    // drawn afterwards over what was settled before must be drawn again.
    ExpectSamePixels(kBlackOnWhite, 1400, 800, [](Canvas& canvas) {
        ScaleLabels(500.0F, 30, 10)(canvas);
        canvas.SetBounds(0, 0, 900, 500);
        ScaleLabels(500.0F, 20, 13)(canvas);
        canvas.SetBounds(0, 0, 1600, 900);
        ScaleLabels(500.0F, 25, 11)(canvas);
    });
    ExpectSamePixels(kBlackOnWhite, 1400, 800, [](Canvas& canvas) {
        ScaleLabels(500.0F, 30, 10)(canvas);
        canvas.Clear();
        ScaleLabels(500.0F, 8, 10)(canvas);
    });
}

TEST_F(LargeTextTest, WholeChartsAsDrawChartDrawsThem) {
    const struct {
        const char* font;
        const char* hScale;
        const char* vScale;
        bool logAxis;
    } cases[] = {{"200", "1", "20", false}, {"650", "7", "30", true}, {"1500", "9", "30", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.font << ", Th " << c.hScale);
        QImage images[2];
        for (const auto largeText :
             {ImageCanvas::LargeText::InPieces, ImageCanvas::LargeText::Whole}) {
            Workspace ws;
            SetDefaults(ws);
            ws.T_font = c.font;
            ws.Th = c.hScale;
            ws.Tv = c.vScale;
            ws.L_h_log = std::string(c.logAxis ? kLogAxis : kLinearAxis);
            ws.T_can = "GASKVAWTYLEPQ\r\nAVR\r\nMWCHHKDDEEFFG\r\nPEPTIDEPEPTIDEK";
            ImageCanvas canvas(kBlackOnWhite, largeText);
            ChartView view{800, 400, {}, {}};
            RedrawChart(ws, canvas, view);
            images[largeText == ImageCanvas::LargeText::Whole ? 1 : 0] = canvas.Bitmap().copy();
        }
        EXPECT_EQ(images[0], images[1]);
        EXPECT_GT(FindInk(images[1]).pixels, 0);
    }
}

} // namespace
} // namespace kelvo
