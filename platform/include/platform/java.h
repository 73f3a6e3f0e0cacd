#pragma once
// The Java side, headless: a bridge for static calls into the app's activity, a recording fake of
// that activity, and the registry of native entry points the Java side calls back into.
//
// Static calls. `callStatic<R>(class, method, signature, args...)` parses the JNI signature and
// checks the C++ argument types and R against it:
//   Z bool   I int32_t   J int64_t   F float   D double   Ljava/lang/String; a string
//   (const char*, std::string or nullptr)   V void, for which R is bool (true once called).
// A mismatch is a programming error: it is logged, journaled as a mismatch (tests assert there is
// none) and, with setMismatchAborts(true), aborts. A null or invalid UTF-8 string skips the call,
// as making the Java string would fail. A class or method the fake activity does not provide is a
// silent skip: an empty result, journaled as missing. Otherwise the call is journaled and answered
// by the fake activity (a scripted answer, else the method's default).
//
// Native entry points. The game registers one function per entry point; `invokeNative` runs it on
// the calling thread, as the Java side would from its own threads. An entry function therefore
// only copies its arguments and posts the work to the engine thread (Runtime::post).
//
// The journals are guarded, so natives may be invoked from any thread; static calls and the
// activity's scripts belong to the engine thread.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The app's main activity class (JNI form).
constexpr const char* kActivityClass = "org/velmora/game/AppActivity";

enum class JavaType { Void, Boolean, Int, Long, Float, Double, String };
const char* javaTypeName(JavaType t);

struct JavaSignature {
    std::vector<JavaType> args;
    JavaType result = JavaType::Void;
};
// Parses "(args)result" with the types above; false for anything else (V only as the result).
bool parseJavaSignature(const std::string& text, JavaSignature& out);

// A null Java string.
struct JavaNull {
    bool operator==(const JavaNull&) const { return true; }
};
// An argument or answer; monostate stands for no value (void, or "use the default answer").
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaNull>;
// The text form used in journals: true/false, decimal numbers (shortest exact form), the string
// itself, "null"; "" for no value.
std::string javaText(const JavaValue& v);
// Strict UTF-8 (no overlong forms, surrogates or NUL bytes): what a Java string can be made from.
bool isValidUtf8(const std::string& s);

enum class JavaOutcome { Called, Missing, Skipped, Mismatch };

// One static call or native invocation.
struct JavaCall {
    std::uint64_t frame = 0;
    std::int64_t millis = 0;
    bool native = false;              // an entry point invoked from the Java side
    std::string className;
    std::string method;
    std::string signature;
    std::vector<std::string> args;    // text form
    std::vector<JavaValue> values;
    JavaOutcome outcome = JavaOutcome::Called;
    std::string detail;               // why it was missing, skipped or a mismatch
    std::string result;               // text of the answer (static calls)
};
// One journal line, e.g. `java ShowADs (I)V 7` or `java getLocaleInfo ()Ljava/lang/String; -> "US"`.
std::string describe(const JavaCall& c);

// The fake activity: every static method the game calls, with default answers (void methods
// succeed, getLocaleInfo answers "US"). Tests script answers or remove methods.
class FakeActivity {
public:
    // Gets the call's arguments; returns the answer, or monostate for the default answer.
    using Script = std::function<JavaValue(const std::vector<JavaValue>& args)>;
    struct Method {
        std::string name;
        std::string signature;
        JavaValue defaultAnswer;
        Script script;
        bool present = true;
    };

    FakeActivity();
    // False (and a log line) for a method the activity does not declare. A null fn unscripts.
    bool script(const std::string& method, Script fn);
    // The method disappears: calls to it are then skipped as missing.
    bool remove(const std::string& method);
    // Back to the declared table: every method present, no scripts.
    void restore();
    // The declared method, present or not; null when it is not declared.
    const Method* find(const std::string& method) const;
    std::vector<std::string> methodNames() const;

private:
    Method* findMutable(const std::string& method);
    std::vector<Method> m_methods;
};

class JavaBridge {
public:
    using NativeFn = std::function<void(const std::vector<JavaValue>& args)>;
    using Listener = std::function<void(const JavaCall&)>;

    template <class R, class... Args>
    std::optional<R> callStatic(const std::string& className, const std::string& method,
                                const std::string& signature, const Args&... args);

    // Registers the function behind `class.method` (the signature's result must be V). A second
    // registration replaces the first.
    bool registerNative(const std::string& className, const std::string& method,
                        const std::string& signature, NativeFn fn);
    bool unregisterNative(const std::string& className, const std::string& method);
    bool isNativeRegistered(const std::string& className, const std::string& method) const;
    void clearNatives();
    // Calls the registered function on this thread with the arguments checked against its
    // signature (null strings are allowed, as Java passes them). False when nothing was called.
    template <class... Args>
    bool invokeNative(const std::string& className, const std::string& method, const Args&... args);

    // Scripts and removals (engine thread).
    FakeActivity& activity() { return m_activity; }

