#pragma once
// A booted game with a bare demo board, as the tutorial popup makes one: a plain allocation added to
// the running scene (which then holds the only reference) and initPuzzle, so the cell centres, the
// frame lists and the schedules are those of the real start-up. The demo set of the level reader
// can be filled directly with one area and a header; the fixture empties it again at the end.
#include <memory>

#include "game_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::test {

class DemoBoardFixture : public GameFixture {
protected:
    void TearDown() override {
        if (CMapParser* parser = CMapParser::_sm_SharedMapParser) {
            parser->m_vecMapDataTuto.clear();
            parser->m_pMapDataLightTuto.reset();
        }
        GameFixture::TearDown();
    }

    // A demo board in the running scene; with `init` its start-up has run.
    static PuzzlePlaytuto* makeDemoBoard(bool init = true) {
        auto* board = new PuzzlePlaytuto();
        platform::Runtime::instance().runningScene()->addChild(board);
        board->release();  // the scene holds it now
        if (init) board->initPuzzle();
        return board;
    }

    // Replaces the reader's demo set by one empty area (every cell off the board, no codes) and a
    // header with `colours` colours in play; returns the area to fill.
    static MapData& installDemoArea(int colours = 5) {
        CMapParser* parser = CMapParser::_sm_SharedMapParser;
        parser->m_vecMapDataTuto.clear();
        parser->m_vecMapDataTuto.push_back(std::make_unique<MapData>());
        parser->m_pMapDataLightTuto = std::make_unique<MapDataLight>();
        parser->m_pMapDataLightTuto->Block_Kind_Count = colours;
        return *parser->m_vecMapDataTuto.front();
    }
    static MapDataLight& demoHeader() { return *CMapParser::_sm_SharedMapParser->m_pMapDataLightTuto; }

    // Puts a block record in cell (col, row) as the builders leave one, replacing what was there (an
    // old sprite leaves the board): type, special, top kind and hit points, and a sprite of `frame`
    // at the cell centre, scale 0.5, local z `z` (an empty frame gives a bare sprite, a null frame
    // no sprite). Returns the sprite.
    static platform::SpriteNode* putDemoBlock(PuzzlePlaytuto* board, int col, int row, int type, int special = 0,
                                              int top = 0, int hp = 0, const char* frame = kDemoBlockFrame,
                                              int z = kDemoBlockZ) {
        BlockTypeTuto& b = board->m_Block[row][col];
        if (b.m_pSprite && b.m_pSprite->parent()) b.m_pSprite->removeFromParent();
        b = BlockTypeTuto();
        b.m_eBlockType = type;
        b.m_eSpecialType = special;
        b.m_nTopType = top;
        b.m_nHp = hp;
        if (!frame) return nullptr;
        b.m_pSprite = frame[0] ? platform::SpriteNode::createWithFrameName(frame) : platform::SpriteNode::create();
        if (!b.m_pSprite) return nullptr;
        b.m_pSprite->setPosition(board->m_posCell[row][col]);
        b.m_pSprite->setScale(0.5f);
        board->addChild(b.m_pSprite, z);
        return b.m_pSprite;
    }
    // Light circles (sprites drawn with the light circle's blend) among the children of `parent`.
    static int lightCircles(platform::Node* parent) {
        int n = 0;
        for (platform::Node* child : parent->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->blend().src == platform::blend::kSrcColor && s->blend().dst == platform::blend::kOne) ++n;
        }
        return n;
    }
    static constexpr const char* kDemoBlockFrame = "block_basic0001.png";
    static constexpr int kDemoBlockZ = 10;
};

}  // namespace velmora::test
