// A kelvo-cli recipe that reaches into the drawing, beside the chart's plain part it may use.
#include "chart/imagecanvas.h"
#include "chart/peakplace.h"
#include "cli/commandline.h"
