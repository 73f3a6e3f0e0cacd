// The demo board's state and life cycle: construction, the start-up layout, the start and the
// teardown of a demonstration level, the area change and the unreached start path.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "level/CMapParser.h"

PuzzlePlaytuto::PuzzlePlaytuto() = default;
PuzzlePlaytuto::~PuzzlePlaytuto() = default;

void PuzzlePlaytuto::initPuzzle() {}
void PuzzlePlaytuto::CreateMapBack() {}
void PuzzlePlaytuto::Create_Animations() {}
void PuzzlePlaytuto::Start_SelectStage(int) {}
void PuzzlePlaytuto::Remake_Game() {}
void PuzzlePlaytuto::ClearMap() {}
float PuzzlePlaytuto::SubMap_ChangeAction() { return 0.5f; }
void PuzzlePlaytuto::setting_MoveInfo_Speed_Init() {}
int PuzzlePlaytuto::getMoveCount() const { return 0; }
void PuzzlePlaytuto::Remake_Game_Reset() {}
void PuzzlePlaytuto::CreateAction_Start() {}
void PuzzlePlaytuto::run_Go_InGame() {}
void PuzzlePlaytuto::run_Go_InGame_MustStart() {}
void PuzzlePlaytuto::CreateAction_Step1() {}
void PuzzlePlaytuto::CreateAction2_End() {}
void PuzzlePlaytuto::CreateAction_End() {}
void PuzzlePlaytuto::setting_tutorial_Off() {}
void PuzzlePlaytuto::setting_tutorial() {}
void PuzzlePlaytuto::BackLight_Action(const platform::Color3B&, float) {}
void PuzzlePlaytuto::update(float) {}
void PuzzlePlaytuto::onKeyPressed(int) {}
void PuzzlePlaytuto::onKeyReleased(int) {}
void PuzzlePlaytuto::Use_Item_Mode_Change(int) {}
bool PuzzlePlaytuto::Skip_tutorial() { return true; }
void PuzzlePlaytuto::resetLevelCounters() {}
void PuzzlePlaytuto::resetCellRecords(bool) {}

MapDataLight* PuzzlePlaytuto::tutoHeader() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataLightTuto() : nullptr;
}

MapData* PuzzlePlaytuto::currentArea() const {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataTuto(m_MapSubIndex) : nullptr;
}
