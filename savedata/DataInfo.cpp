#include "savedata/DataInfo.h"

#include <new>

#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedRange.h"

bool DataInfo::m_NotFirstLogin = false;
int DataInfo::m_FirstLoginTimeStamp = 0;

DataInfo::DataInfo() = default;

DataInfo::~DataInfo() = default;

bool DataInfo::init() {
    return platform::Node::init();
}

void DataInfo::onEnter() {
    platform::Node::onEnter();
}

void DataInfo::onExit() {
    platform::Node::onExit();
}

void DataInfo::update(float dt) {
    // The bare topic has no per-frame work; topics that need one override this and schedule it.
    (void)dt;
}

DataInfo* DataInfo::finishCreate(DataInfo* topic) {
    if (!topic) return nullptr;
    if (!topic->init()) {
        topic->release();
        return nullptr;
    }
    topic->autorelease();
    return topic;
}

DataInfo* DataInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) DataInfo());
}

void DataInfo::CheckFirstLogin() {
    platform::KeyValueStore& store = platform::store();
    m_NotFirstLogin = store.getBool("NotFirstLogin", false);
    if (m_NotFirstLogin) {
        m_FirstLoginTimeStamp = readSavedInt("FirstLoginTimeStamp", 0, kSavedMomentRange);
        return;
    }
    // Flushed by the first topic write that follows.
    m_FirstLoginTimeStamp = static_cast<int>(platform::clock::nowSeconds());
    store.setInt("FirstLoginTimeStamp", m_FirstLoginTimeStamp);
}

void DataInfo::SetFirstLogin() {
    if (m_NotFirstLogin) return;
    m_NotFirstLogin = true;
    platform::store().setBool("NotFirstLogin", true);
}

std::string DataInfo::ConvertTimerToFormat(int seconds) {
    // One number and one unit letter; hours are never split into days.
    if (seconds >= 3600) return platform::format("%dh", seconds / 3600);
    if (seconds >= 60) return platform::format("%dm", seconds / 60);
    return std::string();
}
