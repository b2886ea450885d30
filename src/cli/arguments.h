// What a command of the companion accepts, declared as data, and the one parser that reads a
// command's arguments against it. Its refusals are std::invalid_argument, which the companion
// prints as a usage error (status 2) in the words below, the same for every command.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/period.h"
#include "base/result.h"

struct CliOption {
    enum class Value {
        None,     // a flag
        Text,     // --name VALUE, checked by the command
        Integer,  // --name N: "--name needs a whole number" otherwise
    };
    const char* name;
    Value value = Value::Text;
    bool required = false;  // "--name is required" when absent
};

struct CliSyntax {
    std::span<const CliOption> options = {};
    // --last-draws N, --last-years N or --year Y, one of them at most.
    bool period = false;
    // A first word naming what to do (pick flash|prognostic), taken before anything else: the
    // words allowed, what to say when it is missing, and what it is called in "unknown pick X".
    std::span<const char* const> words = {};
    const char* missingWord = nullptr;
    const char* wordName = nullptr;
    // Operands: how many at most, and what to say when there is none though one is needed.
    std::size_t operands = 0;
    const char* missingOperand = nullptr;
};

// A command's arguments, read.
class CliArgs {
public:
    std::string word;
    std::vector<std::string> operands;
    Period period;  // the whole history when none is given

    bool Has(const char* name) const;
    // The value of an option given with one; nothing when absent.
    std::optional<std::string> Text(const char* name) const;
    std::optional<long> Integer(const char* name) const;

private:
    friend CliArgs ParseCliArgs(const CliSyntax& syntax, std::vector<std::string> args);
    struct Given {
        std::string name, text;
        long integer = 0;
    };
    std::vector<Given> given_;
};

// Reads args against syntax, in this order: the first word; each option where it stands, in
// the syntax's order (the first time it is given; "--name needs a value" when the value is
// missing); the period; the operands ("unexpected argument X" for the first one too many);
// the required options; the whole numbers.
CliArgs ParseCliArgs(const CliSyntax& syntax, std::vector<std::string> args);

// What a refused period's option must be, as "--last-draws must be from 1 to 5".
std::string PeriodRefusal(PeriodMode mode, const OutOfRange& bounds);
