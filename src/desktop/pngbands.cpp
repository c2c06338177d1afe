#include "pngbands.h"

#include "canvaspainter.h"
#include "rundeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::array<char, 8> Signature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
constexpr int PaletteSize = 256;
// Each IDAT chunk holds at most this much of the compressed stream.
constexpr qsizetype IdatSize = 1 << 20;
// Every row is stored as it is: the picture's runs compress better than any filter
// would make them.
constexpr std::uint8_t NoFilter = 0;

// The picture's pixels are the canvas's at 96 dpi, as the screen's image says of itself.
constexpr quint32 PixelsPerMetre = 3780;

enum ColourType : char { TrueColour = 2, Indexed = 3 };

void appendBigEndian(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char (&type)[5], const char *data, qsizetype size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(size + 4));
    appendBigEndian(out, quint32(crc));
}

// The colours seen so far and their palette indices, looked up by a small open hash.
class Palette
{
public:
    // The colour's index, taking the next free one for a new colour; -1 once the palette
    // is full.
    int indexOf(QRgb colour)
    {
        const quint32 key = colour | 0xff000000u;
        std::size_t slot = (key * 2654435761u) >> (32 - SlotBits);
        while (table[slot].key != 0) {
            if (table[slot].key == key)
                return table[slot].index;
            slot = (slot + 1) & (Slots - 1);
        }
        if (int(colours.size()) == PaletteSize)
            return -1;
        table[slot] = Slot{key, int(colours.size())};
        colours.push_back(key);
        return table[slot].index;
    }

    QByteArray plte() const
    {
        QByteArray bytes;
        bytes.reserve(qsizetype(colours.size()) * 3);
        for (const QRgb colour : colours) {
            bytes.append(char(qRed(colour)));
            bytes.append(char(qGreen(colour)));
            bytes.append(char(qBlue(colour)));
        }
        return bytes;
    }

private:
    static constexpr int SlotBits = 10;
    static constexpr std::size_t Slots = std::size_t(1) << SlotBits;
    struct Slot
    {
        quint32 key = 0;
        int index = 0;
    };
    std::array<Slot, Slots> table{};
    std::vector<QRgb> colours;
};

// Where the run of one colour that starts at `from` ends.
int runEnd(const QRgb *row, int from, int width)
{
    const QRgb colour = row[from];
    int x = from + 1;
    // Eight pixels at a time while they all match: most of a row is one long run.
    constexpr int Stride = 8;
    for (; x + Stride <= width; x += Stride) {
        QRgb differ = 0;
        for (int k = 0; k < Stride; ++k)
            differ |= row[x + k] ^ colour;
        if (differ != 0)
            break;
    }
    while (x < width && row[x] == colour)
        ++x;
    return x;
}

// The rows of a picture as the image data of both kinds of PNG at once: with a palette
// until a 257th colour turns up, and in true colour. Each run of one colour in a row is
// one pixel and a repeat of it.
class PngRows
{
public:
    explicit PngRows(QSize size) : size(size) {}

    // Adds `count` rows of an RGB32 image from row `first`, as one block of the streams.
    void add(const QImage &image, int first, int count)
    {
        for (int row = first; row < first + count; ++row) {
            const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(row));
            if (indexed)
                indexedRows.write(NoFilter);
            colourRows.write(NoFilter);
            for (int x = 0, end = 0; x < size.width(); x = end) {
                end = runEnd(pixels, x, size.width());
                addRun(pixels[x], std::size_t(end - x));
            }
        }
        if (indexed)
            indexedRows.endBlock();
        colourRows.endBlock();
    }

    QByteArray finish()
    {
        QByteArray png;
        png.append(Signature.data(), Signature.size());
        QByteArray header;
        appendBigEndian(header, quint32(size.width()));
        appendBigEndian(header, quint32(size.height()));
        const char depthAndMethods[5] = {8, indexed ? Indexed : TrueColour, 0, 0, 0}; // deflate, no interlacing
        header.append(depthAndMethods, 5);
        appendChunk(png, "IHDR", header.constData(), header.size());
        QByteArray density;
        appendBigEndian(density, PixelsPerMetre);
        appendBigEndian(density, PixelsPerMetre);
        density.append(char(1)); // per metre
        appendChunk(png, "pHYs", density.constData(), density.size());
        if (indexed) {
            const QByteArray plte = palette.plte();
            appendChunk(png, "PLTE", plte.constData(), plte.size());
        }
        const QByteArray data = indexed ? indexedRows.finish() : colourRows.finish();
        for (qsizetype at = 0; at < data.size(); at += IdatSize)
            appendChunk(png, "IDAT", data.constData() + at, std::min(IdatSize, data.size() - at));
        appendChunk(png, "IEND", nullptr, 0);
        return png;
    }

