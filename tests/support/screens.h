// Registry of the documentation's screenshots (see tests/ui/screens/screenshots.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ScreenContext {
    std::string outputDir;
    std::string history;  // the history file to load, may be empty
    std::string File(const std::string& name) const { return outputDir + "/" + name + ".png"; }
};

struct Screen {
    std::string name;
    std::function<void(const ScreenContext&)> take;
};

struct ScreenRegistrar {
    ScreenRegistrar(std::string name, std::function<void(const ScreenContext&)> take);
};
