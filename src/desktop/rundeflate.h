#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

// A zlib stream (RFC 1950, deflate of RFC 1951) for bytes that come mostly as runs of a
// short repeated pattern, as the rows of a picture of few colours do: a run costs a few
// codes whatever its length, and its checksum is worked out without going over its bytes.
// A general-purpose compressor spends most of its time on the long runs such a picture is
// made of. Each block is coded with Huffman codes made for what it holds.
class RunDeflate
{
public:
    // Bytes as they are.
    void write(const std::uint8_t *bytes, std::size_t count);
    void write(std::uint8_t byte) { write(&byte, 1); }

    // `count` more bytes repeating the last `period` bytes written (1 to 4), as if each
    // were copied from `period` bytes back.
    void repeat(int period, std::size_t count);

    // Ends a block here, so that the codes of the next fit what follows.
    void endBlock();

    // The whole stream; the writer is spent.
    QByteArray finish();

    // Bytes written so far.
    std::size_t size() const { return written; }

private:
    // A literal byte below 256, or a copy: its length in bits 16 to 24 and distance below.
    using Token = std::uint32_t;

    void writeBlock(bool last);
    void putBits(std::uint32_t bits, int count);
    void adlerAdd(const std::uint8_t *bytes, std::size_t count);

    std::vector<Token> tokens;
    std::array<std::uint8_t, 4> recent{}; // the last four bytes, the latest last
    std::size_t written = 0;
    std::uint32_t adlerA = 1;
    std::uint32_t adlerB = 0;
    // Deflate with a 32K window and no dictionary; the check bits make the header a
    // multiple of 31.
    QByteArray out{"\x78\x01", 2};
    std::uint64_t bitBuffer = 0;
    int bitCount = 0;
};
