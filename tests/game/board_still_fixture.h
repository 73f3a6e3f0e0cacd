#pragma once
// A booted board in play that the tests fill cell by cell, with the level header under their
// control: the ground of the end-of-turn and board-service tests.
#include <cmath>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameMissionInfo.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "ui/UIManager.h"

namespace velmora::test {

class StillBoardTest : public GameFixture {
protected:
    static PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    static MapDataLight* head() { return CMapParser::_sm_SharedMapParser->getMapDataLight(); }

    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        // Level 1 opens with its lesson, which takes the board's touches: skipped, as a player may.
        if (PuzzleTutorialManager* lesson = PuzzleTutorialManager::PeekInstance()) lesson->fnTutorialGetOutByForced();
        step(2);
        inPlay();
    }

    // The board in play, still, between two moves, with nothing pending.
    void inPlay() {
        PuzzlePlay* b = board();
        b->stopActions();
        b->setIsPlayGame(true);
        b->setMoving(false);
        b->WasMoving = false;
        b->IsTickMoving = false;
        b->setIsMakeEnding(false);
        b->setIsEnddingAction(false);
        b->setSuccessGame(false);
        b->setIsStatueAction(false);
        b->setIsCoinMission(false);
        b->setUserMoveCount(0);
        b->setMapSubIndex(0);
        b->setDeleteBlockCount(0);
        b->setUserFailCount(0);
        b->setScore(0);
        b->ScorePerBlock = 10;
        b->Statues.clear();
        for (auto& row : b->CellFlagA) {
            for (bool& f : row) f = false;
        }
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, true);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, true);
    }

    // The level's missions (kinds and targets) and moves.
    static void setLevel(std::vector<int> kinds, std::vector<int> targets, int moves, int areas = 1) {
        MapDataLight* h = head();
        h->Target_Type = std::move(kinds);
        h->Target_Count = std::move(targets);
        h->Move_Count = moves;
        h->Area_Total = areas;
        loadMissionCells();
    }

    // The mission cells 13, 14 and 15 of the board's panel (null where one is not registered).
    static std::vector<UIInGameMissionInfo*> missionCells() {
        MainHud* hud = UIManager::GetInstance()->getMainHud();
        std::vector<UIInGameMissionInfo*> cells;
        for (eUI_TYPE id : {UI_TYPE_INGAME_MISSION_INFO_1, UI_TYPE_INGAME_MISSION_INFO_2, UI_TYPE_INGAME_MISSION_INFO_3}) {
            cells.push_back(hud ? dynamic_cast<UIInGameMissionInfo*>(hud->FindUIBtn(id)) : nullptr);
        }
        return cells;
    }
    // The cells loaded for the current header and shown or hidden as the board group's show
    // leaves them (without its half-second wait). setLevel runs it.
    static void loadMissionCells() {
        for (UIInGameMissionInfo* cell : missionCells()) {
            if (!cell) continue;
            const bool shown = cell->SetInfo();
            cell->setVisible(shown);
            if (!shown) cell->AfterSetInfo();
        }
    }
    // The refresh the next frame runs on the shown cells, at once.
    static void refreshMissionCells() {
        for (UIInGameMissionInfo* cell : missionCells()) {
            if (cell && cell->isVisible()) cell->UpdateMissionInfo();
        }
    }
    // Missions that the board never meets during a test.
    static void unmetMissions(int moves) { setLevel({1}, {9999}, moves); }
    static void metMissions(int moves) {
        setLevel({10}, {0}, moves);
        refreshMissionCells();
    }

    // Cell 13 of the board's mission panel loaded for a level whose first mission is `kind` (the
    // header's other slots are kept), so that the pulses the board asks for that kind can be
    // watched on it. It is kept hidden: its per-frame refresh, which could check the mission and
    // so stop its pulses, does not run. Null when the panel has not registered the cell.
    static UIInGameMissionInfo* watchMissionKind(int kind) {
        MainHud* hud = UIManager::GetInstance()->getMainHud();
        auto* cell = hud ? dynamic_cast<UIInGameMissionInfo*>(hud->FindUIBtn(UI_TYPE_INGAME_MISSION_INFO_1)) : nullptr;
        if (!cell) return nullptr;
        MapDataLight* h = head();
        if (h->Target_Type.empty()) h->Target_Type.push_back(0);
        if (h->Target_Count.empty()) h->Target_Count.push_back(0);
        h->Target_Type[0] = kind;
        cell->SetInfo();
        cell->setVisible(false);
        return cell;
    }

    // Fills the board from a picture, top row first, with real block sprites. '.' is a block of
    // colour 1 to 3 in a pattern where no swap makes a line; '1' to '6' a block of that colour;
    // 'R' a row clearer of colour 4; '#' a cell off the board.
    void fill(const std::vector<std::string>& picture) {
        PuzzlePlay* b = board();
        ASSERT_EQ(picture.size(), 9u);
        b->BlockKindCount = 3;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const char ch = picture[static_cast<std::size_t>(8 - r)][static_cast<std::size_t>(c)];
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                b->IceObjects[r][c] = Object_Ice_Type();
                b->UseBlock[r][c] = ch != '#';
                b->BlockMoveLock[r][c] = false;
                b->MatchChecked[r][c] = false;
                b->FallingBlocks[r][c] = FallingBlock();
                if (ch == '#') continue;
                int code = 1 + (c + 2 * r) % 3;
                if (ch >= '1' && ch <= '6') code = ch - '0';
                if (ch == 'R') code = 4;
                b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
                if (ch == 'R') b->Blocks[r][c].Special = SPECIAL_ROW;
            }
        }
    }
    // The frame, counted from the call, in which a wait of `d` seconds started by the call ends.
    static int framesFor(float d) { return int(std::ceil((double(d) - 1e-6) / double(0.016666668f))) + 1; }

    // Every cell on the board and empty.
    void emptyBoard() {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                b->IceObjects[r][c] = Object_Ice_Type();
                b->UseBlock[r][c] = true;
                b->BlockMoveLock[r][c] = false;
                b->FallingBlocks[r][c] = FallingBlock();
            }
        }
    }
    // A block of that colour (and special kind) in the cell, with a real sprite.
    BlockType& putBlock(int col, int row, int colour, ENUM_SPECIAL_BLOCK_TYPE special = SPECIAL_NONE) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->UseBlock[row][col] = true;
        b->BlockMoveLock[row][col] = false;
        BlockType& cell = b->MakeBlockSprite(col, row, colour, b->getBatchNode(), false);
        EXPECT_NE(cell.Sprite, nullptr);
        cell.Special = special;
        return cell;
    }

    // The quiet board: every cell on the board, no move anywhere.
    void fillQuiet() { fill(std::vector<std::string>(9, ".........")); }
    // A board with exactly one kind of move: colour 6 at (0, 0), (0, 1) and (0, 3).
    void fillWithMove() {
        fill({".........", ".........", ".........", ".........", ".........", "6........", ".........",
              "6........", "6........"});
    }

    int popupRequests(ePOPUPTYPE type) const {
        int n = 0;
        for (ePOPUPTYPE t : UIManager::GetInstance()->getOpenRequests()) n += t == type ? 1 : 0;
        return n;
    }
    std::vector<platform::JavaCall> analytics(const std::string& event) const {
        std::vector<platform::JavaCall> out;
        for (const auto& c : javaCalls("FirebaseAnalyticsSendLog")) {
            if (!c.args.empty() && c.args[0] == event) out.push_back(c);
        }
        return out;
    }
    int plays(const std::string& sound) const { return static_cast<int>(soundPlays("sound/" + sound + ".ogg").size()); }
};

}  // namespace velmora::test
