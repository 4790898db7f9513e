#include "ui/KeyPicture.h"

#include <QPainter>
#include <QTimer>

#include <vector>

#include "dui/CContainerUI.h"
#include "ui/CDeviceKeyButtonUI.h"

namespace {

template <typename Action>
void ForEachKey(const dui::CContainerUI& panel, Action action) {
    for (int i = 0; i < panel.GetCount(); ++i) {
        if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(panel.GetItemAt(i))) {
            action(*key);
        }
    }
}

}  // namespace

bool KeyPicture::HasKeys() const {
    for (int i = 0; i < m_panel.GetCount(); ++i) {
        if (dynamic_cast<const CDeviceKeyButtonUI*>(m_panel.GetItemAt(i)) != nullptr) {
            return true;
        }
    }
    return false;
}

void KeyPicture::LookChanged(CDeviceKeyButtonUI& key) {
    key.MarkCapStale();
    m_panel.update(Local(key.GetPos()));
}

KeyPicture::LightBatch::LightBatch(KeyPicture* picture) : m_picture(picture) {
    if (m_picture != nullptr) {
        ++m_picture->m_openBatches;
    }
}

KeyPicture::LightBatch::~LightBatch() {
    if (m_picture != nullptr && --m_picture->m_openBatches == 0) {
        m_picture->RequestChangedLights();
    }
}

void KeyPicture::LightChanged(const CDeviceKeyButtonUI& key) {
    if (m_openBatches == 0 && !m_requestQueued) {
        // The frame's lights are all set before the event loop runs again.
        m_requestQueued = true;
        QTimer::singleShot(0, &m_panel, [this] {
            m_requestQueued = false;
            RequestChangedLights();
        });
    }
    m_changedLights.push_back(Local(key.GetPos()));
}

// Many small regions cost Qt more than the pixels they save: when the changed keys cover much
// of the area around them, that whole area is painted again.
void KeyPicture::RequestChangedLights() {
    if (m_changedLights.empty()) {
        return;
    }
    QRect around;
    qint64 changedArea = 0;
    for (const QRect& area : m_changedLights) {
        around |= area;
        changedArea += qint64(area.width()) * area.height();
    }
    if (changedArea * 2 >= qint64(around.width()) * around.height()) {
        m_panel.update(around);
    } else {
        for (const QRect& area : m_changedLights) {
            m_panel.update(area);
        }
    }
    m_changedLights.clear();
}

void KeyPicture::LayoutChanged() {
    m_stale = true;
    m_panel.update();
}

QRect KeyPicture::Local(const QRect& window) const {
    return window.translated(-m_panel.GetPos().topLeft());
}

void KeyPicture::Paint(QPainter& painter, const QRegion& region) {
    ++m_counters.paints;
    const qreal ratio = m_panel.devicePixelRatioF();
    const QSize pixels = m_panel.size() * ratio;
    if (m_stale || m_cache[kNormalCaption].size() != pixels ||
        m_cache[kNormalCaption].devicePixelRatio() != ratio) {
        RebuildCache();
    } else {
        ForEachKey(m_panel, [this](CDeviceKeyButtonUI& key) {
            if (key.TakeCapStale()) {
                RenderKey(key);
            }
        });
    }

    // Faces first: the cache lies over them with its holes.
    std::vector<QRect> brightFaces;
    ForEachKey(m_panel, [&](const CDeviceKeyButtonUI& key) {
        const QRect area = Local(key.GetPos());
        if (key.isHidden() || !region.intersects(area)) {
            return;
        }
        painter.fillRect(Local(key.FaceRect()), QColor::fromRgba(key.FaceColour()));
        ++m_counters.faceFills;
        if (key.HasBrightFace()) {
            brightFaces.push_back(area);
        }
    });
    const auto copy = [&](const QRect& area, const QImage& cache) {
        painter.drawImage(QRectF(area), cache,
                          QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    };
    for (const QRect& area : region) {
        copy(area, m_cache[kNormalCaption]);
    }
    for (const QRect& area : brightFaces) {
        copy(area, m_cache[kBrightFaceCaption]);
    }
}

void KeyPicture::RebuildCache() {
    const qreal ratio = m_panel.devicePixelRatioF();
    for (QImage& cache : m_cache) {
        cache = QImage(m_panel.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        cache.setDevicePixelRatio(ratio);
    }
    RenderArea(m_panel.GetPos(), nullptr);
    ForEachKey(m_panel, [this](CDeviceKeyButtonUI& key) {
        key.TakeCapStale();
        RenderKey(key);
    });
    // An opaque picture spares Qt painting what lies under it on every frame.
    m_panel.setAttribute(Qt::WA_OpaquePaintEvent,
                         (m_panel.GetBkColor() >> 24) == 0xFF && m_panel.GetBorderRound() == 0);
    m_stale = false;
}

void KeyPicture::RenderKey(CDeviceKeyButtonUI& key) {
    RenderArea(key.GetPos(), &key);
    ++m_counters.capRenders;
}

// Draws the panel's own background over the area (window coordinates), then the key's cap.
void KeyPicture::RenderArea(const QRect& area, CDeviceKeyButtonUI* key) {
    for (int kind = 0; kind < kCaptionKinds; ++kind) {
        QPainter painter(&m_cache[kind]);
        painter.translate(-m_panel.GetPos().topLeft());
        painter.setClipRect(area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_panel.DoPaint(painter, area);
        if (key != nullptr && !key->isHidden()) {
            key->PaintCap(painter, kind == kBrightFaceCaption);
        }
    }
}
