// The vector canvas on a device of its own: what it writes while it draws, and what it leaves
// out, each next to what the bitmap canvas paints for the same calls.
#include "chart/imagecanvas.h"
#include "chart/svgcanvas.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

const CanvasColours kBlackOnWhite{QColor(255, 255, 255), QColor(0, 0, 0)};
constexpr Colour kBlue = 0x00EE5555;

// The elements named name in an SVG document.
int CountElements(const QByteArray& svg, const char* name) {
    QXmlStreamReader xml(svg);
    int count = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        count += xml.isStartElement() && xml.name() == QLatin1String(name) ? 1 : 0;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return count;
}

TEST(SvgCanvas, WritesEachShapeWhileItIsDrawn) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    SvgCanvas canvas(kBlackOnWhite, device, QStringLiteral("streamed"));
    canvas.SetBounds(0, 0, 300, 200);
    canvas.DrawLine(10.0F, 200.0F, 10.0F, 50.0F, kBlue);
    const qint64 afterOne = device.size();
    EXPECT_GT(afterOne, 0);
    for (int peak = 0; peak < 2000; ++peak) {
        const auto x = static_cast<float>(10 + peak % 280);
        canvas.DrawLine(x, 200.0F, x, 50.0F, kBlue);
        canvas.SetTextPosition(x + 1.0F, 50.0F);
        canvas.DrawText("PEPTIDEK");
    }
    // The shapes are on the device before the document is finished, not kept for the end.
    EXPECT_GT(device.size(), afterOne + 2000 * 50);
    ASSERT_TRUE(canvas.Finish());
    EXPECT_EQ(CountElements(device.data(), "line"), 2001);
    EXPECT_EQ(CountElements(device.data(), "text"), 2000);
}

TEST(SvgCanvas, LeavesOutWhatTheBitmapDoesNotShow) {
    // Each drawing on a canvas of 60 x 40: either the bitmap shows something of it and the SVG
    // holds it, or neither does.
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        bool shown;
    };
    const auto text = [](float x, float y, const char* label) {
        return [=](Canvas& canvas) {
            canvas.SetFontSize(8.0F);
            canvas.SetTextPosition(x, y);
            canvas.DrawText(label);
        };
    };
    const auto line = [](float x1, float y1, float x2, float y2) {
        return [=](Canvas& canvas) { canvas.DrawLine(x1, y1, x2, y2, kBlue); };
    };
    const Case cases[] = {
        {"text inside", text(5.0F, 5.0F, "PEP"), true},
        {"text cut at the top", text(5.0F, -4.0F, "PEP"), true},
        {"text far above", text(5.0F, -500.0F, "PEP"), false},
        {"text beyond the bottom", text(5.0F, 40.0F, "PEP"), false},
        {"text beyond the right", text(62.0F, 5.0F, "PEP"), false},
        {"text far left", text(-500.0F, 5.0F, "PEP"), false},
        {"line inside", line(5.5F, 40.0F, 5.5F, 10.0F), true},
        {"line from far below to far above", line(5.5F, 1e9F, 5.5F, -1e9F), true},
        {"line beyond the right", line(60.5F, 40.0F, 60.5F, 10.0F), false},
        {"line above the top", line(5.5F, -1.0F, 5.5F, -300.0F), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageCanvas bitmap(kBlackOnWhite);
        bitmap.SetBounds(0, 0, 60, 40);
        const QImage blank = bitmap.Bitmap().copy();
        c.draw(bitmap);
        EXPECT_EQ(bitmap.Bitmap() != blank, c.shown);

        QBuffer device;
        device.open(QIODevice::WriteOnly);
        SvgCanvas svg(kBlackOnWhite, device, QStringLiteral("cut"));
        svg.SetBounds(0, 0, 60, 40);
        c.draw(svg);
        ASSERT_TRUE(svg.Finish());
        EXPECT_EQ(CountElements(device.data(), "line") + CountElements(device.data(), "text"),
                  c.shown ? 1 : 0);
    }
}

TEST(SvgCanvas, EscapesTheTitleAndTheTexts) {
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    SvgCanvas canvas(kBlackOnWhite, device, QStringLiteral("A&B <x> \"y\""));
    canvas.SetBounds(0, 0, 100, 30);
    canvas.SetTextPosition(2.0F, 2.0F);
    canvas.DrawText("<&>");
    ASSERT_TRUE(canvas.Finish());
    QXmlStreamReader xml(device.data());
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && (xml.name() == u"title" || xml.name() == u"text")) {
            texts.append(xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("A&B <x> \"y\""), QStringLiteral("<&>")}));
}

// XML 1.0 holds tab, LF, CR and the characters from U+0020 on but the surrogates, U+FFFE and
// U+FFFF: each other one is written as U+FFFD, a character beyond U+FFFF as it stands.
TEST(SvgCanvas, WritesACharacterXmlCannotHoldAsTheReplacementCharacter) {
    const QChar high(0xD83D);
    const QChar low(0xDE00); // with high before it, U+1F600
    const struct {
        QString written;
        QString read;
    } cases[] = {
        {QStringLiteral("a\x01z"), QStringLiteral("a\uFFFDz")},
        {QStringLiteral("\x1F\x0B\x0C"), QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {QStringLiteral("tab\t\x7F"), QStringLiteral("tab\t\x7F")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFFFD),
         QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {QString(high) + low + high + QStringLiteral("x") + low,
         QString(high) + low + QStringLiteral("\uFFFDx\uFFFD")},
        {QString(high), QStringLiteral("\uFFFD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        SvgCanvas canvas(kBlackOnWhite, device, c.written);
        canvas.SetBounds(0, 0, 100, 30);
        canvas.SetTextPosition(2.0F, 2.0F);
        canvas.DrawText(c.written.toStdString());
        ASSERT_TRUE(canvas.Finish());
        QXmlStreamReader xml(device.data());
        QStringList texts;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && (xml.name() == u"title" || xml.name() == u"text")) {
                texts.append(xml.readElementText());
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(texts.value(0), c.read);
        // The label's bytes are UTF-8: a lone surrogate does not survive them, any other does.
        if (c.written.isValidUtf16()) {
            EXPECT_EQ(texts.value(1), c.read);
        }
    }
}

} // namespace
} // namespace kelvo