    void setMismatchAborts(bool on);
    std::vector<JavaCall> calls() const;            // static calls
    std::vector<JavaCall> nativeInvocations() const;
    std::vector<JavaCall> mismatches() const;       // of both kinds
    void clearJournal();
    // Called with every static call and native invocation as it is journaled.
    void setListener(Listener fn);
    // Activity restored, journals cleared, natives unregistered.
    void reset();

    // ---- plumbing of the templates ----------------------------------------------------------
    struct Arg {
        JavaType type;
        JavaValue value;
    };
    // What R accepts: Boolean covers V and Z.
    std::optional<JavaValue> callStaticChecked(const std::string& className, const std::string& method,
                                               const std::string& signature, JavaType resultKind,
                                               const std::vector<Arg>& args);
    bool invokeNativeChecked(const std::string& className, const std::string& method,
                             const std::vector<Arg>& args);

private:
    struct Native {
        std::string signature;
        JavaSignature parsed;
        NativeFn fn;
    };
    void journal(JavaCall call);
    void mismatch(JavaCall call);

    mutable std::mutex m_mutex;
    FakeActivity m_activity;
    std::map<std::pair<std::string, std::string>, Native> m_natives;
    std::vector<JavaCall> m_calls;
    std::vector<JavaCall> m_invocations;
    std::vector<JavaCall> m_mismatches;
    Listener m_listener;
    bool m_mismatchAborts = false;
};

// The process's bridge.
JavaBridge& java();

// ---- template definitions -------------------------------------------------------------------

namespace java_detail {

template <class T>
struct AlwaysFalse : std::false_type {};

template <class T>
constexpr bool isLong = (std::is_same_v<T, long> || std::is_same_v<T, long long>) && sizeof(T) == 8;

template <class T>
JavaBridge::Arg toArg(const T& v) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return {JavaType::Boolean, JavaValue(v)};
    } else if constexpr (std::is_same_v<U, std::int32_t>) {
        return {JavaType::Int, JavaValue(v)};
    } else if constexpr (isLong<U>) {
        return {JavaType::Long, JavaValue(static_cast<std::int64_t>(v))};
    } else if constexpr (std::is_same_v<U, float>) {
        return {JavaType::Float, JavaValue(v)};
    } else if constexpr (std::is_same_v<U, double>) {
        return {JavaType::Double, JavaValue(v)};
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        const char* p = v;
        return p ? JavaBridge::Arg{JavaType::String, JavaValue(std::string(p))}
                 : JavaBridge::Arg{JavaType::String, JavaValue(JavaNull{})};
    } else if constexpr (std::is_same_v<U, std::string>) {
        return {JavaType::String, JavaValue(v)};
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return {JavaType::String, JavaValue(JavaNull{})};
    } else {
        static_assert(AlwaysFalse<T>::value,
                      "no JNI type for this argument: pass bool, int32_t, int64_t, float, double "
                      "or a string");
        return {JavaType::Void, JavaValue()};
    }
}

template <class R>
constexpr JavaType resultKind() {
    if constexpr (std::is_same_v<R, bool>) return JavaType::Boolean;
    else if constexpr (std::is_same_v<R, std::int32_t>) return JavaType::Int;
    else if constexpr (isLong<R>) return JavaType::Long;
    else if constexpr (std::is_same_v<R, float>) return JavaType::Float;
    else if constexpr (std::is_same_v<R, double>) return JavaType::Double;
    else if constexpr (std::is_same_v<R, std::string>) return JavaType::String;
    else {
        static_assert(AlwaysFalse<R>::value,
                      "no JNI result for this type: use bool (also for void), int32_t, int64_t, "
                      "float, double or std::string");
        return JavaType::Void;
    }
}

template <class R>
std::optional<R> fromAnswer(const std::optional<JavaValue>& v) {
    if (!v) return std::nullopt;
    if constexpr (std::is_same_v<R, bool>) {
        if (std::holds_alternative<std::monostate>(*v)) return true;  // a void method was called
        if (const bool* b = std::get_if<bool>(&*v)) return *b;
    } else if constexpr (isLong<R>) {
        if (const std::int64_t* i = std::get_if<std::int64_t>(&*v)) return static_cast<R>(*i);
    } else {
        if (const R* r = std::get_if<R>(&*v)) return *r;
    }
    return std::nullopt;
}

}  // namespace java_detail

template <class R, class... Args>
std::optional<R> JavaBridge::callStatic(const std::string& className, const std::string& method,
                                        const std::string& signature, const Args&... args) {
    constexpr JavaType kind = java_detail::resultKind<R>();
    const std::vector<Arg> converted{java_detail::toArg(args)...};
    return java_detail::fromAnswer<R>(callStaticChecked(className, method, signature, kind, converted));
}

template <class... Args>
bool JavaBridge::invokeNative(const std::string& className, const std::string& method,
                              const Args&... args) {
    const std::vector<Arg> converted{java_detail::toArg(args)...};
    return invokeNativeChecked(className, method, converted);
}

}  // namespace platform
