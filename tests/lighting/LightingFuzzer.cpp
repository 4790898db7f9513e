// Drives the keyboard lighting engine and the effect-list reader with arbitrary input: every
// byte that reaches them from a device, a file or another program must stay in bounds.

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "lighting/BuiltInEffectList.h"
#include "lighting/KeyboardLightEngine.h"
#include "lighting/UserLightEffects.h"

namespace {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Empty() const { return next_ >= bytes_.size(); }
    uint8_t Byte() { return Empty() ? 0 : bytes_[next_++]; }
    std::span<const uint8_t> Take(size_t count) {
        const size_t available = std::min(count, bytes_.size() - std::min(next_, bytes_.size()));
        const auto part = bytes_.subspan(std::min(next_, bytes_.size()), available);
        next_ += available;
        return part;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t next_ = 0;
};

void FuzzEffectList(std::span<const uint8_t> bytes) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    if (!reader->parse(text, text + bytes.size(), &root, &errors)) {
        return;
    }
    BuiltInEffectList list;
    for (int family = -1; family < 5; ++family) {
        if (list.Load(root, family)) {
            list.NumberOfCode(static_cast<int>(list.Size()), -1);
            list.CodeOfNumber(static_cast<int>(list.Size()) - 1);
        }
    }
}

void FuzzEngine(ByteReader& input) {
    KeyboardLightEngine engine(input.Byte());
    EffectListPlayer player;
    LightRecordSet records;
    std::vector<LightRecord> recordList;
    uint32_t now = 0;
    while (!input.Empty()) {
        switch (input.Byte() % 8) {
            case 0: {
                LightingState& lighting = engine.Lighting();
                lighting.mode = input.Byte();
                lighting.brightness = input.Byte();
                lighting.speed = input.Byte();
                lighting.direction = input.Byte();
                lighting.multiColour = input.Byte();
                lighting.further = static_cast<uint32_t>(input.Byte()) << 24;
                engine.ResetEffect();
                engine.SetUpMode(lighting.mode);
                break;
            }
            case 1:
                engine.AudioLighting().style = input.Byte();
                engine.AudioLighting().barMultiColour = input.Byte();
                break;
            case 2:
                engine.FeedAudioSpectrum(input.Take(input.Byte()));
                break;
            case 3:
                engine.OnKeyEvent(input.Byte(), input.Byte() % 4);
                break;
            case 4:
                now += input.Byte() * 8u;
                engine.RenderFrame(now);
                break;
            case 5:
                engine.RenderAudioFrame();
                break;
            case 6:
                player.SetSteps({LightEffectStep{.type = input.Byte(),
                                                 .brightness = input.Byte(),
                                                 .speed = input.Byte(),
                                                 .direction = input.Byte(),
                                                 .multiColour = input.Byte(),
                                                 .timeMs = static_cast<int8_t>(input.Byte())}});
                player.Play(engine.Frame(), now, input.Byte());
                break;
            default:
                recordList.push_back({.type = input.Byte(),
                                      .brightness = input.Byte(),
                                      .speed = input.Byte(),
                                      .multiColour = input.Byte(),
                                      .present = (input.Byte() & 1) != 0});
                records.SetRecords(recordList, now);
                records.Apply(engine.Frame(), now + input.Byte() * 16u);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (!bytes.empty() && bytes[0] == '{') {
        FuzzEffectList(bytes);
        return 0;
    }
    ByteReader input(bytes);
    FuzzEngine(input);
    return 0;
}
