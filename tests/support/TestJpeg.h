// A small JPEG made in memory for image and archive tests.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A w x h JPEG of one colour, its frame header within its first bytes.
inline QByteArray Test_Jpeg(int w, int h, QRgb colour = 0xFF336699u) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return jpeg;
}
