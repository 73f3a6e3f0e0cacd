// The home cat's states (stand-in: none is made until the states are built).
#include "home/CatState.h"
