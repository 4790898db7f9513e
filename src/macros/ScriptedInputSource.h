#pragma once
// An input source that plays a fixed list of events into its sink when started: the recorder's
// input in tests and benchmarks.

#include <string>
#include <utility>
#include <vector>

#include "macros/InputSource.h"

class ScriptedInputSource : public IInputSource {
public:
    explicit ScriptedInputSource(std::vector<HookEvent> script) : script_(std::move(script)) {}

    const char* Name() const override { return "script"; }
    bool Start(IInputSink& sink, std::string& /*error*/) override {
        for (const HookEvent& event : script_) {
            sink.OnHookEvent(event);
        }
        return true;
    }
    void Stop() override {}

private:
    std::vector<HookEvent> script_;
};
