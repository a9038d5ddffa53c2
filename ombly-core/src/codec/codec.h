// The typed codec. Every wire record is declared once, with one line per field, and that one
// table drives decoding, encoding and the failure texts:
//
//     template <> struct codec::Record<git::GitFetchOptions> {
//         static constexpr std::string_view name = "GitFetchOptions";
//         static constexpr bool strict = true;   // unknown keys are refused
//         static constexpr auto fields = std::tuple{
//             codec::optional("remote", &git::GitFetchOptions::remote),
//             codec::defaulted("prune", &git::GitFetchOptions::prune),
//         };
//     };
//
// Enumerations declare their wire tokens in declaration order (codec::Enum<E>), internally
// tagged unions their tag key and tokens (codec::TaggedUnion<V>), untagged unions their name
// (codec::UntaggedUnion<V>).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "codec/primitives.h"
#include "json/value.h"

namespace ombly::codec {

// ---- field declarations -------------------------------------------------------------------

// What decoding does when the key is missing: fail, leave the optional empty (null means
// the same), or keep the member's default.
enum class Need : std::uint8_t { Required, Optional, Default };

// What encoding writes when the value is absent, empty or false.
enum class Presence : std::uint8_t { Always, NullWhenNone, OmitWhenNone, OmitWhenEmpty, OmitWhenFalse };

template <typename Owner, typename Member>
struct Field {
    std::string_view key;
    Member Owner::*member;
    Need need;
    Presence presence;

