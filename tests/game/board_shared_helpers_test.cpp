// The cell geometry, entrance delay and outline pictures that the game board and the demo board
// share: the same cells run through both boards' callers give the same answers.
#include <memory>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/PuzzlePlay.h"
#include "demo_board_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

struct Cell {
    int col;
    int row;
};

class BoardSharedHelpersTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        m_parser = CMapParser::_sm_SharedMapParser;
        ASSERT_NE(m_parser, nullptr);
        m_demo = makeDemoBoard();
    }

    // Builds a demo area of plain blocks on the used cells and returns the demo board.
    PuzzlePlaytuto* buildDemo(const std::vector<Cell>& used) {
        MapData& area = installDemoArea(5);
        for (const Cell& c : used) {
            area.MaskLayer[MapCellIndex(c.row, c.col)] = 1;
            area.BlockLayer[MapCellIndex(c.row, c.col)] = 1;
        }
        for (auto& row : m_demo->m_Block) {
            for (BlockTypeTuto& cell : row) {
                if (cell.m_pSprite) cell.m_pSprite->removeFromParentAndCleanup(true);
                cell = BlockTypeTuto();
            }
        }
        m_demo->FirstSetting_UseBlock();
        m_demo->CreateMapBlock_ActionPlay();
        return m_demo;
    }

    // The demo board's outline piece on a cell (z -2), or "".
    std::string demoOutline(int col, int row) {
        for (platform::SpriteNode* s : m_demo->m_vecMapTile) {
            if (s->localZOrder() == -2 && s->position() == m_demo->m_posCell[row][col]) return s->frameName();
        }
        return "";
    }

    // The time after which the demo board's block on a cell shows, to the frame: an action's clock
    // starts in the frame after it is run, so a piece shows one or two frames past its delay.
    float demoShownAfter(int col, int row) {
        for (int f = 1; f <= 60; ++f) {
            step(1);
            if (m_demo->m_Block[row][col].m_pSprite->isVisible()) return float(f) * platform::kFrameDt;
        }
        return -1.f;
    }

    CMapParser* m_parser = nullptr;
    PuzzlePlaytuto* m_demo = nullptr;
};

TEST_F(BoardSharedHelpersTest, BothBoardsPlaceTimeAndOutlineCellsAlike) {
    PuzzlePlay* game = GameManager::GetInstance()->getPuzzlePlay();
    ASSERT_NE(game, nullptr);
    const struct Case {
        const char* name;
        std::vector<Cell> used;
        Cell cell;
    } cases[] = {
        {"lower left corner of a full row", {{0, 0}, {1, 0}, {2, 0}}, {0, 0}},
        {"middle of three", {{3, 4}, {4, 4}, {5, 4}}, {4, 4}},
        {"end of three", {{3, 4}, {4, 4}, {5, 4}}, {5, 4}},
        {"alone", {{2, 3}}, {2, 3}},
        {"top right", {{8, 8}, {7, 8}, {8, 7}}, {8, 8}},
        {"column foot", {{5, 6}, {5, 7}}, {5, 6}},
        {"inside a block", {{3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}}, {4, 4}},
        {"upper left", {{0, 8}, {1, 8}, {0, 7}}, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzlePlaytuto* demo = buildDemo(c.used);
        const int col = c.cell.col, row = c.cell.row;

        // Geometry: the game board's cell table and the demo board's cell centres and pieces.
        EXPECT_EQ(game->BlockPos[row][col], demo->m_posCell[row][col]);
        EXPECT_EQ(game->getBlockPos(col, row), demo->m_Block[row][col].m_pSprite->position());

        // Outline: the game board's picture for the cell's open edges, the demo board's piece.
        auto used = [&](int cc, int rr) {
            for (const Cell& u : c.used) {
                if (u.col == cc && u.row == rr) return true;
            }
            return false;
        };
        const bool top = row == 8 || !used(col, row + 1);
        const bool bottom = row == 0 || !used(col, row - 1);
        const bool left = col == 0 || !used(col - 1, row);
        const bool right = col == 8 || !used(col + 1, row);
        EXPECT_EQ(std::string(PuzzlePlay::OutlineFrameFor(top, bottom, left, right)), demoOutline(col, row));

        // Delay: the game board's entrance delay is when the demo board's block pops in.
        const float delay = PuzzlePlay::EntranceDelay(col, row);
        const float shown = demoShownAfter(col, row);
        EXPECT_GE(shown, delay - 1e-4f);
        EXPECT_LE(shown, delay + 2 * platform::kFrameDt + 1e-4f);
    }
}

}  // namespace
