#pragma once

#include <QFont>

namespace kelvo {

/// The windows' serif face "Times New Roman" (or the serif that stands in for it) at a size in
/// points: 8.25 for most controls, 9 for the multi-line boxes, 14.25 for the arrow buttons.
QFont WindowFont(double points);

} // namespace kelvo
