#include "rundeflate.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr std::uint32_t AdlerModulus = 65521;
constexpr std::size_t MinCopy = 3;
constexpr std::size_t MaxCopy = 258;
constexpr int MaxCodeBits = 15;
constexpr int MaxLengthCodeBits = 7;
constexpr int EndOfBlock = 256;
constexpr int LiteralLengthSymbols = 286;
constexpr int DistanceSymbols = 30;
constexpr std::uint32_t CopyFlag = 1u << 31;
// A repeat's checksum is summed in pieces this long at most, so that its sums stay
// within 64 bits.
constexpr std::size_t ChecksumPiece = std::size_t(1) << 20;

// Copy lengths and distances: the first of each code's range, and the extra bits that
// pick one from it (RFC 1951, 3.2.5).
constexpr std::array<std::uint16_t, 29> LengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, DistanceSymbols> DistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, DistanceSymbols> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> LengthCodeOrder{16, 17, 18, 0,  8, 7,  9, 6,  10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
// Code-length symbols that repeat: the previous length 3-6 times, zero 3-10 times, zero
// 11-138 times.
constexpr int RepeatPrevious = 16;
constexpr int ShortZeros = 17;
constexpr int LongZeros = 18;

// The code whose range holds the value.
template <std::size_t N> int codeOf(const std::array<std::uint16_t, N> &base, std::size_t value)
{
    return int(std::upper_bound(base.begin(), base.end(), value) - base.begin()) - 1;
}

// Code lengths of a Huffman code for the frequencies, none longer than the limit: the
// frequencies are evened out until the tree is shallow enough. At least two symbols get
// a code, so that every code is complete, as every decoder takes it.
std::vector<std::uint8_t> codeLengths(std::vector<std::uint64_t> frequency, int limit)
{
    std::size_t used = std::count_if(frequency.begin(), frequency.end(), [](std::uint64_t f) { return f > 0; });
    for (std::size_t s = 0; used < 2 && s < frequency.size(); ++s) {
        if (frequency[s] == 0) {
            frequency[s] = 1;
            ++used;
        }
    }
    std::vector<std::uint8_t> lengths(frequency.size(), 0);
    for (;;) {
        std::vector<int> leaves;
        for (std::size_t s = 0; s < frequency.size(); ++s) {
            if (frequency[s] > 0)
                leaves.push_back(int(s));
        }
        std::stable_sort(leaves.begin(), leaves.end(),
                         [&](int a, int b) { return frequency[std::size_t(a)] < frequency[std::size_t(b)]; });
        // Leaves in order of weight, then the inner nodes as they are made, which come in
        // order of weight too: the lighter head of the two queues is merged next.
        const std::size_t n = leaves.size();
        std::vector<std::uint64_t> weight(2 * n - 1);
        std::vector<std::size_t> parent(2 * n - 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            weight[i] = frequency[std::size_t(leaves[i])];
        std::size_t nextLeaf = 0, nextInner = n;
        auto lightest = [&](std::size_t made) {
            if (nextLeaf < n && (nextInner >= made || weight[nextLeaf] <= weight[nextInner]))
                return nextLeaf++;
            return nextInner++;
        };
        for (std::size_t made = n; made < 2 * n - 1; ++made) {
            const std::size_t a = lightest(made);
            const std::size_t b = lightest(made);
            weight[made] = weight[a] + weight[b];
            parent[a] = parent[b] = made;
        }
        std::vector<int> depth(2 * n - 1, 0);
        int deepest = 0;
        for (std::size_t node = 2 * n - 1; node-- > 0;) {
            depth[node] = node == 2 * n - 2 ? 0 : depth[parent[node]] + 1;
            deepest = std::max(deepest, depth[node]);
        }
        if (deepest <= limit) {
            for (std::size_t i = 0; i < n; ++i)
                lengths[std::size_t(leaves[i])] = std::uint8_t(depth[i]);
            return lengths;
        }
        for (std::uint64_t &f : frequency)
            f = (f + 1) / 2;
    }
}

// The canonical codes for the lengths (RFC 1951, 3.2.2), bit-reversed, as the stream
// sends a code's first bit first.
std::vector<std::uint16_t> canonicalCodes(const std::vector<std::uint8_t> &lengths)
{
    std::array<int, MaxCodeBits + 1> count{};
    for (const std::uint8_t length : lengths)
        ++count[length];
    count[0] = 0;
    std::array<int, MaxCodeBits + 1> next{};
    int code = 0;
    for (int bits = 1; bits <= MaxCodeBits; ++bits) {
        code = (code + count[std::size_t(bits - 1)]) << 1;
        next[std::size_t(bits)] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int length = lengths[s];
        if (length == 0)
            continue;
        int c = next[std::size_t(length)]++;
        int reversed = 0;
        for (int bit = 0; bit < length; ++bit, c >>= 1)
            reversed = (reversed << 1) | (c & 1);
        codes[s] = std::uint16_t(reversed);
    }
    return codes;
}

struct LengthSymbol
{
    std::uint8_t symbol;
    std::uint8_t extra;
    std::uint8_t extraBits;
};

// The code lengths of both codes as the code-length alphabet spells them, runs shortened.
std::vector<LengthSymbol> spellLengths(const std::vector<std::uint8_t> &lengths)
{
    std::vector<LengthSymbol> spelt;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t value = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == value)
            ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                spelt.push_back({LongZeros, std::uint8_t(std::min<std::size_t>(run, 138) - 11), 7});
            if (run >= 3) {
                spelt.push_back({ShortZeros, std::uint8_t(run - 3), 3});
                run = 0;
            }
        } else {
            spelt.push_back({value, 0, 0});
            --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6))
                spelt.push_back({RepeatPrevious, std::uint8_t(std::min<std::size_t>(run, 6) - 3), 2});
        }
        for (; run > 0; --run)
            spelt.push_back({value, 0, 0});
    }
    return spelt;
}

} // namespace

