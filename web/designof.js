// Prints the window's design as the whole core gives it (design() in facade.cpp), as JSON,
// for the page to carry: the page builds its window from it before any module is ready.
//   node designof.js function-graphs.js function-graphs.wasm
'use strict';
const fs = require('fs');

const [script, wasm] = process.argv.slice(2);
const factory = new Function(`${fs.readFileSync(script, 'utf8')}\nreturn createFunctionGraphsCore;`)();
factory({compiledWasm: WebAssembly.compile(fs.readFileSync(wasm)), measureText: () => 0})
    .then((core) => process.stdout.write(JSON.stringify(core.design())))
    .catch((error) => {
        console.error(error);
        process.exit(1);
    });
