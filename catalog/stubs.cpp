// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "catalog/catalog.h"

