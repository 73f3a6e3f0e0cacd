#include "bridge/FaceBookManager.h"

#include "platform/java.h"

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

void FaceBookManager::fnFaceBookLogin() {
    platform::java().callStatic<bool>(platform::kActivityClass, "fnFaceBookLogInJNI", "()V");
}

void FaceBookManager::fnFaceBookLoginCheck() {
    platform::java().callStatic<bool>(platform::kActivityClass, "fnFaceBookLoginCheck", "()V");
}
