#pragma once
// What the lessons read and write of the save holder: a data topic, a feature's lesson state and
// its finished flag in the unlock-level topic, and a text of the language table. Each is safe
// without a holder or topic (null, state 0, nothing written, an empty text).
#include <string>

#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace tutorial_lesson {

// The holder's topic, null without a holder or topic.
DataInfo* topic(UserSaveData::eDATA_INFO which);
// The feature's state in the unlock-level topic: 1 while it is open and its lesson not finished.
int featureState(DataInfo::eOpenInfo feature);
// Records the feature's lesson as finished (saved at once by the topic).
void finishFeature(DataInfo::eOpenInfo feature);
// The language table's text of that index in the current language.
std::string lessonText(int index);

}  // namespace tutorial_lesson
