// What the least a 20-frames-a-second picture costs on this machine: a bare Qt window whose one
// opaque child of the keyboard picture's size is filled with a new colour every 50 ms, measured
// as bench/gui_cpu.sh measures the program (processor time of the whole process over the
// interval, as % of one core). The program's "shown" figure can be compared with it.
//
// usage: build/bench/paint_floor [SECONDS] [still]   ("still": the timer runs, nothing is painted)
// Runs under $DISPLAY (start an Xvfb first, as gui_cpu.sh does).

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int kFrameMs = 50;
constexpr int kSettleMs = 3000;
constexpr QRect kPictureArea{180, 150, 720, 208};

class Picture : public QWidget {
public:
    using QWidget::QWidget;
    int frame = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromHsv(frame * 7 % 360, 255, 200));
    }
};

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const bool still = argc > 2 && std::string(argv[2]) == "still";
    QWidget window;
    window.resize(1000, 640);
    Picture picture(&window);
    picture.setGeometry(kPictureArea);
    picture.setAttribute(Qt::WA_OpaquePaintEvent);
    window.show();

    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++picture.frame;
        if (!still) {
            picture.update();
        }
    });
    clock.start(kFrameMs);
    double start = 0;
    QTimer::singleShot(kSettleMs, [&] { start = ProcessSeconds(); });
    QTimer::singleShot(kSettleMs + seconds * 1000, [&] {
        std::printf("%s over %d s: %.2f %% of one core\n",
                    still ? "a 20 Hz timer, nothing painted" : "20 frames a second painted",
                    seconds, (ProcessSeconds() - start) * 100.0 / seconds);
        app.quit();
    });
    return app.exec();
}
