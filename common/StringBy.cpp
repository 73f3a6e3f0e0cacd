/*
 * Counts a label's number up to a target by rewriting its text on each update. The start reads the
 * count from the label's own text, and every update then adds to that running count and writes it
 * back with the affix. Pace therefore depends on how many updates run, not on the progress value
 * alone.
 */
#include "common/StringBy.h"

#include <algorithm>

#include <climits>
#include <utility>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/text.h"

StringBy* StringBy::create(float duration, int target, std::string affix, bool affixFirst) {
    return platform::create<StringBy>(duration, target, std::move(affix), affixFirst);
}

bool StringBy::init(float duration, int target, std::string affix, bool affixFirst) {
    if (!initWithDuration(duration)) return false;
    m_fCurrent = 0.f;
    m_fTarget = static_cast<float>(target);
    m_strAffix = std::move(affix);
    m_bAffixFirst = affixFirst;
    return true;
}

platform::Action* StringBy::clone() const {
    StringBy* copy = create(m_duration, static_cast<int>(m_fTarget), m_strAffix, m_bAffixFirst);
    if (copy) copy->setTag(tag());
    return copy;
}

// Skips other characters, signs included, so "-1,250.75" gives 1250; digits in an affix are read
// as part of the number.
int StringBy::getOnlyInteger(std::string text) {
    const std::string::size_type stop = text.find('.');
    if (stop != std::string::npos) text.erase(stop);
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + (c - '0');
        // A long run of digits saturates instead of overflowing.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

void StringBy::startWithTarget(platform::Node* target) {
    platform::TimedAction::startWithTarget(target);
    auto* label = dynamic_cast<platform::TextItem*>(target);
    if (!label) {
        platform::log("StringBy: the target is not a text label");
        m_fCurrent = 0.f;
        return;
    }
    m_fCurrent = static_cast<float>(getOnlyInteger(label->string()));
}

// Takes a long long because a target of INT_MAX rounds up to 2147483648 as a float, one past the
// int range.
void StringBy::show(long long value) {
    auto* label = dynamic_cast<platform::TextItem*>(target());
    if (!label) return;
    const std::string number = std::to_string(value);
    label->setString(m_bAffixFirst ? m_strAffix + number : number + m_strAffix);
}

// From 0 with target 100, updates at t = 0.25, 0.5 and 0.75 show 25, 75 and 100. A label starting
// at or above the target shows the target on the first update.
void StringBy::update(float t) {
    if (m_fCurrent < m_fTarget) {
        // Each step adds t x target to the running count; what is shown never passes the
        // target, so the number climbs and then rests on the target.
        m_fCurrent += t * m_fTarget;
        show(static_cast<long long>(std::min(m_fCurrent, m_fTarget)));
    } else {
        show(static_cast<long long>(m_fTarget));
    }
}
