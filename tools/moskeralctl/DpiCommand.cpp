// moskeralctl --family mouse dpi get|set: the mouse's five DPI stages and the active one.

#include <ostream>

#include "CtlCommand.h"
#include "CtlDeviceChannel.h"
#include "CtlMouse.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl --family mouse dpi get\n"
    "       moskeralctl --family mouse dpi set --stage 0-4 [--dpi X[,Y]] [--enable 0|1]\n"
    "                                          [--active 0-4]\n";

void Print(CtlContext& context, const MouseController& controller) {
    const MouseDpiRange& range = controller.DpiRange();
    const auto& stages = controller.Stages();
    std::ostream& out = *context.out;
    if (context.json) {
        out << "{\n   \"active\" : " << int{controller.ActiveStage()} << ",\n   \"stages\" : [";
        for (size_t i = 0; i < stages.size(); ++i) {
            const DpiStage& stage = stages[i];
            out << (i ? ",\n" : "\n") << "      {\n         \"enabled\" : " << int{stage.active}
                << ",\n         \"x\" : " << SliderToResolution(range, stage.dpiX)
                << ",\n         \"xy\" : " << int{stage.xy}
                << ",\n         \"y\" : " << SliderToResolution(range, stage.dpiY) << "\n      }";
        }
        out << "\n   ]\n}\n";
        return;
    }
    out << "active stage: " << int{controller.ActiveStage()} << '\n';
    for (size_t i = 0; i < stages.size(); ++i) {
        const DpiStage& stage = stages[i];
        out << "stage " << i << ": " << (stage.active ? "on" : "off") << ", "
            << SliderToResolution(range, stage.dpiX);
        if (stage.xy) {
            out << " x " << SliderToResolution(range, stage.dpiY);
        }
        out << " dpi (slider " << stage.dpiX << ")\n";
    }
}

// Applies the options in the order a user would: enable, resolution, then active stage.
bool Apply(CtlContext& context, MouseController& controller,
           std::map<std::string, std::string>& options) {
    const auto stage = CtlNumber(options["--stage"], 0, 4);
    if (!stage) {
        *context.err << "moskeralctl: dpi set needs --stage 0-4\n" << kUsage;
        return false;
    }
    const auto index = static_cast<size_t>(*stage);
    if (options.count("--enable")) {
        const auto on = CtlNumber(options["--enable"], 0, 1);
        if (!on) {
            *context.err << "moskeralctl: bad value for --enable: " << options["--enable"] << '\n'
                         << kUsage;
            return false;
        }
        if (!controller.SetStageEnabled(index, *on != 0)) {
            *context.err << "moskeralctl: stage " << index
                         << " stays on: it is the active stage or the last one on\n";
            return false;
        }
    }
    if (options.count("--dpi")) {
        const std::string& text = options["--dpi"];
        const size_t comma = text.find(',');
        const std::string x = text.substr(0, comma);
        const auto number = [](const std::string& part) { return CtlNumber(part, 1, 65535); };
        if (!number(x) || (comma != std::string::npos && !number(text.substr(comma + 1)))) {
            *context.err << "moskeralctl: bad value for --dpi: " << text << '\n' << kUsage;
            return false;
        }
        std::optional<int> sliderY;
        if (comma != std::string::npos) {
            sliderY = ResolutionToSlider(controller.DpiRange(), text.substr(comma + 1));
        }
        controller.SetStageSlider(index, ResolutionToSlider(controller.DpiRange(), x), sliderY);
    }
    if (options.count("--active")) {
        const auto active = CtlNumber(options["--active"], 0, 4);
        if (!active || !controller.SelectActiveStage(static_cast<size_t>(*active))) {
            *context.err << "moskeralctl: --active needs a stage 0-4 that is on\n";
            return false;
        }
    }
    return true;
}

int Dpi(CtlContext& context) {
    if (!IsMouseFamily(context)) {
        *context.err << "moskeralctl: dpi is a mouse command (--family mouse)\n";
        return kExitUsage;
    }
    const auto& args = context.args;
    const bool set = !args.empty() && args[0] == "set";
    if (args.empty() || (!set && (args[0] != "get" || args.size() != 1))) {
        *context.err << kUsage;
        return kExitUsage;
    }
    std::map<std::string, std::string> options;
    if (!ParseNamedOptions(context, kUsage, {"--stage", "--dpi", "--enable", "--active"},
                           options)) {
        return kExitUsage;
    }
    if (set && !options.count("--stage")) {
        *context.err << "moskeralctl: dpi set needs --stage 0-4\n" << kUsage;
        return kExitUsage;
    }
    CtlMouse mouse;
    if (const int status = OpenMouse(context, mouse); status != kExitOk) {
        return status;
    }
    MouseController& controller = *mouse.controller;
    if (set) {
        if (!Apply(context, controller, options)) {
            return kExitUsage;
        }
        if (const int result = controller.WriteConfig(); result != kCommandSuccess) {
            return ReportDeviceError(context, "WriteConfig", result);
        }
        if (const int result = controller.ReadConfig(); result != kCommandSuccess) {
            return ReportDeviceError(context, "ReadConfig", result);
        }
        controller.AdoptDeviceSettings();
    }
    Print(context, controller);
    return kExitOk;
}

CtlCommandRegistration reg("dpi",
                           "get|set --stage 0-4 [--dpi X[,Y]] [--enable 0|1] [--active 0-4]  "
                           "the mouse's DPI stages (--family mouse)",
                           Dpi);

}  // namespace
