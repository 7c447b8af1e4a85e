// A table writer that reaches into Qt.
#include "model/peptidelines.h"

#include <QString>