    constexpr Field omit_when_empty() const { return with(Presence::OmitWhenEmpty); }
    constexpr Field omit_when_false() const { return with(Presence::OmitWhenFalse); }
    constexpr Field omit_when_none() const { return with(Presence::OmitWhenNone); }
    constexpr Field null_when_none() const { return with(Presence::NullWhenNone); }

private:
    constexpr Field with(Presence p) const {
        Field copy = *this;
        copy.presence = p;
        return copy;
    }
};

// The key must be there.
template <typename Owner, typename Member>
constexpr Field<Owner, Member> required(std::string_view key, Member Owner::*member) {
    return {key, member, Need::Required, Presence::Always};
}

// The key may be missing or null; encoding leaves it out when empty unless told otherwise.
template <typename Owner, typename Member>
constexpr Field<Owner, std::optional<Member>> optional(std::string_view key, std::optional<Member> Owner::*member) {
    return {key, member, Need::Optional, Presence::OmitWhenNone};
}

// The key may be missing, and then the member keeps the value it was initialised with.
template <typename Owner, typename Member>
constexpr Field<Owner, Member> defaulted(std::string_view key, Member Owner::*member) {
    return {key, member, Need::Default, Presence::Always};
}

// ---- traits that wire types specialise -----------------------------------------------------

template <typename T>
struct Record;  // name, strict, fields; optional: `variant` (true for a union's record-like variant)

template <typename E>
struct Enum;  // tokens (std::array of std::string_view, in declaration order)

template <typename V>
struct TaggedUnion;  // name, tag, tokens (one per alternative of the std::variant V, in order)

template <typename V>
struct UntaggedUnion;  // name

template <typename T>
concept IsRecord = requires { Record<T>::fields; };
template <typename T>
concept IsEnum = requires { Enum<T>::tokens; };
template <typename T>
concept IsTaggedUnion = requires { TaggedUnion<T>::tag; };
template <typename T>
concept IsUntaggedUnion = requires { UntaggedUnion<T>::name; };

template <typename T>
struct Codec;

template <typename T>
DecodeStatus decode_into(const json::Value& in, T& out) {
    return Codec<T>::decode(in, out);
}

template <typename T>
Result<T, DecodeError> decode(const json::Value& in) {
    T out{};
    if (auto status = Codec<T>::decode(in, out); !status) return fail(std::move(status).error());
    return out;
}

template <typename T>
json::Value encode(const T& in) {
    return Codec<T>::encode(in);
}

// ---- scalars -------------------------------------------------------------------------------

template <>
struct Codec<bool> {
    static DecodeStatus decode(const json::Value& in, bool& out) { return decode_bool(in, out); }
    static json::Value encode(bool in) { return json::Value(in); }
};

template <>
struct Codec<std::string> {
    static DecodeStatus decode(const json::Value& in, std::string& out) { return decode_string(in, out); }
    static json::Value encode(const std::string& in) { return json::Value(in); }
};

template <>
struct Codec<double> {
    static DecodeStatus decode(const json::Value& in, double& out) { return decode_double(in, out); }
    static json::Value encode(double in) { return json::Value(in); }
};

template <>
struct Codec<json::Value> {
    static DecodeStatus decode(const json::Value& in, json::Value& out) {
        out = in;
        return Ok{};
    }
    static json::Value encode(const json::Value& in) { return in; }
};

template <typename I>
constexpr std::string_view integer_name() {
    constexpr bool is_signed = std::is_signed_v<I>;
    switch (sizeof(I)) {
        case 1: return is_signed ? "i8" : "u8";
        case 2: return is_signed ? "i16" : "u16";
        case 4: return is_signed ? "i32" : "u32";
        default: return is_signed ? "i64" : "u64";
    }
}

template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct Codec<I> {
    static DecodeStatus decode(const json::Value& in, I& out) {
        if constexpr (std::is_signed_v<I>) {
            std::int64_t wide = 0;
            auto status = decode_signed(in, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(),
                                        integer_name<I>(), wide);
            if (status) out = static_cast<I>(wide);
            return status;
        } else {
            std::uint64_t wide = 0;
            auto status = decode_unsigned(in, std::numeric_limits<I>::max(), integer_name<I>(), wide);
            if (status) out = static_cast<I>(wide);
            return status;
        }
    }
    static json::Value encode(I in) { return json::Value(in); }
};

// ---- containers ----------------------------------------------------------------------------

template <typename T>
struct Codec<std::optional<T>> {
    static DecodeStatus decode(const json::Value& in, std::optional<T>& out) {
        if (in.is_null()) {
            out.reset();
            return Ok{};
        }
        return Codec<T>::decode(in, out.emplace());
    }
    static json::Value encode(const std::optional<T>& in) { return in ? Codec<T>::encode(*in) : json::Value(); }
};

template <typename T>
struct Codec<std::vector<T>> {
    static DecodeStatus decode(const json::Value& in, std::vector<T>& out) {
        const json::Array* items = in.if_array();
        if (!items) return fail(invalid_type(in, "a sequence"));
        out.clear();
        out.reserve(items->size());
        for (const json::Value& item : *items) {
            if (auto status = Codec<T>::decode(item, out.emplace_back()); !status) return status;
        }
        return Ok{};
    }
    static json::Value encode(const std::vector<T>& in) {
        json::Array items;
        items.reserve(in.size());
        for (const T& item : in) items.push_back(Codec<T>::encode(item));
        return json::Value(std::move(items));
    }
};

// A fixed number of elements: "an array of length N".
template <typename T, std::size_t N>
struct Codec<std::array<T, N>> {
    static DecodeStatus decode(const json::Value& in, std::array<T, N>& out) {
        static const std::string expected = "an array of length " + std::to_string(N);
        const json::Array* items = in.if_array();
        if (!items) return fail(invalid_type(in, expected));
        if (items->size() < N) return fail(invalid_length(items->size(), expected));
        if (items->size() > N) return fail(invalid_length(items->size(), "fewer elements in array"));
        for (std::size_t i = 0; i < N; ++i) {
            if (auto status = Codec<T>::decode((*items)[i], out[i]); !status) return status;
        }
        return Ok{};
    }
    static json::Value encode(const std::array<T, N>& in) {
        json::Array items;
        items.reserve(N);
        for (const T& item : in) items.push_back(Codec<T>::encode(item));
        return json::Value(std::move(items));
    }
};

// A pair: "a tuple of size 2", written as a two-element array.
template <typename A, typename B>
struct Codec<std::pair<A, B>> {
    static DecodeStatus decode(const json::Value& in, std::pair<A, B>& out) {
        const json::Array* items = in.if_array();
        if (!items) return fail(invalid_type(in, "a tuple of size 2"));
        if (items->size() < 2) return fail(invalid_length(items->size(), "a tuple of size 2"));
        if (items->size() > 2) return fail(invalid_length(items->size(), "fewer elements in array"));
        if (auto status = Codec<A>::decode((*items)[0], out.first); !status) return status;
        return Codec<B>::decode((*items)[1], out.second);
    }
    static json::Value encode(const std::pair<A, B>& in) {
        return json::Value(json::Array{Codec<A>::encode(in.first), Codec<B>::encode(in.second)});
    }
};

// A map written in ascending key order.
template <typename T>
struct Codec<std::map<std::string, T>> {
    static DecodeStatus decode(const json::Value& in, std::map<std::string, T>& out) {
        const json::Object* members = in.if_object();
        if (!members) return fail(invalid_type(in, "a map"));
        out.clear();
        for (const json::Member& member : *members) {
            if (auto status = Codec<T>::decode(member.value, out[member.key]); !status) return status;
        }
        return Ok{};
    }
    static json::Value encode(const std::map<std::string, T>& in) {
        json::Object members;
        members.reserve(in.size());
        for (const auto& [key, value] : in) members.append_new(key, Codec<T>::encode(value));
        return json::Value(std::move(members));
    }
};

// A map that keeps the order in which its keys were given.
template <typename T>
using OrderedMap = std::vector<std::pair<std::string, T>>;

template <typename T>
struct Codec<OrderedMap<T>> {
    static DecodeStatus decode(const json::Value& in, OrderedMap<T>& out) {
        const json::Object* members = in.if_object();
        if (!members) return fail(invalid_type(in, "a map"));
        out.clear();
        out.reserve(members->size());
        for (const json::Member& member : *members) {
            auto& entry = out.emplace_back(member.key, T{});
            if (auto status = Codec<T>::decode(member.value, entry.second); !status) return status;
        }
        return Ok{};
    }
    static json::Value encode(const OrderedMap<T>& in) {
        json::Object members;
        members.reserve(in.size());
        for (const auto& [key, value] : in) members.insert(key, Codec<T>::encode(value));
        return json::Value(std::move(members));
    }
};

// std::vector<bool> hands out proxies, not bool&, so it has a codec of its own.
template <>
struct Codec<std::vector<bool>> {
    static DecodeStatus decode(const json::Value& in, std::vector<bool>& out) {
        const json::Array* array = in.if_array();
        if (!array) return fail(invalid_type(in, "a sequence"));
        out.clear();
        out.reserve(array->size());
        for (const json::Value& item : *array) {
            bool value = false;
            if (auto status = decode_bool(item, value); !status) return status;
            out.push_back(value);
        }
        return Ok{};
    }
    static json::Value encode(const std::vector<bool>& in) {
        json::Array items;
        items.reserve(in.size());
        for (bool value : in) items.emplace_back(value);
        return json::Value(std::move(items));
    }
};

// A set: read from a list (repeated elements collapse), written as a list in ascending order.
template <typename T>
struct Codec<std::set<T>> {
    static DecodeStatus decode(const json::Value& in, std::set<T>& out) {
        const json::Array* items = in.if_array();
        if (!items) return fail(invalid_type(in, "a sequence"));
        out.clear();
        for (const json::Value& item : *items) {
            T value{};
            if (auto status = Codec<T>::decode(item, value); !status) return status;
            out.insert(std::move(value));
        }
        return Ok{};
    }
    static json::Value encode(const std::set<T>& in) {
        json::Array items;
        items.reserve(in.size());
        for (const T& item : in) items.push_back(Codec<T>::encode(item));
        return json::Value(std::move(items));
    }
};

// ---- enumerations --------------------------------------------------------------------------

template <typename E>
    requires IsEnum<E>
struct Codec<E> {
    static DecodeStatus decode(const json::Value& in, E& out) {
        std::size_t index = 0;
        auto status = decode_token(in, Enum<E>::tokens, index);
        if (status) out = static_cast<E>(index);
        return status;
    }
    static json::Value encode(E in) { return json::Value(token(in)); }
    static std::string_view token(E in) { return Enum<E>::tokens[static_cast<std::size_t>(in)]; }
};

template <typename E>
    requires IsEnum<E>
std::string_view token_of(E value) {
    return Codec<E>::token(value);
}

// ---- records -------------------------------------------------------------------------------

template <typename T>
constexpr bool is_variant_record() {
    if constexpr (requires { Record<T>::variant; }) return Record<T>::variant;
    return false;
}

// Unknown keys are refused.
template <typename T>
constexpr bool is_strict_record() {
    if constexpr (requires { Record<T>::strict; }) return Record<T>::strict;
    return false;
}

// The keys of a record's table, in declaration order: the record's key set.
template <typename T>
inline constexpr auto record_keys = std::apply(
    [](const auto&... field) { return std::array<std::string_view, sizeof...(field)>{field.key...}; },
    Record<T>::fields);

// "struct GitStatusRequest", or "struct variant Action::Move" for a union's variant.
template <typename T>
std::string record_description() {
    return std::string(is_variant_record<T>() ? "struct variant " : "struct ") + std::string(Record<T>::name);
}

template <typename Member>
bool is_empty_member(const Member& value) {
    if constexpr (requires { value.empty(); }) return value.empty();
    else if constexpr (requires { value.has_value(); }) return !value.has_value();
    else return false;
}

template <typename T>
    requires IsRecord<T>
struct Codec<T> {
    static constexpr const auto& fields = Record<T>::fields;
    static constexpr std::size_t kCount = std::tuple_size_v<std::decay_t<decltype(Record<T>::fields)>>;
    static constexpr const std::array<std::string_view, kCount>& keys = record_keys<T>;

