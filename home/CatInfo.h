#pragma once
// Data topic 10: the home cat's rule tables. So far the topic holds the room layout the home scene
// node copies into it whenever it sets up or changes its room: seven plain stored values, the
// scene scale of which is read back. Every other operation answers the interface's empty default
// until the topic's own tables are added.
//
// Invariant: each layout value is 0 until its setter is called and then the last value given.
#include "savedata/DataInfo.h"

class CatInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "CatInfo"; }

private:
    CatInfo() = default;

    void SetScaleCurrentOffsetX(float value) override { m_fScaleCurrentOffsetX = value; }
    void SetScaleOriginOffsetX(float value) override { m_fScaleOriginOffsetX = value; }
    void SetScaleCurrentOffsetY(float value) override { m_fScaleCurrentOffsetY = value; }
    void SetScaleOriginOffsetY(float value) override { m_fScaleOriginOffsetY = value; }
    void SetSceneScale(float value) override { m_fSceneScale = value; }
    void SetHeightLength(float value) override { m_fHeightLength = value; }
    void SetWidthLength(float value) override { m_fWidthLength = value; }
    float GetSceneScale() override { return m_fSceneScale; }

    // The current room's layout, as measured by the room state.
    float m_fScaleCurrentOffsetX = 0.f;
    float m_fScaleOriginOffsetX = 0.f;
    float m_fScaleCurrentOffsetY = 0.f;
    float m_fScaleOriginOffsetY = 0.f;
    float m_fSceneScale = 0.f;
    float m_fHeightLength = 0.f;
    float m_fWidthLength = 0.f;
};
