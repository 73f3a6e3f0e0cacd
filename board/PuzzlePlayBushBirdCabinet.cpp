// What the bush, the bird house and the cookie cabinet put onto the board.
#include "board/PuzzlePlay.h"

std::vector<platform::Vec2> PuzzlePlay::Get_PossiblePos_Mission20_For_Bush(int, int) { return {}; }
void PuzzlePlay::HideOriginalBlock_For_Bush(int, int) {}
void PuzzlePlay::ChangeBlock20_For_Bush(int, int) {}
void PuzzlePlay::MakeBlock_Effect_Bush(const std::string&, std::function<void()> first, std::function<void()> second,
                                       const platform::Vec2&, const platform::Vec2&, float, float) {
    if (first) first();
    if (second) second();
}
void PuzzlePlay::Make_Bird_For_BirdHouse(int, platform::SpriteNode*) {}
std::vector<platform::Vec2> PuzzlePlay::Get_PossiblePos_Mission30_For_BirdHouse() { return {}; }
void PuzzlePlay::HideOriginalBlock_For_BirdHouse(int, int) {}
void PuzzlePlay::Make_Cookie_For_Cabinet(platform::SpriteNode*, int) {}
