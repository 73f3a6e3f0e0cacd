/*
 * Boots the runtime for each test, puts a running scene with one node in it, and gives shortcuts
 * for stepping frames and reading the log. Tests run actions on a node, call step(), then check
 * the node or a ProbeLog. Probe writes what it receives into a ProbeLog that the test also holds,
 * so the results outlive the action. No action advances between calls to step().
 */
#pragma once
// A booted runtime with a running scene and one node in it, for the action tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/action_runner.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace action_test {

using namespace platform;

class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::boot();
        scene = SceneRoot::create();
        Runtime::instance().runScene(scene);
        step();  // the scene enters at the start of the first frame
        node = addNode();
        // Drops the lines logged during set-up, so logged() finds only what the test itself
        // caused.
        logging::clearJournal();
    }
    void TearDown() override { Runtime::shutdown(); }

    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    static void step(int frames = 1) { Runtime::instance().stepFrames(frames); }
    static int frame() { return static_cast<int>(Runtime::instance().frameIndex()); }
    static ActionRunner& runner() { return Runtime::instance().actions(); }
    static bool logged(const std::string& part) {
        for (const auto& l : logging::journal()) {
            if (l.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    SceneRoot* scene = nullptr;
    Node* node = nullptr;
};

// A custom timed action that records every progress value it gets and its start / stop calls.
struct ProbeLog {
    std::vector<float> ts;
    int starts = 0;
    int stops = 0;
    float value = 0.f;
};

class Probe : public TimedAction {
public:
    bool init(float d, float to, std::shared_ptr<ProbeLog> log) {
        m_to = to;
        m_log = std::move(log);
        return initWithDuration(d);
    }
    void startWithTarget(Node* n) override {
        TimedAction::startWithTarget(n);
        ++m_log->starts;
    }
    void update(float t) override {
        m_log->ts.push_back(t);
        // At t == 1.f the product is exactly m_to, so a last progress value that is off by a
        // rounding step can show up here.
        m_log->value = m_to * t;
    }
    void stop() override {
        ++m_log->stops;
        TimedAction::stop();
    }
    // A copy writes to the same log, so its starts, stops and progress add to those of the
    // original.
    Action* clone() const override { return create<Probe>(m_duration, m_to, m_log); }
    std::string kindName() const override { return "probe"; }

private:
    float m_to = 0.f;
    std::shared_ptr<ProbeLog> m_log;
};

inline Action* probe(float d, float to, const std::shared_ptr<ProbeLog>& log) {
    return create<Probe>(d, to, log);
}

}  // namespace action_test
