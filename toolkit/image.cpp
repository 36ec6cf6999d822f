#include "image.h"

#include <QPainter>

namespace toolkit {

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TImage::loadPicture(const QString &path)
{
    const bool loaded = picture_.load(path);
    if (!loaded)
        picture_ = {};
    resize(picture_.size());
    update();
    return loaded;
}

void TImage::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

} // namespace toolkit
