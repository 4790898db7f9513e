#pragma once
// Captures single keys from the desktop while the key panel's key edit has the focus, so keys
// the desktop itself would take (Alt+Tab, the Windows key) can be assigned too. Keys that reach
// the program's own window arrive through the window as well; a key reported twice assigns the
// same function twice, which changes nothing.

#include <QObject>

#include <functional>
#include <memory>

#include "macros/InputSource.h"

class SingleKeyCapture : public QObject {
public:
    using SourceFactory = std::function<std::unique_ptr<IInputSource>()>;

    // `onKey` gets every key press and release on the user-interface thread.
    explicit SingleKeyCapture(std::function<void(const HookEvent&)> onKey);
    ~SingleKeyCapture() override;
    SingleKeyCapture(const SingleKeyCapture&) = delete;
    SingleKeyCapture& operator=(const SingleKeyCapture&) = delete;

    // Without a factory the desktop (X RECORD, then evdev) is captured where it can be.
    void SetSourceFactory(SourceFactory factory) { factory_ = std::move(factory); }
    // False when no source could start; the window's own keys still count then.
    bool Start();
    void Stop();
    bool Active() const { return source_ != nullptr; }

private:
    class Sink;

    std::function<void(const HookEvent&)> onKey_;
    SourceFactory factory_;
    std::unique_ptr<Sink> sink_;
    std::unique_ptr<IInputSource> source_;
};
