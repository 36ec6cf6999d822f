#pragma once

#include <QAbstractButton>

namespace toolkit {

/// A small push button for the mouse only: raised face, drawn pressed in while the left button
/// is held over it, clicked on release over it. It never takes the keyboard focus, so the
/// window's keys stay with the menu. The second press of a double click is a click of its own.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 23;
    static constexpr int defaultHeight = 22;

    explicit TSpeedButton(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

    /// A number of the owner's choosing, carried with the button.
    int Tag = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace toolkit
