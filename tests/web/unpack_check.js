// The one-file page's own inflater (web/inflate.js), for browsers without
// DecompressionStream, against node's zlib: stored, fixed and dynamic Huffman blocks, long
// matches, empty input, data past one block, and a module cut short, which must be refused
// rather than read past its end. Prints "N passed, N failed".
//   node unpack_check.js web/inflate.js
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const source = fs.readFileSync(process.argv[2], 'utf8');
const start = source.indexOf('function gunzip');
const end = source.lastIndexOf('})(');
if (start < 0 || end < start) {
    console.error('no gunzip function in', process.argv[2]);
    process.exit(1);
}
const gunzip = new Function(`${source.slice(start, end)}\nreturn gunzip;`)();

// The same bytes on every run: a linear congruential generator.
function noise(length, seed) {
    const bytes = Buffer.alloc(length);
    let state = seed;
    for (let k = 0; k < length; ++k) {
        state = (Math.imul(state, 1103515245) + 12345) >>> 0;
        bytes[k] = state >>> 24;
    }
    return bytes;
}

const text = Buffer.from('Max Def 19.62 @ 3851.85 mm; Node i Translation 10, Rotation 0.005. '.repeat(3000));
const inputs = {
    'empty': Buffer.alloc(0),
    'one byte': Buffer.from([42]),
    'incompressible': noise(100000, 1),
    'text': text,
    'one byte repeated (longest matches)': Buffer.alloc(200000, 7),
    'mixed, several blocks': Buffer.concat([noise(70000, 2), Buffer.alloc(70000, 3), text]),
};
let passed = 0;
let failed = 0;
for (const [name, data] of Object.entries(inputs)) {
    // Level 0 stores, 1 favours fixed codes on short inputs, 9 builds dynamic ones.
    for (const level of [0, 1, 9]) {
        const packed = zlib.gzipSync(data, {level});
        let unpacked;
        try {
            unpacked = Buffer.from(gunzip(new Uint8Array(packed)));
        } catch (error) {
            unpacked = error;
        }
        if (Buffer.isBuffer(unpacked) && unpacked.equals(data)) {
            ++passed;
        } else {
            ++failed;
            console.log(`FAIL: ${name}, level ${level}: ${unpacked instanceof Error ? unpacked.message : 'different bytes'}`);
        }
    }
}
// A fixed-code block written by hand: "a" and the end of the block.
const fixed = Buffer.concat([Buffer.from([0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3]), Buffer.from([0x4b, 0x04, 0x00])]);
if (Buffer.from(gunzip(new Uint8Array(fixed))).toString() === 'a') {
    ++passed;
} else {
    ++failed;
    console.log('FAIL: a fixed-code block');
}
// A module cut short is refused, not read past its end.
for (const level of [0, 9]) {
    const packed = zlib.gzipSync(text, {level});
    let refused = false;
    try {
        gunzip(new Uint8Array(packed.subarray(0, packed.length >> 1)));
    } catch (error) {
        refused = true;
    }
    if (refused) {
        ++passed;
    } else {
        ++failed;
        console.log(`FAIL: half a module, level ${level}, was not refused`);
    }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
