#pragma once

#include <QPoint>

namespace kelvo {

/// Where the version picture of imageWidth × imageHeight goes inside an overlay of
/// overlayWidth × overlayHeight: half the size difference on each side, made positive, so a
/// picture larger than the overlay moves right and down. Halves round to even pixels.
QPoint VersionPicturePlace(int overlayWidth, int overlayHeight, int imageWidth, int imageHeight);

/// The overlay's colour while it is shown, 0x00BBGGRR.
inline constexpr unsigned kVersionOverlayColour = 0x00555555U;

} // namespace kelvo
