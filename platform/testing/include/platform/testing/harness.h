#pragma once
// The test harness: boots the platform on a fixture asset root and a temporary save dir, drives
// frames, time and input, plays the Java side, and reads the services' journals.
//
//   platform::test::Harness h;                 // temp asset root, temp writable dir and store
//   h.writeAsset("assets.manifest", "frame block_*.png 152 150\n");
//   ASSERT_TRUE(h.boot([] { return std::make_unique<MyApp>(); }));   // launch + first frame
//   h.step(9);
//   auto tap = h.tapNode(h.find("popup/ok"));
//   ASSERT_TRUE(tap) << tap.error;
//
// Input and test code run between frames, synchronously. Nothing here reads the host clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/boot.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/java.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/messagebox.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace platform {

class Action;
class Node;

namespace test {

using AppFactory = std::function<std::unique_ptr<AppHooks>()>;

struct RebootOptions {
    bool flushFirst = false;  // flush the store before the restart (otherwise unflushed writes go)
};

// A listener that took part in a tap. The pointers identify; they may dangle once the tap's
// call-backs removed their node.
struct TapClaim {
    const EventListener* listener = nullptr;
    const Node* node = nullptr;  // null for fixed priority
    std::string nodeType;
    std::string nodeName;
    std::string listenerName;    // the listener's debug name
};

// A widget callback that the tap made fire: 0 began, 2 ended, 3 cancelled.
struct WidgetCallback {
    const Node* widget = nullptr;
    std::string name;
    int type = -1;
};

struct TapResult {
    bool ok = false;
    std::string error;                     // why nothing was sent
    std::vector<TapClaim> claimed;         // the listeners that claimed the touch at began
    std::vector<TapClaim> ended;           // the claimants that got the ended, in order
    std::vector<WidgetCallback> callbacks; // in the order they fired
    explicit operator bool() const { return ok; }
    bool claimedBy(const EventListener* l) const;
    // The callback types a widget got, in order.
    std::vector<int> callbacksOf(const Node* widget) const;
};

// A node outside the running scene that paused actions keep alive (removed without cleanup).
struct KeptNode {
    std::string type;
    std::string name;
    int tag = -1;
    std::uint64_t serial = 0;
    int actions = 0;
};

struct LeakReport {
    std::vector<registry::LiveObject> live;  // objects made during the harness's life, still alive
    std::vector<KeptNode> keptByPausedActions;
    bool empty() const { return live.empty() && keptByPausedActions.empty(); }
    std::string text() const;  // one line per entry
};

class Harness {
public:
    // The log journal keeps this many lines while a harness lives (the earlier limit comes back
    // at its destruction), enough for every line a test of a whole level reads back.
    static constexpr std::size_t kJournalLines = 65536;

    // Empty asset root: a fresh temp dir that writeAsset fills. Empty writable dir: a fresh temp
    // dir. Both temp dirs are removed at destruction; given dirs are left alone.
    explicit Harness(BootOptions options = BootOptions());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    const BootOptions& options() const { return m_options; }
    const std::string& assetRoot() const { return m_options.assetRoot; }
    const std::string& writableDir() const { return m_options.writableDir; }
    std::string storePath() const { return storeFilePath(m_options); }

    // Writes a file under the temp asset root, creating its folders (false for a given root, an
    // escaping name or an I/O failure). Writing assets.manifest while booted reloads it.
    bool writeAsset(const std::string& name, const std::string& bytes);

    // ---- life cycle -------------------------------------------------------------------------
    // Boots the platform, launches the app the factory makes and runs the first frame. False
    // (logged) when already booted, the boot is refused, the factory gives nothing or the launch
    // fails (the platform then stays booted for inspection).
    bool boot(AppFactory factory);
    // Java signature mismatches abort the test by default; a test of the mismatch path itself
    // turns that off before booting and reads javaMismatches().
    void setJavaMismatchAborts(bool on) { m_javaMismatchAborts = on; }
    // Restarts in the same process with the same options and factory; the writable dir and the
    // store file stay. Without flushFirst, writes not flushed are lost.
    bool reboot(RebootOptions options = RebootOptions());
    // Shuts the platform down (also done by leakReport and the destructor).
    void teardown();
    bool isBooted() const { return m_booted; }

