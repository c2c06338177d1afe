// The served page fetches the core's WebAssembly module from beside itself and compiles it
// as it arrives, starting here, as the head is read; the core's script instantiates it
// (instantiate.js).
var functionGraphsWasm = ((file) => {
    const options = {credentials: 'same-origin'};
    // A server that does not call it application/wasm still gets it compiled, only later.
    return WebAssembly.compileStreaming(fetch(file, options)).catch(() => fetch(file, options)
        .then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
})('@WASM_FILE@');
