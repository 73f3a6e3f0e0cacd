#pragma once
// The label layer: a process-wide singleton layer with no operations of its own. Nothing in the
// game makes the instance; it keeps the singleton life cycle of the other managers.
#include "platform/node.h"

class LabelManager : public platform::LayerNode {
public:
    // Made on first use ("m_pInstance: %d", then "m_pInstance init"; "m_pInstance not init" and
    // null when the layer's initialisation fails).
    static LabelManager* GetInstance();
    // The instance, or null while none exists; never makes one.
    static LabelManager* PeekInstance();
    // Removes the instance from its parent with clean-up; false when there is none.
    static bool DestroyInstance();

    const char* typeName() const override { return "LabelManager"; }

protected:
    LabelManager() = default;
    ~LabelManager() override;

private:
    static LabelManager* m_pInstance;
};
