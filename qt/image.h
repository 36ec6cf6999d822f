#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <string_view>

namespace toolkit {

/// The image of toolkit/controls.h. A JPEG picture is decoded only when it is first needed
/// (painted, or asked for): its size comes from its header, so a picture that starts out of view
/// costs its decoder nothing at start-up.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    /// loadResource for the picture at `path`, a resource or a file.
    bool loadPicture(const QString &path);
    bool loadResource(std::string_view name);

    /// The picture, decoded.
    [[nodiscard]] const QImage &picture() const;
    [[nodiscard]] QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable QByteArray encoded_; // a JPEG not decoded yet
    mutable QImage picture_;
    QSize size_;
};

/// An icon read from `path` (a resource or a file) in the image format `format`, such as
/// "xpm", or a null icon if it cannot be read.
QIcon readIcon(const QString &path, const char *format);
/// readIcon's icon, read only when it is first drawn or asked about: for an icon that no
/// window may show for a long time, or ever.
QIcon readIconWhenNeeded(const QString &path, const char *format);

/// The width and height a baseline or progressive JPEG declares in its frame header, or an
/// invalid size if `data` is no JPEG or its header is cut short.
QSize jpegSize(const QByteArray &data);

} // namespace toolkit
