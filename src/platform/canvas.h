#pragma once

#include <QFont>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;

// A drawing surface in the manner of a picture box: the drawing members keep their
// familiar names, coordinates are single-precision and follow either pixels or a user
// scale set by Scale(), whose axes may run backwards. By default it draws on a
// persistent image of its own, from which a widget paints; it can also draw the same
// way on another paint device (an SVG or PDF writer) of a given size in pixels.
class Canvas
{
public:
    static constexpr int UserScaleMode = 0;
    static constexpr int PixelScaleMode = 3;
    static constexpr QRgb BackColor = qRgb(255, 255, 255);

    explicit Canvas(QSize size = QSize(), qreal devicePixelRatio = 1.0);
    Canvas(QPaintDevice &device, QSize size);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // The inner area in logical pixels; the image holds devicePixelRatio times as many.
    void resize(QSize size, qreal devicePixelRatio = 1.0);
    QSize size() const { return logicalSize; }
    qreal devicePixelRatio() const { return picture.devicePixelRatio(); }

    void Cls();
    float ScaleWidth() const;
    float ScaleHeight() const;
    void Scale(double x1, double y1, double x2, double y2);
    void PSet(float x, float y);
    void Line(float x, float y, QRgb color);
    void Line(float x1, float y1, float x2, float y2, QRgb color);
    void Print(const QString &text);

    // Size of a text in pixels when printed with the canvas's font.
    QSizeF textSize(const QString &text) const;

    // Conversions between the current coordinates and pixels of the inner area.
    QPointF toPixel(float x, float y) const;
    QPointF fromPixel(QPointF pixel) const;

    // Finishes any pending drawing and gives the canvas's own image; empty when the
    // canvas draws on another device.
    const QImage &image();
    // Finishes any pending drawing, so the device holds the whole picture.
    void finish() { endPainting(); }

    int ScaleMode = PixelScaleMode;
    QRgb ForeColor = qRgb(0, 0, 0);
    int DrawWidth = 1;
    float CurrentX = 0;
    float CurrentY = 0;
    QFont font;

private:
    QPainter &painter();
    QPaintDevice &device();
    const QPaintDevice &device() const;
    void endPainting();
    QPen pen(QRgb color) const;

    QSize logicalSize;
    QImage picture;
    QPaintDevice *target = nullptr; // another device, when not drawing on `picture`
    std::unique_ptr<QPainter> activePainter;
    double scaleLeft = 0;
    double scaleTop = 0;
    double scaleWidth = 1;
    double scaleHeight = 1;
};
