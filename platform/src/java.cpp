/*
 * Answers static Java calls without a Java VM and carries calls the other way to registered native
 * functions, recording both. A call out is parsed, checked against its signature and looked up in
 * the fake activity, whose script or default answer supplies the result. A call in is checked
 * against the signature given at registration before the native function runs. Each path files its
 * record through journal, unless a mismatch is set to abort the process. The bridge takes one
 * mutex around its shared state and releases it before running scripts, natives or listeners, so
 * these may call the bridge again.
 */
#include "platform/java.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

// The one object type the signature parser accepts. The table of activity methods is built from
// the same constant, so both sides compare equal as text.
constexpr const char* kS = "Ljava/lang/String;";

// Repeats the String descriptor for a run of n string parameters; zero or less gives an empty
// text.
std::string strings(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += kS;
    return out;
}

// The case numbers are positions in the JavaValue variant, so reordering its alternatives breaks
// this and javaText together. A null (7) counts as String, which lets a null answer pass for a
// method returning String; an empty value falls to Void.
JavaType typeOf(const JavaValue& v) {
    switch (v.index()) {
        case 1: return JavaType::Boolean;
        case 2: return JavaType::Int;
        case 3: return JavaType::Long;
        case 4: return JavaType::Float;
        case 5: return JavaType::Double;
        case 6:
        case 7: return JavaType::String;
        default: return JavaType::Void;
    }
}

// Gives the fewest digits that read back as the same value, so 0.1f becomes 0.1 and not a longer
// expansion. The buffer is far larger than any shortest float or double, so the error code is not
// examined.
template <class F>
std::string shortest(F f) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Starts the record for either direction. The outcome is not touched here; the failing paths of
// the bridge assign it later.
JavaCall newRecord(bool native, const std::string& className, const std::string& method,
                   const std::vector<JavaBridge::Arg>& args) {
    JavaCall c;
    // Natives may come from another thread: the harness invokes them between frames, so the
    // frame counter and the clock are not moving while they are read.
    c.frame = Runtime::exists() ? Runtime::instance().frameIndex() : 0;
    c.millis = clock::monotonicMillis();
    c.native = native;
    c.className = className;
    c.method = method;
    for (const JavaBridge::Arg& a : args) {
        // The values and their texts are pushed together, so index i means the same argument in
        // both lists.
        c.values.push_back(a.value);
        c.args.push_back(javaText(a.value));
    }
    return c;
}

// The first disagreement between the arguments and the signature, or "".
std::string checkArgs(const JavaSignature& sig, const std::vector<JavaBridge::Arg>& args) {
    // The count is compared first because the loop below indexes both lists by the same i.
    if (args.size() != sig.args.size()) {
        return format("%zu argument(s) for a signature taking %zu", args.size(), sig.args.size());
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Compares the type stated in the Arg, not the alternative its value holds. Positions are
        // reported from 1, so i = 0 is "argument 1".
        if (args[i].type != sig.args[i]) {
            return format("argument %zu is %s, the signature takes %s", i + 1,
                          javaTypeName(args[i].type), javaTypeName(sig.args[i]));
        }
    }
    return std::string();
}

// Why a string argument cannot become a Java string (null ones only when `nullAllowed` is false).
std::string badString(const std::vector<JavaBridge::Arg>& args, bool nullAllowed) {
    // Stops at the first bad argument. Calls out to Java pass nullAllowed as false, native
    // invocations pass true; malformed UTF-8 is refused in both directions.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (std::holds_alternative<JavaNull>(args[i].value) && !nullAllowed) {
            return format("argument %zu is a null string", i + 1);
        }
        if (const std::string* s = std::get_if<std::string>(&args[i].value)) {
            if (!isValidUtf8(*s)) return format("argument %zu is not valid UTF-8", i + 1);
        }
    }
    return std::string();
}

}  // namespace

const char* javaTypeName(JavaType t) {
    switch (t) {
        case JavaType::Void: return "void";
        case JavaType::Boolean: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::Float: return "float";
        case JavaType::Double: return "double";
        case JavaType::String: return "String";
    }
    return "?";
}

