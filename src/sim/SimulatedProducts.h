#pragma once
// Plugs simulated products into VirtualHidBus by name and keeps them alive while plugged:
// "keyboard-wired" (the keyboard on its cable), "keyboard-receiver" (its 2.4 GHz receiver) and
// "keyboard-both" (the two at once).

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimulatedProducts {
public:
    static SimulatedProducts& Instance();

    static std::vector<std::string> Names();

    // False for an unknown name or when one of its interfaces is plugged already.
    bool Plug(const std::string& name);
    void Unplug(const std::string& name);
    void UnplugAll();

    ~SimulatedProducts();

    class PluggedProduct;

private:
    SimulatedProducts();

    std::mutex mutex;
    std::map<std::string, std::vector<std::unique_ptr<PluggedProduct>>> plugged;
};
