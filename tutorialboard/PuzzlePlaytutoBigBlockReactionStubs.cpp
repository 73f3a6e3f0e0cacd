// Placeholders for the reactions that the cookie oven, the doughnut oven and the pink box ask of
// the fixed obstacles (their cookies, birds, released objects and spread ice) until those are
// built: each does nothing, and the two cell lists are empty. Delete this file when the fixed
// obstacles define these members.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Make_Cookie_For_Cabinet(platform::SpriteNode*, int) {}
void PuzzlePlaytuto::Make_Bird_For_BirdHouse(int, platform::SpriteNode*) {}
std::vector<platform::Vec2> PuzzlePlaytuto::Get_PossiblePos_Mission30_For_BirdHouse() { return {}; }
void PuzzlePlaytuto::HideOriginalBlock_For_BirdHouse(int, int) {}
void PuzzlePlaytuto::ChangeBlockMissionA_For_BirdHouse(int, int) {}
std::vector<platform::Vec2> PuzzlePlaytuto::Get_PossiblePos_Mission20_For_Bush(int, int) { return {}; }
void PuzzlePlaytuto::MakeBlock_Effect_Bush(const platform::Vec2&, const platform::Vec2&, const std::string&, float,
                                           float, std::function<void()>, std::function<void()>) {}
void PuzzlePlaytuto::HideOriginalBlock_For_Bush(int, int) {}
void PuzzlePlaytuto::ChangeBlock20_For_Bush(int, int) {}