// Reads one JNI signature, such as (IZ)V into the arguments Int and Boolean with the result Void.
// Arrays, other classes and the byte, char and short letters are refused. The output is written on
// success alone, so a failed parse leaves the caller's object as it was.
bool parseJavaSignature(const std::string& text, JavaSignature& out) {
    JavaSignature sig;
    std::size_t i = 0;
    // Reads one type at i and moves i past it; when it returns false, the whole parse is given up.
    auto readType = [&](JavaType& t, bool allowVoid) {
        if (i >= text.size()) return false;
        switch (text[i]) {
            case 'Z': t = JavaType::Boolean; break;
            case 'I': t = JavaType::Int; break;
            case 'J': t = JavaType::Long; break;
            case 'F': t = JavaType::Float; break;
            case 'D': t = JavaType::Double; break;
            case 'V':
                if (!allowVoid) return false;
                t = JavaType::Void;
                break;
            case 'L':
                // The comparison covers the full descriptor including its semicolon; a text that
                // ends early compares as different instead of being read past its end.
                if (text.compare(i, std::char_traits<char>::length(kS), kS) != 0) return false;
                t = JavaType::String;
                i += std::char_traits<char>::length(kS);
                return true;
            default: return false;
        }
        ++i;
        return true;
    };
    if (text.empty() || text[0] != '(') return false;
    i = 1;
    while (i < text.size() && text[i] != ')') {
        JavaType t = JavaType::Void;
        // Void is refused as a parameter, so (V)V does not parse.
        if (!readType(t, false)) return false;
        sig.args.push_back(t);
    }
    // The loop also stops at the end of the text, as for "(I", where no closing parenthesis was
    // found.
    if (i >= text.size()) return false;
    ++i;  // ')'
    // Nothing may follow the result type: ()V parses, ()VI does not.
    if (!readType(sig.result, true) || i != text.size()) return false;
    out = sig;
    return true;
}

// The text of a null is the same as that of the string "null"; code that must tell them apart has
// to look at the value itself. An empty value gives an empty text.
std::string javaText(const JavaValue& v) {
    switch (v.index()) {
        case 1: return std::get<bool>(v) ? "true" : "false";
        case 2: return std::to_string(std::get<std::int32_t>(v));
        case 3: return std::to_string(std::get<std::int64_t>(v));
        case 4: return shortest(std::get<float>(v));
        case 5: return shortest(std::get<double>(v));
        case 6: return std::get<std::string>(v);
        case 7: return "null";
        default: return std::string();
    }
}

// Decodes each sequence to its code point, since the lead byte alone does not rule out overlong
// forms, surrogates or values that are too large. An empty string is valid.
bool isValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // UTF-8 itself permits a zero byte, but a text handed over as a C string would end there.
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;  // a stray continuation byte, an overlong lead or beyond U+10FFFF
        }
        // A sequence cut off by the end of the string is refused before its missing bytes are
        // read.
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses what the lead byte ranges let through: E0 80 80 is an overlong 0, ED A0 80 is
        // the surrogate 0xD800 and F4 90 80 80 is 0x110000.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

// Builds a one-line form of a record, for example: java getLocaleInfo ()Ljava/lang/String; ->
// "US". The class name is left out.
std::string describe(const JavaCall& c) {
    std::string line = (c.native ? "native " : "java ") + c.method;
    if (!c.signature.empty()) line += " " + c.signature;
    for (const JavaValue& v : c.values) {
        // Strings are quoted, so the string "null" and a null argument look different in the line.
        line += std::holds_alternative<std::string>(v) ? " \"" + javaText(v) + "\"" : " " + javaText(v);
    }
    switch (c.outcome) {
        case JavaOutcome::Called: {
            // The result type is read from the end of the signature text, so no second parse is
            // needed. A result is shown for calls out that return something, since natives return
            // void.
            const bool isVoid = c.signature.size() >= 2 && c.signature.compare(c.signature.size() - 2, 2, ")V") == 0;
            if (!c.native && !isVoid) {
                // String is the sole object type a parsed signature can return, so a final
                // semicolon is enough to recognise it.
                const bool isString = c.signature.size() > 1 && c.signature.back() == ';';
                line += " -> " + (isString ? "\"" + c.result + "\"" : c.result);
            }
            break;
        }
        case JavaOutcome::Missing: line += " missing (" + c.detail + ")"; break;
        case JavaOutcome::Skipped: line += " skipped (" + c.detail + ")"; break;
        case JavaOutcome::Mismatch: line += " MISMATCH (" + c.detail + ")"; break;
    }
    return line;
}

