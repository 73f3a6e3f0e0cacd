#pragma once
// The social-login glue: starts the login and the login check on the activity. Plain singleton.

class FaceBookManager {
public:
    // Made with a plain allocation on the first call and kept for the run.
    static FaceBookManager* GetInstance();
    // Frees the instance; false when none exists.
    static bool DestroyInstance();

    // Starts the social login; the activity answers through the login entry points.
    void fnFaceBookLogin();
    // Asks whether the player is still logged in; the activity answers through an entry point.
    void fnFaceBookLoginCheck();

private:
    FaceBookManager() = default;
    static FaceBookManager* m_pInstance;
};
