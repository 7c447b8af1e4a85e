// A file format that reaches up into the dialogs, beside includes it may make.
#include "files/filedialogs.h"
#include "files/fileio.h"
#include "model/digestion.h"
