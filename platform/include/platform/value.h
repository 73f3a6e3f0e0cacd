#pragma once
// A dynamically typed value as read from property lists: null, bool, integer, real, string,
// array or dictionary. Arrays and dictionaries own their elements (deep copies on copy).
//
// The numeric readers convert between bool, integer, real and numeric strings, because a property
// list may store the same setting as <integer>, <real> or <string>; a value that does not convert
// reads as the given fallback.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool b) : m_type(Type::Bool), m_int(b ? 1 : 0) {}              // NOLINT: implicit on purpose
    Value(int i) : m_type(Type::Integer), m_int(i) {}                    // NOLINT
    Value(std::int64_t i) : m_type(Type::Integer), m_int(i) {}           // NOLINT
    Value(double d) : m_type(Type::Real), m_real(d) {}                   // NOLINT
    Value(float f) : m_type(Type::Real), m_real(f) {}                    // NOLINT
    Value(const char* s) : m_type(s ? Type::String : Type::Null), m_string(s ? s : "") {}  // NOLINT
    Value(std::string s) : m_type(Type::String), m_string(std::move(s)) {}  // NOLINT
    Value(ValueVector v);                                                // NOLINT
    Value(ValueMap m);                                                   // NOLINT

    Value(const Value& o);
    Value(Value&& o) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept = default;
    ~Value();

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    // Numeric readers (see the file comment); `fallback` when the value does not convert.
    bool asBool(bool fallback = false) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.f) const { return static_cast<float>(asDouble(fallback)); }
    // The string itself, or the decimal text of a number ("true"/"false" for a bool); "" for
    // null, arrays and dictionaries.
    std::string asString() const;

    // The elements; an empty container for any other type.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;
    ValueVector& vectorRef();  // turns the value into an (empty) array when it is not one
    ValueMap& mapRef();        // turns the value into an (empty) dictionary when it is not one

    // Same type and equal contents (reals compare with ==).
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Type m_type = Type::Null;
    std::int64_t m_int = 0;
    double m_real = 0.0;
    std::string m_string;
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

// ---- inline definitions (need the complete container types) ---------------------------------

inline Value::Value(ValueVector v)
    : m_type(Type::Vector), m_vector(std::make_unique<ValueVector>(std::move(v))) {}
inline Value::Value(ValueMap m)
    : m_type(Type::Map), m_map(std::make_unique<ValueMap>(std::move(m))) {}
inline Value::~Value() = default;

inline Value::Value(const Value& o)
    : m_type(o.m_type), m_int(o.m_int), m_real(o.m_real), m_string(o.m_string) {
    if (o.m_vector) m_vector = std::make_unique<ValueVector>(*o.m_vector);
    if (o.m_map) m_map = std::make_unique<ValueMap>(*o.m_map);
}

inline Value& Value::operator=(const Value& o) {
    if (this != &o) {
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

inline const ValueVector& Value::asVector() const {
    static const ValueVector kEmpty;
    return (m_type == Type::Vector && m_vector) ? *m_vector : kEmpty;
}

inline const ValueMap& Value::asMap() const {
    static const ValueMap kEmpty;
    return (m_type == Type::Map && m_map) ? *m_map : kEmpty;
}

inline ValueVector& Value::vectorRef() {
    if (m_type != Type::Vector || !m_vector) *this = Value(ValueVector{});
    return *m_vector;
}

inline ValueMap& Value::mapRef() {
    if (m_type != Type::Map || !m_map) *this = Value(ValueMap{});
    return *m_map;
}

namespace value_detail {
// A whole-string decimal number (surrounding spaces allowed), as a double.
inline bool parseNumber(const std::string& s, double& out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (static_cast<std::size_t>(end - begin) != s.size()) return false;
    out = d;
    return true;
}
}  // namespace value_detail

inline bool Value::asBool(bool fallback) const {
    switch (m_type) {
        case Type::Bool:
        case Type::Integer: return m_int != 0;
        case Type::Real: return m_real != 0.0;
        case Type::String: {
            if (m_string == "true") return true;
            if (m_string == "false") return false;
            double d = 0.0;
            return value_detail::parseNumber(m_string, d) ? d != 0.0 : fallback;
        }
        default: return fallback;
    }
}

inline std::int64_t Value::asInt(std::int64_t fallback) const {
    double d = 0.0;
    switch (m_type) {
        case Type::Bool:
        case Type::Integer: return m_int;
        case Type::Real: d = m_real; break;
        case Type::String: {
            const char* begin = m_string.data();
            const char* end = begin + m_string.size();
            std::int64_t i = 0;
            const auto r = std::from_chars(begin, end, i);
            if (r.ec == std::errc() && r.ptr == end) return i;
            if (!value_detail::parseNumber(m_string, d)) return fallback;
            break;
        }
        default: return fallback;
    }
    // Reals truncate toward zero; values outside the 64-bit range do not convert.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) {
        return fallback;
    }
    return static_cast<std::int64_t>(d);
}

inline double Value::asDouble(double fallback) const {
    switch (m_type) {
        case Type::Bool:
        case Type::Integer: return static_cast<double>(m_int);
        case Type::Real: return m_real;
        case Type::String: {
            double d = 0.0;
            return value_detail::parseNumber(m_string, d) ? d : fallback;
        }
        default: return fallback;
    }
}

inline std::string Value::asString() const {
    switch (m_type) {
        case Type::String: return m_string;
        case Type::Bool: return m_int ? "true" : "false";
        case Type::Integer: return std::to_string(m_int);
        case Type::Real: {
            // The shortest text that reads back as the same double.
            char buf[64];
            const auto r = std::to_chars(buf, buf + sizeof buf, m_real);
            return std::string(buf, r.ptr);
        }
        default: return std::string();
    }
}

inline bool Value::operator==(const Value& o) const {
    if (m_type != o.m_type) return false;
    switch (m_type) {
        case Type::Null: return true;
        case Type::Bool:
        case Type::Integer: return m_int == o.m_int;
        case Type::Real: return m_real == o.m_real;
        case Type::String: return m_string == o.m_string;
        case Type::Vector: return asVector() == o.asVector();
        case Type::Map: return asMap() == o.asMap();
    }
    return false;
}

}  // namespace platform