    static DecodeStatus decode(const json::Value& in, T& out) { return decode_skipping(in, out, {}); }

    // Decodes from an object whose key `skip` belongs to someone else (a union's tag).
    static DecodeStatus decode_skipping(const json::Value& in, T& out, std::string_view skip) {
        if (const json::Object* members = in.if_object()) return decode_object(*members, out, skip);
        if (const json::Array* items = in.if_array()) return decode_array(*items, out);
        return fail(invalid_type(in, record_description<T>()));
    }

    static json::Value encode(const T& in) {
        json::Object members;
        members.reserve(kCount);
        std::apply([&](const auto&... field) { (encode_field(field, in, members), ...); }, fields);
        return json::Value(std::move(members));
    }

    // Appends the record's fields to an object that already holds other keys (a union's tag).
    static void encode_into(const T& in, json::Object& members) {
        std::apply([&](const auto&... field) { (encode_field(field, in, members), ...); }, fields);
    }

private:
    static std::size_t index_of(std::string_view key) {
        for (std::size_t i = 0; i < kCount; ++i) {
            if (keys[i] == key) return i;
        }
        return kCount;
    }

    static DecodeStatus decode_object(const json::Object& members, T& out, std::string_view skip) {
        std::bitset<kCount + 1> seen;
        for (const json::Member& member : members) {
            const std::size_t index = index_of(member.key);
            if (index == kCount) {
                if (is_strict_record<T>() && member.key != skip) return fail(unknown_field(member.key, keys));
                continue;
            }
            // A parsed document cannot repeat a key, but a value built in memory can.
            if (seen.test(index)) return fail(duplicate_field(member.key));
            seen.set(index);
            if (auto status = decode_at(index, member.value, out, std::make_index_sequence<kCount>{}); !status) {
                return status;
            }
        }
        return check_missing(seen, out, std::make_index_sequence<kCount>{});
    }

