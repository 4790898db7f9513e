#include "macros/ui/SingleKeyCapture.h"

#include <string>

// Moves each key from the source's thread to the user-interface thread, in order.
class SingleKeyCapture::Sink : public IInputSink {
public:
    explicit Sink(SingleKeyCapture& owner) : owner_(owner) {}
    void OnHookEvent(const HookEvent& event) override {
        if (!event.IsKey()) {
            return;
        }
        QMetaObject::invokeMethod(
            &owner_,
            [owner = &owner_, event] {
                if (owner->Active() && owner->onKey_) {
                    owner->onKey_(event);
                }
            },
            Qt::QueuedConnection);
    }

private:
    SingleKeyCapture& owner_;
};

SingleKeyCapture::SingleKeyCapture(std::function<void(const HookEvent&)> onKey)
    : onKey_(std::move(onKey)), sink_(std::make_unique<Sink>(*this)) {}

SingleKeyCapture::~SingleKeyCapture() {
    Stop();
}

bool SingleKeyCapture::Start() {
    Stop();
    std::string error;
    if (factory_) {
        source_ = factory_();
        if (source_ && !source_->Start(*sink_, error)) {
            source_.reset();
        }
    } else {
        source_ = StartInputSource({}, *sink_, error);
    }
    return source_ != nullptr;
}

void SingleKeyCapture::Stop() {
    if (source_) {
        source_->Stop();
        source_.reset();
    }
}
