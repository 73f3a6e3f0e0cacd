#pragma once
// The Java bridge for the locale, analytics, notification and hearts-alarm calls: a layer
// singleton that the root game layer creates second. For now it only answers the device country.
#include <string>

#include "platform/node.h"

class JniManager : public platform::LayerNode {
public:
    // The singleton, made on the first call; null when the layer cannot initialise.
    static JniManager* GetInstance();
    // Removes the instance from its parent with cleanup and forgets it; false when none exists.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "JniManager"; }

    // The device's country code from the activity; "" when the activity cannot answer.
    std::string GetCurrentCountry();

protected:
    JniManager() = default;
    ~JniManager() override;

private:
    static JniManager* m_pInstance;
};