    static DecodeStatus decode_array(const json::Array& items, T& out) {
        return decode_elements(items, out, std::make_index_sequence<kCount>{});
    }

    template <std::size_t... I>
    static DecodeStatus decode_at(std::size_t index, const json::Value& value, T& out, std::index_sequence<I...>) {
        DecodeStatus status = Ok{};
        ((index == I ? (void)(status = decode_field(std::get<I>(fields), value, out)) : void()), ...);
        return status;
    }

    template <typename Member>
    static DecodeStatus decode_field(const Field<T, Member>& field, const json::Value& value, T& out) {
        return Codec<Member>::decode(value, out.*field.member);
    }

    template <std::size_t... I>
    static DecodeStatus check_missing(const std::bitset<kCount + 1>& seen, T&, std::index_sequence<I...>) {
        DecodeStatus status = Ok{};
        ((status && !seen.test(I) && std::get<I>(fields).need == Need::Required
              ? (void)(status = fail(missing_field(std::get<I>(fields).key)))
              : void()),
         ...);
        return status;
    }

    template <std::size_t... I>
    static DecodeStatus decode_elements(const json::Array& items, T& out, std::index_sequence<I...>) {
        DecodeStatus status = Ok{};
        ((status ? (void)(status = decode_element(I, std::get<I>(fields), items, out)) : void()), ...);
        if (status && items.size() > kCount) return fail(invalid_length(items.size(), "fewer elements in array"));
        return status;
    }

