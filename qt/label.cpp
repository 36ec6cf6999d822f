#include "label.h"

#include "accessibility.h"
#include "font.h"

#include <QEvent>

namespace toolkit {

namespace {

/// A caption as Qt's own label reads it to assistive technology, from its part in view.
class AccessibleLabel : public AccessibleInView {
public:
    explicit AccessibleLabel(TLabel *label) : AccessibleInView(label, QAccessible::StaticText) { }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const TLabel *>(widget())->text();
        return AccessibleInView::text(kind);
    }
};

} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    describeToAssistiveTechnology<TLabel, AccessibleLabel>();
    // Captions are shown as they stand: no rich text, no links, nothing to select.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
}

void TLabel::setCaption(std::string_view caption)
{
    setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    adjustSize();
}

void TLabel::setFont(const Font &font)
{
    setFont(qtFont(font));
}

void TLabel::setFontColor(const TColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

} // namespace toolkit
