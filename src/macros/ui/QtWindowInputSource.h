#pragma once
// Captures the keys and mouse events that reach the program's own windows: the source that
// works everywhere, even where neither the X display nor the input devices can be recorded.
// Events are reported on the user-interface thread as they are dispatched.

#include <QObject>

#include "macros/InputSource.h"

class QtWindowInputSource : public QObject, public IInputSource {
public:
    QtWindowInputSource() = default;
    ~QtWindowInputSource() override;
    QtWindowInputSource(const QtWindowInputSource&) = delete;
    QtWindowInputSource& operator=(const QtWindowInputSource&) = delete;

    const char* Name() const override { return "window"; }
    // Needs a running application object; call on its thread.
    bool Start(IInputSink& sink, std::string& error) override;
    void Stop() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IInputSink* sink_ = nullptr;
};