// ---- the fake activity ----------------------------------------------------------------------

FakeActivity::FakeActivity() {
    const std::string v = ")V";
    // Each method starts present and without a script, so it gives its default answer until a test
    // or harness changes it.
    auto add = [this](const std::string& name, const std::string& sig, JavaValue answer) {
        m_methods.push_back(Method{name, sig, std::move(answer), Script(), true});
    };
    // The one method here that returns a value. The void methods below carry an empty answer,
    // which callStaticChecked would drop in any case.
    add("getLocaleInfo", std::string("()") + kS, JavaValue(std::string("US")));
    add("FirebaseAnalyticsSendLog", "(" + strings(7) + v, JavaValue());
    add("AnalyticsSendLog", "(" + strings(7) + v, JavaValue());
    add("fnNotificationSettingJNI", "(" + strings(4) + v, JavaValue());
    add("fnNotificationCancelJNI", "(" + strings(1) + v, JavaValue());
    // Expands to three String descriptors, then three ints, then )V. A caller's signature must
    // match this text exactly.
    add("fnHeartChargeAlarmJNI", "(" + strings(3) + "III" + v, JavaValue());
    add("ShowADs", "(I" + v, JavaValue());
    add("GoReview", "(" + v, JavaValue());
    add("getAdId", "(" + strings(1) + v, JavaValue());
    add("SendMail", "(" + strings(2) + v, JavaValue());
    add("fnFaceBookLogInJNI", "(" + v, JavaValue());
    add("fnFaceBookLogOut", "(" + v, JavaValue());
    add("fnFaceBookLoginCheck", "(" + v, JavaValue());
    add("fnFirebaseRealTimeDBReadyJNI", "(" + v, JavaValue());
    add("fnFirebaseRealTimeDBDisconnectJNI", "(" + v, JavaValue());
    add("fnFirebaseRealTimeDBConnectCheckJNI", "(" + v, JavaValue());
    add("fnFirebaseRealTimeDBWriteJNI", "(" + strings(2) + v, JavaValue());
    add("fnFirebaseRealTimeDBUpdateJNI", "(" + strings(2) + v, JavaValue());
    add("fnFirebaseRealTimeDBReadJNI", "(" + strings(1) + v, JavaValue());
}

