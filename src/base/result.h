// What an operation gives back: its value, or the typed error that says what failed. The
// names follow std::expected, which this compiler does not offer yet.
#pragma once

#include <optional>
#include <utility>
#include <variant>

template <class E>
struct Failure {
    E error;
};
template <class E>
Failure<E> Fail(E error) {
    return {std::move(error)};
}

template <class T, class E>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

// An operation that gives nothing back when it succeeds.
template <class E>
class Result<void, E> {
public:
    Result() = default;
    Result(Failure<E> failure) : error_(std::move(failure.error)) {}

    bool has_value() const { return !error_; }
    explicit operator bool() const { return has_value(); }
    const E& error() const { return *error_; }

private:
    std::optional<E> error_;
};

// A value refused for lying outside lowest..highest.
struct OutOfRange {
    long lowest;
    long highest;
};
