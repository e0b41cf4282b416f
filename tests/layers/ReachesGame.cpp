// Reaches the game features (see the Layers.* tests).
#include "game/LevelVariables.h"
