/*
 * Runs an app on the platform inside a test process, feeds it frames, time and input, and reads
 * back what happened. The constructor notes an object serial as baseline and prepares directories;
 * boot() starts the platform and the app, and teardown() shuts it down after noting nodes that
 * still hold actions outside the scene. leakReport() tears down first and then lists live objects
 * with serials above the baseline. Calls that need the runtime pass through ready(), which logs
 * and refuses when nothing is booted. tapNode() goes furthest into the platform: it swaps the
 * claimants' ended call-backs for recorders during one tap.
 */
#include "platform/testing/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/action.h"
#include "platform/action_runner.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/dump.h"
#include "platform/node.h"
#include "platform/shader.h"
#include "platform/ui_widget.h"

namespace platform {
namespace test {
namespace fs = std::filesystem;

namespace {

// A fresh directory under the system temp dir ("" on failure).
std::string makeTempBase() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / "velmora-harness-XXXXXX").string();
    // mkdtemp() overwrites the trailing X characters in place, so it needs a writable,
    // null-terminated buffer rather than the string's own constant data.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return std::string();
    return std::string(buf.data());
}

// Copies the type and names as text, so a claim can still be printed after its node is gone.
// Without a node, both node strings stay empty.
TapClaim claimOf(const EventListener* l) {
    TapClaim c;
    c.listener = l;
    c.node = l->node();
    if (c.node) {
        c.nodeType = c.node->typeName();
        c.nodeName = c.node->name();
    }
    c.listenerName = l->debugName();
    return c;
}

// The widget whose own listener `l` is, or null.
ui::WidgetNode* widgetOf(const EventListener* l) {
    auto* w = dynamic_cast<ui::WidgetNode*>(l->node());
    // A widget can also be the node of some other listener; comparing with its own touch listener
    // keeps such a claim from being reported as a widget callback.
    return (w && w->touchListener() == l) ? w : nullptr;
}

// What one tap saw at its ended call-backs.
struct EndedLog {
    std::vector<TapClaim> ended;
    std::vector<WidgetCallback> callbacks;
};

// Stands in for a claimant's ended call-back during one tap: notes that the claimant got the
// ended (and, for a widget, whether it was still highlighted, which decides callback 2 or 3),
// then calls the original. The call may destroy this object (a widget that removes itself clears
// its listener's call-backs), so only copies are used once it runs.
struct EndedRecorder {
    std::shared_ptr<EndedLog> log;
    std::function<void(Touch&)> original;
    const EventListener* listener = nullptr;

    void operator()(Touch& t) const {
        std::shared_ptr<EndedLog> logHold = log;
        std::function<void(Touch&)> fn = original;
        const EventListener* l = listener;
        // Noted before the original runs: that call drops the highlight and may release the node
        // whose names are read here.
        logHold->ended.push_back(claimOf(l));
        if (ui::WidgetNode* w = widgetOf(l)) {
            logHold->callbacks.push_back({w, w->name(), w->isHighlighted() ? 2 : 3});
        }
        if (fn) fn(t);
    }
};

bool inRunningScene(const Node* n) {
    if (!Runtime::exists()) return false;
    // Climbs to the topmost parent, so the running scene itself counts as inside. The node must
    // not be null.
    const Node* root = n;
    while (root->parent()) root = root->parent();
    return root == Runtime::instance().runningScene();
}

Node* findByName(Node* root, const std::string& name) {
    // Walks depth first without recursion. Children are pushed in reverse so the first one is
    // popped first: for children A (with child A1) and B, the order is A, A1, B. The root itself
    // is not compared.
    std::vector<Node*> stack(root->children().rbegin(), root->children().rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->name() == name) return n;
        stack.insert(stack.end(), n->children().rbegin(), n->children().rend());
    }
    return nullptr;
}

Node* findByTag(Node* root, int tag) {
    // Same walk as findByName(), so the first match in child order wins here too.
    std::vector<Node*> stack(root->children().rbegin(), root->children().rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->tag() == tag) return n;
        stack.insert(stack.end(), n->children().rbegin(), n->children().rend());
    }
    return nullptr;
}

}  // namespace

// ---- results --------------------------------------------------------------------------------

