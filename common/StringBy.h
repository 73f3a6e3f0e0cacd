#pragma once
// An action run on a text label that counts the number shown in it up to a target, with a text
// before or after the number. It starts from the number the label shows when it starts.
#include <string>

#include "platform/action.h"

class StringBy : public platform::TimedAction {
public:
    // Null when the duration is not usable.
    static StringBy* create(float duration, int target, std::string affix, bool affixFirst);
    bool init(float duration, int target, std::string affix, bool affixFirst);

    const char* typeName() const override { return "StringBy"; }
    std::string kindName() const override { return "StringBy"; }

    platform::Action* clone() const override;
    platform::Action* reverse() const override { return nullptr; }
    void startWithTarget(platform::Node* target) override;
    void update(float t) override;

    // The number written in a text: cut at the first full stop, the digits left read in order as
    // a decimal number; 0 without a digit, INT_MAX when the digits do not fit an int.
    static int getOnlyInteger(std::string text);

private:
    void show(long long value);

    float m_fCurrent = 0.f;
    float m_fTarget = 0.f;
    std::string m_strAffix;
    bool m_bAffixFirst = false;
};
