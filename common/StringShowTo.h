#pragma once
// An action run on a text label that types a text out: at progress t the label shows the first
// floor(length x t) bytes. It lasts (length - 1) x the time per byte.
#include <string>

#include "platform/action.h"

class StringShowTo : public platform::TimedAction {
public:
    // Null when the time per byte gives no usable duration.
    static StringShowTo* create(float timePerByte, std::string text);
    bool init(float timePerByte, std::string text);

    const char* typeName() const override { return "StringShowTo"; }
    std::string kindName() const override { return "StringShowTo"; }

    platform::Action* clone() const override;
    platform::Action* reverse() const override { return nullptr; }
    void startWithTarget(platform::Node* target) override;
    void update(float t) override;

    const std::string& shownText() const { return m_strShown; }

private:
    std::string m_strFull;
    std::string m_strShown;
    float m_fTimePerByte = 0.f;
};