bool TapResult::claimedBy(const EventListener* l) const {
    // Compares addresses without following them, so it also works when the listener has since been
    // destroyed.
    return std::any_of(claimed.begin(), claimed.end(),
                       [l](const TapClaim& c) { return c.listener == l; });
}

std::vector<int> TapResult::callbacksOf(const Node* widget) const {
    // A widget that claims the tap and is still highlighted at the end yields {0, 2}; one that
    // lost its highlight in between yields {0, 3}.
    std::vector<int> out;
    for (const auto& c : callbacks) {
        if (c.widget == widget) out.push_back(c.type);
    }
    return out;
}

std::string LeakReport::text() const {
    std::string out;
    for (const auto& o : live) {
        // The casts give %llu the exact type it expects, whatever type the 64-bit serial is on
        // this platform.
        out += format("live %s serial=%llu refs=%d\n", o.type.c_str(),
                      static_cast<unsigned long long>(o.serial), o.refs);
    }
    for (const auto& k : keptByPausedActions) {
        out += format("kept %s name=\"%s\" tag=%d serial=%llu by %d paused action(s) outside the scene\n",
                      k.type.c_str(), k.name.c_str(), k.tag,
                      static_cast<unsigned long long>(k.serial), k.actions);
    }
    return out;
}

// ---- construction ---------------------------------------------------------------------------

Harness::Harness(BootOptions options)
    : m_journalLimitBefore(logging::journalLimit()), m_options(std::move(options)) {
    // Raises the limit but never lowers it: an earlier limit of 100000 lines stays at 100000.
    logging::setJournalLimit(std::max(kJournalLines, m_journalLimitBefore));
    // The built-in shader programs live for the whole process; make them before the baseline so
    // they never count as leaks.
    programCache();
    {
        CountedObject probe;
        // The probe exists only to draw a serial. Objects made afterwards are told apart by a
        // higher one, and the probe itself is gone at the end of the block.
        m_serialBaseline = probe.serial();
    }
    // One base directory serves both missing paths, and none is made when both are given. If
    // making it fails, the paths stay empty and boot() refuses.
    if (m_options.assetRoot.empty() || m_options.writableDir.empty()) {
        m_tempBase = makeTempBase();
        if (m_tempBase.empty()) {
            log("Harness: cannot make a temp dir; the harness will not boot");
            return;
        }
    }
    std::error_code ec;
    if (m_options.assetRoot.empty()) {
        m_options.assetRoot = m_tempBase + "/assets";
        fs::create_directories(m_options.assetRoot, ec);
        // This flag opens writeAsset(); with a given asset root it stays false and that directory
        // is not written to.
        m_ownsAssetRoot = true;
    }
    if (m_options.writableDir.empty()) {
        m_options.writableDir = m_tempBase + "/save";
        fs::create_directories(m_options.writableDir, ec);
    }
    if (ec) log("Harness: cannot make the temp dirs under %s", m_tempBase.c_str());
}

Harness::~Harness() {
    // The order matters: the platform shuts down before its directories disappear, and the journal
    // limit drops last so that lines logged by both steps still fall under the larger limit.
    teardown();
    removeOwnedDirs();
    logging::setJournalLimit(m_journalLimitBefore);
}

void Harness::removeOwnedDirs() {
    // An empty base means that both directories were given by the caller, so nothing may be
    // deleted. Clearing it at the end makes a second call do nothing.
    if (m_tempBase.empty()) return;
    std::error_code ec;
    fs::remove_all(m_tempBase, ec);
    if (ec) log("Harness: cannot remove %s: %s", m_tempBase.c_str(), ec.message().c_str());
    m_tempBase.clear();
}

