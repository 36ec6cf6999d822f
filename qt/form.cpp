#include "form.h"

#include "accessibility.h"
#include "font.h"
#include "image.h"
#include "placement.h"

#include "toolkit/scrolling.h"

#include <QAccessibleWidget>
#include <QChildEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <vector>

namespace toolkit {

namespace {

/// A form is a window to assistive technology, as a main window is.
class AccessibleForm : public QAccessibleWidget {
public:
    explicit AccessibleForm(TForm *form) : QAccessibleWidget(form, QAccessible::Window) { }
};

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    describeToAssistiveTechnology<TForm, AccessibleForm>();

    // Made here rather than in the initialiser list: a child announces itself to this form's
    // event handlers, which must find every member already initialised.
    scrollArea_ = new QScrollArea(this);
    contents_ = new QWidget;
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // Scrolling is by the bars alone: the form handles no keys of its own.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->setWidget(contents_);
    scrollArea_->viewport()->setAutoFillBackground(true);
    contents_->installEventFilter(this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(scrollArea_);
    updateScrollRange();
    keepFrameAt(*this, [this] {
        // Where the form was moved to before it was shown is where its frame goes; once
        // shown, Qt's idea of that place follows wherever the window manager put the frame.
        if (!outerPlace_)
            outerPlace_ = pos();
        return QRect(*outerPlace_, outerSize_.isValid() ? outerSize_ : size());
    });
}

TForm::~TForm() = default;

void TForm::setCaption(std::string_view caption)
{
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TForm::setIcon(std::string_view name)
{
    setWindowIcon(readIcon(QStringLiteral(":/") + QLatin1String(name), "xpm"));
}

void TForm::setMenuBar(QMenuBar *menuBar)
{
    layout_->setMenuBar(menuBar);
}

QMenuBar *TForm::menuBar() const
{
    // The layout lets go of a menu bar that is deleted, so it is the one to ask.
    return qobject_cast<QMenuBar *>(layout_->menuBar());
}

namespace {

/// Controls count as visible unless hidden on purpose: before the form is first shown, Qt
/// reports every child as hidden.
bool isShownControl(const QWidget &control)
{
    return !(control.isHidden() && control.testAttribute(Qt::WA_WState_ExplicitShowHide));
}

} // namespace

QSize TForm::scrollRange() const
{
    // The contents keep their origin, so the controls' places are unscrolled.
    std::vector<Bounds> visible;
    for (const QObject *child : contents_->children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (!control || !isShownControl(*control))
            continue;
        const QRect place = control->geometry();
        visible.push_back({place.x(), place.y(), place.width(), place.height()});
    }
    const Size range = toolkit::scrollRange(visible);
    return {range.width, range.height};
}

void TForm::updateScrollRange()
{
    // The contents keep their origin and grow to the range; QScrollArea then shows a bar
    // exactly while the range exceeds the viewport.
    const QSize range = scrollRange();
    if (contents_->size() != range)
        contents_->resize(range);
}

void TForm::showEvent(QShowEvent *event)
{
    // Controls placed while the form was hidden sent no move or resize events.
    updateScrollRange();
    QWidget::showEvent(event);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == contents_) {
            if (auto *control = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                control->installEventFilter(this);
        }
        updateScrollRange();
        break;
    case QEvent::ChildRemoved:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched != contents_ || event->type() == QEvent::ChildRemoved)
            updateScrollRange();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::setOuterSize(Size size)
{
    outerSize_ = QSize(size.width, size.height);
    resize(outerSize_);
}

void TForm::setFormFont(const QFont &font)
{
    contents_->setFont(font);
}

void TForm::setFormFont(const Font &font)
{
    setFormFont(qtFont(font));
}

QFont TForm::formFont() const
{
    return contents_->font();
}

void TForm::scaleToScreen(int designTextHeight)
{
    scaleForScreen(screen()->logicalDotsPerInch(), designTextHeight);
}

void TForm::scaleForScreen(qreal logicalDpi, int designTextHeight)
{
    const LayoutScaling scaling(static_cast<int>(std::lround(logicalDpi)), designTextHeight);
    if (!scaling.applies())
        return;
    QFont font = formFont();
    font.setPixelSize(scaling.fontHeight(font.pixelSize()));
    setFormFont(font);

    const int textHeight = QFontMetrics(font).height();
    if (!scaling.controlsScale(textHeight))
        return;
    for (QObject *child : contents_->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control)
            continue;
        control->move(scaling.byTextHeight(control->x(), textHeight),
            scaling.byTextHeight(control->y(), textHeight));
        if (control->testAttribute(Qt::WA_SetFont)) {
            QFont own = control->font();
            own.setPixelSize(scaling.byTextHeight(own.pixelSize(), textHeight));
            control->setFont(own);
        }
    }
}

} // namespace toolkit