private:
    void addRun(QRgb colour, std::size_t length)
    {
        if (indexed) {
            const int index = palette.indexOf(colour);
            if (index < 0) {
                indexed = false;
                indexedRows = RunDeflate();
            } else {
                indexedRows.write(std::uint8_t(index));
                if (length > 1)
                    indexedRows.repeat(1, length - 1);
            }
        }
        const std::uint8_t rgb[3] = {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)),
                                     std::uint8_t(qBlue(colour))};
        colourRows.write(rgb, 3);
        if (length > 1)
            colourRows.repeat(3, 3 * (length - 1));
    }

    QSize size;
    Palette palette;
    bool indexed = true;
    RunDeflate indexedRows;
    RunDeflate colourRows;
};

} // namespace

QByteArray PngBands::ofCanvas(const Canvas &canvas, int bandRows)
{
    const int width = canvas.size().width;
    const int height = canvas.size().height;
    if (width < 1 || height < 1)
        return ofImage(canvasImage(canvas));
    bandRows = std::clamp(bandRows, 1, height);

    // Each band is painted on an image of the rows it needs, all in one buffer where
    // every band's own rows fall on the same rows of it: those stay in the cache, and
    // little else of the buffer is ever touched.
    struct Band
    {
        int from;
        int to;
        int top;
        int bottom;
    };
    const CanvasRowPainter painter(canvas);
    std::vector<Band> bands;
    int above = 0;
    int below = 0;
    for (int from = 0; from < height; from += bandRows) {
        const int to = std::min(from + bandRows, height);
        const int margin = painter.margin(from, to);
        const Band band{from, to, std::max(0, from - margin), std::min(height, to + margin)};
        bands.push_back(band);
        above = std::max(above, band.from - band.top);
        below = std::max(below, band.bottom - band.from);
    }
    // Bands as tall as half the picture, for long dashed hairlines, would paint much of it
    // again and again: then it is painted whole.
    if (above + below > height / 2)
        return ofImage(canvasImage(canvas));
    const qsizetype bytesPerLine = qsizetype(width) * qsizetype(sizeof(QRgb));
    // Left as allocated: a band's own rows are filled before it is painted, and the
    // rest are never kept.
    std::unique_ptr<uchar[]> buffer;
    try {
        buffer = std::make_unique_for_overwrite<uchar[]>(std::size_t(bytesPerLine) * std::size_t(above + below));
    } catch (const std::bad_alloc &) {
        return {};
    }

    PngRows png(QSize(width, height));
    for (const Band &band : bands) {
        uchar *const first = buffer.get() + bytesPerLine * (above - (band.from - band.top));
        QImage image(first, width, band.bottom - band.top, bytesPerLine, QImage::Format_RGB32);
        painter.paint(image, band.top, band.from, band.to);
        png.add(image, band.from - band.top, band.to - band.from);
    }
    return png.finish();
}

QByteArray PngBands::ofImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    PngRows png(pixels.size());
    for (int top = 0; top < pixels.height(); top += PngBandRows)
        png.add(pixels, top, std::min(PngBandRows, pixels.height() - top));
    return png.finish();
}
