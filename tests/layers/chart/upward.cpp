// A chart source that reaches up into the windows and the file actions.
#include "chart/canvas.h"
#include "files/fileactions.h"
#include "model/workspace.h"
#include "ui/panel.h"
