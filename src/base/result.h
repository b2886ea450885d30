// What an operation gives back: its value, or the typed error that says what failed. This is
// std::expected where the compiler and library offer it (GCC 12 in C++23; not clang 14, whose
// concepts libstdc++'s <expected> needs), and a small stand-in with the same names elsewhere.
#pragma once

#include <string>
#include <utility>

#if __has_include(<version>)
#include <version>
#endif
#if defined(__cpp_lib_expected) && __cpp_lib_expected >= 202202L
#include <expected>
#define TIRELUNE_STD_EXPECTED 1
#else
#include <optional>
#include <variant>
#endif

#if defined(TIRELUNE_STD_EXPECTED)

template <class T, class E>
using Result = std::expected<T, E>;

template <class E>
std::unexpected<E> Fail(E error) {
    return std::unexpected<E>(std::move(error));
}

#else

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

#endif

// The error of a core operation: what went wrong (kind, an enum of the operation's own), and
// where: the file, its line and column (1-based, 0 when they do not apply), the field's name and
// the text at fault.
// No words: the window (French) and the companion (English) each say it their way.
template <class K>
struct CoreError {
    using Kind = K;
    Kind kind{};
    std::string file = {};
    long line = 0;
    long column = 0;
    std::string field = {};  // the name of the field or column at fault, as the file names it
    std::string value = {};
    int osError = 0;  // errno of the failing call, 0 when there is none
    long count = 0;   // a figure the kind speaks of (fields found, draws ...), 0 when none
    long bound = 0;   // the figure it was held against (fields needed ...), 0 when none
};

// A value refused for lying outside lowest..highest.
struct OutOfRange {
    long lowest;
    long highest;
};