    // ---- time -------------------------------------------------------------------------------
    void step(int frames = 1);
    void advance(double seconds);
    void setWall(std::int64_t seconds);
    // The app enters the background, both clocks move by `seconds` with no frame run, and the app
    // comes back to the foreground.
    void background(double seconds);

    // ---- input (design coordinates, between frames) -----------------------------------------
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0);
    // Down at the first point, moves through the others, up at the last (at least two points).
    bool drag(const std::vector<Vec2>& path, int id = 0);
    // Down and up at the centre of the node's world box. Fails, sending nothing, when the node is
    // null, not in the running scene, or it or an ancestor is hidden.
    TapResult tapNode(Node* node, int id = 0);
    // Press, then release.
    void key(int code);

    // ---- Java -------------------------------------------------------------------------------
    enum class Caller { ThisThread, HelperThread };
    // Calls a native entry point as the Java side would; HelperThread runs the call on a helper
    // thread and joins it. False when nothing was called.
    template <class... Args>
    bool invokeNative(Caller caller, const std::string& className, const std::string& method,
                      const Args&... args);
    bool scriptJava(const std::string& method, FakeActivity::Script fn);
    bool removeJava(const std::string& method);

    // ---- journals ---------------------------------------------------------------------------
    const std::vector<LogLine>& logLines() const;
    std::vector<JavaCall> javaCalls() const;
    std::vector<JavaCall> javaMismatches() const;
    const std::vector<SoundRecord>& sounds() const;
    const std::vector<MessageBoxRecord>& messageBoxes() const;
    const std::vector<KeyValueStore::Write>& kvWrites() const;
    const std::vector<KeyValueStore::Flush>& kvFlushes() const;
    const std::vector<KeyValueStore::Mismatch>& kvMismatches() const;
    const std::vector<assets::SyntheticRecord>& syntheticAssets() const;
    const std::vector<RefusedPath>& refusedPaths() const;
    void clearJournals();

    // ---- inspection -------------------------------------------------------------------------
    // A null root dumps the running scene.
    std::string dumpTree(const Node* root = nullptr, bool withInternals = false) const;
    std::vector<EventListener*> listenerOrder(ListenerType type = ListenerType::TouchOneByOne) const;
    std::vector<Action*> runningActions(const Node* node) const;
    // Below `root` (null = the running scene), depth first in child order: the first node with
    // that name, or, for a path "a/b/c", the child chain by name from the root.
    Node* find(const std::string& nameOrPath, Node* root = nullptr) const;
    Node* find(int tag, Node* root = nullptr) const;
    // Tears the platform down first if it still runs.
    LeakReport leakReport();
    RenderRecorder captureRender() const;

private:
    bool m_javaMismatchAborts = true;
    std::size_t m_journalLimitBefore = 0;
    bool ready(const char* what) const;
    void removeOwnedDirs();

    BootOptions m_options;
    AppFactory m_factory;
    std::string m_tempBase;     // removed at destruction
    bool m_ownsAssetRoot = false;
    bool m_booted = false;
    std::uint64_t m_serialBaseline = 0;
    std::vector<KeptNode> m_kept;
};

template <class... Args>
bool Harness::invokeNative(Caller caller, const std::string& className, const std::string& method,
                           const Args&... args) {
    if (!ready("invokeNative")) return false;
    if (caller == Caller::ThisThread) return java().invokeNative(className, method, args...);
    bool called = false;
    std::thread helper([&] { called = java().invokeNative(className, method, args...); });
    helper.join();
    return called;
}

}  // namespace test
}  // namespace platform
