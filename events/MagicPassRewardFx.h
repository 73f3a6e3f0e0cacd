#pragma once
// Overlay 8: a magic pass item flying from its node.
//
// Made without arguments; its initialisation is the node's. The show only names the call in the
// log for now (no tagged action); the flight comes with the magic pass's own step.
#include "fx/BaseFx.h"

class MagicPassRewardFx : public BaseFx {
public:
    static MagicPassRewardFx* create();
    const char* typeName() const override { return "MagicPassRewardFx"; }

    void RunMagicPassRewardFx(platform::Node* node, int count, const platform::Vec2& point,
                              DataInfo::eRewardItemKind kind) override;
};