bool Harness::writeAsset(const std::string& name, const std::string& bytes) {
    if (!m_ownsAssetRoot) {
        log("Harness::writeAsset: the asset root %s is a given fixture; not written",
            m_options.assetRoot.c_str());
        return false;
    }
    const fs::path rel(name);
    // Checks whole path components: "a..b.png" passes, while "a/../b.png" is refused even though
    // it would resolve inside the root.
    const bool escapes = std::any_of(rel.begin(), rel.end(), [](const fs::path& p) { return p == ".."; });
    if (name.empty() || rel.is_absolute() || escapes) {
        log("Harness::writeAsset: \"%s\" is not a name under the asset root", name.c_str());
        return false;
    }
    const fs::path full = fs::path(m_options.assetRoot) / rel;
    std::error_code ec;
    // For a name without folders the parent is the asset root itself, which normally exists
    // already; that is not an error.
    fs::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close(), so a failed open, a short write and a failed final flush all end up
    // here.
    if (ec || !out) {
        log("Harness::writeAsset: cannot write %s", full.string().c_str());
        return false;
    }
    // Kept look-up answers assume shipped files do not change; this one just did.
    files().forgetLookups();
    if (m_booted && name == "assets.manifest") assets::loadManifest();
    return true;
}

// ---- life cycle -----------------------------------------------------------------------------

bool Harness::ready(const char* what) const {
    // Both conditions are needed because the flag belongs to this harness, while the runtime is a
    // process-wide object that can be gone independently of it.
    if (m_booted && Runtime::exists()) return true;
    log("Harness::%s: the platform is not booted", what);
    return false;
}

bool Harness::boot(AppFactory factory) {
    if (m_booted) {
        log("Harness::boot: already booted; use reboot()");
        return false;
    }
    if (!factory) {
        log("Harness::boot: no app factory");
        return false;
    }
    if (m_options.assetRoot.empty() || m_options.writableDir.empty()) {
        log("Harness::boot: no asset root or writable dir");
        return false;
    }
    // Stored before the platform starts, since reboot() takes its factory from here.
    m_factory = std::move(factory);
    if (!bootPlatform(m_options)) return false;
    // A Java call whose arguments do not match its signature is a programming error: it aborts
    // the test instead of passing silently.
    java().setMismatchAborts(m_javaMismatchAborts);
    // Set before the app is made and launched, so that teardown() still has work to do when either
    // of those steps fails.
    m_booted = true;
    std::unique_ptr<AppHooks> app = m_factory();
    if (!app) {
        log("Harness::boot: the app factory made no app");
        return false;
    }
    if (!Runtime::instance().launch(std::move(app))) return false;
    Runtime::instance().stepFrames(1);
    return true;
}

bool Harness::reboot(RebootOptions options) {
    if (!ready("reboot")) return false;
    // A failed flush is logged but does not stop the restart.
    if (options.flushFirst && !store().flush()) log("Harness::reboot: the flush before the restart failed");
    // Taken as a copy, so m_factory stays filled during teardown; boot() then moves the copy back
    // into it.
    AppFactory factory = m_factory;
    // Inside a frame the teardown is ignored and m_booted stays true, so the boot() that follows
    // logs "already booted" and returns false.
    teardown();
    return boot(std::move(factory));
}

void Harness::teardown() {
    if (!m_booted) return;
    if (Runtime::exists() && Runtime::instance().inFrame()) {
        log("Harness::teardown: called inside a frame; ignored");
        return;
    }
    // Nodes outside the running scene that still hold actions were removed without cleanup (or
    // never added); the runtime's shutdown will free them, so note them now.
    if (Runtime::exists()) {
        // Has to run before shutdownPlatform(), after which neither the action runner nor the
        // scene can be asked.
        ActionRunner& runner = Runtime::instance().actions();
        for (const auto& o : registry::live()) {
            // Objects up to the baseline existed before this harness and are not its concern.
            if (o.serial <= m_serialBaseline) continue;
            const auto* node = dynamic_cast<const Node*>(o.object);
            if (!node || inRunningScene(node)) continue;
            const int count = runner.count(node);
            // Entries pile up over reboots, so leakReport() covers each platform run of this
            // harness. Nodes without actions are left out here; if they survive the shutdown, they
            // appear among the live objects.
            if (count > 0) m_kept.push_back({node->typeName(), node->name(), node->tag(), o.serial, count});
        }
    }
    shutdownPlatform();
    m_booted = false;
}

// ---- time -----------------------------------------------------------------------------------

void Harness::step(int frames) {
    if (ready("step")) Runtime::instance().stepFrames(frames);
}

void Harness::advance(double seconds) {
    if (ready("advance")) Runtime::instance().advance(seconds);
}

