#include "ui/versionoverlay.h"

#include "model/rounding.h"

#include <cmath>

namespace kelvo {

namespace {

int HalfDifference(int outer, int inner) {
    const float half = std::fabs(static_cast<float>(outer) - static_cast<float>(inner)) / 2.0F;
    return RoundToInt32(half);
}

} // namespace

QPoint VersionPicturePlace(int overlayWidth, int overlayHeight, int imageWidth, int imageHeight) {
    return {HalfDifference(overlayWidth, imageWidth), HalfDifference(overlayHeight, imageHeight)};
}

} // namespace kelvo
