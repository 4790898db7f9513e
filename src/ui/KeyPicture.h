#pragma once
// A device picture painted in one pass by its panel. Every key's cap, caption, images and marks
// are drawn once into a cached image that leaves a hole where the key's lit face goes; a frame
// then costs one colour fill per changed light and a copy of that key's part of the cache.
// Captions are laid out again only when a key's look changes, never for a new colour.

#include <QImage>
#include <QRegion>

#include <vector>

class CDeviceKeyButtonUI;
class QPainter;

namespace dui {
class CContainerUI;
}

class KeyPicture {
public:
    // What painting has cost so far.
    struct Counters {
        int paints = 0;      // paint passes of the picture
        int faceFills = 0;   // key faces filled with their light's colour
        int capRenders = 0;  // keys drawn into the cache, their captions laid out
    };

    // Holds back the repaint of the lights changed while it lives, then asks for all of them at
    // once: a frame set light by light is then painted without waiting for the event loop to
    // come round first. Takes no picture as well.
    class LightBatch {
    public:
        explicit LightBatch(KeyPicture* picture);
        ~LightBatch();
        LightBatch(const LightBatch&) = delete;
        LightBatch& operator=(const LightBatch&) = delete;

    private:
        KeyPicture* m_picture;
    };

    explicit KeyPicture(dui::CContainerUI& panel) : m_panel(panel) {}

    // Whether the panel has keys to paint this way.
    bool HasKeys() const;
    // A key's cap, caption, images or marks changed: it is drawn into the cache again before
    // the next paint.
    void LookChanged(CDeviceKeyButtonUI& key);
    // Only the colour of the key's light changed: its face is filled again.
    void LightChanged(const CDeviceKeyButtonUI& key);
    // The panel or its keys moved or changed size, or fonts changed: the cache is drawn anew.
    void LayoutChanged();
    // Paints the region, in the panel's widget coordinates.
    void Paint(QPainter& painter, const QRegion& region);

    const Counters& GetCounters() const { return m_counters; }

private:
    // The two caches: captions as the skin gives them, and dark captions for a bright face.
    enum Caption { kNormalCaption, kBrightFaceCaption, kCaptionKinds };

    void RequestChangedLights();
    void RebuildCache();
    void RenderKey(CDeviceKeyButtonUI& key);
    void RenderArea(const QRect& area, CDeviceKeyButtonUI* key);
    QRect Local(const QRect& window) const;

    dui::CContainerUI& m_panel;
    QImage m_cache[kCaptionKinds];
    bool m_stale = true;
    std::vector<QRect> m_changedLights;  // panel coordinates, until the frame is requested
    int m_openBatches = 0;
    bool m_requestQueued = false;
    Counters m_counters;
};
