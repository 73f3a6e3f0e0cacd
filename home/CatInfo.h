#pragma once
// Data topic 10: the home cat's rule tables. At start-up it reads the walk areas
// ("data/Cat/Cat_Move_Main_Rule.csv"), the points of the seven rooms
// ("data/Cat/Cat_Move_Sub_Point_Room<n>.csv") and the state-change rules
// ("data/Cat/Cat_Action_Rule.csv"), in that order; a missing or empty file fails the topic. It
// also keeps the current room's seven layout values, which the home scene node copies in after
// every room change, and turns table coordinates into home-scene coordinates with them.
//
// Invariants:
// - the three tables never change after loading and stay in table coordinates; every look-up
//   answers a fresh copy (transformed where it says so);
// - walk areas are keyed by their data row (1 for the first row under the header);
// - every room 1 to 7 has a point list once loaded (possibly empty), in file row order; a row
//   with an empty "Point" or "Position" ends its room's list;
// - a state's rules keep the first weight given for each destination;
// - each layout value is 0 until its setter is called and then the last value given.
#include <map>
#include <string>
#include <vector>

#include "savedata/DataInfo.h"

class CCSVReader;

class CatInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when a table cannot be read.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "CatInfo"; }

private:
    CatInfo() = default;

    bool init() override;

    // The three loaders; each answers false (logged) only when its file cannot be read.
    bool loadCatMoveRule();
    bool loadCatSubPoint();
    bool loadCatActionRule();

    std::map<int, std::vector<tCatPointTable>> GetCatPointTable() override { return m_mapCatPointTable; }
    std::map<int, tCatMoveRuleTable> GetCatMoveRuleTable() override { return m_mapCatMoveRuleTable; }
    std::map<int, int> GetCatActionRuleOfState(int state) override;
    std::vector<platform::Vec2> GetCatMovePolygon(int key) override;
    std::vector<tCatPointTable> GetCatPoint(int room) override;

    void SetScaleCurrentOffsetX(float value) override { m_fScaleCurrentOffsetX = value; }
    void SetScaleOriginOffsetX(float value) override { m_fScaleOriginOffsetX = value; }
    void SetScaleCurrentOffsetY(float value) override { m_fScaleCurrentOffsetY = value; }
    void SetScaleOriginOffsetY(float value) override { m_fScaleOriginOffsetY = value; }
    void SetSceneScale(float value) override { m_fSceneScale = value; }
    void SetHeightLength(float value) override { m_fHeightLength = value; }
    void SetWidthLength(float value) override { m_fWidthLength = value; }
    float GetSceneScale() override { return m_fSceneScale; }

    // A table coordinate in home-scene coordinates.
    float transformX(float x) const;
    float transformY(float y) const;

    // Room number → its points, in file row order.
    std::map<int, std::vector<tCatPointTable>> m_mapCatPointTable;
    // Data row number → the walk area of that row.
    std::map<int, tCatMoveRuleTable> m_mapCatMoveRuleTable;
    // State → (destination state → weight).
    std::map<int, std::map<int, int>> m_mapCatActionRule;

    // The current room's layout, as measured by the room state.
    float m_fScaleCurrentOffsetX = 0.f;
    float m_fScaleOriginOffsetX = 0.f;
    float m_fScaleCurrentOffsetY = 0.f;
    float m_fScaleOriginOffsetY = 0.f;
    float m_fSceneScale = 0.f;
    float m_fHeightLength = 0.f;
    float m_fWidthLength = 0.f;
};
