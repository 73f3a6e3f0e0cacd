// The demo board's collect flights: the short picture flights a collected object makes when it
// leaves the board.
#include "tutorialboard/PuzzlePlaytuto.h"

float PuzzlePlaytuto::Make_GetAction(const std::string&, const platform::Vec2&, int, int) { return 0.f; }
float PuzzlePlaytuto::Make_GetAction(const std::string&, const platform::Color3B&, const platform::Vec2&, int, int,
                                     float) {
    return 0.f;
}
float PuzzlePlaytuto::Make_GetStatue_Action(const std::string&, const platform::Vec2&, int, int, float) { return 0.f; }
float PuzzlePlaytuto::Make_GetButterfly_Action(const platform::Vec2&, int, float) { return 0.f; }
void PuzzlePlaytuto::Effect_ActionImage(platform::Node*) {}
void PuzzlePlaytuto::Delete_ActionImage(platform::Node*) {}
void PuzzlePlaytuto::Effect_ActionImage2(platform::Node*, platform::Node*) {}