// The returned pointer leads into the method vector. It stays good because the methods below
// change entries in place and do not add or erase any.
FakeActivity::Method* FakeActivity::findMutable(const std::string& method) {
    for (Method& m : m_methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

// Also finds methods that were removed, so the caller has to test the present flag.
const FakeActivity::Method* FakeActivity::find(const std::string& method) const {
    for (const Method& m : m_methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

// Replaces any earlier script. An empty function brings back the default answer, because
// callStaticChecked tests the script before running it. No lock is taken here.
bool FakeActivity::script(const std::string& method, Script fn) {
    Method* m = findMutable(method);
    if (!m) {
        log("java: cannot script %s: the activity does not declare it", method.c_str());
        return false;
    }
    m->script = std::move(fn);
    return true;
}

// Clears a flag and keeps the entry, so restore can bring the method back and a second remove
// still succeeds.
bool FakeActivity::remove(const std::string& method) {
    Method* m = findMutable(method);
    if (!m) {
        log("java: cannot remove %s: the activity does not declare it", method.c_str());
        return false;
    }
    m->present = false;
    return true;
}

// Undoes both script and remove. Default answers need no reset, as nothing here changes them after
// construction.
void FakeActivity::restore() {
    for (Method& m : m_methods) {
        m.present = true;
        m.script = Script();
    }
}

// Lists the declared methods, including those currently removed.
std::vector<std::string> FakeActivity::methodNames() const {
    std::vector<std::string> out;
    for (const Method& m : m_methods) out.push_back(m.name);
    return out;
}

// ---- the bridge -----------------------------------------------------------------------------

JavaBridge& java() {
    static JavaBridge instance;
    return instance;
}

// Files the record by direction, and a mismatch a second time in its own list.
void JavaBridge::journal(JavaCall call) {
    Listener listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        (call.native ? m_invocations : m_calls).push_back(call);
        if (call.outcome == JavaOutcome::Mismatch) m_mismatches.push_back(call);
        listener = m_listener;
    }
    // The listener is a copy taken under the lock and runs after its release. The mutex is not
    // recursive, so a listener that asks for calls() would otherwise deadlock.
    if (listener) listener(call);
}

// Callers fill in the detail first; the outcome is set here. With aborting on, the process ends
// before the record reaches the journal, so the message on stderr has to carry all the facts.
void JavaBridge::mismatch(JavaCall call) {
    call.outcome = JavaOutcome::Mismatch;
    log("java: MISMATCH %s.%s %s: %s", call.className.c_str(), call.method.c_str(),
        call.signature.c_str(), call.detail.c_str());
    bool aborts = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        aborts = m_mismatchAborts;
    }
    if (aborts) {
        std::fprintf(stderr, "java: signature mismatch in %s.%s %s: %s\n", call.className.c_str(),
                     call.method.c_str(), call.signature.c_str(), call.detail.c_str());
        std::abort();
    }
    journal(std::move(call));
}

// Checks run from the call itself to the activity: signature, arguments, result type, strings,
// then lookup. A wrong signature is therefore reported as a mismatch even when the method has been
// removed. Each failure returns nullopt after filing a record.
std::optional<JavaValue> JavaBridge::callStaticChecked(const std::string& className,
                                                       const std::string& method,
                                                       const std::string& signature,
                                                       JavaType resultKind,
                                                       const std::vector<Arg>& args) {
    JavaCall c = newRecord(false, className, method, args);
    c.signature = signature;

    JavaSignature sig;
    if (!parseJavaSignature(signature, sig)) {
        c.detail = "the signature does not parse";
        mismatch(std::move(c));
        return std::nullopt;
    }
    c.detail = checkArgs(sig, args);
    // A call read as Boolean may also name a void method. It then succeeds with an empty value,
    // which the caller must be ready for.
    const bool resultFits = resultKind == JavaType::Boolean
                                ? (sig.result == JavaType::Void || sig.result == JavaType::Boolean)
                                : resultKind == sig.result;
    if (c.detail.empty() && !resultFits) {
        c.detail = format("the result is read as %s, the signature returns %s",
                          javaTypeName(resultKind), javaTypeName(sig.result));
    }
    if (!c.detail.empty()) {
        mismatch(std::move(c));
        return std::nullopt;
    }
    c.detail = badString(args, false);
    if (!c.detail.empty()) {
        log("java: %s.%s skipped: %s", className.c_str(), method.c_str(), c.detail.c_str());
        c.outcome = JavaOutcome::Skipped;
        journal(std::move(c));
        return std::nullopt;
    }

    FakeActivity::Script script;
    JavaValue answer;
    {
        // The script and the default answer are copied out, so the method pointer is not used
        // after the lock ends and the script runs unlocked.
        std::lock_guard<std::mutex> lock(m_mutex);
        const FakeActivity::Method* m = m_activity.find(method);
        if (className != kActivityClass) {
            c.detail = "no class " + className;
        } else if (!m || !m->present) {
            c.detail = "no method " + method;
        } else if (m->signature != signature) {
            c.detail = "the activity declares " + method + m->signature;
        } else {
            script = m->script;
            answer = m->defaultAnswer;
        }
    }
    if (!c.detail.empty()) {
        log("java: %s.%s %s not found; call skipped", className.c_str(), method.c_str(),
            signature.c_str());
        c.outcome = JavaOutcome::Missing;
        journal(std::move(c));
        return std::nullopt;
    }

    if (script) {
        JavaValue scripted = script(c.values);
        // A script that returns an empty value keeps the default answer, so it can merely observe
        // the call.
        if (!std::holds_alternative<std::monostate>(scripted)) answer = std::move(scripted);
    }
    // A void method drops whatever its script returned. Otherwise the answer must have the
    // declared type exactly: an int answer for a method returning long is a mismatch, found after
    // the script has already run.
    if (sig.result == JavaType::Void) {
        answer = JavaValue();
    } else if (typeOf(answer) != sig.result) {
        c.detail = format("the scripted answer is %s, the method returns %s",
                          typeOf(answer) == JavaType::Void ? "empty" : javaTypeName(typeOf(answer)),
                          javaTypeName(sig.result));
        mismatch(std::move(c));
        return std::nullopt;
    } else if (std::holds_alternative<JavaNull>(answer)) {
        answer = JavaValue(std::string());  // a null Java string reads as the empty text
    }
    c.result = javaText(answer);
    journal(std::move(c));
    return answer;
}

// Natives must return void. The parsed signature is stored with its text, so each invocation can
// check arguments without parsing again.
bool JavaBridge::registerNative(const std::string& className, const std::string& method,
                                const std::string& signature, NativeFn fn) {
    JavaSignature sig;
    if (!parseJavaSignature(signature, sig) || sig.result != JavaType::Void) {
        log("java: native %s.%s not registered: unusable signature %s", className.c_str(),
            method.c_str(), signature.c_str());
        return false;
    }
    if (!fn) {
        log("java: native %s.%s not registered: no function", className.c_str(), method.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto key = std::make_pair(className, method);
    if (m_natives.count(key)) {
        log("java: native %s.%s registered again; the new function replaces the old",
            className.c_str(), method.c_str());
    }
    m_natives[key] = Native{signature, sig, std::move(fn)};
    return true;
}

// Returns whether something was registered. An invocation that already took its copy of the
// function still runs it.
bool JavaBridge::unregisterNative(const std::string& className, const std::string& method) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_natives.erase(std::make_pair(className, method)) > 0;
}

bool JavaBridge::isNativeRegistered(const std::string& className, const std::string& method) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_natives.count(std::make_pair(className, method)) > 0;
}

void JavaBridge::clearNatives() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_natives.clear();
}

// Returns true once the function has run, and false if it was not called.
bool JavaBridge::invokeNativeChecked(const std::string& className, const std::string& method,
                                     const std::vector<Arg>& args) {
    JavaCall c = newRecord(true, className, method, args);
    Native native;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_natives.find(std::make_pair(className, method));
        if (it != m_natives.end()) {
            // Copying the entry keeps the function alive if it is replaced or unregistered while
            // it runs.
            native = it->second;
            found = true;
        }
    }
    if (!found) {
        c.detail = "no entry point registered";
        log("java: native %s.%s is not registered; nothing called", className.c_str(),
            method.c_str());
        c.outcome = JavaOutcome::Missing;
        journal(std::move(c));
        return false;
    }
    c.signature = native.signature;
    c.detail = checkArgs(native.parsed, args);
    if (!c.detail.empty()) {
        mismatch(std::move(c));
        return false;
    }
    // Java may pass null strings, but never malformed ones.
    c.detail = badString(args, true);
    if (!c.detail.empty()) {
        log("java: native %s.%s skipped: %s", className.c_str(), method.c_str(), c.detail.c_str());
        c.outcome = JavaOutcome::Skipped;
        journal(std::move(c));
        return false;
    }
    // The values are copied before the record is moved away. Journaling comes first so that the
    // listener hears of the invocation before any calls the native function makes.
    const std::vector<JavaValue> values = c.values;
    journal(std::move(c));
    native.fn(values);
    return true;
}

void JavaBridge::setMismatchAborts(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mismatchAborts = on;
}

// This getter and the two below return copies, so the caller can walk the list while further calls
// are recorded.
std::vector<JavaCall> JavaBridge::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<JavaCall> JavaBridge::nativeInvocations() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_invocations;
}

std::vector<JavaCall> JavaBridge::mismatches() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mismatches;
}

void JavaBridge::clearJournal() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_invocations.clear();
    m_mismatches.clear();
}

// An empty function turns notification off, since journal tests it before calling.
void JavaBridge::setListener(Listener fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(fn);
}

// Restores the activity and drops natives and journals under one lock, so no thread using the
// bridge sees half of it. The listener and the abort setting stay as they are.
void JavaBridge::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_activity.restore();
    m_natives.clear();
    m_calls.clear();
    m_invocations.clear();
    m_mismatches.clear();
}

}  // namespace platform
