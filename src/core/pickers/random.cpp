/*
 * Keeps one generator alive across calls, so its state carries over, and formats picked sets.
 */
#include "core/pickers/random.h"

CSharedRandom& SharedRandom() {
    static CSharedRandom generator;
    return generator;
}

std::string FormatPickedNumbers(NumberSet numbers) {
    std::string text;
    for (int n : numbers) {
        if (!text.empty()) text += " - ";
        text += std::to_string(n);
    }
    return text;
}