void Harness::setWall(std::int64_t seconds) {
    if (ready("setWall")) clock::setWallSeconds(seconds);
}

void Harness::background(double seconds) {
    if (!ready("background")) return;
    // Written as a negated comparison so that NaN is refused along with negative values. The upper
    // bound keeps the microsecond count within half the 64-bit range, which keeps the rounding and
    // cast below from overflowing.
    if (!(seconds >= 0.0) || seconds * 1e6 > static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2)) {
        log("Harness::background: invalid duration %f s", seconds);
        return;
    }
    Runtime& rt = Runtime::instance();
    rt.enterBackground();
    // 2.5 seconds becomes 2500000 microseconds. The clock moves between the two transitions and no
    // frame is stepped, so the app meets the whole gap at once on its return.
    clock::advanceMicros(static_cast<std::int64_t>(std::llround(seconds * 1e6)));
    rt.enterForeground();
}

// ---- input ----------------------------------------------------------------------------------

void Harness::touchDown(float x, float y, int id) {
    if (ready("touchDown")) Runtime::instance().input().touchBegan(id, Vec2(x, y));
}

void Harness::touchMove(float x, float y, int id) {
    if (ready("touchMove")) Runtime::instance().input().touchMoved(id, Vec2(x, y));
}

void Harness::touchUp(float x, float y, int id) {
    if (ready("touchUp")) Runtime::instance().input().touchEnded(id, Vec2(x, y));
}

void Harness::touchCancel(float x, float y, int id) {
    if (ready("touchCancel")) Runtime::instance().input().touchCancelled(id, Vec2(x, y));
}

void Harness::tap(float x, float y, int id) {
    // Both events go out back to back, with no move and no frame between them. Unlike tapNode(),
    // this does not look at what lies under the point.
    touchDown(x, y, id);
    touchUp(x, y, id);
}

bool Harness::drag(const std::vector<Vec2>& path, int id) {
    if (!ready("drag")) return false;
    if (path.size() < 2) {
        log("Harness::drag: a drag needs at least two points (got %zu)", path.size());
        return false;
    }
    InputRouter& input = Runtime::instance().input();
    input.touchBegan(id, path.front());
    // A path A, B, C is sent as began A, moved B, moved C, ended C. The last point is both moved
    // to and released at, so a widget updates its highlight there before the end decides between
    // ended and cancelled.
    for (std::size_t i = 1; i < path.size(); ++i) input.touchMoved(id, path[i]);
    input.touchEnded(id, path.back());
    return true;
}

