#pragma once
// The social-login glue: starts the login, the logout and the login check on the activity, which
// answers through the login entry points. Plain singleton.

class FaceBookManager {
public:
    // Made with a plain allocation on the first call and kept for the run.
    static FaceBookManager* GetInstance();
    // Frees the instance; false when none exists.
    static bool DestroyInstance();

    // Starts the social login; the activity answers through "fnFaceBookLoginTokenJNI" or
    // "fnFaceBookLoginResultCallback".
    void fnFaceBookLogin();
    // Turns the social-login option off and forgets the root layer's social-login token first,
    // then tells the activity to log out.
    void fnFaceBookLogOut();
    // Asks whether the player is still logged in; the activity answers through
    // "fnFaceBookLoginCheckResultJNI".
    void fnFaceBookLoginCheck();

private:
    FaceBookManager() = default;
    static FaceBookManager* m_pInstance;
};
