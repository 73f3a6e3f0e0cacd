#pragma once
// The base of the focus productions: a layer over the visible area (anchor bottom left at (0, 0),
// content size the visible size) with the screen's geometry, the release and action flags, the
// timed release and an optional title box.
//
// Invariants: the title box is built at most once per production and owned by it (its nodes by the
// tree); a release only ever goes through ProductionManager::fnProductionRelease.
#include <memory>

#include "platform/geometry.h"
#include "platform/node.h"

namespace platform {
class SkeletonNode;
}
class CustomLabel;

class GameProductionBase : public platform::LayerNode {
public:
    // The title box: its size, the skeleton files and pose, the label's size and colour.
    static constexpr float kTitleWidth = 607.f;
    static constexpr float kTitleHeight = 187.f;
    static constexpr const char* kTitleSkeleton = "img/popup/spine/start_01.json";
    static constexpr const char* kTitleAtlas = "img/popup/spine/start_01.atlas";
    static constexpr float kTitleSpineY = 104.f;
    static constexpr float kTitleFontSize = 50.f;
    static constexpr float kTitleLabelMaxWidth = 300.f;
    static constexpr float kTitleMix = 0.3f;

    struct tagPOPUPTITLE {
        platform::Node* pBox = nullptr;
        platform::SkeletonNode* pSpine = nullptr;
        CustomLabel* pLabel = nullptr;
    };

    bool init() override;
    const char* typeName() const override { return "GameProductionBase"; }

    virtual bool getProductionRelease() const { return m_bProductionRelease; }
    virtual void setProductionRelease(bool release) { m_bProductionRelease = release; }
    virtual bool getProductionAction() const { return m_bProductionAction; }
    virtual void setProductionAction(bool action) { m_bProductionAction = action; }
    virtual tagPOPUPTITLE* getProductionTitle() const { return m_pProductionTitle.get(); }
    virtual void setProductionTitle(tagPOPUPTITLE* title) { m_pProductionTitle.reset(title); }

    // Runs a wait of `delay` seconds, then ProductionManager::fnProductionRelease(this).
    void fnReleaseAction(float delay);
    // Builds the title box once (a 607 x 187 node at `position`, scaled, with the title skeleton
    // and the language text of `textIndex`) and adds it to `parent`.
    void fnPopupTitleSpine(platform::Node* parent, const platform::Vec2& position, int textIndex, float scale);
    // Plays the title's "open" once, then "normal" looping, with a 0.3 s mix.
    void CBPopupTitleAction();

    const platform::Vec2& getVisibleOrigin() const { return m_posVisibleOrigin; }
    float getWidthScale() const { return m_fWidthScale; }

protected:
    GameProductionBase();
    ~GameProductionBase() override;

    platform::Vec2 m_posVisibleOrigin;
    float m_fWidthScale = 1.f;
    bool m_bProductionRelease = false;
    bool m_bProductionAction = false;
    std::unique_ptr<tagPOPUPTITLE> m_pProductionTitle;
};
