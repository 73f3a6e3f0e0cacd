// The characters of the room-complete show on the home scene node (stand-in: they make and
// remove nothing yet and report success).
#include "home/BackGround.h"

bool BackGround::CreateSorka() { return true; }
bool BackGround::CreateTrumpet() { return true; }
bool BackGround::RemoveTrumpet() { return true; }
bool BackGround::CreateRibbon() { return true; }
bool BackGround::RemoveRibbon() { return true; }
