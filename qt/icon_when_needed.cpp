#include "icon_when_needed.h"

#include <QIconEngine>

#include <optional>
#include <utility>

namespace toolkit {

namespace {

/// Stands for the icon `make` gives, and makes it the first time anything of it is needed.
class IconWhenNeeded final : public QIconEngine {
public:
    explicit IconWhenNeeded(std::function<QIcon()> make) : make_(std::move(make)) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(
        const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    [[nodiscard]] QString key() const override { return QStringLiteral("IconWhenNeeded"); }
    [[nodiscard]] QIconEngine *clone() const override
    {
        return new IconWhenNeeded(*this); // NOLINT(*-owning-memory): QIcon owns it
    }

private:
    IconWhenNeeded(const IconWhenNeeded &) = default;

    const QIcon &icon()
    {
        if (!made_) {
            made_ = make_();
            make_ = nullptr;
        }
        return *made_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> made_;
};

} // namespace

QIcon iconWhenNeeded(std::function<QIcon()> make)
{
    return QIcon(new IconWhenNeeded(std::move(make))); // NOLINT(*-owning-memory): QIcon owns it
}

} // namespace toolkit