void RunDeflate::write(const std::uint8_t *bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        tokens.push_back(bytes[i]);
        std::rotate(recent.begin(), recent.begin() + 1, recent.end());
        recent.back() = bytes[i];
    }
    adlerAdd(bytes, count);
    written += count;
}

void RunDeflate::repeat(int period, std::size_t count)
{
    assert(period >= 1 && period <= int(recent.size()) && written >= std::size_t(period));
    const auto k = std::size_t(period);
    // The pattern, from `period` bytes back; the n-th byte repeated is pattern[n % period].
    std::array<std::uint8_t, 4> pattern{};
    std::copy(recent.end() - period, recent.end(), pattern.begin());

    // The checksum's sums gain, for each byte x_i of the L added, x_i and (L - i + 1) x_i:
    // for the pattern's j-th byte, repeated c times, those add up to closed forms.
    for (std::size_t done = 0; done < count;) {
        const std::size_t length = std::min(count - done, ChecksumPiece / k * k);
        std::uint64_t sum = 0, weighted = 0;
        for (std::size_t j = 0; j < k && j < length; ++j) {
            const std::uint64_t c = (length - j + k - 1) / k;
            sum += pattern[j] * c;
            weighted += pattern[j] * (c * (length - j) - k * c * (c - 1) / 2);
        }
        adlerB = std::uint32_t((adlerB + (length % AdlerModulus) * adlerA + weighted) % AdlerModulus);
        adlerA = std::uint32_t((adlerA + sum) % AdlerModulus);
        done += length; // a whole number of patterns unless it is the last piece
    }

    std::size_t left = count;
    for (; left >= MinCopy; left -= std::min(left, MaxCopy))
        tokens.push_back(CopyFlag | Token(std::min(left, MaxCopy)) << 16 | Token(k));
    for (std::size_t n = count - left; n < count; ++n)
        tokens.push_back(pattern[n % k]);

    std::array<std::uint8_t, 4> latest{};
    for (std::size_t i = 0; i < latest.size(); ++i) {
        const auto n = std::ptrdiff_t(count) - std::ptrdiff_t(latest.size()) + std::ptrdiff_t(i);
        latest[i] = n >= 0 ? pattern[std::size_t(n) % k] : recent[std::size_t(std::ptrdiff_t(recent.size()) + n)];
    }
    recent = latest;
    written += count;
}

void RunDeflate::endBlock()
{
    if (!tokens.empty())
        writeBlock(false);
}

QByteArray RunDeflate::finish()
{
    writeBlock(true);
    if (bitCount > 0)
        putBits(0, 8 - bitCount);
    const std::uint32_t adler = adlerB << 16 | adlerA;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(adler >> shift));
    return std::move(out);
}

void RunDeflate::adlerAdd(const std::uint8_t *bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        adlerA = (adlerA + bytes[i]) % AdlerModulus;
        adlerB = (adlerB + adlerA) % AdlerModulus;
    }
}