    template <typename Member>
    static DecodeStatus decode_element(std::size_t position, const Field<T, Member>& field, const json::Array& items,
                                       T& out) {
        if (position < items.size()) return Codec<Member>::decode(items[position], out.*field.member);
        if (field.need == Need::Default) return Ok{};
        // Named by the position of the first element that had to be there: leading elements
        // with defaults may be left out of a short array.
        return fail(invalid_length(position, record_description<T>() + " with " + std::to_string(kCount) +
                                                     (kCount == 1 ? " element" : " elements")));
    }

    template <typename Member>
    static void encode_field(const Field<T, Member>& field, const T& in, json::Object& members) {
        const Member& value = in.*field.member;
        switch (field.presence) {
            case Presence::OmitWhenNone:
            case Presence::OmitWhenEmpty:
                if (is_empty_member(value)) return;
                break;
            case Presence::OmitWhenFalse:
                if constexpr (std::is_same_v<Member, bool>) {
                    if (!value) return;
                }
                break;
            case Presence::Always:
            case Presence::NullWhenNone: break;
        }
        members.insert(std::string(field.key), Codec<Member>::encode(value));
    }
};

// ---- unions --------------------------------------------------------------------------------

// Internally tagged: the tag key holds the variant's token, the variant's own fields follow.
template <typename V>
    requires IsTaggedUnion<V>
struct Codec<V> {
    using U = TaggedUnion<V>;
    static constexpr std::size_t kCount = std::variant_size_v<V>;

    static DecodeStatus decode(const json::Value& in, V& out) {
        const json::Object* members = in.if_object();
        if (!members) return fail(invalid_type(in, "internally tagged enum " + std::string(U::name)));
        const json::Value* tag = members->find(U::tag);
        if (!tag) return fail(missing_field(U::tag));
        const TaggedContentScope content;
        // The tag is a plain token: the single-key object form of tokens does not apply.
        if (!tag->is_string()) return fail(invalid_type(*tag, "variant identifier"));
        std::size_t index = 0;
        if (auto status = decode_token(*tag, U::tokens, index); !status) return status;
        return decode_variant(index, in, out, std::make_index_sequence<kCount>{});
    }

    static json::Value encode(const V& in) {
        json::Object members;
        members.append_new(std::string(U::tag), json::Value(U::tokens[in.index()]));
        std::visit(
            [&](const auto& alternative) {
                Codec<std::decay_t<decltype(alternative)>>::encode_into(alternative, members);
            },
            in);
        return json::Value(std::move(members));
    }

private:
    template <std::size_t... I>
    static DecodeStatus decode_variant(std::size_t index, const json::Value& in, V& out, std::index_sequence<I...>) {
        DecodeStatus status = Ok{};
        ((index == I ? (void)(status = Codec<std::variant_alternative_t<I, V>>::decode_skipping(
                                  in, out.template emplace<I>(), U::tag))
                     : void()),
         ...);
        return status;
    }
};

// Untagged: the alternatives are tried in declaration order; the first that decodes wins.
template <typename V>
    requires IsUntaggedUnion<V>
struct Codec<V> {
    static constexpr std::size_t kCount = std::variant_size_v<V>;

    static DecodeStatus decode(const json::Value& in, V& out) {
        return try_alternatives(in, out, std::make_index_sequence<kCount>{});
    }

    static json::Value encode(const V& in) {
        return std::visit([](const auto& alternative) { return codec::encode(alternative); }, in);
    }

private:
    template <std::size_t... I>
    static DecodeStatus try_alternatives(const json::Value& in, V& out, std::index_sequence<I...>) {
        bool matched = false;
        ((matched ? void() : (void)(matched = try_one<I>(in, out))), ...);
        if (!matched) return fail(no_matching_variant(UntaggedUnion<V>::name));
        return Ok{};
    }

    template <std::size_t I>
    static bool try_one(const json::Value& in, V& out) {
        std::variant_alternative_t<I, V> candidate{};
        if (!Codec<std::variant_alternative_t<I, V>>::decode(in, candidate)) return false;
        out.template emplace<I>(std::move(candidate));
        return true;
    }
};

}  // namespace ombly::codec
