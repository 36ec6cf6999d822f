#include "image.h"

#include "accessibility.h"

#include <QBuffer>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <optional>
#include <utility>

namespace toolkit {

namespace {

/// Reads `device` as `format` and nothing else. Left to guess, Qt asks every image-format
/// plugin installed whether it knows the data, and so loads them all with their libraries.
QImage readAs(QIODevice *device, const char *format)
{
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QSize jpegSize(const QByteArray &data)
{
    const auto byte = [&data](qsizetype at) { return static_cast<unsigned char>(data[at]); };
    const auto word = [&byte](qsizetype at) { return (byte(at) << 8) | byte(at + 1); };
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return {};
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (byte(at) != 0xFF)
            return {};
        const int marker = byte(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // the image ends, or its data begin, unframed
            return {};
        // Start of frame: every SOFn but the Huffman (C4), arithmetic (CC) and JPG (C8) tables.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC) {
            if (at + 9 > data.size())
                return {};
            const QSize size(word(at + 7), word(at + 5));
            return size.isEmpty() ? QSize() : size;
        }
        const int length = word(at + 2);
        if (length < 2)
            return {};
        at += 2 + length;
    }
    return {};
}

QIcon readIcon(const QString &path, const char *format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = readAs(&file, format);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

namespace {

/// Stands for readIcon's icon, and reads it the first time anything of it is needed.
class IconReadWhenNeeded final : public QIconEngine {
public:
    IconReadWhenNeeded(QString path, QByteArray format)
        : path_(std::move(path)), format_(std::move(format))
    { }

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
    [[nodiscard]] QString key() const override { return QStringLiteral("IconReadWhenNeeded"); }
    [[nodiscard]] QIconEngine *clone() const override
    {
        return new IconReadWhenNeeded(*this); // NOLINT(*-owning-memory): QIcon owns it
    }

private:
    IconReadWhenNeeded(const IconReadWhenNeeded &) = default;

    const QIcon &icon()
    {
        if (!icon_)
            icon_ = readIcon(path_, format_.constData());
        return *icon_;
    }

    QString path_;
    QByteArray format_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon readIconWhenNeeded(const QString &path, const char *format)
{
    return QIcon(new IconReadWhenNeeded(path, format)); // NOLINT(*-owning-memory): QIcon owns it
}

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    // Part of the window's look, not a control: assistive technology learns only where it can
    // be seen.
    describeToAssistiveTechnology<TImage, AccessibleInView>();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TImage::loadPicture(const QString &path)
{
    encoded_.clear();
    picture_ = {};
    QFile file(path);
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (const QSize size = jpegSize(bytes); size.isValid()) {
        encoded_ = std::move(bytes);
        size_ = size;
    } else {
        picture_.loadFromData(bytes);
        size_ = picture_.size();
    }
    resize(size_);
    update();
    return !size_.isEmpty();
}

bool TImage::loadResource(std::string_view name)
{
    return loadPicture(QStringLiteral(":/") + QLatin1String(name));
}

const QImage &TImage::picture() const
{
    if (!encoded_.isEmpty()) {
        QByteArray encoded = std::exchange(encoded_, {});
        QBuffer buffer(&encoded);
        picture_ = readAs(&buffer, "jpeg");
    }
    return picture_;
}

void TImage::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    if (picture().isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(0, 0, picture());
}

} // namespace toolkit