void RunDeflate::putBits(std::uint32_t bits, int count)
{
    bitBuffer |= std::uint64_t(bits) << bitCount;
    bitCount += count;
    while (bitCount >= 8) {
        out.append(char(bitBuffer & 0xff));
        bitBuffer >>= 8;
        bitCount -= 8;
    }
}

void RunDeflate::writeBlock(bool last)
{
    std::vector<std::uint64_t> literalFrequency(LiteralLengthSymbols, 0);
    std::vector<std::uint64_t> distanceFrequency(DistanceSymbols, 0);
    for (const Token token : tokens) {
        if (token & CopyFlag) {
            ++literalFrequency[std::size_t(257 + codeOf(LengthBase, (token >> 16) & 0x1ff))];
            ++distanceFrequency[std::size_t(codeOf(DistanceBase, token & 0xffff))];
        } else {
            ++literalFrequency[token];
        }
    }
    literalFrequency[EndOfBlock] = 1;
    const std::vector<std::uint8_t> literalLengths = codeLengths(literalFrequency, MaxCodeBits);
    const std::vector<std::uint8_t> distanceLengths = codeLengths(distanceFrequency, MaxCodeBits);
    const std::vector<std::uint16_t> literalCodes = canonicalCodes(literalLengths);
    const std::vector<std::uint16_t> distanceCodes = canonicalCodes(distanceLengths);

    // The lengths of both codes are sent as one sequence, cut after the last used symbol
    // of each, in their own Huffman code.
    auto usedCount = [](const std::vector<std::uint8_t> &lengths, std::size_t least) {
        std::size_t n = lengths.size();
        while (n > least && lengths[n - 1] == 0)
            --n;
        return n;
    };
    const std::size_t literalCount = usedCount(literalLengths, 257);
    const std::size_t distanceCount = usedCount(distanceLengths, 1);
    std::vector<std::uint8_t> allLengths(literalLengths.begin(), literalLengths.begin() + std::ptrdiff_t(literalCount));
    allLengths.insert(allLengths.end(), distanceLengths.begin(),
                      distanceLengths.begin() + std::ptrdiff_t(distanceCount));
    const std::vector<LengthSymbol> spelt = spellLengths(allLengths);
    std::vector<std::uint64_t> lengthFrequency(LengthCodeOrder.size(), 0);
    for (const LengthSymbol &s : spelt)
        ++lengthFrequency[s.symbol];
    const std::vector<std::uint8_t> lengthLengths = codeLengths(lengthFrequency, MaxLengthCodeBits);
    const std::vector<std::uint16_t> lengthCodes = canonicalCodes(lengthLengths);
    std::size_t lengthCount = LengthCodeOrder.size();
    while (lengthCount > 4 && lengthLengths[LengthCodeOrder[lengthCount - 1]] == 0)
        --lengthCount;

    putBits(last ? 1 : 0, 1);
    putBits(2, 2); // dynamic Huffman codes
    putBits(std::uint32_t(literalCount - 257), 5);
    putBits(std::uint32_t(distanceCount - 1), 5);
    putBits(std::uint32_t(lengthCount - 4), 4);
    for (std::size_t i = 0; i < lengthCount; ++i)
        putBits(lengthLengths[LengthCodeOrder[i]], 3);
    for (const LengthSymbol &s : spelt) {
        putBits(lengthCodes[s.symbol], lengthLengths[s.symbol]);
        putBits(s.extra, s.extraBits);
    }

    for (const Token token : tokens) {
        if (!(token & CopyFlag)) {
            putBits(literalCodes[token], literalLengths[token]);
            continue;
        }
        const std::size_t length = (token >> 16) & 0x1ff;
        const std::size_t distance = token & 0xffff;
        const int lengthCode = codeOf(LengthBase, length);
        const std::size_t symbol = std::size_t(257 + lengthCode);
        putBits(literalCodes[symbol], literalLengths[symbol]);
        putBits(std::uint32_t(length - LengthBase[std::size_t(lengthCode)]), LengthExtra[std::size_t(lengthCode)]);
        const auto distanceCode = std::size_t(codeOf(DistanceBase, distance));
        putBits(distanceCodes[distanceCode], distanceLengths[distanceCode]);
        putBits(std::uint32_t(distance - DistanceBase[distanceCode]), DistanceExtra[distanceCode]);
    }
    putBits(literalCodes[EndOfBlock], literalLengths[EndOfBlock]);
    tokens.clear();
}
