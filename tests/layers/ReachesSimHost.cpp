// Reaches the headless host (see the Layers.* tests).
#include "hosts/sim/Driver.h"
