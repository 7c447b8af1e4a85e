#include "chart/glyphpieces.h"
#include "chart/labelfont.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace kelvo {
namespace {

// The boxes are where a large label is drawn and looked at again, so each must be a box the right
// way round near its glyphs. Qt makes a font of 2^31 pixels or more (1610612736 pt at 96 dots
// per inch) with a negative size; an inside-out box there reads as one over the whole canvas.
TEST(GlyphLayout, BoxesLieTheRightWayRoundNearTheTextForSizesQtCannotMake) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QPointF origin(100.0, 150.0);
    for (const double points : {1e8, 1610612736.0, 1e30}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        QFont font = LabelFont(8.0F);
        font.setPointSizeF(points);
        GlyphLayout layout;
        const std::optional<GlyphPieces> pieces =
            layout.LayOut(QStringLiteral(" 1234 "), font, &image, origin);
        ASSERT_TRUE(pieces);
        for (const GlyphGroup& group : pieces->groups) {
            EXPECT_TRUE(group.box.isValid()) << group.box.left() << " " << group.box.top() << " "
                                             << group.box.right() << " " << group.box.bottom();
            EXPECT_LT(std::abs(group.box.left() - origin.x()), 1000);
            EXPECT_LT(std::abs(group.box.bottom() - origin.y()), 1000);
        }
    }
}

} // namespace
} // namespace kelvo
