#pragma once
// Plugs simulated products into VirtualHidBus by name and keeps them alive while plugged:
// "keyboard-wired" (the keyboard on its cable), "keyboard-receiver" (its 2.4 GHz receiver) and
// "keyboard-both" (the two at once). All three reach the same one simulated keyboard. Likewise
// "mouse-wired", "mouse-receiver" and "mouse-both" reach one simulated mouse, "mousepad" the
// simulated mouse pad and "headset" the simulated headset (its audio chip is the headset
// family's); plugging either first makes their vendor and product numbers known to the
// supported-device table, as a device rows file would.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/SimKeyboardProduct.h"
#include "sim/SimPeripheralProduct.h"

class SimulatedProducts {
public:
    // How a product is named where the user chooses it (--simulate).
    static constexpr const char* kSpecHelp =
        "NAME[,OPTION]...[:STATE-FILE]\n"
        "  NAME: keyboard-wired, keyboard-receiver or keyboard-both (one keyboard behind all),\n"
        "        mouse-wired, mouse-receiver or mouse-both (one mouse behind all), mousepad,\n"
        "        headset; the mouse, the pad and the headset take only the options\n"
        "        unlinked, replug and unplug and no state file\n"
        "  OPTION: unlinked (receiver without its keyboard), latency=MS, no-answer=N,\n"
        "          late=MS (the next answer comes MS late), mismatch=N (N answers each follow\n"
        "          a stray answer), event=HEX@MS (the keyboard reports event HEX, e.g. 0402,\n"
        "          MS after it is plugged; repeatable); they apply to the paths NAME plugs;\n"
        "          every NAME also takes replug=MS (its paths are unplugged MS after they are\n"
        "          plugged and plugged back MS later, over and over) and unplug=MS (they are\n"
        "          unplugged once, MS after they are plugged)\n"
        "  STATE-FILE: the keyboard's memory is read from it and written back, so successive\n"
        "          runs act on one keyboard";

    static SimulatedProducts& Instance();

    static std::vector<std::string> Names();
    // The OPTION names kSpecHelp describes, in its order.
    static std::vector<std::string> OptionNames();

    // True when `request` is one kSpecHelp describes; plugs nothing.
    static bool IsValidRequest(const std::string& request);
    // True when every request is valid and no two of them plug the same path.
    static bool CanPlugTogether(const std::vector<std::string>& requests);

    // `request` as kSpecHelp says. False for an unknown name or option, or when one of its paths
    // is plugged already. The state file is taken when the keyboard is first made. A replug or
    // unplug option starts a thread that plugs and unplugs the paths on time.
    bool Plug(const std::string& request);
    // Unplugs the paths of `name` and ends the replugging of their product.
    void Unplug(const std::string& name);
    // Ends all replugging, unplugs every path and lets the keyboard go (saving its state file).
    void UnplugAll();

    // The simulated keyboard once a keyboard name was plugged, else null. Valid until UnplugAll.
    SimKeyboardProduct* Keyboard();
    // Likewise for the mouse and the mouse pad.
    SimPeripheralProduct* Mouse();
    SimPeripheralProduct* MousePad();
    SimPeripheralProduct* Headset();

    ~SimulatedProducts();

private:
    class PlugCycle;

    SimulatedProducts();

    bool PlugNow(const std::string& request);
    void UnplugNow(const std::string& name);
    bool PlugPeripheral(const std::string& request);
    // Ends the cycles of the product `name` belongs to; of every product when `name` is empty.
    void StopCycles(const std::string& name);

    std::mutex mutex;
    // Apart from `mutex`, which the cycles take to plug and unplug: stopping one waits for it.
    std::mutex cyclesMutex;
    std::vector<std::unique_ptr<PlugCycle>> cycles;

    std::unique_ptr<SimKeyboardProduct> keyboard;
    std::unique_ptr<SimPeripheralProduct> mouse;
    std::unique_ptr<SimPeripheralProduct> mousePad;
    std::unique_ptr<SimPeripheralProduct> headset;
};
