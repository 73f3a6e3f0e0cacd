#include "bridge/FaceBookManager.h"

#include "app/GameManager.h"
#include "platform/java.h"
#include "savedata/UserSaveData.h"

namespace {

void callActivity(const char* method) {
    platform::java().callStatic<bool>(platform::kActivityClass, method, "()V");
}

}  // namespace

FaceBookManager* FaceBookManager::m_pInstance = nullptr;

FaceBookManager* FaceBookManager::GetInstance() {
    if (!m_pInstance) m_pInstance = new FaceBookManager();
    return m_pInstance;
}

bool FaceBookManager::DestroyInstance() {
    if (!m_pInstance) return false;
    delete m_pInstance;
    m_pInstance = nullptr;
    return true;
}

void FaceBookManager::fnFaceBookLogin() { callActivity("fnFaceBookLogInJNI"); }

void FaceBookManager::fnFaceBookLogOut() {
    if (UserSaveData* save = UserSaveData::GetInstance()) save->fnFaceBookLoginResult(false);
    // The token is the key of the logged-out account's record: forgotten, so that no later read
    // or write reaches that record.
    if (GameManager* game = GameManager::PeekInstance()) game->setFaceBookToken(std::string());
    callActivity("fnFaceBookLogOut");
}

void FaceBookManager::fnFaceBookLoginCheck() { callActivity("fnFaceBookLoginCheck"); }
