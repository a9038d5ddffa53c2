#include "json/value.h"

#include <functional>

namespace ombly::json {

namespace {

// Objects of up to this many members are searched linearly; that is faster than hashing.
constexpr std::size_t kLinearLimit = 32;

std::size_t hash_key(std::string_view key) { return std::hash<std::string_view>{}(key); }

}  // namespace

// Open addressing over member positions; the table is twice the member count or more,
// rounded to a power of two. Slots hold position + 1, 0 marks an empty slot.
struct Object::Index {
    std::vector<std::uint32_t> slots;
    std::size_t mask = 0;

    void reset(std::size_t members) {
        std::size_t capacity = 16;
        while (capacity < members * 2) capacity <<= 1;
        slots.assign(capacity, 0);
        mask = capacity - 1;
    }
    void put(std::string_view key, std::uint32_t position) {
        std::size_t slot = hash_key(key) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = position + 1;
    }
};

Object::Object() = default;
Object::Object(std::vector<Member> members) : members_(std::move(members)) { rebuild_index(); }
Object::Object(const Object& other) : members_(other.members_) {
    if (other.index_) rebuild_index();
}
Object::Object(Object&& other) noexcept = default;
Object& Object::operator=(const Object& other) {
    if (this != &other) {
        members_ = other.members_;
        index_.reset();
        if (other.index_) rebuild_index();
    }
    return *this;
}
Object& Object::operator=(Object&& other) noexcept = default;
Object::~Object() = default;

void Object::reserve(std::size_t count) { members_.reserve(count); }

const Value* Object::find(std::string_view key) const {
    if (!index_) {
        for (const Member& member : members_) {
            if (member.key == key) return &member.value;
        }
        return nullptr;
    }
    std::size_t slot = hash_key(key) & index_->mask;
    while (std::uint32_t entry = index_->slots[slot]) {
        const Member& member = members_[entry - 1];
        if (member.key == key) return &member.value;
        slot = (slot + 1) & index_->mask;
    }
    return nullptr;
}

Value* Object::find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Object*>(this)->find(key));
}

Value& Object::insert(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    return append_new(std::move(key), std::move(value));
}

Value& Object::append_new(std::string key, Value value) {
    members_.push_back(Member{std::move(key), std::move(value)});
    index_last();
    return members_.back().value;
}

bool Object::erase(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->key == key) {
            members_.erase(it);
            if (index_) rebuild_index();
            return true;
        }
    }
    return false;
}

void Object::index_last() {
    const std::size_t count = members_.size();
    if (count <= kLinearLimit) return;
    if (!index_ || count * 2 > index_->slots.size()) {
        rebuild_index();
        return;
    }
    index_->put(members_.back().key, static_cast<std::uint32_t>(count - 1));
}

void Object::rebuild_index() {
    if (members_.size() <= kLinearLimit) {
        index_.reset();
        return;
    }
    if (!index_) index_ = std::make_unique<Index>();
    index_->reset(members_.size());
    for (std::size_t i = 0; i < members_.size(); ++i) {
        index_->put(members_[i].key, static_cast<std::uint32_t>(i));
    }
}

bool operator==(const Object& a, const Object& b) { return a.members_ == b.members_; }

Value::Value(const Value& other) : kind_(Kind::Null) { copy_from(other); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        destroy();
        move_from(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (kind_ < Kind::Array) {
        // Nothing can live inside a scalar or a string, so no aliasing to guard against.
        destroy();
        move_from(std::move(other));
        return *this;
    }
    if (this != &other) {
        // The other value may live inside this one (assigning a member to its parent).
        Value taken;
        taken.move_from(std::move(other));
        destroy();
        move_from(std::move(taken));
    }
    return *this;
}

void Value::destroy() noexcept {
    switch (kind_) {
        case Kind::String: u_.s.~basic_string(); break;
        case Kind::Array: u_.a.~vector(); break;
        case Kind::Object: u_.o.~Object(); break;
        default: break;
    }
    kind_ = Kind::Null;
}

void Value::copy_from(const Value& other) {
    switch (other.kind_) {
        case Kind::String: new (&u_.s) std::string(other.u_.s); break;
        case Kind::Array: new (&u_.a) Array(other.u_.a); break;
        case Kind::Object: new (&u_.o) Object(other.u_.o); break;
        default: u_.u = other.u_.u; break;
    }
    kind_ = other.kind_;
}

void Value::move_from(Value&& other) noexcept {
    switch (other.kind_) {
        case Kind::String: new (&u_.s) std::string(std::move(other.u_.s)); break;
        case Kind::Array: new (&u_.a) Array(std::move(other.u_.a)); break;
        case Kind::Object: new (&u_.o) Object(std::move(other.u_.o)); break;
        default: u_.u = other.u_.u; break;
    }
    kind_ = other.kind_;
    other.destroy();
}

const Value* Value::find(std::string_view key) const {
    return kind_ == Kind::Object ? u_.o.find(key) : nullptr;
}

const Value* Value::at_pointer(std::string_view pointer) const {
    const Value* current = this;
    while (!pointer.empty()) {
        if (pointer.front() != '/') return nullptr;
        pointer.remove_prefix(1);
        const std::size_t end = pointer.find('/');
        std::string token(pointer.substr(0, end));
        pointer = end == std::string_view::npos ? std::string_view{} : pointer.substr(end);
        // "~1" stands for "/" and "~0" for "~", decoded in that order.
        for (std::size_t at = 0; (at = token.find("~1", at)) != std::string::npos;) token.replace(at, 2, "/");
        for (std::size_t at = 0; (at = token.find("~0", at)) != std::string::npos; ++at) token.replace(at, 2, "~");
        if (const Object* object = current->if_object()) {
            current = object->find(token);
        } else if (const Array* array = current->if_array()) {
            if (token.empty() || (token.size() > 1 && token[0] == '0')) return nullptr;
            std::size_t position = 0;
            for (char c : token) {
                if (c < '0' || c > '9' || position > array->size()) return nullptr;
                position = position * 10 + static_cast<std::size_t>(c - '0');
            }
            current = position < array->size() ? &(*array)[position] : nullptr;
        } else {
            return nullptr;
        }
        if (!current) return nullptr;
    }
    return current;
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Kind::Null: return true;
        case Kind::Bool: return a.u_.b == b.u_.b;
        case Kind::Uint: return a.u_.u == b.u_.u;
        case Kind::Int: return a.u_.i == b.u_.i;
        case Kind::Double: return a.u_.d == b.u_.d;
        case Kind::String: return a.u_.s == b.u_.s;
        case Kind::Array: return a.u_.a == b.u_.a;
        case Kind::Object: return a.u_.o == b.u_.o;
    }
    return false;
}

}  // namespace ombly::json
