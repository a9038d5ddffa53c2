// A value or an error, never both: the return type of every operation that can fail.
// Small on purpose; it mirrors the parts of std::expected that the code base uses.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace ombly {

template <typename E>
class Unexpected {
public:
    explicit Unexpected(E error) : error_(std::move(error)) {}
    E& error() & { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

template <typename E>
Unexpected<std::decay_t<E>> fail(E&& error) {
    return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename U>
        requires std::is_constructible_v<E, U>
    Result(Unexpected<U> error) : state_(std::in_place_index<1>, std::move(error).error()) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return *std::get_if<0>(&state_); }
    const T& value() const& { assert(ok()); return *std::get_if<0>(&state_); }
    T&& value() && { assert(ok()); return std::move(*std::get_if<0>(&state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error() & { assert(!ok()); return *std::get_if<1>(&state_); }
    const E& error() const& { assert(!ok()); return *std::get_if<1>(&state_); }
    E&& error() && { assert(!ok()); return std::move(*std::get_if<1>(&state_)); }

private:
    std::variant<T, E> state_;
};

// Success without a value.
struct Ok {};

template <typename E>
using Status = Result<Ok, E>;

}  // namespace ombly
