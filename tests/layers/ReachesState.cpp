// Reaches the state layer (see the Layers.* tests).
#include "state/SavedKeys.h"
