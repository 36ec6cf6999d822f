#pragma once

#include "toolkit/font.h"
#include "toolkit/scaling.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>
#include <string_view>

class QMenuBar;
class QScrollArea;
class QVBoxLayout;

namespace toolkit {

/// The form of toolkit/controls.h: the menu bar in its layout above a scroll area, whose
/// viewport is the client area and whose widget the contents. To assistive technology it is a
/// window.
///
/// A plain widget with the menu bar in its layout rather than a QMainWindow: the form has no
/// tool bars, docks or status bar, and the main window's code for them costs a program that
/// starts as small as this one a noticeable share of its memory.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    void setCaption(std::string_view caption);
    /// The window's own icon: the XPM resource `name`.
    void setIcon(std::string_view name);

    void setMenuBar(QMenuBar *menuBar);
    [[nodiscard]] QMenuBar *menuBar() const;

    [[nodiscard]] QWidget *contents() const { return contents_; }

    /// The scroll area around contents(): its viewport is the client area.
    [[nodiscard]] QScrollArea *scrollArea() const { return scrollArea_; }

    /// toolkit::scrollRange of the visible controls.
    [[nodiscard]] QSize scrollRange() const;

    /// Qt sizes only the part inside the frame, and the frame is known only once the window manager
    /// has framed the window: the form is placed by its frame (see keepFrameAt) at the place
    /// it was moved to before it was first shown.
    void setOuterSize(Size size);
    [[nodiscard]] QSize outerSize() const { return outerSize_; }

    void setFormFont(const QFont &font);
    void setFormFont(const Font &font);
    [[nodiscard]] QFont formFont() const;

    /// Adapts a layout designed at 96 dpi for `logicalDpi`: the form's font grows in
    /// proportion; then, if the text height of that font differs from `designTextHeight`, the
    /// places of the controls made so far, and the fonts they set themselves, grow in
    /// proportion to the text height. Window size and position stay as designed.
    void scaleForScreen(qreal logicalDpi, int designTextHeight);
    /// scaleForScreen for the logical resolution of the screen the form is on.
    void scaleToScreen(int designTextHeight);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateScrollRange();

    QVBoxLayout *layout_ = nullptr;
    QScrollArea *scrollArea_ = nullptr;
    QWidget *contents_ = nullptr;
    QSize outerSize_;
    std::optional<QPoint> outerPlace_;
};

} // namespace toolkit
