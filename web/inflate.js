// Browsers before DecompressionStream (2023) inflate the one-file page's modules with this:
// the DEFLATE data after gzip's header, which gzip -n writes as ten bytes, inflated as
// RFC 1951 says. It is at the end of the page, which only those browsers wait for.
var gunzip = (() => {
    return gunzip;

    function gunzip(input) {
        let at = 10;
        let bit = 0;
        let out = new Uint8Array(4 * input.length);
        let length = 0;
        const damaged = () => new Error('the core\'s module is damaged');
        const bits = (count) => {
            let value = 0;
            for (let k = 0; k < count; ++k) {
                if (at >= input.length) {
                    throw damaged();
                }
                value |= ((input[at] >> bit) & 1) << k;
                if (++bit === 8) {
                    bit = 0;
                    ++at;
                }
            }
            return value;
        };
        const put = (byte) => {
            if (length === out.length) {
                const larger = new Uint8Array(2 * out.length);
                larger.set(out);
                out = larger;
            }
            out[length++] = byte;
        };
        // A canonical Huffman code from its code lengths: how many codes of each length,
        // and the symbols in code order.
        const code = (lengths) => {
            const counts = new Uint16Array(16);
            const offsets = new Uint16Array(16);
            const symbols = new Uint16Array(lengths.length);
            lengths.forEach((size) => ++counts[size]);
            counts[0] = 0;
            for (let size = 1; size < 16; ++size) {
                offsets[size] = offsets[size - 1] + counts[size - 1];
            }
            lengths.forEach((size, symbol) => {
                if (size) {
                    symbols[offsets[size]++] = symbol;
                }
            });
            return {counts, symbols};
        };
        const decode = ({counts, symbols}) => {
            let value = 0;
            let first = 0;
            let index = 0;
            for (let size = 1; size < 16; ++size) {
                value |= bits(1);
                if (value - first < counts[size]) {
                    return symbols[index + value - first];
                }
                index += counts[size];
                first = (first + counts[size]) << 1;
                value <<= 1;
            }
            throw damaged();
        };
        const lengthBase = [];
        const lengthExtra = [];
        for (let k = 0, base = 3; k < 28; ++k) {
            lengthExtra[k] = k < 8 ? 0 : (k >> 2) - 1;
            lengthBase[k] = base;
            base += 1 << lengthExtra[k];
        }
        lengthBase[28] = 258;
        lengthExtra[28] = 0;
        const distanceBase = [];
        const distanceExtra = [];
        for (let k = 0, base = 1; k < 30; ++k) {
            distanceExtra[k] = k < 4 ? 0 : (k >> 1) - 1;
            distanceBase[k] = base;
            base += 1 << distanceExtra[k];
        }
        const order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
        let last = 0;
        while (!last) {
            last = bits(1);
            const type = bits(2);
            if (type === 0) {
                if (bit) {
                    bit = 0;
                    ++at;
                }
                const stored = input[at] | (input[at + 1] << 8);
                at += 4;
                if (at + stored > input.length) {
                    throw damaged();
                }
                for (let k = 0; k < stored; ++k) {
                    put(input[at++]);
                }
                continue;
            }
            let literals;
            let distances;
            if (type === 1) {
                const sizes = [];
                for (let symbol = 0; symbol < 288; ++symbol) {
                    sizes[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
                }
                literals = code(sizes);
                distances = code(new Array(30).fill(5));
            } else {
                const literalCount = bits(5) + 257;
                const distanceCount = bits(5) + 1;
                const lengthCount = bits(4) + 4;
                const lengthSizes = new Array(19).fill(0);
                for (let k = 0; k < lengthCount; ++k) {
                    lengthSizes[order[k]] = bits(3);
                }
                const lengthCode = code(lengthSizes);
                const sizes = [];
                while (sizes.length < literalCount + distanceCount) {
                    const symbol = decode(lengthCode);
                    if (symbol < 16) {
                        sizes.push(symbol);
                    } else {
                        const [value, repeat] = symbol === 16 ? [sizes[sizes.length - 1], 3 + bits(2)]
                                              : symbol === 17 ? [0, 3 + bits(3)] : [0, 11 + bits(7)];
                        for (let k = 0; k < repeat; ++k) {
                            sizes.push(value);
                        }
                    }
                }
                literals = code(sizes.slice(0, literalCount));
                distances = code(sizes.slice(literalCount));
            }
            for (let symbol = decode(literals); symbol !== 256; symbol = decode(literals)) {
                if (symbol < 256) {
                    put(symbol);
                    continue;
                }
                const size = lengthBase[symbol - 257] + bits(lengthExtra[symbol - 257]);
                const distanceSymbol = decode(distances);
                const distance = distanceBase[distanceSymbol] + bits(distanceExtra[distanceSymbol]);
                for (let k = 0; k < size; ++k) {
                    put(out[length - distance]);
                }
            }
        }
        return out.subarray(0, length);
    }
})();
