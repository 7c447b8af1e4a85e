// A model header that reaches up into kelvo-cli and into Qt.
#pragma once

#include "cli/commandline.h"
#include "model/workspace.h"

#include <QString>
