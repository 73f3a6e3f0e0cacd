// The home cat's forced teleports (stand-in bodies until the teleports are built).
#include "home/Cat.h"

float Cat::ChangeStateTeleportUpByForce(int, float) { return 0.f; }
float Cat::ChangeStateTeleportDownByForce() { return 0.f; }
void Cat::computeCatDir(const platform::Vec2&, const platform::Vec2&) {}
