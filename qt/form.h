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

/// A classic top-level form: a menu bar above a client area whose controls sit at fixed
/// places and scroll. The scroll range reaches the right-most and bottom-most edges of the
/// visible controls (measured unscrolled, so free space left of and above them is kept); a bar
/// shows while its range exceeds the client area, and both are worked out again on every
/// change of size. To assistive technology it is a window.
///
/// A plain widget with the menu bar in its layout rather than a QMainWindow: the form has no
/// tool bars, docks or status bar, and the main window's code for them costs a program that
/// starts as small as this one a noticeable share of its memory.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    /// The title on the window's frame, as it stands ('&' is a plain character there).
    void setCaption(std::string_view caption);
    /// The window's own icon: the XPM resource `name`.
    void setIcon(std::string_view name);

    /// Puts `menuBar` along the top of the form, above the client area.
    void setMenuBar(QMenuBar *menuBar);
    [[nodiscard]] QMenuBar *menuBar() const;

    /// The parent for the form's controls: it scrolls as one piece.
    [[nodiscard]] QWidget *contents() const { return contents_; }

    /// The scroll area around contents(): its viewport is the client area.
    [[nodiscard]] QScrollArea *scrollArea() const { return scrollArea_; }

    /// Largest right and bottom edges of the visible controls.
    [[nodiscard]] QSize scrollRange() const;

    /// Sets the size of the whole window, frame, title bar and menu bar included. Qt sizes
    /// only the part inside the frame, and the frame is known only once the window manager
    /// has framed the window: the form is placed by its frame (see keepFrameAt) at the place
    /// it was moved to before it was first shown.
    void setOuterSize(QSize size);
    [[nodiscard]] QSize outerSize() const { return outerSize_; }

    /// The font of the client area and of every control in it that has no font of its own.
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
