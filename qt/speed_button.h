#pragma once

#include "object.h"

#include <QAbstractButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace toolkit {

/// The speed button of toolkit/controls.h, drawn with the classic bevel (classic_style.h).
///
/// To assistive technology it is a push button named by its caption, with a "Press" action
/// while its window takes input (not while a modal window blocks it), that lies where it can be
/// seen: scrolled partly out of view, it reports only the part in view, so that a screen
/// reader's click on it lands on it; wholly out of view, it is not showing.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 23;
    static constexpr int defaultHeight = 22;

    explicit TSpeedButton(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

    int Tag = 0;
    std::function<void(TObject *Sender)> OnClick;

    [[nodiscard]] std::string caption() const { return text().toStdString(); }
    void setCaption(std::string_view caption)
    {
        setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    }

    /// Presses the button as Qt's buttons are pressed for assistive technology: drawn pressed
    /// in for a moment, and clicked after it, so that the screen reader's call returns before
    /// the click (which may open a modal box). Clicked only if the button still takes input
    /// then, as a real click meanwhile may have opened a modal box.
    void pressForAssistiveTechnology();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr std::chrono::milliseconds assistedPressDuration{100};
    QTimer assistedPress_;
};

} // namespace toolkit
