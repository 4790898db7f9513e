#pragma once
// The skin-change broadcast: one process-wide observer hands a SkinChangedParam to every
// registered receiver, in the order they registered. Everything runs on the UI thread.

#include <QString>

#include <cstdint>
#include <map>

struct SkinChangedParam {
    bool colorFlag = false;  // true: a plain background colour; false: a picture
    uint32_t bkColor = 0;    // ARGB, with colorFlag
    QString bkImage;         // image string or file path, without colorFlag
};

template <typename ReturnT, typename ParamT>
class ObserverImpl;

template <typename ReturnT, typename ParamT>
class ReceiverImpl {
public:
    using Observer = ObserverImpl<ReturnT, ParamT>;

    ReceiverImpl() = default;
    // A receiver that goes away leaves no dangling entry behind.
    virtual ~ReceiverImpl() { DetachFromAll(); }
    ReceiverImpl(const ReceiverImpl&) = delete;
    ReceiverImpl& operator=(const ReceiverImpl&) = delete;

    virtual int32_t AttachSource(Observer* observer) {
        m_observers[m_count] = observer;
        return ++m_count;
    }
    virtual void DetachFromAll() {
        auto observers = m_observers;
        m_observers.clear();
        for (auto& [index, observer] : observers) {
            observer->RemoveListener(this);
        }
    }
    virtual ReturnT HandlePayload(ParamT /*payload*/) { return 0; }
    virtual ReturnT HandlePayloadReply(ParamT /*payload*/, Observer* /*observer*/) { return 0; }

private:
    std::map<int32_t, Observer*> m_observers;
    int32_t m_count = 0;
};

template <typename ReturnT, typename ParamT>
class ObserverImpl {
public:
    using Receiver = ReceiverImpl<ReturnT, ParamT>;

    virtual ~ObserverImpl() = default;

    virtual void AddListener(Receiver* receiver) {
        if (receiver == nullptr) {
            return;
        }
        m_receivers[m_count] = receiver;
        receiver->AttachSource(this);
        ++m_count;
    }
    virtual void RemoveListener(Receiver* receiver) {
        for (auto it = m_receivers.begin(); it != m_receivers.end(); ++it) {
            if (it->second == receiver) {
                m_receivers.erase(it);
                return;
            }
        }
    }
    virtual ReturnT SendToAll(ParamT payload) {
        // A receiver may leave while it handles the payload: walk a copy.
        const auto receivers = m_receivers;
        for (const auto& [index, receiver] : receivers) {
            receiver->HandlePayload(payload);
        }
        return 0;
    }
    virtual ReturnT SendToAllWithReply(ParamT payload) {
        const auto receivers = m_receivers;
        for (const auto& [index, receiver] : receivers) {
            receiver->HandlePayloadReply(payload, this);
        }
        return 0;
    }
    std::size_t ReceiverCount() const { return m_receivers.size(); }

private:
    std::map<int32_t, Receiver*> m_receivers;
    int32_t m_count = 0;
};

using SkinChangeObserver = ObserverImpl<int32_t, const SkinChangedParam&>;
using SkinChangeReceiver = ReceiverImpl<int32_t, const SkinChangedParam&>;

// The process's one observer, created on first use and kept to the end.
inline SkinChangeObserver& SkinObserver() {
    static SkinChangeObserver observer;
    return observer;
}
