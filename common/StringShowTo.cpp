#include "common/StringShowTo.h"

#include <cstddef>
#include <utility>

#include "platform/object.h"
#include "platform/text.h"

StringShowTo* StringShowTo::create(float timePerByte, std::string text) {
    return platform::create<StringShowTo>(timePerByte, std::move(text));
}

bool StringShowTo::init(float timePerByte, std::string text) {
    // An empty text has nothing to type and finishes at once (its length minus one would wrap
    // around to an endless duration).
    const std::size_t length = text.size();
    const float duration = length == 0 ? 0.f : static_cast<float>(length - 1) * timePerByte;
    if (!initWithDuration(duration)) return false;
    m_strFull = std::move(text);
    m_strShown.clear();
    m_fTimePerByte = timePerByte;
    return true;
}

platform::Action* StringShowTo::clone() const {
    StringShowTo* copy = create(m_fTimePerByte, m_strFull);
    if (copy) copy->setTag(tag());
    return copy;
}

void StringShowTo::startWithTarget(platform::Node* target) {
    platform::TimedAction::startWithTarget(target);
}

void StringShowTo::update(float t) {
    const std::size_t length = m_strFull.size();
    const float product = static_cast<float>(length) * t;
    std::size_t count = product > 0.f ? static_cast<std::size_t>(product) : 0;
    if (count > length) count = length;
    // Counted in bytes: a multi-byte character may show its leading bytes only.
    m_strShown = m_strFull.substr(0, count);
    if (auto* label = dynamic_cast<platform::TextItem*>(target())) label->setString(m_strShown);
}
