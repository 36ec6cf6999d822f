// The floor as Qt draws it: the raw Xlib floor's window, tiles and numbers, through QApplication
// and one QWidget, with Qt's default style and font. What separates it from pelmaro is the
// program's own work; what separates it from the raw floor is Qt's.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cstddef>

namespace {

class Tiles final : public QWidget {
protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        static constexpr std::array numbers{
            "6", "13", "9", "8", "7", "15", "12", "3", "2", "5", "14", "10", "4", "1", "11", ""};
        QPainter painter(this);
        for (int i = 0; i < 16; ++i) {
            const int x = 23 * (i % 4 + 1);
            const int y = 22 * (i / 4 + 1);
            painter.setPen(Qt::white);
            painter.drawLine(x, y, x + 21, y);
            painter.drawLine(x, y, x, y + 20);
            painter.setPen(Qt::darkGray);
            painter.drawLine(x + 22, y, x + 22, y + 21);
            painter.drawLine(x, y + 21, x + 22, y + 21);
            painter.setPen(Qt::black);
            painter.drawText(QRect(x, y, 23, 22), Qt::AlignCenter,
                QString::fromLatin1(numbers.at(static_cast<std::size_t>(i))));
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const QApplication application(argc, argv);
    Tiles window;
    window.setPalette(QColor(0xD4, 0xD0, 0xC8));
    window.setWindowTitle(QStringLiteral("qt-floor"));
    window.setGeometry(273, 170, 136, 129);
    window.show();
    return QApplication::exec();
}
