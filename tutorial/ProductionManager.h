#pragma once
// The focus production of the stage tutorial: a layer made on first use, which adds itself to
// the root game layer at local z 10000.
#include "platform/node.h"

class ProductionManager : public platform::LayerNode {
public:
    // Local z of the production layer under the root game layer.
    static constexpr int kRootLayerZ = 10000;

    // The shared instance. The first call makes the layer and adds it to the root game layer;
    // null when the layer cannot be made or there is no root game layer yet (a later call
    // tries again).
    static ProductionManager* getShareGameProductionMgr();

    bool init() override;

    // True while the current focus production exists and is visible (the flag is not used).
    bool fnProductionPlaying(bool flag = false) const;
    // The focus production on show, null for none (the productions set it; held while set).
    void setCurrentProduction(platform::Node* production);
    const char* typeName() const override { return "ProductionManager"; }

private:
    ProductionManager();
    ~ProductionManager() override;

    static ProductionManager* m_pInstance;
    platform::Node* m_pCurrentProduction = nullptr;
};
