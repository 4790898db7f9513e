#pragma once
// Where the system's sleep and wake announcements come from. The main window listens to one
// source: logind on the system bus in the program, an injected one in the tests.

#include <QObject>

#include <functional>

class PowerEvents {
public:
    // `sleeping` is true just before the system sleeps, false once it has woken.
    using Handler = std::function<void(bool sleeping)>;

    virtual ~PowerEvents() = default;
    void SetHandler(Handler handler) { onEvent = std::move(handler); }

protected:
    void Announce(bool sleeping) {
        if (onEvent) {
            onEvent(sleeping);
        }
    }

private:
    Handler onEvent;
};

// Sleep and wake told by hand: the tests, and anything else that knows better than the system.
class ManualPowerEvents : public PowerEvents {
public:
    void Sleep() { Announce(true); }
    void Wake() { Announce(false); }
};

// logind's PrepareForSleep signal on the system bus. While awake it holds a delay lock, so the
// system waits (up to logind's limit) for the devices to be told before it sleeps. Where there
// is no system bus it announces nothing, and says so once in the debug log.
class LogindPowerEvents : public QObject, public PowerEvents {
    Q_OBJECT
public:
    LogindPowerEvents();
    ~LogindPowerEvents() override;
    bool IsListening() const { return listening; }
    // Called once the devices have been told of a coming sleep: the system may go on.
    void ReleaseDelay();

private slots:
    void OnPrepareForSleep(bool sleeping);

private:
    void TakeDelay();

    bool listening = false;
    int delayFd = -1;
};
