// The JSON value of the core: objects keep their keys in insertion order with fast lookup,
// and numbers keep the kind they were written in (u64, i64 or double), so 64-bit integers
// survive a round trip exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ombly::json {

enum class Kind : std::uint8_t { Null, Bool, Uint, Int, Double, String, Array, Object };

class Value;
struct Member;

// A JSON array: a plain vector of values.
using Array = std::vector<Value>;

// A JSON object: members in insertion order. Objects above a few members get a hash index
// so that lookups and the reader's duplicate-key check stay constant time.
class Object {
public:
    Object();
    explicit Object(std::vector<Member> members);
    Object(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(const Object& other);
    Object& operator=(Object&& other) noexcept;
    ~Object();

    std::size_t size() const;
    bool empty() const;
    void reserve(std::size_t count);

    const Member* begin() const;
    const Member* end() const;
    Member* begin();
    Member* end();
    const Member& at_index(std::size_t index) const;

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Inserting a key that is present replaces its value in place; a new key goes last.
    Value& insert(std::string key, Value value);
    // Appends without looking for the key first; the caller knows it is new.
    Value& append_new(std::string key, Value value);
    // Removes the key; answers whether it was present.
    bool erase(std::string_view key);

    friend bool operator==(const Object& a, const Object& b);

private:
    struct Index;
    void index_last();
    void rebuild_index();
    std::vector<Member> members_;
    std::unique_ptr<Index> index_;
};

class Value {
public:
    // Scalars always initialise the whole word, so moves can copy it without looking.
    Value() noexcept : kind_(Kind::Null) { u_.u = 0; }
    Value(std::nullptr_t) noexcept : kind_(Kind::Null) { u_.u = 0; }
    Value(bool b) noexcept : kind_(Kind::Bool) {
        u_.u = 0;
        u_.b = b;
    }
    template <typename I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    Value(I number) noexcept {
        if constexpr (std::is_signed_v<I>) {
            if (number < 0) {
                kind_ = Kind::Int;
                u_.i = static_cast<std::int64_t>(number);
                return;
            }
        }
        kind_ = Kind::Uint;
        u_.u = static_cast<std::uint64_t>(number);
    }
    Value(double number) noexcept : kind_(Kind::Double) { u_.d = number; }
    Value(std::string text) noexcept : kind_(Kind::String) { new (&u_.s) std::string(std::move(text)); }
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(Array items) noexcept : kind_(Kind::Array) { new (&u_.a) Array(std::move(items)); }
    Value(Object members) noexcept : kind_(Kind::Object) { new (&u_.o) Object(std::move(members)); }

    Value(const Value& other);
    Value(Value&& other) noexcept : kind_(other.kind_) {
        if (kind_ < Kind::String) {
            u_.u = other.u_.u;
        } else {
            kind_ = Kind::Null;
            move_from(std::move(other));
        }
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() {
        if (kind_ >= Kind::String) destroy();
    }

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_bool() const { return kind_ == Kind::Bool; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }
    bool is_integer() const { return kind_ == Kind::Uint || kind_ == Kind::Int; }
    bool is_number() const { return is_integer() || kind_ == Kind::Double; }

    // Accessors for a value already known to be of the kind.
    bool as_bool() const { return u_.b; }
    std::uint64_t as_uint() const { return u_.u; }
    std::int64_t as_int() const { return u_.i; }
    double as_double() const { return u_.d; }
    const std::string& as_string() const { return u_.s; }
    std::string& as_string() { return u_.s; }
    const Array& as_array() const { return u_.a; }
    Array& as_array() { return u_.a; }
    const Object& as_object() const { return u_.o; }
    Object& as_object() { return u_.o; }

    // Checked views: null when the value is of another kind.
    const std::string* if_string() const { return kind_ == Kind::String ? &u_.s : nullptr; }
    const Array* if_array() const { return kind_ == Kind::Array ? &u_.a : nullptr; }
    Array* if_array() { return kind_ == Kind::Array ? &u_.a : nullptr; }
    const Object* if_object() const { return kind_ == Kind::Object ? &u_.o : nullptr; }
    Object* if_object() { return kind_ == Kind::Object ? &u_.o : nullptr; }

    // Member of an object, or null when this is no object or has no such key.
    const Value* find(std::string_view key) const;
    // The value at a JSON pointer ("/data/exitCode"), or null.
    const Value* at_pointer(std::string_view pointer) const;

    friend bool operator==(const Value& a, const Value& b);

private:
    void destroy() noexcept;
    void copy_from(const Value& other);
    void move_from(Value&& other) noexcept;

    Kind kind_;
    union Storage {
        Storage() {}
        ~Storage() {}
        bool b;
        std::uint64_t u;
        std::int64_t i;
        double d;
        std::string s;
        Array a;
        Object o;
    } u_;
};

struct Member {
    std::string key;
    Value value;
    friend bool operator==(const Member& a, const Member& b) = default;
};

// Defined here, where Member is complete (clang requires it of std::vector's members).
inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline const Member* Object::begin() const { return members_.data(); }
inline const Member* Object::end() const { return members_.data() + members_.size(); }
inline Member* Object::begin() { return members_.data(); }
inline Member* Object::end() { return members_.data() + members_.size(); }
inline const Member& Object::at_index(std::size_t index) const { return members_[index]; }

}  // namespace ombly::json
