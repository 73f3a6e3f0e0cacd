// The base of the home cat's states (stand-in bodies until the states are built).
#include "home/CatState.h"

void CatState::Change(Cat*) {}
void CatState::showCatSmoke(Cat*) {}
