/*
 * Checks how a JPEG's size is read from its header alone, how the image control loads, sizes and
 * paints pictures, and how icons are read, at once or at their first use. Most pictures are
 * encoded in memory, then cut or altered to reach one particular failure; the others come from the
 * program's resources. Data without a readable size yields an invalid QSize from the header
 * reader, whereas a control that failed to load is 0 × 0.
 */
#include "image.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

using toolkit::jpegSize;
using toolkit::TImage;

namespace {

QByteArray encoded(const QSize &size, const char *format, bool progressive = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return data;
}

} // namespace

class TestImage : public QObject {
    Q_OBJECT

private slots:
    void jpegSizeReadsTheFrameHeader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        const QByteArray baseline = encoded({92, 60}, "jpeg");
        QTest::newRow("baseline") << baseline << QSize(92, 60);
        // The sides differ so that a swap would show, as a frame header stores the height before
        // the width. A progressive file also marks its frame with FF C2 instead of FF C0.
        QTest::newRow("progressive") << encoded({300, 7}, "jpeg", true) << QSize(300, 7);
        QTest::newRow("wide") << encoded({1000, 1}, "jpeg") << QSize(1000, 1);
        QByteArray filled = baseline;
        // Offset 2 lies just past the two-byte start marker, so the fill comes right before the
        // next marker.
        filled.insert(2, QByteArray(5, '\xFF')); // fill bytes before a marker are allowed
        QTest::newRow("fill bytes") << filled << QSize(92, 60);
        QTest::newRow("cut before the frame") << baseline.left(20) << QSize();
        // Six bytes cover the marker (two), the segment length (two), the precision (one) and the
        // first of the two height bytes, so the cut splits the height.
        QTest::newRow("cut inside the frame")
            << baseline.left(baseline.indexOf("\xFF\xC0") + 6) << QSize();
        QTest::newRow("PNG") << encoded({92, 60}, "png") << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
        QTest::newRow("start of image only") << QByteArray("\xFF\xD8\xFF\xD9", 4) << QSize();
        // A segment's length counts its own two bytes, so 0 cannot occur in a valid file, and a
        // reader that stepped on by it would not get past the field. The explicit 6 keeps the zero
        // bytes, at which a plain string would end.
        QTest::newRow("zero-length segment")
            << QByteArray("\xFF\xD8\xFF\xE0\x00\x00", 6) << QSize();
    }

    void jpegSizeReadsTheFrameHeader()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QCOMPARE(jpegSize(data), size);
    }

    void aJpegTakesItsSizeAtOnceAndIsDecodedWhenNeeded()
    {
        TImage image;
        QVERIFY(image.loadPicture(QStringLiteral(":/PICTURE")));
        QCOMPARE(image.size(), QSize(92, 60));
        QCOMPARE(image.sizeHint(), QSize(92, 60));
        const QImage &picture = image.picture();
        QCOMPARE(picture.size(), QSize(92, 60));
        QVERIFY(picture.pixelColor(46, 30) != QColor(Qt::black));
    }

    void otherPicturesAndFailures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QSize>("size");
        QTest::newRow("PNG") << encoded({40, 30}, "png") << true << QSize(40, 30);
        QTest::newRow("not a picture") << QByteArray("hello") << false << QSize(0, 0);
        // A JPEG whose header holds but whose data does not: sized by its header, then shown
        // as nothing.
        const QByteArray jpeg = encoded({50, 20}, "jpeg");
        // FF C4 opens a Huffman table, which the encoder writes after the frame header. Cut ten
        // bytes from there, the file still tells its size but lacks what decoding needs.
        QTest::newRow("broken JPEG")
            << jpeg.left(jpeg.indexOf("\xFF\xC4") + 10) << true << QSize(50, 20);
    }

    void otherPicturesAndFailures()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, loads);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("picture")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        // Flushes the bytes to the disk before the control opens the file by its name.
        file.close();
        TImage image;
        QCOMPARE(image.loadPicture(file.fileName()), loads);
        QCOMPARE(image.size(), size);
        image.grab(); // paints, whatever the picture holds
    }

    void aMissingFileLeavesTheControlEmpty()
    {
        TImage image;
        // A good picture goes in first, so that the failed load is seen to clear it and not merely
        // to leave an empty control empty.
        QVERIFY(image.loadPicture(QStringLiteral(":/PICTURE")));
        QVERIFY(!image.loadPicture(QStringLiteral("/nonexistent/picture.jpg")));
        QCOMPARE(image.size(), QSize(0, 0));
        QVERIFY(image.picture().isNull());
    }

    void iconsAreReadInTheFormatNamed()
    {
        const QIcon icon = toolkit::readIcon(QStringLiteral(":/WINDOWICON"), "xpm");
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        // The same file under another format's name gives a null icon: the name decides, not the
        // content.
        QVERIFY(toolkit::readIcon(QStringLiteral(":/WINDOWICON"), "png").isNull());
        QVERIFY(toolkit::readIcon(QStringLiteral("/nonexistent.xpm"), "xpm").isNull());
    }

    void anIconReadWhenNeededIsReadAtItsFirstUse()
    {
        // The file is written only after the icon is made: an icon read at once would be null.
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("icon.xpm"));
        const QIcon icon = toolkit::readIconWhenNeeded(path, "xpm");
        const QIcon copy = icon; // NOLINT(performance-unnecessary-copy-initialization): a copy
        QFile source(QStringLiteral(":/WINDOWICON"));
        QVERIFY(source.copy(path));

        const QImage expected = toolkit::readIcon(path, "xpm").pixmap(32, 32).toImage();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        QCOMPARE(icon.pixmap(32, 32).toImage(), expected);
        QCOMPARE(copy.pixmap(32, 32).toImage(), expected);

        // No file ever appears at this path, so the delayed reading fails and the icon turns out
        // null when asked.
        const QIcon missing
            = toolkit::readIconWhenNeeded(dir.filePath(QStringLiteral("no")), "xpm");
        QVERIFY(missing.isNull());
        QVERIFY(missing.pixmap(32, 32).isNull());
    }
};

QTEST_MAIN(TestImage)
#include "tst_image.moc"
