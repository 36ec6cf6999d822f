#include "image.h"

#include "accessibility.h"
#include "icon_when_needed.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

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

QIcon readIconWhenNeeded(const QString &path, const char *format)
{
    return iconWhenNeeded([path, format = QByteArray(format)] { return readIcon(path, format); });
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