TapResult Harness::tapNode(Node* node, int id) {
    TapResult result;
    // Leaves ok false and returns a copy of the result with the reason, so each check below can
    // both log and leave in one statement.
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        log("Harness::tapNode: %s", result.error.c_str());
        return result;
    };
    if (!ready("tapNode")) return fail("the platform is not booted");
    if (!node) return fail("no node");
    // Must come before anything reads the node: a pointer a test kept from an earlier find() may
    // refer to a destroyed object.
    if (!registry::isAlive(node)) return fail("the node is not alive");
    const std::string label = format("%s \"%s\"", node->typeName(), node->name().c_str());
    if (!inRunningScene(node)) return fail(label + " is not in the running scene");
    // Starts at the node itself, so the message can tell a hidden node from a hidden ancestor.
    for (const Node* n = node; n; n = n->parent()) {
        if (!n->isVisible()) {
            return fail(n == node ? label + " is hidden"
                                  : format("%s has a hidden ancestor %s \"%s\"", label.c_str(),
                                           n->typeName(), n->name().c_str()));
        }
    }
    InputRouter& input = Runtime::instance().input();
    // A second began under an id still in use would mix two touch sequences.
    if (input.hasActiveTouch(id)) return fail(format("touch %d is still active", id));

    // The centre of the node's box in world coordinates.
    const Size size = node->contentSize();
    const Vec2 corners[4] = {node->toWorld(Vec2(0.f, 0.f)), node->toWorld(Vec2(size.width, 0.f)),
                             node->toWorld(Vec2(0.f, size.height)),
                             node->toWorld(Vec2(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // A turned or scaled node needs all four corners. With corners at (200,300), (200,400),
    // (150,300) and (150,400), x spans 150 to 200 and y 300 to 400, so the tap lands on (175,350).
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const Vec2 centre((minX + maxX) * 0.5f, (minY + maxY) * 0.5f);

    Ref<Node> hold(node);  // the tap's call-backs may remove the node
    input.touchBegan(id, centre);
    // From here on ok means that the touch was sent, not that a listener claimed it; an empty
    // claimed list shows the latter.
    result.ok = true;
    std::vector<Ref<EventListener>> claimants;
    for (EventListener* l : input.claimants(id)) {
        // The references keep the listeners usable until their call-backs are restored, even if
        // the tap removes their nodes.
        claimants.emplace_back(l);
        result.claimed.push_back(claimOf(l));
        // A widget that claims a touch has already handled its began, so type 0 is filled in
        // afterwards instead of being recorded live.
        if (ui::WidgetNode* w = widgetOf(l)) result.callbacks.push_back({w, w->name(), 0});
    }
    if (claimants.empty()) return result;

    // Record who gets the ended by standing in for each claimant's ended call-back.
    auto endedLog = std::make_shared<EndedLog>();
    std::vector<std::pair<Ref<EventListener>, std::function<void(Touch&)>>> wrapped;
    for (const auto& l : claimants) {
        auto* touch = dynamic_cast<TouchListener*>(l.get());
        // Other kinds of listener have no ended call-back to stand in for; they appear in claimed
        // but not in ended.
        if (!touch) continue;
        // The original is kept twice: here for restoring it, and inside the recorder for calling
        // it.
        wrapped.emplace_back(l, touch->onEnded);
        touch->onEnded = EndedRecorder{endedLog, touch->onEnded, touch};
    }
    input.touchEnded(id, centre);
    // Put the originals back, unless a call-back replaced or cleared the stand-in meanwhile.
    for (auto& [l, original] : wrapped) {
        auto* touch = static_cast<TouchListener*>(l.get());
        // target() gives null when the function was cleared or now holds something else. The log
        // comparison also singles out this tap's own recorder from that of another tap.
        const auto* recorder = touch->onEnded.target<EndedRecorder>();
        if (recorder && recorder->log == endedLog) touch->onEnded = std::move(original);
    }
    result.ended = std::move(endedLog->ended);
    // The began entries are already in the list, so appending the ended ones keeps the firing
    // order.
    result.callbacks.insert(result.callbacks.end(), endedLog->callbacks.begin(),
                            endedLog->callbacks.end());
    return result;
}

void Harness::key(int code) {
    if (!ready("key")) return;
    // Press and release follow each other with no frame between, so code that polls a held key
    // once per frame does not see it down.
    Runtime::instance().input().keyPressed(code);
    Runtime::instance().input().keyReleased(code);
}

// ---- Java -----------------------------------------------------------------------------------

bool Harness::scriptJava(const std::string& method, FakeActivity::Script fn) {
    // Neither this nor removeJava() passes through ready(), so both reach java() whether or not a
    // platform is booted.
    return java().activity().script(method, std::move(fn));
}

bool Harness::removeJava(const std::string& method) { return java().activity().remove(method); }

// ---- journals -------------------------------------------------------------------------------

const std::vector<LogLine>& Harness::logLines() const { return logging::journal(); }
// The two Java journals come back as copies, which later calls do not change. The accessors
// returning references show the journal as it is when read.
std::vector<JavaCall> Harness::javaCalls() const { return java().calls(); }
std::vector<JavaCall> Harness::javaMismatches() const { return java().mismatches(); }
const std::vector<SoundRecord>& Harness::sounds() const { return audio().journal(); }
const std::vector<MessageBoxRecord>& Harness::messageBoxes() const { return messagebox::journal(); }
const std::vector<KeyValueStore::Write>& Harness::kvWrites() const { return store().writes(); }
const std::vector<KeyValueStore::Flush>& Harness::kvFlushes() const { return store().flushes(); }
const std::vector<KeyValueStore::Mismatch>& Harness::kvMismatches() const {
    return store().mismatches();
}
const std::vector<assets::SyntheticRecord>& Harness::syntheticAssets() const {
    return assets::syntheticJournal();
}
const std::vector<RefusedPath>& Harness::refusedPaths() const { return files().refusedPaths(); }

void Harness::clearJournals() {
    // Lets a test separate phases: what it reads next comes from later steps. Copies obtained
    // earlier from javaCalls() keep their entries.
    logging::clearJournal();
    java().clearJournal();
    audio().clearJournal();
    messagebox::clearJournal();
    store().clearJournals();
    assets::clearSyntheticJournal();
    files().clearRefusedPaths();
}

// ---- inspection -----------------------------------------------------------------------------

std::string Harness::dumpTree(const Node* root, bool withInternals) const {
    // A given root is dumped without a boot check; only the fallback to the running scene needs
    // the runtime.
    if (!root) {
        if (!ready("dumpTree")) return std::string();
        root = Runtime::instance().runningScene();
    }
    // The namespace is spelled out because the plain name would find this member function instead.
    return platform::dumpTree(root, withInternals);
}

std::vector<EventListener*> Harness::listenerOrder(ListenerType type) const {
    if (!ready("listenerOrder")) return {};
    return Runtime::instance().input().orderedListeners(type);
}

std::vector<Action*> Harness::runningActions(const Node* node) const {
    // A null node gives an empty list without a log line, unlike an unbooted platform.
    if (!ready("runningActions") || !node) return {};
    return Runtime::instance().actions().actionsOf(node);
}

Node* Harness::find(const std::string& nameOrPath, Node* root) const {
    if (!root) {
        if (!ready("find")) return nullptr;
        root = Runtime::instance().runningScene();
        if (!root) {
            log("Harness::find: no running scene");
            return nullptr;
        }
    }
    if (nameOrPath.empty()) {
        log("Harness::find: empty name");
        return nullptr;
    }
    // A bare name is searched at any depth, whereas each step of a path must be a direct child of
    // the one before: "ok" finds a nested button, "popup/ok" needs popup right under the root.
    if (nameOrPath.find('/') == std::string::npos) return findByName(root, nameOrPath);
    Node* n = root;
    std::size_t start = 0;
    // For "popup/ok" the passes take characters 0 to 4 and 6 to 7, then start becomes 9 and the
    // loop ends. The <= gives "popup/" one more pass with an empty part, which is reported. A step
    // that finds no child ends the loop and returns null without a log line.
    while (n && start <= nameOrPath.size()) {
        const std::size_t slash = std::min(nameOrPath.find('/', start), nameOrPath.size());
        const std::string part = nameOrPath.substr(start, slash - start);
        if (part.empty()) {
            log("Harness::find: empty step in the path \"%s\"", nameOrPath.c_str());
            return nullptr;
        }
        n = n->childByName(part);
        start = slash + 1;
    }
    return n;
}

Node* Harness::find(int tag, Node* root) const {
    // Refused up front, since a search for the value that means "no tag" could only hit an
    // arbitrary node.
    if (tag == kNoTag) {
        log("Harness::find: kNoTag (-1) is not a tag");
        return nullptr;
    }
    if (!root) {
        if (!ready("find")) return nullptr;
        root = Runtime::instance().runningScene();
        if (!root) {
            log("Harness::find: no running scene");
            return nullptr;
        }
    }
    return findByTag(root, tag);
}

LeakReport Harness::leakReport() {
    teardown();
    LeakReport report;
    for (auto& o : registry::live()) {
        // What is still alive after the shutdown and has a serial above the baseline was made
        // during this harness's life and kept by someone.
        if (o.serial > m_serialBaseline) report.live.push_back(std::move(o));
    }
    // Copied rather than moved, so asking again still reports the same kept nodes.
    report.keptByPausedActions = m_kept;
    return report;
}

RenderRecorder Harness::captureRender() const {
    // On either failure the caller gets a default-constructed recorder, with the reason in the
    // log.
    if (!ready("captureRender")) return RenderRecorder();
    SceneRoot* scene = Runtime::instance().runningScene();
    if (!scene) {
        log("Harness::captureRender: no running scene");
        return RenderRecorder();
    }
    return platform::captureRender(scene);
}

}  // namespace test
}  // namespace platform
