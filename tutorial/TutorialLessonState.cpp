// The save holder's pieces that the lessons use (see TutorialLessonState.h).
#include "tutorial/TutorialLessonState.h"

namespace tutorial_lesson {

DataInfo* topic(UserSaveData::eDATA_INFO which) {
    UserSaveData* save = UserSaveData::GetInstance();
    return save ? save->GetDataInfo(which) : nullptr;
}

// With no holder or topic the 0 keeps every home lesson from starting, since each goes on only at
// 1.
int featureState(DataInfo::eOpenInfo feature) {
    DataInfo* open = topic(UserSaveData::OPEN_INFO);
    return open ? open->CheckEventInfo(feature) : 0;
}

// The home lessons call this before they queue any event, so a lesson cut off midway does not run
// again.
void finishFeature(DataInfo::eOpenInfo feature) {
    if (DataInfo* open = topic(UserSaveData::OPEN_INFO)) open->SetFinishEventInfo(feature, true);
}

std::string lessonText(int index) {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

}  // namespace tutorial_lesson
