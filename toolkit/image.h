#pragma once

#include <QImage>
#include <QWidget>

namespace toolkit {

/// Shows one picture at its own size: loading a picture resizes the control to fit it.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    /// Loads the picture at `path` (a resource or a file). Returns false, leaving the control
    /// empty, when it cannot be read.
    bool loadPicture(const QString &path);

    [[nodiscard]] const QImage &picture() const { return picture_; }
    [[nodiscard]] QSize sizeHint() const override { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
};

} // namespace toolkit
